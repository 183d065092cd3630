// Text forms of world dates: years, centuries, prefixes, values, ranges, indexed days and error texts.
#include <gtest/gtest.h>

#include "calendar_fixtures.h"

namespace lk::testing {
namespace {

using namespace lk::time;

// A century is the year's magnitude divided by 100 and rounded up, so 100 is the first and 101 the
// second. Year 0 gets its own label without "世纪". INT64_MIN is formatted from its full magnitude:
// 9223372036854775808 / 100 rounded up gives 92233720368547759.
TEST(DateFormat, SignedYearsAndCenturies) {
  struct Case {
    std::int64_t year;
    const char* yearText;
    const char* century;
  };
  const Case cases[] = {
      {0, "0年", "第 0 百年段"},
      {-10, "前10年", "前第 1 世纪 / 百年段"},
      {25, "25年", "第 1 世纪 / 百年段"},
      {100, "100年", "第 1 世纪 / 百年段"},
      {101, "101年", "第 2 世纪 / 百年段"},
      {-1, "前1年", "前第 1 世纪 / 百年段"},
      {-100, "前100年", "前第 1 世纪 / 百年段"},
      {-101, "前101年", "前第 2 世纪 / 百年段"},
      {1'000'000'000'000, "1000000000000年", "第 10000000000 世纪 / 百年段"},
      {INT64_MIN, "前9223372036854775808年", "前第 92233720368547759 世纪 / 百年段"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(formatSignedWorldYear(c.year), c.yearText);
    EXPECT_EQ(formatCenturyLabel(c.year), c.century);
  }
}

TEST(DateFormat, ConfidencePrefixes) {
  struct Case {
    const char* confidence;
    const char* want;
  };
  // Only the exact lowercase words give a prefix. An empty confidence and "Estimated" give none.
  const Case cases[] = {{"confirmed", ""}, {"estimated", "约 "}, {"legendary", "据传 "}, {"disputed", "有争议："},
                        {"symbolic", "象征日期："}, {"", ""}, {"Estimated", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.confidence);
    EXPECT_EQ(confidencePrefix(c.confidence), c.want);
  }
}

TEST(DateFormat, WorldDateValues) {
  const auto resolver = createMonthNameResolver({calendarW()});
  const Json base = {{"type", "world_date"}, {"calendarRegimeId", "regime-w"}, {"absoluteDay", "-1051"},
                     {"year", -3},          {"monthOrder", 2},              {"day", 10},
                     {"displaySnapshot", "前3年 第2月10日"}};
  // The patch overwrites keys of the base value, so each case changes only what it names.
  auto with = [&](Json patch) {
    Json v = base;
    v.update(patch);
    return v;
  };
  struct Case {
    const char* name;
    Json value;
    bool useResolver;
    const char* want;
  };
  // Without a resolver, a month reads as "第N月" from its order. A resolver that knows neither the
  // regime nor the month falls back the same way. Full precision prints the snapshot and rebuilds
  // from the parts only when it is empty. A year that is no number counts as 0 for the century.
  const Case cases[] = {
      {"no value", Json(), false, ""},
      {"not an object", Json("前3年"), false, ""},
      {"month, estimated, no resolver", with({{"precision", "month"}, {"confidence", "estimated"}}), false, "约 前3年 第2月"},
      {"month with the resolver", with({{"precision", "month"}, {"calendarRegimeId", "regime-w"}}), true, "前3年 第2月"},
      {"resolver without an answer", with({{"precision", "month"}, {"calendarRegimeId", "gone"}, {"monthOrder", 14}}), true,
       "前3年 第14月"},
      {"exact day shows the snapshot", with({{"precision", "exact_day"}, {"confidence", "legendary"}}), false,
       "据传 前3年 第2月10日"},
      {"missing precision is a full date", base, false, "前3年 第2月10日"},
      {"no snapshot: built from the parts", with({{"displaySnapshot", ""}, {"confidence", "disputed"}}), false,
       "有争议：前3年 第2月10日"},
      {"year", with({{"precision", "year"}, {"confidence", "symbolic"}}), false, "象征日期：前3年"},
      {"era reads as year", with({{"precision", "era"}}), false, "前3年"},
      {"century", with({{"precision", "century"}, {"year", 250}}), false, "第 3 世纪 / 百年段"},
      {"century of a year that is no number", with({{"precision", "century"}, {"year", "abc"}}), false, "第 0 百年段"},
      {"unknown", with({{"precision", "unknown"}, {"confidence", "estimated"}}), false, "约 未知时间"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatWorldDate(c.value, c.useResolver ? resolver : MonthNameResolver{}), c.want);
  }
}

// start and end are full dates. Each case shows which side or label the range type uses and what
// text stands in when both are missing.
TEST(DateFormat, WorldDateRanges) {
  const Json start = {{"year", 3}, {"monthOrder", 1}, {"day", 1}, {"displaySnapshot", "3年 第1月1日"},
                      {"precision", "exact_day"}, {"confidence", "confirmed"}};
  const Json end = {{"year", 12}, {"monthOrder", 1}, {"day", 1}, {"displaySnapshot", "12年 第1月1日"},
                    {"precision", "exact_day"}, {"confidence", "confirmed"}};
  struct Case {
    const char* name;
    Json range;
    const char* want;
  };
  // A label is trimmed before use, and an empty label counts as missing. An unknown range type is
  // treated as fixed. With startPrecision year and endPrecision century, each side is formatted at
  // its own precision, and startConfidence adds its prefix only to the start.
  const Case cases[] = {
      {"open start with an end", {{"rangeType", "open_start"}, {"end", end}}, "12年 第1月1日以前"},
      {"open start, label", {{"rangeType", "open_start"}, {"label", "  远古  "}}, "远古"},
      {"open start, nothing", {{"rangeType", "open_start"}}, "开始时间未定"},
      {"open end", {{"rangeType", "open_end"}, {"start", start}}, "3年 第1月1日以后"},
      {"ongoing, nothing", {{"rangeType", "ongoing"}}, "持续中，开始时间未定"},
      {"fixed, both", {{"rangeType", "fixed"}, {"start", start}, {"end", end}}, "3年 第1月1日 — 12年 第1月1日"},
      {"fixed, only an end", {{"rangeType", "fixed"}, {"end", end}}, "12年 第1月1日"},
      {"fixed, neither, empty label", {{"rangeType", "fixed"}, {"label", ""}}, "时间未定"},
      {"unknown type falls back like fixed", {{"rangeType", "whatever"}}, "时间未定"},
      {"cyclic, nothing", {{"rangeType", "cyclic"}}, "周期性时间"},
      {"symbolic, label", {{"rangeType", "symbolic"}, {"label", "神话之初"}}, "神话之初"},
      {"side precision and confidence override the date's",
       {{"rangeType", "fixed"}, {"start", start}, {"end", end}, {"startPrecision", "year"},
        {"startConfidence", "estimated"}, {"endPrecision", "century"}},
       "约 3年 — 第 1 世纪 / 百年段"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatWorldDateRange(c.range), c.want);
  }
}

TEST(DateFormat, IndexedDays) {
  const std::vector<Regime> regimes = {regimeA(), regimeB()};
  struct Case {
    const char* name;
    std::int64_t day;
    bool withRegimes;
    const char* precision;
    const char* fallback;
    const char* confidence;
    IndexedDayStyle style;
    const char* want;
  };
  // Timeline differs from Document in two ways. Without a calendar, Timeline shows the stored text
  // or the raw day with no prefix, while Document adds the prefix. At full precision, Timeline
  // prefers the stored text, while Document always converts.
  const auto T = IndexedDayStyle::Timeline;
  const auto D = IndexedDayStyle::Document;
  const Case cases[] = {
      {"unknown", 5, true, "unknown", "旧文本", "estimated", T, "约 未知时间"},
      {"no calendar: the stored text, no prefix", 5, false, "exact_day", "旧文本", "estimated", T, "旧文本"},
      {"no calendar, no text: the raw day", -42, false, "year", "", "estimated", T, "内部日序号 -42"},
      {"document without calendar: prefix and raw day", 5, false, "exact_day", "旧文本", "estimated", D,
       "约 内部日序号 5"},
      {"century under the regime in force", 3960, true, "century", "", "", T, "第 1 世纪 / 百年段"},
      {"year", 3960, true, "year", "", "legendary", T, "据传 11年"},
      {"era", 3599, true, "era", "", "", T, "9年"},
      {"month uses the converted name", 3600, true, "month", "", "", T, "10年 新1月"},
      {"full precision prefers the stored text", 3600, true, "exact_day", "旧文本", "disputed", T, "有争议：旧文本"},
      {"full precision without text converts", 3600, true, "exact_day", "", "", T, "10年 新1月1日"},
      {"document converts even with a stored text", 3600, true, "exact_day", "旧文本", "symbolic", D,
       "象征日期：10年 新1月1日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty span stands for a world with no calendar, which forces the fallback paths.
    const std::span<const Regime> rs = c.withRegimes ? std::span<const Regime>(regimes) : std::span<const Regime>();
    EXPECT_EQ(formatIndexedDay(c.day, rs, c.precision, c.fallback, c.confidence, c.style), c.want);
  }
}

TEST(DateFormat, ExplainsConversionErrors) {
  const Regime w = calendarW();
  struct Case {
    const char* name;
    const char* error;
    bool withRegime;
    std::optional<std::int64_t> month;
    const char* want;
  };
  // A day-out-of-range error names the month and its length only when the regime has that month.
  // Month 40 and a missing regime get the generic sentence. Every other code, the range error
  // included, gets the same general request to check the date.
  const Case cases[] = {
      {"month missing", "MONTH_NOT_FOUND", true, 13, "这个月份在当前历法制度中不存在。"},
      {"day beyond a named month", "DAY_OUT_OF_RANGE", true, 2, "第2月只有 30 天，不能填写这个日期。"},
      {"day out of range, month unknown", "DAY_OUT_OF_RANGE", true, 40, "这个日期超过了当前月份的天数。"},
      {"day out of range, no regime", "DAY_OUT_OF_RANGE", false, 2, "这个日期超过了当前月份的天数。"},
      {"beyond the day range", "ABSOLUTE_DAY_OUT_OF_RANGE", true, 1, "这个日期无法换算，请检查年份、月份和日期。"},
      {"anything else", "boom", false, std::nullopt, "这个日期无法换算，请检查年份、月份和日期。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(explainDateError(c.error, c.withRegime ? &w : nullptr, c.month), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
