// Closed forms over the leap cycle: a year count multiplies whole cycles instead of walking years.
#include "core/time/year_arithmetic.h"

#include <algorithm>
#include <limits>

#include "core/time/absolute_day.h"

namespace lk::time {
namespace {

using Wide = __int128;

// Year lengths saturate here: any sum that includes such a year is far beyond the safe day range, and
// the cap keeps every product below in 128 bits (at most 2^54 years times 2^62 days).
constexpr Wide kLengthCap = Wide(1) << 62;

// Everything the arithmetic needs from a regime, read once per call.
struct YearShape {
  Wide common = 1;  // getYearDaysForYear of a common year
  Wide leap = 1;    // getYearDaysForYear of a leap year
  Wide every = 0;   // the leap step; 0 when no year is ever a leap year
  Wide reformYear = 0;
};

Wide monthSum(const Regime& regime) {
  Wide sum = 0;
  for (const auto& m : regime.months) sum += std::max<std::int64_t>(m.days.value_or(0), 0);
  return sum;
}

Wide leapStep(const Regime& regime) {
  if (!regime.leapRule.interval) return 0;
  return std::max<std::int64_t>(regime.leapRule.every.value_or(0), 0);
}

YearShape shapeOf(const Regime& regime) {
  YearShape s;
  const Wide base = monthSum(regime);
  const Wide extra = regime.leapRule.interval ? std::max<std::int64_t>(regime.leapRule.addDays.value_or(0), 0) : 0;
  s.common = std::min(std::max<Wide>(base, 1), kLengthCap);
  s.leap = std::min(std::max<Wide>(base + extra, 1), kLengthCap);
  s.every = leapStep(regime);
  s.reformYear = regime.reformYear;
  return s;
}

Wide floorDiv(Wide a, Wide b) {
  Wide q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Leap years among the years reformYear + a ... reformYear + b - 1 (a < b): the multiples of the step
// in [a, b), less the year of the reform itself, which is never a leap year.
Wide leapYearsIn(const YearShape& s, Wide a, Wide b) {
  if (s.every == 0) return 0;
  Wide n = floorDiv(b - 1, s.every) - floorDiv(a - 1, s.every);
  if (a <= 0 && 0 < b) --n;
  return n;
}

Wide daysOfYears(const YearShape& s, Wide from, Wide to) {
  const Wide a = from - s.reformYear;
  const Wide b = to - s.reformYear;
  return (b - a) * s.common + leapYearsIn(s, a, b) * (s.leap - s.common);
}

std::int64_t saturate(Wide v) {
  constexpr Wide hi = std::numeric_limits<std::int64_t>::max();
  constexpr Wide lo = std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::clamp(v, lo, hi));
}

}  // namespace

std::int64_t getYearDays(const Regime& regime) { return saturate(monthSum(regime)); }

std::int64_t getLeapYearDays(const Regime& regime) {
  Wide days = monthSum(regime);
  if (regime.leapRule.interval) days += regime.leapRule.addDays.value_or(0);
  return saturate(days);
}

bool isLeapYear(const Regime& regime, std::int64_t year) {
  const Wide step = leapStep(regime);
  if (step == 0) return false;
  const Wide d = Wide(year) - regime.reformYear;
  return d != 0 && d % step == 0;
}

std::int64_t getLeapExtraDays(const Regime& regime, std::int64_t year) {
  if (!isLeapYear(regime, year)) return 0;
  return std::max<std::int64_t>(regime.leapRule.addDays.value_or(0), 0);
}

std::int64_t getYearDaysForYear(const Regime& regime, std::int64_t year) {
  return saturate(std::max<Wide>(monthSum(regime) + getLeapExtraDays(regime, year), 1));
}

std::optional<std::int64_t> getDaysBetweenYears(const Regime& regime, std::int64_t fromYear, std::int64_t toYear) {
  if (fromYear == toYear) return 0;
  // Every year holds at least one day, so a span of more years than safe days is out of range
  // whatever the lengths; this also bounds the products below.
  const Wide span = Wide(toYear) - fromYear;
  if (span > kMaxSafeDay || span < -kMaxSafeDay) return std::nullopt;
  const YearShape s = shapeOf(regime);
  const Wide days = span > 0 ? daysOfYears(s, fromYear, toYear) : -daysOfYears(s, toYear, fromYear);
  if (days > kMaxSafeDay || days < -kMaxSafeDay) return std::nullopt;
  return static_cast<std::int64_t>(days);
}

YearPosition locateYear(const Regime& regime, Wide offset) {
  YearShape s = shapeOf(regime);
  // Without leap years every year has the common length: the same cycle with a step of one year.
  if (s.every == 0 || s.leap == s.common) {
    s.every = 1;
    s.leap = s.common;
  }
  // Years are taken in cycles that start one year away from the reform year and walk away from it:
  // steps 1 .. every, of which only the last (a multiple of the step) is a leap year.
  const Wide cycle = (s.every - 1) * s.common + s.leap;
  const auto within = [&](Wide position, Wide& yearsAway, Wide& rest) {
    const Wide cycles = position / cycle;
    rest = position % cycle;
    const Wide commons = std::min(rest / s.common, s.every - 1);
    rest -= commons * s.common;
    yearsAway = 1 + cycles * s.every + commons;
    return commons == s.every - 1 ? s.leap : s.common;
  };

  Wide year = 0;
  Wide dayOfYear = 0;
  if (offset >= 0) {
    if (offset < s.common) {
      dayOfYear = offset;
    } else {
      Wide away = 0;
      within(offset - s.common, away, dayOfYear);
      year = away;
    }
  } else {
    // Counted backwards from the last day of the year before the reform year.
    Wide away = 0;
    Wide fromEnd = 0;
    const Wide length = within(-offset - 1, away, fromEnd);
    year = -away;
    dayOfYear = length - 1 - fromEnd;
  }
  return {saturate(s.reformYear + year), saturate(dayOfYear)};
}

}  // namespace lk::time
