// Timeline rows and day labels of the world dossier.
#include "core/exchange/readable_timeline.h"

#include <algorithm>

#include "core/store/repository_support.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/time/absolute_day.h"
#include "core/time/date_format.h"

namespace lk::exchange {

using store::detail::stringOf;

std::string formatIndexedDayForDocument(std::int64_t day, std::span<const time::Regime> regimes,
                                        std::string_view precision, std::string_view confidence) {
  return time::formatIndexedDay(day, regimes, precision, {}, confidence, time::IndexedDayStyle::Document);
}

namespace {

// The member, or the fallback member when the first is missing or empty.
std::string either(const Json& row, const char* key, const char* fallback) {
  std::string value = stringOf(row, key);
  return value.empty() ? stringOf(row, fallback) : value;
}

}  // namespace

std::string formatTemporalIndexForDocument(const Json& row, std::int64_t sortDay, std::span<const time::Regime> regimes) {
  const std::int64_t endDay = time::parseAbsoluteDay(row.value("absoluteDayEnd", Json())).value_or(sortDay);
  const std::int64_t low = std::min(sortDay, endDay);
  const std::int64_t high = std::max(sortDay, endDay);
  std::string lowText = formatIndexedDayForDocument(low, regimes, either(row, "startPrecision", "precision"),
                                                    either(row, "startConfidence", "confidence"));
  if (high != low) {
    return lowText + " — " +
           formatIndexedDayForDocument(high, regimes, either(row, "endPrecision", "precision"),
                                       either(row, "endConfidence", "confidence"));
  }
  const std::string snapshot = text::jsTrim(stringOf(row, "displaySnapshot"));
  return snapshot.empty() ? lowText : snapshot;
}

std::vector<ReadableTimelineRow> buildReadableTimelineRows(
    const std::vector<Json>& indexRows, const std::unordered_map<std::string, TimelineEntryFacts>& entries,
    const std::unordered_map<std::string, std::string>& moduleNames, std::span<const time::Regime> regimes) {
  struct Kept {
    std::int64_t day;
    bool primary;
    std::string labelKey;
    const Json* row;
    const TimelineEntryFacts* entry;
  };
  std::vector<Kept> kept;
  kept.reserve(indexRows.size());
  for (const Json& row : indexRows) {
    if (!row.is_object() || stringOf(row, "precision") == "unknown") continue;
    auto day = time::parseAbsoluteDay(row.value("absoluteDayStart", Json()));
    if (!day) day = time::parseAbsoluteDay(row.value("absoluteDayEnd", Json()));
    if (!day) continue;
    const auto entry = entries.find(stringOf(row, "entryId"));
    if (entry == entries.end()) continue;
    kept.push_back({*day, row.value("isPrimaryTime", Json(false)) == true,
                    text::zhSortKey(either(row, "fieldLabel", "fieldKey")), &row, &entry->second});
  }
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.primary != b.primary) return a.primary;
    return a.labelKey < b.labelKey;
  });
  std::vector<ReadableTimelineRow> rows;
  rows.reserve(kept.size());
  for (const Kept& k : kept) {
    ReadableTimelineRow r;
    r.time = formatTemporalIndexForDocument(*k.row, k.day, regimes);
    r.title = k.entry->title.empty() ? "未命名条目" : std::string(k.entry->title);
    const auto module = moduleNames.find(stringOf(*k.row, "moduleId"));
    r.module = module == moduleNames.end() ? "未知模块" : module->second;
    r.summary = std::string(k.entry->summary);
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace lk::exchange
