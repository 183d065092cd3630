// The timeline's whole view, computed in one pure step from what the world holds (index rows, entries,
// modules, holidays, eras, regimes) and the page's state (preferences, filters, zoom and centre,
// selection): items, ranges, lanes and bars, clusters, ticks, era bands, density, the minimap window,
// the macro figures, the list, the detail drawer, compare lines and chronicle chapters.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/text/json.h"
#include "core/time/calendar_regime.h"

namespace lk::time {

// ---- What the view is computed from -------------------------------------------------------------

struct TimelineEntry {
  std::string id, title, summary, moduleId, importance;  // importance "none" when missing
  bool highlighted = false;
  std::vector<std::string> eraIds;
  std::vector<std::string> references;  // visible entries named by its entry-reference fields
};

struct TimelineModule {
  std::string id, name, tone;  // tone "rule" when missing
};

struct TimelineEra {
  std::string id, name, description, color, startText, endText;  // texts: the dates' display texts
  std::optional<std::int64_t> startDay, endDay;
  double sortOrder = 0;
  Json record;
};

inline constexpr std::int64_t kUndatedDay = 9007199254740991;
// Yearly holidays are expanded for the visible years; past this many years only those nearest the
// middle of the window are, so a typo year of 10^8 cannot make millions of occurrences.
inline constexpr std::int64_t kMaxHolidayOccurrences = 400;

struct TimelineItem {
  bool holiday = false, dated = true, isRange = false, highlighted = false;
  std::string id, entryId, moduleId, title, summary, moduleName, moduleTone, fieldLabel, startLabel, endLabel,
      rangeLabel, confidenceLabel, importance, importanceLabel, yearLabel, precision;
  int importanceRank = 3;
  std::int64_t sortDay = kUndatedDay, endDay = kUndatedDay, startYear = 0, endYear = 0;
  int startMonth = 0;  // zero-based month index of sortDay under its regime
  double startPosition = 0, endPosition = 0;
  const TimelineEntry* entry = nullptr;
  std::string searchText;  // the searchable labels, lower-cased, joined by U+001F
  double middle() const { return (startPosition + endPosition) / 2; }
};

struct TimelineSource {
  TimelineSource() = default;
  // Items point into the entries map, so a source is moved, never copied.
  TimelineSource(const TimelineSource&) = delete;
  TimelineSource& operator=(const TimelineSource&) = delete;
  TimelineSource(TimelineSource&&) = default;
  TimelineSource& operator=(TimelineSource&&) = default;

