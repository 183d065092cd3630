// Year lengths, leap years and the closed-form day counts, checked against the year-by-year walk.
#include <gtest/gtest.h>

#include <random>

#include "calendar_fixtures.h"

namespace lk::testing {
namespace {

using namespace lk::time;

TEST(YearArithmetic, LengthsOfCalendarW) {
  const Regime w = calendarW();
  EXPECT_EQ(getYearDays(w), 360);
  EXPECT_EQ(getLeapYearDays(w), 361);
  EXPECT_EQ(getLeapYearDays(calendarW(false)), 360);
  struct Case {
    std::int64_t year;
    bool leap;
    std::int64_t length;
  };
  const Case cases[] = {{4, true, 361}, {8, true, 361}, {-4, true, 361}, {-8, true, 361}, {0, false, 360},
                        {-1, false, 360}, {1, false, 360}, {2, false, 360}, {400, true, 361}, {-6, false, 360}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(isLeapYear(w, c.year), c.leap);
    EXPECT_EQ(getLeapExtraDays(w, c.year), c.leap ? 1 : 0);
    EXPECT_EQ(getYearDaysForYear(w, c.year), c.length);
  }
}

TEST(YearArithmetic, MissingNegativeAndEmptyLengths) {
  struct Case {
    const char* name;
    Regime regime;
    std::int64_t year;
    std::int64_t yearDays, leapYearDays, forYear;
  };
  Regime missingDays = calendarW();
  missingDays.months[0].days.reset();
  missingDays.months[1].days = -30;
  Regime empty = calendarW();
  empty.months.clear();
  Regime noStep = calendarW();
  noStep.leapRule.every = 0;
  Regime negativeAdd = calendarW();
  negativeAdd.leapRule.addDays = -5;
  Regime shiftedReform = calendarW();
  shiftedReform.reformYear = 2;
  const Case cases[] = {
      {"missing and negative month lengths count as 0", missingDays, 4, 300, 301, 301},
      {"no months: a year still takes one day", empty, 0, 0, 1, 1},
      {"no months, leap year: the added day", empty, 4, 0, 1, 1},
      {"a step of 0 makes no leap years", noStep, 4, 360, 361, 360},
      {"negative added days add nothing to the year", negativeAdd, 4, 360, 355, 360},
      {"leap years count from the reform year", shiftedReform, 6, 360, 361, 361},
      {"the reform year itself is never leap", shiftedReform, 2, 360, 361, 360},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getYearDays(c.regime), c.yearDays);
    EXPECT_EQ(getLeapYearDays(c.regime), c.leapYearDays);
    EXPECT_EQ(getYearDaysForYear(c.regime, c.year), c.forYear);
  }
}

// Regimes whose arithmetic is easy to get wrong: a reform year away from 0, a start away from day 0,
// a step of 3, a step of 1, uneven months, months of no length and a year that floors at one day.
std::vector<Regime> propertyRegimes() {
  std::vector<Regime> out;
  out.push_back(calendarW());
  Regime everyThree;
  everyThree.id = "every-3";
  everyThree.reformYear = 7;
  everyThree.effectiveFromDay = -1234;
  everyThree.months = {{1, "一", 31}, {2, "二", 28}, {3, "三", 0}, {4, "四", 45}};
  everyThree.leapRule = {true, 3, 2, "加日"};
  out.push_back(everyThree);
  Regime everyYear = everyThree;
  everyYear.id = "every-1";
  everyYear.reformYear = -5;
  everyYear.effectiveFromDay = 777;
  everyYear.leapRule = {true, 1, 4, ""};
  out.push_back(everyYear);
  Regime longStep = calendarW();
  longStep.id = "every-400";
  longStep.reformYear = 1999;
  longStep.effectiveFromDay = 123456;
  longStep.leapRule = {true, 400, 30, "大闰"};
  out.push_back(longStep);
  Regime oneDayYears;
  oneDayYears.id = "one-day-years";
  oneDayYears.reformYear = -3;
  oneDayYears.months = {{1, "空", 0}};
  oneDayYears.leapRule = {true, 5, 3, ""};
  out.push_back(oneDayYears);
  out.push_back(calendarW(false));
  return out;
}

TEST(YearArithmetic, ClosedFormEqualsTheYearWalk) {
  std::mt19937_64 rng(20240917);
  for (const Regime& r : propertyRegimes()) {
    SCOPED_TRACE(r.id);
    std::uniform_int_distribution<std::int64_t> year(r.reformYear - 5000, r.reformYear + 5000);
    for (int i = 0; i < 400; ++i) {
      const std::int64_t a = year(rng);
      const std::int64_t b = i % 10 == 0 ? r.reformYear : year(rng);
      SCOPED_TRACE(std::to_string(a) + " → " + std::to_string(b));
      ASSERT_EQ(getDaysBetweenYears(r, a, b), walkDaysBetweenYears(r, a, b));
    }
    // Every span that starts or ends next to the reform year, where the off-by-one errors live.
    for (std::int64_t a = r.reformYear - 30; a <= r.reformYear + 30; ++a) {
      for (std::int64_t b = r.reformYear - 30; b <= r.reformYear + 30; ++b) {
        ASSERT_EQ(getDaysBetweenYears(r, a, b), walkDaysBetweenYears(r, a, b)) << a << " → " << b;
      }
    }
  }
}

TEST(YearArithmetic, LocatingADayEqualsTheCappedWalkWithinItsReach) {
  std::mt19937_64 rng(77);
  for (const Regime& r : propertyRegimes()) {
    SCOPED_TRACE(r.id);
    const std::int64_t yearLength = std::max<std::int64_t>(getYearDays(r), 1);
    // Days up to 150000 years either side of the reform year: inside the walk's reach.
    std::uniform_int_distribution<std::int64_t> day(r.effectiveFromDay - 150000 * yearLength,
                                                    r.effectiveFromDay + 150000 * yearLength);
    for (int i = 0; i < 120; ++i) {
      const std::int64_t d = i < 40 ? r.effectiveFromDay - 20 * yearLength + i * yearLength / 2 : day(rng);
      SCOPED_TRACE(d);
      const WalkedDate want = walkFromAbsoluteDay(r, d);
      const DateParts got = fromAbsoluteDay(r, d);
      ASSERT_EQ((WalkedDate{got.year, got.monthOrder.value_or(0), got.monthName, got.day}), want);
    }
    // Every day of the first years on both sides of the start.
    for (std::int64_t d = r.effectiveFromDay - 4 * yearLength - 9; d <= r.effectiveFromDay + 4 * yearLength + 9; ++d) {
      const DateParts got = fromAbsoluteDay(r, d);
      ASSERT_EQ((WalkedDate{got.year, got.monthOrder.value_or(0), got.monthName, got.day}), walkFromAbsoluteDay(r, d))
          << d;
    }
  }
}

TEST(YearArithmetic, HugeSpansAreExactOrRefused) {
  const Regime w = calendarW();
  struct Case {
    const char* name;
    std::int64_t from, to;
    std::optional<std::int64_t> want;
  };
  // Years 0 .. 10^12 - 1 hold the leap years 4 … 10^12 - 4; years -10^12 .. -1 hold -4 … -10^12.
  const Case cases[] = {
      {"a trillion years", 0, 1'000'000'000'000, 360'249'999'999'999},
      {"a trillion years back", 0, -1'000'000'000'000, -360'250'000'000'000},
      {"back from a trillion", 1'000'000'000'000, 0, -360'249'999'999'999},
      {"the last year whose start is safe", 0, 25'002'634'988'871, 9'007'199'254'740'777},
      {"one year further passes 2^53 - 1", 0, 25'002'634'988'872, std::nullopt},
      {"far beyond", 0, 9'000'000'000'000'000'000, std::nullopt},
      {"from the lowest year to the highest", INT64_MIN, INT64_MAX, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(getDaysBetweenYears(w, c.from, c.to), c.want);
  }
}

TEST(YearArithmetic, HugeYearsLocateExactly) {
  const Regime w = calendarW();
  // The first day of year 10^12, and the day before it (the last day of year 10^12 - 1, not a leap year).
  const YearPosition first = locateYear(w, 360'249'999'999'999);
  EXPECT_EQ(first.year, 1'000'000'000'000);
  EXPECT_EQ(first.dayOfYear, 0);
  const YearPosition before = locateYear(w, 360'249'999'999'999 - 1);
  EXPECT_EQ(before.year, 999'999'999'999);
  EXPECT_EQ(before.dayOfYear, 359);
  // Year 10^12 - 4 is a leap year starting 1441 days before year 10^12; its leap day is day 361.
  const YearPosition leapDay = locateYear(w, 360'249'999'999'999 - 1441 + 360);
  EXPECT_EQ(leapDay.year, 999'999'999'996);
  EXPECT_EQ(leapDay.dayOfYear, 360);
  const YearPosition back = locateYear(w, -360'250'000'000'000);
  EXPECT_EQ(back.year, -1'000'000'000'000);
  EXPECT_EQ(back.dayOfYear, 0);
}

}  // namespace
}  // namespace lk::testing
