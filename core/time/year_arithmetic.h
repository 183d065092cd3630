// Year lengths, leap years and the closed-form day counts between years of one regime.
#pragma once

#include <cstdint>
#include <optional>

#include "core/time/calendar_regime.h"

namespace lk::time {

// Days of a common year: the sum of the month lengths, a missing or negative length counting as 0.
// Saturates at INT64_MAX for absurd month lists.
std::int64_t getYearDays(const Regime& regime);

// Days of a leap year: getYearDays plus addDays (missing counts as 0) under an interval rule.
std::int64_t getLeapYearDays(const Regime& regime);

// An interval rule with a positive step, and year - reformYear a non-zero multiple of it, on either
// side of reformYear.
bool isLeapYear(const Regime& regime, std::int64_t year);

// addDays (at least 0) in a leap year, else 0.
std::int64_t getLeapExtraDays(const Regime& regime, std::int64_t year);

// getYearDays + getLeapExtraDays, never below 1 so that every year occupies at least one day.
std::int64_t getYearDaysForYear(const Regime& regime, std::int64_t year);

// Signed days from the first day of fromYear to the first day of toYear: the sum of
// getYearDaysForYear over the years between them, computed in constant time. Nothing when the
// magnitude passes 2^53 - 1.
std::optional<std::int64_t> getDaysBetweenYears(const Regime& regime, std::int64_t fromYear, std::int64_t toYear);

// The year holding a day, as an offset from the first day of reformYear: the year and the 0-based day
// inside it. Constant time, exact for every offset (no walk, so no cap on the distance).
struct YearPosition {
  std::int64_t year = 0;
  std::int64_t dayOfYear = 0;
};
YearPosition locateYear(const Regime& regime, __int128 offsetFromReformYear);

}  // namespace lk::time
