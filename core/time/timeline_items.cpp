// The timeline's items: dated and undated entry items from the temporal index under the filters, the
// holiday occurrences around the visible years, and the base and visible ranges of the axis.
#include <algorithm>
#include <cmath>

#include "core/store/repository_support.h"
#include "core/text/js_string.h"
#include "core/time/absolute_day.h"
#include "core/time/date_conversion.h"
#include "core/time/date_format.h"
#include "core/time/timeline_view.h"

namespace lk::time {

using store::detail::stringOf;
using namespace timeline;

namespace {

// Pairs a display label with a sort rank. Lower ranks win ties in sortForList and come earlier
// among items that start together in layoutLanes.
struct Importance {
  const char* label;
  int rank;
};
// The three named grades get ranks 0 to 2. Any other value, including an empty one, gets rank 3,
// the same rank holiday items use.
Importance importanceOf(const std::string& importance) {
  if (importance == "primary") return {"一级事件", 0};
  if (importance == "secondary") return {"二级事件", 1};
  if (importance == "tertiary") return {"三级事件", 2};
  return {"不分级", 3};
}

// Any other confidence value, including a missing one, yields an empty label, so the card shows no
// confidence text.
std::string confidenceLabel(const std::string& confidence) {
  if (confidence == "estimated") return "约";
  if (confidence == "legendary") return "传说";
  if (confidence == "disputed") return "有争议";
  if (confidence == "symbolic") return "象征日期";
  return {};
}

// An unrecognised or missing type falls back to the generic festival label.
std::string holidayTypeText(const std::string& type) {
  if (type == "memorial") return "纪念日";
  if (type == "seasonal") return "季节节点";
  if (type == "custom") return "历法标记";
  return "节日";
}

// Returns the first non-empty text in order, or an empty string when all are empty. Callers use it
// to let a specific field override a general one, as startPrecision before precision.
std::string firstText(std::initializer_list<std::string> texts) {
  for (const auto& t : texts)
    if (!t.empty()) return t;
  return {};
}

// Holds a reference to the state, so it must not outlive it; computeTimelineAxis builds one on its
// stack for the length of a single call.
struct Filters {
  const TimelineState& state;
  std::string query;  // trimmed and lower-cased
  bool passesModule(const std::string& moduleId) const {
    // Only "manual" mode restricts by module; any other mode passes every module. In manual mode
    // an empty selection hides every entry.
    if (state.moduleDisplayMode != "manual") return true;
    return std::find(state.selectedModuleIds.begin(), state.selectedModuleIds.end(), moduleId) !=
           state.selectedModuleIds.end();
  }
};

// Copies the display fields shared by dated and undated items. item.entry points into
// source.entries, so the item stays usable only while that map is unchanged.
void fillEntry(TimelineItem& item, const TimelineSource& source, const Json& row, const TimelineEntry& entry) {
  item.id = stringOf(row, "id");
  item.entryId = entry.id;
  item.entry = &entry;
  item.moduleId = entry.moduleId;
  item.title = entry.title.empty() ? "未命名条目" : entry.title;
  item.summary = entry.summary;
  item.moduleName = "未知模块";
  item.moduleTone = "rule";
  // A linear scan of source.modules; an entry whose module is not in that list keeps the
  // placeholder name and the "rule" tone.
  for (const auto& m : source.modules)
    if (m.id == entry.moduleId) {
      item.moduleName = m.name;
      item.moduleTone = m.tone;
      break;
    }
  // The raw field key stands in when the row has no field label.
  item.fieldLabel = firstText({stringOf(row, "fieldLabel"), stringOf(row, "fieldKey")});
  item.importance = entry.importance;
  const Importance imp = importanceOf(entry.importance);
  item.importanceLabel = imp.label;
  item.importanceRank = imp.rank;
  item.highlighted = entry.highlighted;
  item.precision = stringOf(row, "precision");
  item.confidenceLabel = confidenceLabel(stringOf(row, "confidence"));
}

// The labels a search looks at, lower-cased once; U+001F cannot be typed, so no query spans two labels.
std::string searchTextOf(const TimelineItem& i, bool withYear) {
  std::string t = i.title + "\x1f" + i.summary + "\x1f" + i.moduleName + "\x1f" + i.fieldLabel + "\x1f" + i.rangeLabel +
                  "\x1f" + i.importanceLabel;
  // Undated items pass false, since their yearLabel is only the fixed placeholder.
  if (withYear) t += "\x1f" + i.yearLabel;
  return text::toLower(t);
}

// An empty query matches everything. Otherwise the query is a substring test on the precomputed
// searchText, then on the optional extra keywords. The query is already trimmed and lower-cased by
// the caller.
bool passesSearch(const TimelineItem& item, const std::string& q, const char* extra) {
  if (q.empty()) return true;
  if (item.searchText.find(q) != std::string::npos) return true;
  if (extra == nullptr) return false;
  return std::string(extra).find(q) != std::string::npos;
}

// The checks run in order: module, importance, highlight, era, then the text search last.
bool passesEntryFilters(const TimelineSource& source, const Filters& f, const TimelineItem& item) {
  const TimelineState& s = f.state;
  if (!f.passesModule(item.moduleId)) return false;
  if (s.importanceFilter != "all" && item.importance != s.importanceFilter) return false;
  if (s.highlightOnly && !item.highlighted) return false;
  if (!passesEra(source, item, s.eraFilter)) return false;
  // Highlighted items also match their highlight keywords, so searching one of those words finds
  // them.
  return passesSearch(item, f.query, item.highlighted ? "高亮 重点 标红" : nullptr);
}

// Builds source.prepared once per source, and must run before computeTimelineAxis, which keeps
// pointers into it. Rows whose entryId has no entry are dropped, so at most rows.size() items are
// pushed and the reserve covers them all.
void prepareItems(TimelineSource& source) {
  source.prepared.reserve(source.rows.size());
  for (const Json& row : source.rows) {
    const auto found = source.entries.find(stringOf(row, "entryId"));
    if (found == source.entries.end()) continue;
    const TimelineEntry& entry = found->second;
    const auto start = parseAbsoluteDay(row.value("absoluteDayStart", Json()));
    const auto end = parseAbsoluteDay(row.value("absoluteDayEnd", Json()));
    TimelineItem item;
    fillEntry(item, source, row, entry);
    // An item is undated when its precision is "unknown" or neither bound parses. Its day and
    // position fields are then left unset, and it never reaches the axis.
    if (item.precision == "unknown" || (!start && !end)) {
      item.dated = false;
      const std::string snapshot = stringOf(row, "displaySnapshot");
      // The label is the confidence prefix plus the stored snapshot, or the undated placeholder
      // when the snapshot is blank.
      item.startLabel = confidencePrefix(stringOf(row, "confidence")) + (text::isBlank(snapshot) ? "未定时间" : snapshot);
      item.rangeLabel = item.startLabel;
      item.yearLabel = "未定时间";
      const std::string rangeType = stringOf(row, "rangeType");
      // For undated items the range flag comes from rangeType alone: any value except an empty one
      // or "fixed".
      item.isRange = !rangeType.empty() && rangeType != "fixed";
      item.searchText = searchTextOf(item, false);
      source.prepared.push_back(std::move(item));
      continue;
    }
    // A missing bound copies the other one, so a row with only an end of day 500 becomes the
    // single day 500.
    const std::int64_t s = start ? *start : *end;
    const std::int64_t e = end ? *end : s;
    // Taking the min and max keeps sortDay <= endDay even for reversed bounds. For example, start
    // 900 and end 800 give sortDay 800 and endDay 900.
    item.sortDay = std::min(s, e);
    item.endDay = std::max(s, e);
    const std::string startPrecision = firstText({stringOf(row, "startPrecision"), item.precision});
    const std::string startConfidence = firstText({stringOf(row, "startConfidence"), stringOf(row, "confidence")});
    // The display snapshot is passed only for single-day items, since it describes one date and
    // would mislabel the start of a range.
    item.startLabel = formatIndexedDay(item.sortDay, source.regimes, startPrecision,
                                       item.sortDay == item.endDay ? stringOf(row, "displaySnapshot") : std::string(),
                                       startConfidence);
    item.isRange = item.endDay != item.sortDay;
    // An end label is made only when both bounds exist and differ. A one-sided row has equal days,
    // so it is neither a range nor given an end label.
    if (end && start && *end != *start) {
      item.endLabel = formatIndexedDay(item.endDay, source.regimes,
                                       firstText({stringOf(row, "endPrecision"), item.precision}), std::string(),
                                       firstText({stringOf(row, "endConfidence"), stringOf(row, "confidence")}));
    }
    item.rangeLabel = item.endLabel.empty() ? item.startLabel : item.startLabel + " ~ " + item.endLabel;
    const AxisPoint a = axisPoint(source.regimes, item.sortDay);
    // Point items reuse the start's axis point rather than converting the same day twice.
    const AxisPoint b = item.isRange ? axisPoint(source.regimes, item.endDay) : a;
    item.startYear = a.year;
    item.endYear = b.year;
    item.startMonth = a.month;
    item.startPosition = a.position;
    item.endPosition = b.position;
    // For example, a range whose start and end fall in different years gets "start year ~ end
    // year".
    item.yearLabel = a.year == b.year ? yearText(a.year) : yearText(a.year) + " ~ " + yearText(b.year);
    item.searchText = searchTextOf(item, true);
    source.prepared.push_back(std::move(item));
  }
}

// Holidays join the axis only in the unfiltered default view. That needs a calendar system and
// current regime, "auto" module mode, and no highlight, importance or era filter.
bool holidaysShown(const TimelineSource& source, const TimelineState& s) {
  return s.showHolidays && source.hasSystem && source.current && s.moduleDisplayMode == "auto" && !s.highlightOnly &&
         s.importanceFilter == "all" && s.eraFilter == "all";
}

// Uses the holiday's own regime when its id matches, else the current regime, else null, which
// makes the caller skip the holiday. An empty id never matches.
const Regime* holidayRegime(const TimelineSource& source, const Json& holiday) {
  const std::string id = stringOf(holiday, "calendarRegimeId");
  for (const Regime& r : source.regimes)
    if (!id.empty() && r.id == id) return &r;
  return source.current ? &*source.current : nullptr;
}

// Expands each holiday into one item per year, so it needs axis.visible already set. It adds each
// occurrence both to axis.holidayItems and, as a pointer, to axis.axisItems.
void holidayItems(const TimelineSource& source, const Filters& f, TimelineAxis& axis) {
  const YearRange& v = axis.visible;
  const std::int64_t lo = floorYear(v.min) - 1;
  // The year span is widened by one on each side. For example, a visible max of 2010.7 gives hi =
  // 2012.
  const std::int64_t hi = static_cast<std::int64_t>(std::ceil(v.max)) + 1;
  for (const Json& h : source.holidays) {
    const Regime* regime = holidayRegime(source, h);
    if (regime == nullptr) continue;
    const auto month = wholeNumber(h.value("monthOrder", Json()));
    const auto dayOfMonth = wholeNumber(h.value("day", Json()));
    if (!month || !dayOfMonth) continue;
    // A missing, zero or negative duration becomes one day.
    const std::int64_t duration = std::max<std::int64_t>(wholeNumber(h.value("durationDays", Json())).value_or(1), 1);
    std::int64_t first = lo, last = hi;
    // A one-off holiday yields a single year: its own year, or the regime's reformYear when none
    // is stored. The year check further down still drops it if it lies outside the window.
    if (stringOf(h, "recurrence") == "once") {
      first = last = wholeNumber(h.value("year", Json())).value_or(regime->reformYear);
    } else if (hi - lo + 1 > kMaxHolidayOccurrences) {
      const std::int64_t middle = floorYear((v.min + v.max) / 2);
      first = middle - kMaxHolidayOccurrences / 2;
      last = first + kMaxHolidayOccurrences - 1;
    }
    const std::string type = holidayTypeText(stringOf(h, "type"));
    const std::string name = stringOf(h, "name");
    for (std::int64_t year = first; year <= last; ++year) {
      const AbsoluteDayResult r = toAbsoluteDay(*regime, year, *month, *dayOfMonth);
      // Occurrences the regime cannot convert are skipped, and so are those whose last day would
      // pass kMaxSafeDay, so r.day + duration − 1 stays in the safe range.
      if (!r.ok() || r.day > kMaxSafeDay - duration) continue;
      TimelineItem item;
      item.holiday = true;
      // The year in the id keeps every occurrence of one holiday distinct.
      item.id = "holiday_occurrence_" + stringOf(h, "id") + "_" + std::to_string(year);
      item.entryId = "holiday_" + stringOf(h, "id");
      item.moduleId = "calendar_holidays";
      item.title = name.empty() ? "未命名节日" : name;
      item.summary = stringOf(h, "description");
      item.moduleName = "历法节日";
      item.moduleTone = "event";
      item.fieldLabel = type;
      item.importance = "none";
      item.importanceLabel = type;
      item.importanceRank = 3;
      item.precision = "exact_day";
      item.sortDay = r.day;
      item.endDay = r.day + duration - 1;
      item.isRange = duration > 1;
      item.startLabel = fromAbsoluteDay(*regime, item.sortDay).displayText;
      if (item.isRange) item.endLabel = fromAbsoluteDay(*regime, item.endDay).displayText;
      item.rangeLabel = item.isRange ? item.startLabel + " ~ " + item.endLabel : item.startLabel;
      const AxisPoint a = axisPoint(source.regimes, item.sortDay);
      const AxisPoint b = item.isRange ? axisPoint(source.regimes, item.endDay) : a;
      // Occurrences whose years fall wholly more than one year outside the window are dropped.
      if (static_cast<double>(b.year) < v.min - 1 || static_cast<double>(a.year) > v.max + 1) continue;
      item.startYear = a.year;
      item.endYear = b.year;
      item.startMonth = a.month;
      item.startPosition = a.position;
      item.endPosition = b.position;
      item.yearLabel = a.year == b.year ? yearText(a.year) : yearText(a.year) + " ~ " + yearText(b.year);
      item.searchText = searchTextOf(item, true);
      // Holidays face only the text search, with holiday keywords as extras. The other filters are
      // already excluded by holidaysShown.
      if (!passesSearch(item, f.query, "节日 纪念日 季节节点 历法")) continue;
      axis.holidayItems.push_back(std::move(item));
      axis.axisItems.push_back(&axis.holidayItems.back());
    }
  }
}

// Runs before holidayItems, so only the filtered entries, one-off holiday years and era bounds set
// the base. Recurring holidays never widen it, while eras and one-off holidays count even under
// filters.
YearRange baseRange(const TimelineSource& source, const TimelineAxis& axis) {
  double lo = INFINITY, hi = -INFINITY;
  const auto take = [&](double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  for (const TimelineItem* item : axis.axisItems) {
    take(item->startPosition);
    take(item->endPosition);
  }
  for (const Json& h : source.holidays)
    if (stringOf(h, "recurrence") == "once")
      if (const auto year = wholeNumber(h.value("year", Json()))) take(static_cast<double>(*year));
  for (const auto& era : source.eras) {
    if (era.startDay) take(static_cast<double>(axisPoint(source.regimes, *era.startDay).year));
    if (era.endDay) take(static_cast<double>(axisPoint(source.regimes, *era.endDay).year));
  }
  // With nothing finite to take, the base is 20 years centred on the current regime's reformYear,
  // or on 0 without one.
  if (!std::isfinite(lo)) {
    const double reform = source.current ? static_cast<double>(source.current->reformYear) : 0;
    return {reform - 10, reform + 10};
  }
  // The range is padded by 12 years, rounded out to tens, and made at least 20 wide. For example,
  // lo 1995 and hi 2003 give floor(198.3)·10 = 1980 and ceil(201.5)·10 = 2020.
  const double min = std::floor((lo - 12) / 10) * 10;
  const double max = std::max(std::ceil((hi + 12) / 10) * 10, min + 20);
  return {min, max};
}

}  // namespace

// The base span is divided by the zoom, with a floor of 0.18 years so the window never collapses.
// Callers use it only when zoom > 1.
double visibleSpan(const YearRange& base, double zoom) { return std::max(base.span() / zoom, 0.18); }

// Keeps the window inside the base, or returns the base's middle when the window is wider. For
// example, base 1980–2020 with span 10 clamps the centre into [1985, 2015].
double clampCentre(const YearRange& base, double centre, double span) {
  const double lo = base.min + span / 2;
  const double hi = base.max - span / 2;
  if (lo > hi) return (base.min + base.max) / 2;
  return std::clamp(centre, lo, hi);
}

namespace timeline {

// Must be called on a source before computeTimelineAxis reads source.prepared.
void prepareTimelineItems(TimelineSource& source) { prepareItems(source); }

const TimelineEra* findEra(const TimelineSource& source, const std::string& id) {
  for (const auto& era : source.eras)
    if (era.id == id) return &era;
  return nullptr;
}

bool eraOverlaps(const TimelineEra& era, const TimelineItem& item) {
  // Uses closed-interval overlap. Eras missing either bound never overlap anything, and undated
  // items never overlap an era.
  if (!era.startDay || !era.endDay || !item.dated) return false;
  return item.sortDay <= *era.endDay && item.endDay >= *era.startDay;
}

// An item passes an era filter if its entry lists the era, or else if its dates overlap the era.
// An era id that matches no era passes every item.
bool passesEra(const TimelineSource& source, const TimelineItem& item, const std::string& eraId) {
  if (eraId == "all") return true;
  if (item.entry != nullptr &&
      std::find(item.entry->eraIds.begin(), item.entry->eraIds.end(), eraId) != item.entry->eraIds.end())
    return true;
  const TimelineEra* era = findEra(source, eraId);
  if (era == nullptr) return true;
  return eraOverlaps(*era, item);
}

void sortForList(std::vector<const TimelineItem*>& items, bool descending) {
  std::stable_sort(items.begin(), items.end(), [&](const TimelineItem* a, const TimelineItem* b) {
    if (a->sortDay != b->sortDay) return descending ? a->sortDay > b->sortDay : a->sortDay < b->sortDay;
    // Equal days fall back to ascending rank in either direction. The stable sort keeps the
    // incoming order for full ties.
    return a->importanceRank < b->importanceRank;
  });
}

Json card(const TimelineItem& i) {
  return {{"id", i.id},
          {"kind", i.holiday ? "holiday" : "entry"},
          {"entryId", i.holiday ? Json() : Json(i.entryId)},
          {"title", i.title},
          {"summary", i.summary},
          {"moduleName", i.moduleName},
          {"moduleTone", i.moduleTone},
          {"fieldLabel", i.fieldLabel},
          {"rangeLabel", i.rangeLabel},
          {"yearLabel", i.yearLabel},
          {"confidenceLabel", i.confidenceLabel},
          {"importance", i.importance},
          {"importanceLabel", i.importanceLabel},
          {"highlighted", i.highlighted},
          {"isRange", i.isRange},
          {"dated", i.dated}};
}

}  // namespace timeline

// The order is: filter prepared items into dated and undated, derive the base from the dated ones,
// derive the visible window, then add holidays. The axis holds pointers into source.prepared, so
// the source must outlive it.
TimelineAxis computeTimelineAxis(const TimelineSource& source, const TimelineState& state) {
  TimelineAxis axis;
  const Filters filters{state, text::toLower(text::jsTrim(state.search))};
  axis.anyRows = !source.prepared.empty();
  for (const TimelineItem& item : source.prepared) {
    if (!passesEntryFilters(source, filters, item)) continue;
    (item.dated ? axis.axisItems : axis.undated).push_back(&item);
  }
  axis.datedCount = axis.axisItems.size();
  axis.anyHolidays = !source.holidays.empty();
  axis.base = baseRange(source, axis);
  axis.zoom = state.zoom;
  // At zoom 1 or below the whole base is shown, and no centre is reported.
  if (axis.zoom <= 1) {
    axis.visible = axis.base;
  } else {
    const double span = visibleSpan(axis.base, axis.zoom);
    double centre = (axis.base.min + axis.base.max) / 2;
    // An explicit centre wins over the selected item. The selection is looked up by id among the
    // dated items only, and if it is not found the base's middle stays.
    if (state.centre) {
      centre = *state.centre;
    } else if (!state.selectedId.empty()) {
      for (const TimelineItem* item : axis.axisItems)
        if (item->id == state.selectedId) centre = item->middle();
    }
    centre = clampCentre(axis.base, centre, span);
    // The clamped centre is reported back only when the state supplied one.
    if (state.centre) axis.centre = centre;
    axis.visible = {centre - span / 2, centre + span / 2};
  }
  if (holidaysShown(source, state)) holidayItems(source, filters, axis);
  return axis;
}

}  // namespace lk::time
