// Reading absolute days and whole counts out of JSON records.
#include "core/time/absolute_day.h"

#include <cmath>

namespace lk::time {

// A sign with no digits after it gives nothing, because the index has already reached the end: "-"
// and "+" stop here, while "-0" reads as 0.
std::optional<std::int64_t> parseAbsoluteDayText(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    // This cannot overflow: the step before left the magnitude at or below kMaxSafeDay (about
    // 9.0e15), so ten times it plus 9 stays far inside the int64_t range (about 9.2e18).
    magnitude = magnitude * 10 + (c - '0');
    // Checked on every digit so that a long string can never overflow the accumulator.
    if (magnitude > kMaxSafeDay) return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

std::optional<std::int64_t> wholeNumber(const Json& value) {
  // Unsigned values are compared as uint64_t, so a value too large for int64_t is refused rather
  // than converted.
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(kMaxSafeDay)) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v > kMaxSafeDay || v < -kMaxSafeDay) return std::nullopt;
    return v;
  }
  if (value.is_number_float()) {
    const double v = value.get<double>();
    // Infinities and NaN are refused first; the truncation test then passes 3.0 as 3 and refuses
    // 2.5.
    if (!std::isfinite(v) || std::trunc(v) != v) return std::nullopt;
    // kMaxSafeDay is 2^53 − 1, which a double holds exactly, so a value that passes converts to
    // the same whole number.
    if (v > static_cast<double>(kMaxSafeDay) || v < -static_cast<double>(kMaxSafeDay)) return std::nullopt;
    return static_cast<std::int64_t>(v);
  }
  return std::nullopt;
}

std::optional<std::int64_t> parseAbsoluteDay(const Json& value) {
  if (value.is_string()) return parseAbsoluteDayText(value.get_ref<const std::string&>());
  return wholeNumber(value);
}

}  // namespace lk::time