  std::string worldId;
  std::vector<Json> rows;                                     // the temporal index, day order
  std::unordered_map<std::string, TimelineEntry> entries;    // visible entries by id
  std::vector<TimelineModule> modules;                        // visible modules in order
  std::vector<Json> holidays;                                 // those marked for the timeline
  std::vector<TimelineEra> eras;                              // listByWorld order
  std::vector<Regime> regimes;                                // of the current system
  std::optional<Regime> current;                              // the current regime
  bool hasSystem = false;
  // Every index row of a visible entry as an item with its labels and positions, computed once: the
  // filters and the window only choose among them.
  std::vector<TimelineItem> prepared;
};

// Reads the source from plain records (what the store answers), keeping only visible entries.
TimelineSource makeTimelineSource(const std::string& worldId, std::vector<Json> rows, const std::vector<Json>& entries,
                                  const std::vector<Json>& modules, std::vector<Json> holidays,
                                  const std::vector<Json>& eras, const std::vector<Json>& regimes,
                                  const Json& currentRegime, bool hasSystem);

// ---- The page's state ---------------------------------------------------------------------------

struct TimelineState {
  std::string viewMode = "river", direction = "asc", laneMode = "auto", compareMode = "module",
              importanceFilter = "all", moduleDisplayMode = "auto", displayCount = "auto";
  bool highlightOnly = false, showHolidays = true, showEraBands = true;
  std::vector<std::string> selectedModuleIds;
  std::string search, eraFilter = "all", selectedId, clusterId;
  double zoom = 1;
  std::optional<double> centre;
  int listOffset = 0, listLimit = 60;
};

// The state from what the page sends: a value outside its list counts as the default, texts and
// lists are bounded (INVALID_ARGUMENT past a bound), numbers limited to their ranges.
TimelineState readTimelineState(const Json& state);
Json timelineStateJson(const TimelineState& state);

// ---- Items --------------------------------------------------------------------------------------

struct YearRange {
  double min = 0, max = 0;
  double span() const { return max - min; }
};

// The axis part of the view: filtered items, base and visible ranges. Actions need it before the view.
struct TimelineAxis {
  // The dated entry items passing the filters (the first datedCount), then the holiday occurrences.
  std::vector<const TimelineItem*> axisItems;
  std::size_t datedCount = 0;
  std::vector<const TimelineItem*> undated;
  std::deque<TimelineItem> holidayItems;  // owned here; a deque keeps their addresses
  YearRange base, visible;
  double zoom = 1;
  std::optional<double> centre;
  bool anyRows = false, anyHolidays = false;
};

// Computes the items, the base range and the visible range (clamping the state's centre).
TimelineAxis computeTimelineAxis(const TimelineSource& source, const TimelineState& state);

// The centre limited so that a window of the span stays inside the base range.
double clampCentre(const YearRange& base, double centre, double span);
// The visible span at a zoom: max(base span / zoom, 0.18).
double visibleSpan(const YearRange& base, double zoom);

// Applies a navigation or choice action to the state. action = {type, …}: zoomIn, zoomOut, fit,
// slider {value}, stepBack, stepForward, wheel {deltaX, deltaY, ctrl, shift, ratio, repeat}, dragEnd
// {offset, width}, focusKey, focusEra, minimap {ratio}, chooseItem {id}, chooseCluster {id, year},
// chooseBand {id}. Returns the notice to show ({type, title, text}) or null.
Json applyTimelineAction(const TimelineSource& source, TimelineState& state, const Json& action);

// ---- The view -----------------------------------------------------------------------------------

// The whole view the page renders (see the page's types for its shape).
Json buildTimelineView(const TimelineSource& source, const TimelineState& state);

// The chronicle as a document: {fileName "世界编年史-YYYYMMDD.txt", mime, text} for the local date
// given as YYYYMMDD, or {notice} when there is nothing to export.
Json buildChronicleDocument(const TimelineSource& source, const TimelineState& state, const std::string& localDate);

// ---- Parts shared by the builder's files --------------------------------------------------------

namespace timeline {
// Fills source.prepared from the rows (makeTimelineSource calls it).
void prepareTimelineItems(TimelineSource& source);
// Position on the year axis of a day, with its year and zero-based month index.
struct AxisPoint {
  double position = 0;
  std::int64_t year = 0;
  int month = 0;
};
AxisPoint axisPoint(const std::vector<Regime>& regimes, std::int64_t day);
int monthCount(const std::optional<Regime>& regime);
std::string monthName(const std::optional<Regime>& regime, int index);
std::string yearText(std::int64_t year);
std::string positionText(const TimelineSource& source, double position, double visibleSpan);
std::int64_t floorYear(double v);

// Filters and orders shared by the view, the chronicle and the compare lines.
bool passesEra(const TimelineSource& source, const TimelineItem& item, const std::string& eraId);
bool eraOverlaps(const TimelineEra& era, const TimelineItem& item);
const TimelineEra* findEra(const TimelineSource& source, const std::string& id);
// Laid-out or axis items in list order (by sortDay in the direction, ties by importanceRank).
void sortForList(std::vector<const TimelineItem*>& items, bool descending);
// The item as a card the page shows.
Json card(const TimelineItem& item);

struct Chapter {
  std::string id, title, subtitle, description, color;
  std::int64_t day = 0;
  int order = 0;  // 0 eras and years, 1 undated
  std::vector<const TimelineItem*> items;
};
// Chapters of the chronicle in their order, over all axis items and the undated ones.
std::vector<Chapter> chronicleChapters(const TimelineSource& source, const TimelineState& state,
                                       const TimelineAxis& axis);
std::string chronicleSummary(const std::vector<Chapter>& chapters);
// The compare lines of the laid-out items: {summary, empty, lines:[…]}.
Json compareLines(const TimelineSource& source, const TimelineState& state,
                  const std::vector<const TimelineItem*>& laidOut);
}  // namespace timeline

}  // namespace lk::time
