// The dossier's timeline table: the rows of the rebuilt temporal index in day order, each day written
// under the calendar regime in force on it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/text/json.h"
#include "core/time/calendar_regime.h"

namespace lk::exchange {

// The texts of a row; all but the time view the records (or fixed texts) they come from.
struct ReadableTimelineRow {
  std::string time;
  std::string_view title;   // "未命名条目" for an empty title
  std::string_view module;  // "未知模块" when the module is gone
  std::string_view summary;
};

// One day as the dossier writes it: the confidence prefix, then "未知时间" for precision "unknown",
// "内部日序号 {day}" when the world has no regime, the century label, the signed year ("year", "era"),
// year and month name ("month"), or the converted date's display text.
std::string formatIndexedDayForDocument(std::int64_t day, std::span<const time::Regime> regimes,
                                        std::string_view precision, std::string_view confidence);

// The time label of an index row whose sort day is given: "low — high" for a range (the smaller day
// with the start's precision and confidence, the larger with the end's), else the row's display text
// when not blank, else the low day's text.
std::string formatTemporalIndexForDocument(const Json& row, std::int64_t sortDay, std::span<const time::Regime> regimes);

// What a row needs of the entries and modules it names.
struct TimelineEntryFacts {
  std::string_view title;
  std::string_view summary;
};

// The rows with a known precision and a sort day (the start, else the end), by day, primary times
// first, then field label (else key) in Chinese collation; rows of missing entries are dropped.
std::vector<ReadableTimelineRow> buildReadableTimelineRows(
    const std::vector<Json>& indexRows, const std::unordered_map<std::string_view, TimelineEntryFacts>& entries,
    const std::unordered_map<std::string_view, std::string_view>& moduleNames, std::span<const time::Regime> regimes);

}  // namespace lk::exchange
