// Calendars the time tests share, and the year-by-year reference walks the closed forms must equal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/time/calendar_engine.h"

namespace lk::testing {

// Twelve 30-day months 第1月 … 第12月, a seven-day week, and optionally a leap day every four years.
inline time::Regime calendarW(bool leap = true) {
  time::Regime r;
  r.id = "regime-w";
  r.name = "W历";
  for (int i = 1; i <= 12; ++i) r.months.push_back({i, "第" + std::to_string(i) + "月", 30});
  r.weekdayCount = 7;
  if (leap) r.leapRule = {true, 4, 1, "闰日"};
  return r;
}

// The regime A of the reform example: W without leap days, ending on day 3599.
inline time::Regime regimeA() {
  time::Regime a = calendarW(false);
  a.id = "regime-a";
  a.name = "旧历";
  a.effectiveToDay = 3599;
  return a;
}

// The regime B: from day 3600, year 10, ten 36-day months 新1月 … 新10月.
inline time::Regime regimeB() {
  time::Regime b;
  b.id = "regime-b";
  b.name = "新历";
  b.effectiveFromDay = 3600;
  b.reformYear = 10;
  for (int i = 1; i <= 10; ++i) b.months.push_back({i, "新" + std::to_string(i) + "月", 36});
  b.weekdayCount = 7;
  return b;
}

// Sum of the year lengths, one year at a time: what getDaysBetweenYears must equal.
inline std::int64_t walkDaysBetweenYears(const time::Regime& r, std::int64_t from, std::int64_t to) {
  std::int64_t sum = 0;
  if (to > from) {
    for (std::int64_t y = from; y < to; ++y) sum += time::getYearDaysForYear(r, y);
  } else {
    for (std::int64_t y = to; y < from; ++y) sum -= time::getYearDaysForYear(r, y);
  }
  return sum;
}

// The year walk of the original definition, with its 200000-step caps, and the month walk after it.
struct WalkedDate {
  std::int64_t year;
  std::int64_t monthOrder;
  std::string monthName;
  std::int64_t day;
  bool operator==(const WalkedDate&) const = default;
};

inline WalkedDate walkFromAbsoluteDay(const time::Regime& r, std::int64_t d) {
  std::int64_t y = r.reformYear;
  std::int64_t rest = d - r.effectiveFromDay;
  if (rest >= 0) {
    for (int i = 0; i < 200000; ++i) {
      const std::int64_t length = time::getYearDaysForYear(r, y);
      if (rest < length) break;
      rest -= length;
      ++y;
    }
  } else {
    for (int i = 0; i < 200000 && rest < 0; ++i) {
      --y;
      rest += time::getYearDaysForYear(r, y);
    }
  }
  std::int64_t s = rest;
  for (const auto& m : r.months) {
    const std::int64_t length = std::max<std::int64_t>(m.days.value_or(0), 1);
    if (s < length) return {y, m.order.value_or(0), m.name, s + 1};
    s -= length;
  }
  const std::string name = r.leapRule.interval && !r.leapRule.dayName.empty() ? r.leapRule.dayName : "闰日";
  return {y, r.months.empty() ? 1 : r.months.back().order.value_or(0), name, std::max<std::int64_t>(s + 1, 1)};
}

}  // namespace lk::testing
