// What the timeline is computed from, read out of plain records, and the year axis every part of the
// view places things on.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/store/repository_support.h"
#include "core/time/absolute_day.h"
#include "core/time/date_conversion.h"
#include "core/time/date_format.h"
#include "core/time/timeline_view.h"
#include "core/worlds/entry_field_values.h"
#include "core/worlds/module_visibility.h"

namespace lk::time {

using store::detail::stringOf;

// Builds the source in dependency order: modules first, to learn which field keys hold entry
// references; then entries, keeping only those of listed modules; then references trimmed to kept
// entries; then regimes and eras. prepareTimelineItems runs last because the prepared items point
// into the finished entries map.
TimelineSource makeTimelineSource(const std::string& worldId, std::vector<Json> rows, const std::vector<Json>& entries,
                                  const std::vector<Json>& modules, std::vector<Json> holidays,
                                  const std::vector<Json>& eras, const std::vector<Json>& regimes,
                                  const Json& currentRegime, bool hasSystem) {
  TimelineSource s;
  s.worldId = worldId;
  s.rows = std::move(rows);
  s.holidays = std::move(holidays);
  s.hasSystem = hasSystem;
  // Every listed module gets a key here, even one with no entryRef fields, so this map also serves
  // as the set of visible modules used at the skip below.
  std::unordered_map<std::string, std::vector<std::string>> referenceKeys;
  for (const Json& m : modules) {
    TimelineModule tm{stringOf(m, "id"), stringOf(m, "name"), worlds::toneOf(m)};
    auto& keys = referenceKeys[tm.id];
    if (m.contains("fields") && m["fields"].is_array())
      for (const Json& f : m["fields"])
        if (f.is_object() && stringOf(f, "type") == "entryRef") keys.push_back(stringOf(f, "key"));
    s.modules.push_back(std::move(tm));
  }
  for (const Json& e : entries) {
    const std::string moduleId = stringOf(e, "moduleId");
    const auto keys = referenceKeys.find(moduleId);
    if (keys == referenceKeys.end()) continue;  // not a visible module's entry
    TimelineEntry te;
    te.id = stringOf(e, "id");
    te.title = stringOf(e, "title");
    te.summary = stringOf(e, "summary");
    te.moduleId = moduleId;
    te.importance = stringOf(e, "timelineImportance");
    // Any other value, missing or unknown, is stored as "none", so later code only ever sees these
    // four values.
    if (te.importance != "primary" && te.importance != "secondary" && te.importance != "tertiary") te.importance = "none";
    // A missing key reads as false.
    te.highlighted = e.value("timelineHighlighted", Json(false)) == true;
    if (e.contains("eraIds") && e["eraIds"].is_array())
      for (const Json& id : e["eraIds"])
        if (id.is_string()) te.eraIds.push_back(id.get<std::string>());
    // References come only from the fields that the entry's module declares as entryRef. Ids
    // naming the entry itself, and repeats, are dropped. For example, values "a", "a" and the
    // entry's own id give references ["a"].
    const auto values = e.find("fieldValues");
    if (values != e.end() && values->is_object())
      for (const auto& key : keys->second)
        if (const auto v = values->find(key); v != values->end())
          for (auto& id : worlds::readReferenceIds(*v))
            if (id != te.id && std::find(te.references.begin(), te.references.end(), id) == te.references.end())
              te.references.push_back(std::move(id));
    s.entries.emplace(te.id, std::move(te));
  }
  // This needs a second pass because an entry may name one that is read later. Ids of entries not
  // in the map, meaning hidden or unknown ones, are removed here.
  for (auto& [id, e] : s.entries)
    std::erase_if(e.references, [&](const std::string& r) { return !s.entries.contains(r); });
  for (const Json& r : regimes)
    if (r.is_object()) s.regimes.push_back(readRegime(r, RegimeReading::Lenient));
  // When the system lists no regimes but has a current one, the current one becomes the only
  // regime. axisPoint then still finds a calendar for days.
  if (currentRegime.is_object()) {
    s.current = readRegime(currentRegime, RegimeReading::Lenient);
    if (s.regimes.empty()) s.regimes.push_back(*s.current);
  }
  for (const Json& e : eras) {
    TimelineEra te;
    te.id = stringOf(e, "id");
    te.name = stringOf(e, "name");
    te.description = stringOf(e, "description");
    te.color = stringOf(e, "color");
    te.startDay = parseAbsoluteDay(e.value("absoluteDayStart", Json()));
    te.endDay = parseAbsoluteDay(e.value("absoluteDayEnd", Json()));
    // Reads the displaySnapshot text of startDate or endDate. The result is empty when that key is
    // absent or is not an object.
    const auto text = [](const Json& era, const char* key) {
      const auto it = era.find(key);
      return it != era.end() && it->is_object() ? stringOf(*it, "displaySnapshot") : std::string();
    };
    te.startText = text(e, "startDate");
    te.endText = text(e, "endDate");
    te.sortOrder = e.value("sortOrder", Json(0)).is_number() ? e["sortOrder"].get<double>() : 0;
    // The whole record is kept so the view can send eras exactly as they were stored.
    te.record = e;
    s.eras.push_back(std::move(te));
  }
  timeline::prepareTimelineItems(s);
  return s;
}

namespace timeline {

// std::floor rounds toward negative infinity, so -0.5 gives year -1, not 0.
std::int64_t floorYear(double v) { return static_cast<std::int64_t>(std::floor(v)); }

// The result is never below 1, so callers can divide by it even without a regime or months.
int monthCount(const std::optional<Regime>& regime) {
  return regime && !regime->months.empty() ? static_cast<int>(regime->months.size()) : 1;
}

std::string monthName(const std::optional<Regime>& regime, int index) {
  if (!regime || regime->months.empty()) return {};
  // An out-of-range index is pulled to the nearest month: with 12 months, 12 gives 11 and -1 gives
  // 0.
  const int i = std::clamp(index, 0, static_cast<int>(regime->months.size()) - 1);
  return regime->months[static_cast<std::size_t>(i)].name;
}

std::string yearText(std::int64_t year) { return formatSignedWorldYear(year); }

// Maps a day to year + (month index + fraction of the month) / month count, using the regime
// active on that day.
AxisPoint axisPoint(const std::vector<Regime>& regimes, std::int64_t day) {
  const Regime* regime = getActiveRegime(regimes, day);
  if (regime == nullptr) {
    // Without any calendar a year of 365 days keeps the order of days, which is all the axis needs.
    const std::int64_t year = day >= 0 ? day / 365 : -((-day + 364) / 365);
    return {static_cast<double>(year) + static_cast<double>(day - year * 365) / 365.0, year, 0};
  }
  const DateParts parts = fromAbsoluteDay(*regime, day);
  const std::size_t count = std::max<std::size_t>(regime->months.size(), 1);
  std::size_t index = 0;
  std::int64_t length = 1;
  // The month is matched by its order. When none matches, index 0 and length 1 are kept.
  for (std::size_t i = 0; i < regime->months.size(); ++i)
    if (regime->months[i].order == parts.monthOrder) {
      index = i;
      // A missing length, or one below 1, counts as 1, so the division below never divides by
      // zero.
      length = std::max<std::int64_t>(regime->months[i].days.value_or(1), 1);
      break;
    }
  // Leap days past the month's length share its slot instead of spilling into the next year.
  const double inMonth = std::min(static_cast<double>(parts.day - 1) / static_cast<double>(length), 0.999999);
  // For year 5, 12 months, index 2 and inMonth 0.5: 5 + 2.5/12 ≈ 5.2083.
  const double position = static_cast<double>(parts.year) +
                          (static_cast<double>(index) + inMonth) / static_cast<double>(count);
  return {position, parts.year, static_cast<int>(index)};
}

std::string positionText(const TimelineSource& source, double position, double span) {
  // A window wider than three years shows only the rounded year.
  if (span > 3) return yearText(static_cast<std::int64_t>(std::llround(position)));
  const std::int64_t year = floorYear(position);
  const std::string text = yearText(year);
  if (!source.current || source.current->months.empty()) return text;
  const int count = monthCount(source.current);
  // The month comes from the year's fraction under the current regime, not the regime active at
  // that position. For example, 5.2083 with 12 months gives floor(0.2083 × 12) = 2.
  const int index = static_cast<int>(std::floor((position - static_cast<double>(year)) * count));
  return text + " " + monthName(source.current, index);
}

}  // namespace timeline
}  // namespace lk::time
