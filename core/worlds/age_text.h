// Short texts the world pages show: how long ago a timestamp was, and a one-line compacted summary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lk::worlds {

// Milliseconds since the epoch of an ISO 8601 date or date-time ("2026-03-01", "2026-03-01T10:00Z",
// "2026-03-01T10:00:00.123+08:00"); nothing for any other text. A time without a zone counts as UTC.
std::optional<std::int64_t> parseIsoMillis(std::string_view text);

// "刚刚" under a minute, "{m} 分钟前", "{h} 小时前", "{d} 天前" under 30 days, else the first ten
// characters (the date). An unparsable timestamp comes back unchanged; an empty one is "-".
std::string ageText(std::string_view timestamp, std::string_view now);

// Every run of white space collapsed to one blank, trimmed, and cut at max UTF-16 units with "…".
std::string compactText(std::string_view text, std::size_t max);

}  // namespace lk::worlds
