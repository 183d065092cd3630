// Timeline rows and day labels of the world dossier.
#include "core/exchange/readable_timeline.h"

#include <algorithm>

#include "core/exchange/readable_html.h"
#include "core/exchange/readable_order.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/time/absolute_day.h"
#include "core/time/date_format.h"

namespace lk::exchange {


std::string formatIndexedDayForDocument(std::int64_t day, std::span<const time::Regime> regimes,
                                        std::string_view precision, std::string_view confidence) {
  // Fixes the empty fourth argument and the Document style for every day the dossier prints, so
  // all timeline labels share one format.
  return time::formatIndexedDay(day, regimes, precision, {}, confidence, time::IndexedDayStyle::Document);
}

namespace {

// The member, or the fallback member when the first is missing or empty.
std::string_view either(const Json& row, const char* key, const char* fallback) {
  // An empty first member counts as missing, so startPrecision "" falls back to precision.
  const std::string_view value = textView(row, key);
  return value.empty() ? textView(row, fallback) : value;
}

// The member, or null, without copying it.
const Json& member(const Json& row, const char* key) {
  // The static null keeps the returned reference valid after return; a missing member reads as
  // null.
  static const Json none;
  const auto it = row.find(key);
  return it == row.end() ? none : *it;
}

}  // namespace

std::string formatTemporalIndexForDocument(const Json& row, std::int64_t sortDay, std::span<const time::Regime> regimes) {
  // A missing or unreadable end day falls back to the sort day, which makes the row a single day.
  const std::int64_t endDay = time::parseAbsoluteDay(member(row, "absoluteDayEnd")).value_or(sortDay);
  // min and max let a reversed range still read low to high. Sort day 120 with end 100 gives "100
  // — 120", and the 100 is written with the start's precision and confidence.
  const std::int64_t low = std::min(sortDay, endDay);
  const std::int64_t high = std::max(sortDay, endDay);
  if (high == low) {
    // A single day reads as stored when there is a text; converting it would be thrown away.
    std::string snapshot = text::jsTrim(textView(row, "displaySnapshot"));
    if (!snapshot.empty()) return snapshot;
  }
  std::string label = formatIndexedDayForDocument(low, regimes, either(row, "startPrecision", "precision"),
                                                  either(row, "startConfidence", "confidence"));
  if (high != low) {
    label += " — ";
    label += formatIndexedDayForDocument(high, regimes, either(row, "endPrecision", "precision"),
                                         either(row, "endConfidence", "confidence"));
  }
  return label;
}

std::vector<ReadableTimelineRow> buildReadableTimelineRows(
    const std::vector<Json>& indexRows, const std::unordered_map<std::string_view, TimelineEntryFacts>& entries,
    const std::unordered_map<std::string_view, std::string_view>& moduleNames, std::span<const time::Regime> regimes) {
  struct Kept {
    std::int64_t day;
    bool primary;
    std::string_view label;
    const Json* row;
    const TimelineEntryFacts* entry;
  };
  std::vector<Kept> kept;
  kept.reserve(indexRows.size());
  for (const Json& row : indexRows) {
    // Non-object rows are skipped before any member lookup, as are rows whose precision is exactly
    // "unknown".
    if (!row.is_object() || textView(row, "precision") == "unknown") continue;
    auto day = time::parseAbsoluteDay(member(row, "absoluteDayStart"));
    if (!day) day = time::parseAbsoluteDay(member(row, "absoluteDayEnd"));
    // A row with neither a start nor an end day cannot be placed in day order and is dropped.
    if (!day) continue;
    const auto entry = entries.find(textView(row, "entryId"));
    if (entry == entries.end()) continue;
    const auto primary = row.find("isPrimaryTime");
    // A row is primary only when isPrimaryTime is the JSON value true. Kept holds views and
    // pointers into `indexRows` and `entries`, so both must stay unchanged until the rows are
    // built.
    kept.push_back({*day, primary != row.end() && *primary == true, either(row, "fieldLabel", "fieldKey"), &row, &entry->second});
  }
  // Rows are ordered by day, then primary before non-primary. Only rows tied on both are collated
  // by label. The `after` comparator never orders, so equal labels keep their input order through
  // the stable sorts.
  sortWithCollation(
      kept,
      [](const Kept& a, const Kept& b) {
        if (a.day != b.day) return a.day < b.day;
        return a.primary && !b.primary;
      },
      [](const Kept& k) -> std::string_view { return k.label; }, [](const Kept&, const Kept&) { return false; });
  std::vector<ReadableTimelineRow> rows;
  rows.reserve(kept.size());
  for (const Kept& k : kept) {
    ReadableTimelineRow r;
    // The label is built from the kept day, which is the end day when the start was unreadable;
    // such a row then prints as one day.
    r.time = formatTemporalIndexForDocument(*k.row, k.day, regimes);
    r.title = k.entry->title.empty() ? std::string_view("未命名条目") : k.entry->title;
    // The module is looked up by the row's own moduleId, not through the entry.
    const auto module = moduleNames.find(textView(*k.row, "moduleId"));
    r.module = module == moduleNames.end() ? std::string_view("未知模块") : module->second;
    r.summary = k.entry->summary;
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace lk::exchange
