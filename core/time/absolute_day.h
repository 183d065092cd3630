// The world's day axis as records store it: signed whole days written as decimal strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::time {

// The largest day (and year) magnitude the engine hands out: every day must survive a trip through a
// JavaScript number, so nothing beyond 2^53 - 1 is ever produced or accepted.
inline constexpr std::int64_t kMaxSafeDay = 9007199254740991;

// The one reading of a stored or sent absolute day for the whole core: a JSON number holding a whole
// value, or a string of an optional sign and decimal digits, within ±kMaxSafeDay. Absent, null, "",
// fractions, exponents, white space, other text and out-of-range values give nothing; callers apply
// their own defaults (a missing start counts as 0, a missing end means open).
std::optional<std::int64_t> parseAbsoluteDay(const Json& value);

// The same rules for text already taken out of a record.
std::optional<std::int64_t> parseAbsoluteDayText(std::string_view text);

// A whole JSON number (an integer, or a float with no fraction) within ±kMaxSafeDay; nothing otherwise.
// Month lengths, years, leap steps and the other counts of a calendar are read with it.
std::optional<std::int64_t> wholeNumber(const Json& value);

// The decimal string under which records store a day.
inline std::string absoluteDayText(std::int64_t day) { return std::to_string(day); }

}  // namespace lk::time
