// Conversion between calendar dates and absolute days, and the choice of the regime in force on a day.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/text/json.h"
#include "core/time/calendar_regime.h"

namespace lk::time {

// Error codes of toAbsoluteDay; explainDateError turns each into the text shown beside a date field.
namespace dateErrors {
inline constexpr const char* monthNotFound = "MONTH_NOT_FOUND";
inline constexpr const char* dayOutOfRange = "DAY_OUT_OF_RANGE";
// The date lies so far from the reform year that its day would pass ±(2^53 - 1).
inline constexpr const char* absoluteDayOutOfRange = "ABSOLUTE_DAY_OUT_OF_RANGE";
}  // namespace dateErrors

// A date as fromAbsoluteDay reads it. In the leap days at the end of a year the month is the last
// month of the year and the month name is the leap rule's day name.
struct DateParts {
  std::int64_t year = 0;
  std::optional<std::int64_t> monthOrder;  // nothing only when the month itself has no order
  std::string monthName;
  std::int64_t day = 1;
  std::string regimeId;
  std::string regimeName;
  std::string displayText;  // "前4年 第1月1日", "4年 闰日1日"
};

// {year, monthOrder, monthName, day, regimeId, regimeName, displayText}; monthOrder absent when unknown.
Json datePartsJson(const DateParts& parts);

// The day, or the error code that says why there is none.
struct AbsoluteDayResult {
  std::int64_t day = 0;
  std::string error;  // one of dateErrors; empty on success
  bool ok() const { return error.empty(); }
};

// The absolute day of year / month (by its order) / day under a regime. Fails with MONTH_NOT_FOUND when
// no month has that order, DAY_OUT_OF_RANGE when the day is outside the month (the leap days cannot be
// addressed this way), ABSOLUTE_DAY_OUT_OF_RANGE when the result would pass ±(2^53 - 1).
AbsoluteDayResult toAbsoluteDay(const Regime& regime, std::int64_t year, std::int64_t monthOrder, std::int64_t day);

// The canonical date of any day under a regime, in constant time. Never fails: a day before the
// regime is counted backwards under its rules. Days beyond ±(2^53 - 1) read as the nearest safe day.
DateParts fromAbsoluteDay(const Regime& regime, std::int64_t day);

// The regime in force on a day: the earliest-starting one whose span holds it (equal starts keep the
// list's order); else the latest one that started before it (a gap, or after a closed last regime);
// else, for a day before every regime, the earliest one. Nothing for an empty list. Linear, no copies.
const Regime* getActiveRegime(std::span<const Regime> regimes, std::int64_t day);

// getActiveRegime followed by fromAbsoluteDay; nothing only for an empty list.
std::optional<DateParts> fromAbsoluteDayWithRegimes(std::span<const Regime> regimes, std::int64_t day);

}  // namespace lk::time
