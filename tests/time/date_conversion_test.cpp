// Date to day and back: the worked examples of calendar W, the reform example, round trips and far years.
#include <gtest/gtest.h>

#include <random>

#include "calendar_fixtures.h"

namespace lk::testing {
namespace {

using namespace lk::time;

// The cases imply twelve 30-day months, 360 days a year, and one added day in years divisible by 4
// other than 0. Year 5 starts at 1801 because year 4 holds day 1800. Year 10 starts at 3602
// because of the added days in years 4 and 8.
TEST(ToAbsoluteDay, WorkedExamplesOfCalendarW) {
  const Regime w = calendarW();
  struct Case {
    std::int64_t year, month, day;
    std::int64_t want;
    const char* error;
  };
  // Going back, -1/1/1 is -360. Year -4 holds an added day, so -4/1/1 is -1441 and -5/1/1 is
  // -1801. Month 13, month 0, day 0 and day 31 are refused by name. So is day 31 in year 4's last
  // month, since the added day is not part of that month.
  const Case cases[] = {
      {0, 1, 1, 0, ""},          {1, 1, 1, 360, ""},          {4, 12, 30, 1799, ""},
      {5, 1, 1, 1801, ""},       {10, 1, 1, 3602, ""},        {-1, 1, 1, -360, ""},
      {-1, 12, 30, -1, ""},      {-4, 1, 1, -1441, ""},       {-5, 1, 1, -1801, ""},
      {3, 13, 1, 0, "MONTH_NOT_FOUND"},  {3, 2, 31, 0, "DAY_OUT_OF_RANGE"}, {3, 2, 0, 0, "DAY_OUT_OF_RANGE"},
      {3, 0, 1, 0, "MONTH_NOT_FOUND"},   {4, 12, 31, 0, "DAY_OUT_OF_RANGE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month) + "/" + std::to_string(c.day));
    const auto got = toAbsoluteDay(w, c.year, c.month, c.day);
    EXPECT_EQ(got.error, c.error);
    // The day is compared only when the conversion succeeded. Failing cases carry 0 as a
    // placeholder that is never checked.
    if (got.ok()) EXPECT_EQ(got.day, c.want);
  }
}

TEST(FromAbsoluteDay, WorkedExamplesOfCalendarW) {
  const Regime w = calendarW();
  struct Case {
    std::int64_t day;
    std::int64_t year, month;
    const char* monthName;
    std::int64_t dayOfMonth;
    const char* display;
  };
  // Day 1800 reads as year 4, month order 12, named 闰日. The added day is reported after the last
  // month, under its own name. Day -1081 is the added day of year -4: -1441 + 360 gives -1081.
  const Case cases[] = {
      {0, 0, 1, "第1月", 1, "0年 第1月1日"},
      {360, 1, 1, "第1月", 1, "1年 第1月1日"},
      {1800, 4, 12, "闰日", 1, "4年 闰日1日"},
      {1801, 5, 1, "第1月", 1, "5年 第1月1日"},
      {-1, -1, 12, "第12月", 30, "前1年 第12月30日"},
      {-361, -2, 12, "第12月", 30, "前2年 第12月30日"},
      {-1441, -4, 1, "第1月", 1, "前4年 第1月1日"},
      {-1442, -5, 12, "第12月", 30, "前5年 第12月30日"},
      {-1081, -4, 12, "闰日", 1, "前4年 闰日1日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    const DateParts p = fromAbsoluteDay(w, c.day);
    EXPECT_EQ(p.year, c.year);
    EXPECT_EQ(p.monthOrder, c.month);
    EXPECT_EQ(p.monthName, c.monthName);
    EXPECT_EQ(p.day, c.dayOfMonth);
    EXPECT_EQ(p.displayText, c.display);
    EXPECT_EQ(p.regimeId, "regime-w");
    EXPECT_EQ(p.regimeName, "W历");
  }
}

TEST(FromAbsoluteDay, LeapDaysTakeTheRuleNameOrTheDefault) {
  struct Case {
    const char* name;
    LeapRule rule;
    bool withMonths;
    const char* display;
    std::int64_t monthOrder;
  };
  const Case cases[] = {
      {"named leap days", {true, 4, 2, "节庆日"}, true, "4年 节庆日2日", 12},
      {"an empty name reads 闰日", {true, 4, 2, ""}, true, "4年 闰日2日", 12},
      {"no months: every day is a leap-style day of month 1", {true, 4, 2, "节庆日"}, false, "4年 节庆日2日", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Regime r = calendarW();
    r.leapRule = c.rule;
    if (!c.withMonths) r.months.clear();
    // The second added day of year 4: after the four common years 0 to 3 and year 4's months.
    const std::int64_t day = c.withMonths ? 4 * 360 + 361 : 4 * 1 + 1;
    // Without months, the case expects month order 1 and the rule's name for every day.
    const DateParts p = fromAbsoluteDay(r, day);
    EXPECT_EQ(p.displayText, c.display);
    EXPECT_EQ(p.monthOrder, c.monthOrder);
  }
}

// Day 3600 is the first day under regime-b, shown as year 10 with its own month names. Day 3599
// stays under regime-a as 9/12/30. Day 3960 is 360 days later, year 11. Day -100 falls before both
// starts and takes regime-a: -360 + 8*30 + 20 is -100, which is month 9, day 21 of year -1.
TEST(FromAbsoluteDayWithRegimes, TheReformExample) {
  const std::vector<Regime> regimes = {regimeA(), regimeB()};
  struct Case {
    std::int64_t day;
    const char* regime;
    const char* display;
  };
  const Case cases[] = {
      {3599, "regime-a", "9年 第12月30日"},
      {3600, "regime-b", "10年 新1月1日"},
      {3960, "regime-b", "11年 新1月1日"},
      {-100, "regime-a", "前1年 第9月21日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.day);
    const auto p = fromAbsoluteDayWithRegimes(regimes, c.day);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->regimeId, c.regime);
    EXPECT_EQ(p->displayText, c.display);
  }
  // An empty regime list gives no date at all.
  EXPECT_FALSE(fromAbsoluteDayWithRegimes({}, 0));
}

// The cases fix the rule. A regime whose range covers the day wins, and where several cover it the
// earlier start wins, with ties kept in list order. In a gap, the latest start at or before the
// day wins, and equal starts go to the later one in the list. Before every start, the earliest
// start wins, and ties go to the first.
TEST(GetActiveRegime, ChoosesCoveringThenLastStartedThenEarliest) {
  auto make = [](const char* id, std::int64_t from, std::optional<std::int64_t> to) {
    Regime r = calendarW(false);
    r.id = id;
    r.effectiveFromDay = from;
    r.effectiveToDay = to;
    return r;
  };
  struct Case {
    const char* name;
    std::vector<Regime> regimes;
    std::int64_t day;
    const char* want;
  };
  const Case cases[] = {
      {"inside the first", {make("a", 0, 99), make("b", 100, std::nullopt)}, 50, "a"},
      {"given out of order", {make("b", 100, std::nullopt), make("a", 0, 99)}, 50, "a"},
      {"in a gap: the last that started", {make("a", 0, 49), make("b", 100, std::nullopt)}, 70, "a"},
      {"after a closed last regime", {make("a", 0, 49), make("b", 100, 199)}, 500, "b"},
      {"before every regime: the earliest", {make("b", 100, 199), make("a", 0, 49)}, -5, "a"},
      {"overlap: the earlier start wins", {make("b", 40, std::nullopt), make("a", 0, 60)}, 50, "a"},
      {"equal starts keep the list order", {make("x", 0, 10), make("y", 0, 10)}, 5, "x"},
      {"equal starts in a gap: the later in the list", {make("x", 0, 10), make("y", 0, 10)}, 50, "y"},
      {"equal earliest starts before all: the first", {make("x", 5, 10), make("y", 5, 10)}, 0, "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Regime* r = getActiveRegime(c.regimes, c.day);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->id, c.want);
  }
  // An empty list yields a null pointer, never a default regime.
  EXPECT_EQ(getActiveRegime({}, 0), nullptr);
}

// Date → day → date returns the same year, month and day, and every precision formats the result.
TEST(RoundTrip, EveryValidDateComesBackAtEveryPrecision) {
  // This regime moves the reform year and the start day off zero. It uses three months of unequal
  // length and a different leap name, so conversion cannot rely on calendar W's layout.
  Regime shifted = calendarW();
  shifted.id = "shifted";
  shifted.reformYear = 7;
  shifted.effectiveFromDay = -1234;
  shifted.leapRule = {true, 3, 2, "加日"};
  shifted.months = {{1, "一月", 31}, {2, "二月", 28}, {3, "三月", 45}};
  // The fixed seed makes every run draw the same years.
  std::mt19937_64 rng(5);
  for (const Regime& r : {calendarW(), shifted, regimeB()}) {
    SCOPED_TRACE(r.id);
    std::uniform_int_distribution<std::int64_t> yearDist(r.reformYear - 400000, r.reformYear + 400000);
    for (int i = 0; i < 300; ++i) {
      // The first 100 iterations walk the consecutive years from reformYear-50. The other 200 draw
      // years within 400000 of the reform year.
      const std::int64_t year = i < 100 ? r.reformYear - 50 + i : yearDist(rng);
      const auto& month = r.months[static_cast<std::size_t>(i) % r.months.size()];
      // The month cycles with i. The day stays in 1 through the month's length, because the
      // remainder is below that length.
      const std::int64_t day = 1 + (i * 7) % *month.days;
      const auto abs = toAbsoluteDay(r, year, *month.order, day);
      ASSERT_TRUE(abs.ok());
      const DateParts p = fromAbsoluteDay(r, abs.day);
      ASSERT_EQ(p.year, year);
      ASSERT_EQ(p.monthOrder, month.order);
      ASSERT_EQ(p.day, day);
      const std::string yearText = formatSignedWorldYear(year);
      ASSERT_EQ(p.displayText, yearText + " " + month.name + std::to_string(day) + "日");

      Json value = {{"type", "world_date"}, {"calendarRegimeId", r.id}, {"absoluteDay", absoluteDayText(abs.day)},
                    {"year", p.year}, {"monthOrder", *p.monthOrder}, {"day", p.day},
                    {"displaySnapshot", p.displayText}, {"confidence", "confirmed"}};
      const auto resolver = createMonthNameResolver({r});
      struct Want {
        const char* precision;
        std::string text;
      };
      // Each precision is checked both through formatWorldDate on a stored value and through
      // formatIndexedDay on the bare day. The two must agree. era reads like year, and unknown
      // ignores the date.
      const Want wants[] = {{"exact_day", p.displayText}, {"month", yearText + " " + month.name},
                            {"year", yearText}, {"era", yearText}, {"century", formatCenturyLabel(year)},
                            {"unknown", "未知时间"}};
      for (const auto& want : wants) {
        value["precision"] = want.precision;
        ASSERT_EQ(formatWorldDate(value, resolver), want.text) << want.precision;
        // With an empty stored text, the full precision converts the day under the single regime.
        ASSERT_EQ(formatIndexedDay(abs.day, std::span(&r, 1), want.precision, "", "confirmed"), want.text)
            << want.precision;
      }
    }
  }
}

// Year 10^12 gives 360×10^12 plus one added day for each year divisible by 4 below it. That is
// 249,999,999,999 added days, so the result is 360,249,999,999,999. Year 300000 gives 108,000,000
// plus 74,999 added days, plus 5 months of 30 days and 14 days for day 15 of month 6.
TEST(FarYears, ConvertBothWaysWithoutAWalk) {
  const Regime w = calendarW();
  struct Case {
    const char* name;
    std::int64_t year;
    std::int64_t month, day;
    std::int64_t absolute;
    const char* display;
  };
  const Case cases[] = {
      {"year 10^12", 1'000'000'000'000, 1, 1, 360'249'999'999'999, "1000000000000年 第1月1日"},
      {"year -10^12", -1'000'000'000'000, 12, 30, -360'249'999'999'641, "前1000000000000年 第12月30日"},
      {"year 300000, past the old walk's reach", 300'000, 6, 15, 108'074'999 + 5 * 30 + 14,
       "300000年 第6月15日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto abs = toAbsoluteDay(w, c.year, c.month, c.day);
    ASSERT_TRUE(abs.ok()) << abs.error;
    EXPECT_EQ(abs.day, c.absolute);
    EXPECT_EQ(fromAbsoluteDay(w, abs.day).displayText, c.display);
  }
}

// Each case must be refused with the range error, never wrapped into a wrong day.
TEST(FarYears, DaysBeyondTheSafeRangeAreRefused) {
  struct Case {
    const char* name;
    Regime regime;
    std::int64_t year, month, day;
  };
  Regime late = calendarW();
  // Day 12 of the first month adds 11 days to a start ten below the limit, which lands one past
  // it.
  late.effectiveFromDay = kMaxSafeDay - 10;
  Regime hugeMonths = calendarW(false);
  // Month 2, day 2 sits one day past the full length of month 1, which is already kMaxSafeDay.
  hugeMonths.months = {{1, "长月", kMaxSafeDay}, {2, "又一月", kMaxSafeDay}};
  const Case cases[] = {
      {"a year far beyond", calendarW(), 100'000'000'000'000, 1, 1},
      {"a year far before", calendarW(), -100'000'000'000'000, 1, 1},
      {"the largest year", calendarW(), INT64_MAX, 1, 1},
      {"the smallest year", calendarW(), INT64_MIN, 1, 1},
      {"a start near the edge pushed over by the day", late, 0, 1, 12},
      {"months longer than the safe range together", hugeMonths, 0, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toAbsoluteDay(c.regime, c.year, c.month, c.day).error, "ABSOLUTE_DAY_OUT_OF_RANGE");
  }
  // Reading back never fails: the extreme days land on real dates.
  EXPECT_EQ(fromAbsoluteDay(calendarW(), kMaxSafeDay).displayText, "25002634988871年 第8月5日");
}

}  // namespace
}  // namespace lk::testing
