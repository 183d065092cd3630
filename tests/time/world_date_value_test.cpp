// World date and range values built part by part: key sets, range types, inherited precision and
// confidence, refused inputs and the precision choices of a field.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/time/world_date_value.h"
#include "calendar_fixtures.h"

namespace lk::testing {
namespace {

Json j(const char* text) { return Json::parse(text); }

// Year 3, 第2月 10日 of the leap-free W calendar: 3 * 360 + 30 + 9.
Json dateW(const char* precision = "year", const char* confidence = "legendary") {
  // absoluteDay is stored as a decimal string while year, month and day are numbers. Precision and
  // confidence default to year and legendary, not the exact_day and confirmed that an empty field
  // gets, so a case can see whether an edit kept them.
  return Json{{"type", "world_date"}, {"calendarSystemId", "sys"}, {"calendarRegimeId", "regime-w"},
              {"absoluteDay", "1119"}, {"year", 3}, {"monthOrder", 2}, {"day", 10},
              {"displaySnapshot", "3年 第2月10日"}, {"precision", precision}, {"confidence", confidence}};
}

TEST(WorldDateValue, ChangingOnePartConvertsThroughTheRegime) {
  // calendarW(false) has no leap years, so every year is 360 days and its first two months have 30
  // days each. Each absolute day is then year * 360, plus the days of earlier months, plus day -
  // 1.
  const time::Regime w = calendarW(false);
  struct Case {
    std::string name;
    Json current;
    std::string part;
    Json input;
    std::string wantDump;
  };
  // Worked numbers: year 5 of an empty field gives 5 * 360 = 1800, at month 1 day 1. An empty year
  // gives day 0. Day 12 moves 1119 to 1121. A null month falls back to month 1: 1080 + 9 = 1089.
  // Year -1 gives -360 and a prefixed snapshot. Day 2.0 gives offset 1.
  const std::vector<Case> cases = {
      {"year of an empty field", nullptr, "year", 5,
       R"({"type":"world_date","calendarSystemId":"sys","calendarRegimeId":"regime-w","absoluteDay":"1800","year":5,"monthOrder":1,"day":1,"displaySnapshot":"5年 第1月1日","precision":"exact_day","confidence":"confirmed"})"},
      {"empty year counts as 0", nullptr, "year", "", 
       R"({"type":"world_date","calendarSystemId":"sys","calendarRegimeId":"regime-w","absoluteDay":"0","year":0,"monthOrder":1,"day":1,"displaySnapshot":"0年 第1月1日","precision":"exact_day","confidence":"confirmed"})"},
      {"day keeps the other parts, precision and confidence", dateW(), "day", 12,
       R"({"type":"world_date","calendarSystemId":"sys","calendarRegimeId":"regime-w","absoluteDay":"1121","year":3,"monthOrder":2,"day":12,"displaySnapshot":"3年 第2月12日","precision":"year","confidence":"legendary"})"},
      {"empty month counts as 1", dateW(), "month", nullptr,
       R"({"type":"world_date","calendarSystemId":"sys","calendarRegimeId":"regime-w","absoluteDay":"1089","year":3,"monthOrder":1,"day":10,"displaySnapshot":"3年 第1月10日","precision":"year","confidence":"legendary"})"},
      {"negative year", nullptr, "year", -1,
       R"({"type":"world_date","calendarSystemId":"sys","calendarRegimeId":"regime-w","absoluteDay":"-360","year":-1,"monthOrder":1,"day":1,"displaySnapshot":"前1年 第1月1日","precision":"exact_day","confidence":"confirmed"})"},
      {"whole float accepted", nullptr, "day", 2.0,
       R"({"type":"world_date","calendarSystemId":"sys","calendarRegimeId":"regime-w","absoluteDay":"1","year":0,"monthOrder":1,"day":2,"displaySnapshot":"0年 第1月2日","precision":"exact_day","confidence":"confirmed"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The system id comes from the argument, and the regime id and snapshot come from the regime.
    // An empty error string marks success.
    const time::DateEdit edit = time::applyWorldDatePart(w, "sys", c.current, c.part, c.input);
    EXPECT_EQ(edit.error, "");
    EXPECT_EQ(edit.value.dump(), c.wantDump);
  }
}

TEST(WorldDateValue, ImpossibleDatesKeepTheValueAndExplain) {
  const time::Regime w = calendarW(false);
  struct Case {
    std::string name;
    std::string part;
    Json input;
    std::string want;
  };
  // Each case starts from dateW(), so the day errors name month 2 and its 30 days. Multiplied by
  // 360 days, the year 2^53 - 1 leaves the range of exactly held whole numbers, so conversion
  // fails with its own text.
  const std::vector<Case> cases = {
      {"day 31 of a 30-day month", "day", 31, "第2月只有 30 天，不能填写这个日期。"},
      {"day 0", "day", 0, "第2月只有 30 天，不能填写这个日期。"},
      {"month 13", "month", 13, "这个月份在当前历法制度中不存在。"},
      {"a year beyond the safe day range", "year", 9007199254740991LL, "这个日期无法换算，请检查年份、月份和日期。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const time::DateEdit edit = time::applyWorldDatePart(w, "sys", dateW(), c.part, c.input);
    EXPECT_EQ(edit.error, c.want);
    // A refused edit returns the unchanged input value beside the message, never a partly changed
    // one.
    EXPECT_EQ(edit.value, dateW());
  }
}

TEST(WorldDateValue, InputsThatAreNotWholeNumbersAreRefused) {
  const time::Regime w = calendarW();
  struct Case {
    std::string name;
    std::string part;
    Json input;
  };
  // These throw CoreError instead of returning an error text: fractions, whole doubles above 2^53
  // - 1, numeric text, lists and an unknown part name such as week. An empty string or null, by
  // contrast, is taken as an empty part.
  const std::vector<Case> cases = {
      {"fractional day", "day", 2.5},
      {"huge year", "year", 1e300},
      {"year past 2^53", "year", 9007199254740993.0},
      {"text", "year", "12"},
      {"list", "month", j("[1]")},
      {"unknown part", "week", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(time::applyWorldDatePart(w, "sys", nullptr, c.part, c.input), CoreError);
    EXPECT_THROW(time::applyRangeDatePart(w, "sys", nullptr, "start", c.part, c.input), CoreError);
  }
  // The side name middle is refused even with a valid year.
  EXPECT_THROW(time::applyRangeDatePart(w, "sys", nullptr, "middle", "year", 1), CoreError);
}

TEST(WorldDateValue, ALargeYearConvertsPromptly) {
  // Year 10^12 in the calendar with leap years must convert without error and keep the year
  // exactly. The test name also expects this to finish quickly.
  const time::DateEdit edit = time::applyWorldDatePart(calendarW(), "sys", nullptr, "year", 1000000000000LL);
  ASSERT_TRUE(edit.ok()) << edit.error;
  EXPECT_EQ(edit.value["year"], 1000000000000LL);
}

TEST(WorldDateRangeValue, RangeTypesFollowTheSidesThatExist) {
  const time::Regime w = calendarW(false);
  // Only the end: open_start.
  time::DateEdit edit = time::applyRangeDatePart(w, "sys", nullptr, "end", "year", 9);
  ASSERT_TRUE(edit.ok());
  // 3240 = 9 * 360. The range copies the side's precision and confidence into endPrecision and
  // endConfidence, and has no start key at all.
  EXPECT_EQ(edit.value.dump(),
            R"({"type":"world_date_range","calendarSystemId":"sys","rangeType":"open_start","end":{"type":"world_date","calendarSystemId":"sys","calendarRegimeId":"regime-w","absoluteDay":"3240","year":9,"monthOrder":1,"day":1,"displaySnapshot":"9年 第1月1日","precision":"exact_day","confidence":"confirmed"},"endPrecision":"exact_day","endConfidence":"confirmed"})");
  // Then the start: fixed.
  edit = time::applyRangeDatePart(w, "sys2", edit.value, "start", "year", 2);
  ASSERT_TRUE(edit.ok());
  EXPECT_EQ(edit.value["rangeType"], "fixed");
  EXPECT_EQ(edit.value["calendarSystemId"], "sys2");
  EXPECT_EQ(edit.value["start"]["year"], 2);
  EXPECT_EQ(edit.value["end"]["year"], 9);
  // Clearing the end: open_end; clearing the start as well removes the value.
  Json range = time::clearRangeSide(edit.value, "end");
  EXPECT_EQ(range["rangeType"], "open_end");
  EXPECT_FALSE(range.contains("end"));
  EXPECT_TRUE(time::clearRangeSide(range, "start").is_null());
  // Clearing the start of a fixed range: open_start.
  EXPECT_EQ(time::clearRangeSide(edit.value, "start")["rangeType"], "open_start");
  EXPECT_TRUE(time::clearRangeSide(nullptr, "start").is_null());
}

TEST(WorldDateRangeValue, SidesInheritPrecisionAndConfidenceAndKeepTheLabel) {
  const time::Regime w = calendarW(false);
  struct Case {
    std::string name;
    Json range;
    std::string side;
    std::string wantPrecision, wantConfidence;
  };
  // Its start carries month and disputed while the range keys say century and estimated, so the
  // first case shows the side's own values beating the range keys.
  const Json withSide = Json{{"type", "world_date_range"}, {"rangeType", "open_end"}, {"start", dateW("month", "disputed")},
                             {"startPrecision", "century"}, {"startConfidence", "estimated"}, {"label", "远古"}};
  // There is no start or end object here: endPrecision and endConfidence are all an edit of end
  // can inherit, and startPrecision must pass through untouched.
  const Json rangeKeysOnly = Json{{"type", "world_date_range"}, {"startPrecision", "century"},
                                  {"endPrecision", "year"}, {"endConfidence", "symbolic"}, {"label", "远古"}};
  const std::vector<Case> cases = {
      {"the side's own value wins", withSide, "start", "month", "disputed"},
      {"the range's keys when the side is missing", rangeKeysOnly, "end", "year", "symbolic"},
      {"defaults otherwise", withSide, "end", "exact_day", "confirmed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Day 5 is valid in every case, so success depends only on how the side is built and which
    // precision and confidence it inherits.
    const time::DateEdit edit = time::applyRangeDatePart(w, "sys", c.range, c.side, "day", 5);
    ASSERT_TRUE(edit.ok());
    EXPECT_EQ(edit.value[c.side]["precision"], c.wantPrecision);
    EXPECT_EQ(edit.value[c.side]["confidence"], c.wantConfidence);
    EXPECT_EQ(edit.value[c.side + "Precision"], c.wantPrecision);
    EXPECT_EQ(edit.value[c.side + "Confidence"], c.wantConfidence);
    EXPECT_EQ(edit.value["label"], "远古");
    const std::string other = c.side == "start" ? "end" : "start";
    EXPECT_EQ(edit.value.contains(other + "Precision"), c.range.contains(other + "Precision"));
    EXPECT_EQ(edit.value.value(other + "Precision", Json()), c.range.value(other + "Precision", Json()));
  }
}

TEST(WorldDateRangeValue, AFailedSideKeepsTheRangeAndExplains) {
  const Json range = Json{{"type", "world_date_range"}, {"rangeType", "open_end"}, {"start", dateW()}};
  // The range has no end, so the end starts from month 1. Day 31 is refused with a message naming
  // month 1, and the whole range comes back unchanged.
  const time::DateEdit edit = time::applyRangeDatePart(calendarW(false), "sys", range, "end", "day", 31);
  EXPECT_EQ(edit.error, "第1月只有 30 天，不能填写这个日期。");
  EXPECT_EQ(edit.value, range);
}

TEST(WorldDateValue, PrecisionAndConfidenceChangeOnlyExistingValues) {
  EXPECT_EQ(time::setDatePrecision(dateW(), "century")["precision"], "century");
  EXPECT_EQ(time::setDateConfidence(dateW(), "symbolic")["confidence"], "symbolic");
  // On a missing value the setters return null rather than building a date, and names outside the
  // known sets throw.
  EXPECT_TRUE(time::setDatePrecision(nullptr, "month").is_null());
  EXPECT_THROW(time::setDatePrecision(dateW(), "era"), CoreError);
  EXPECT_THROW(time::setDateConfidence(dateW(), "sure"), CoreError);

  const Json openEnd = Json{{"type", "world_date_range"}, {"rangeType", "open_end"}, {"start", dateW()}};
  Json r = time::setRangeSidePrecision(openEnd, "start", "month");
  EXPECT_EQ(r["start"]["precision"], "month");
  EXPECT_EQ(r["startPrecision"], "month");
  // Setting confidence on the missing end records only endConfidence on the range; no end date is
  // created.
  r = time::setRangeSideConfidence(openEnd, "end", "disputed");
  EXPECT_FALSE(r.contains("end"));
  EXPECT_EQ(r["endConfidence"], "disputed");
  EXPECT_TRUE(time::setRangeSidePrecision(nullptr, "start", "year").is_null());
  EXPECT_THROW(time::setRangeSidePrecision(openEnd, "both", "year"), CoreError);
}

TEST(WorldDateValue, AllowedPrecisionsInTheFixedOrder) {
  // This is the order every result keeps, whatever order the field lists its precisions in.
  const std::string all = R"(["exact_day","month","year","century","unknown"])";
  struct Case {
    std::string name;
    Json field;
    std::string want;
  };
  // An absent, empty or wholly unknown list allows all five, and unknown items such as era and 4
  // count for nothing. A list of exactly exact_day, month, year and unknown widens to all five by
  // adding century. The other subsets shown are kept, deduplicated and put in the fixed order.
  const std::vector<Case> cases = {
      {"absent", Json::object(), all},
      {"empty", j(R"({"allowedPrecisions":[]})"), all},
      {"the older four", j(R"({"allowedPrecisions":["unknown","exact_day","year","month"]})"), all},
      {"year only", j(R"({"allowedPrecisions":["year"]})"), R"(["year"])"},
      {"reordered", j(R"({"allowedPrecisions":["unknown","month","month"]})"), R"(["month","unknown"])"},
      {"three of the four", j(R"({"allowedPrecisions":["exact_day","month","year"]})"), R"(["exact_day","month","year"])"},
      {"nothing known", j(R"({"allowedPrecisions":["era",4]})"), all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json values = Json::array();
    for (const auto& o : time::allowedPrecisionsFor(c.field)) values.push_back(o["value"]);
    EXPECT_EQ(values.dump(), c.want);
  }
  EXPECT_EQ(time::allowedPrecisionsFor(j(R"({"allowedPrecisions":["year"]})"))[0]["label"], "精确到年");
  EXPECT_EQ(time::precisionLabel("century"), "精确到世纪 / 百年段");
  EXPECT_EQ(time::confidenceLabel("estimated"), "约");
}

TEST(WorldDateValue, CurrentTextsOfDateAndRangeFields) {
  // An empty field has its own text, and exact_day shows the stored snapshot. Year precision keeps
  // only the year part and puts the estimated label in front.
  EXPECT_EQ(time::currentDateText(nullptr), "未设置日期");
  EXPECT_EQ(time::currentDateText(dateW("exact_day", "confirmed")), "3年 第2月10日");
  EXPECT_EQ(time::currentDateText(dateW("year", "estimated")), "约 3年");
  struct Case {
    std::string name;
    Json range;
    std::string want;
  };
  // A label alone does not count as a set range, and a missing side gets its own unknown-start or
  // unknown-end text. Range keys such as endPrecision and startConfidence override the side's own
  // values here, unlike the edits above, where the side's value wins.
  const std::vector<Case> cases = {
      {"nothing", nullptr, "未设置时间范围"},
      {"label only", j(R"({"type":"world_date_range","label":"远古"})"), "未设置时间范围"},
      {"start only", Json{{"start", dateW("exact_day", "confirmed")}}, "3年 第2月10日 ~ 未知结束"},
      {"end only, the range's precision wins", Json{{"end", dateW("exact_day", "confirmed")}, {"endPrecision", "year"}}, "未知开始 ~ 3年"},
      {"both", Json{{"start", dateW("year", "confirmed")}, {"end", dateW("exact_day", "confirmed")}, {"startConfidence", "estimated"}},
       "约 3年 ~ 3年 第2月10日"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(time::currentRangeText(c.range), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
