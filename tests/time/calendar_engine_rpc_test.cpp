// The calendarEngine service through the RPC router: envelopes, error codes and strict argument reading.
#include <gtest/gtest.h>

#include "core/text/json.h"
#include "server/app_context.h"
#include "server/rpc_router.h"

namespace lk::testing {
namespace {

// Calendar W of the engine tests as a page would send it: twelve 30-day months, a leap day every 4 years.
Json regimeW() {
  // Months m1 to m12 have orders 1 to 12 and 30 days each, so a common year has 360 days.
  Json months = Json::array();
  for (int i = 1; i <= 12; ++i) {
    months.push_back({{"id", "m" + std::to_string(i)}, {"order", i}, {"name", "第" + std::to_string(i) + "月"}, {"days", 30}});
  }
  // Days travel as digit strings such as "0"; fromAbsoluteDay below also accepts a plain number.
  // The regime starts at day 0 in year 0.
  return {{"id", "regime-w"}, {"name", "W历"}, {"effectiveFromDay", "0"}, {"reformYear", 0}, {"months", months},
          {"weekdays", Json::array({{{"id", "d1"}, {"order", 1}, {"name", "晨日"}}})},
          {"leapRule", {{"type", "interval"}, {"every", 4}, {"addDays", 1}, {"dayName", "闰日"}, {"position", "year_end"}}}};
}

Json regimeB() {
  Json months = Json::array();
  // These months carry no id field, and ten months of 36 days make a 360-day year.
  for (int i = 1; i <= 10; ++i) months.push_back({{"order", i}, {"name", "新" + std::to_string(i) + "月"}, {"days", 36}});
  return {{"id", "regime-b"}, {"name", "新历"}, {"effectiveFromDay", "3600"}, {"reformYear", 10}, {"months", months},
          {"weekdays", Json::array({{{"id", "d1"}, {"order", 1}, {"name", "晨日"}}})}, {"leapRule", {{"type", "none"}}}};
}

Json regimeA() {
  Json a = regimeW();
  a["id"] = "regime-a";
  a["name"] = "旧历";
  // regimeA ends on day 3599, the day before regimeB starts, so the two regimes meet without
  // overlapping. Removing the leap rule makes every year 360 days.
  a["effectiveToDay"] = "3599";
  a["leapRule"] = {{"type", "none"}};
  return a;
}

// Each test gets a fresh AppContext with the default config and a router over it. app is declared
// first because members are built in declaration order and the router needs it.
class CalendarEngineRpc : public ::testing::Test {
 protected:
  server::AppContext app{server::ServerConfig{}};
  server::RpcRouter router{app};

  server::RpcResponse call(const char* op, const Json& args) {
    // The operation name is prefixed with "calendarEngine." and the arguments are sent as JSON
    // text, as a page request would arrive.
    return router.call(std::string("calendarEngine.") + op, text::jsonStringify(args));
  }
};

TEST_F(CalendarEngineRpc, Answers) {
  const Json w = regimeW();
  struct Case {
    const char* name;
    const char* op;
    Json args;
    int status;
    Json want;
  };
  // The expected values fit year 0 having no leap day and years 4, 8 and so on each having one.
  // Year -4 starts 4 × 360 + 1 = 1441 days before day 0. Before year 10^12 there are 360 × 10^12 +
  // 249999999999 days, and 11 × 30 + 29 more gives 360250000000358. Year 3 starts at 3 × 360 =
  // 1080. Day 1800 is 360 days into year 4, past the twelve months, which puts it on the leap day.
  // Day 3599 is the last day of regimeA's year 9, and day 3600 is regimeB's first day. Calendar
  // refusals answer 422 and malformed arguments 400; 9007199254740991 is 2^53 - 1.
  const Case cases[] = {
      {"typed date to a canonical value", "toWorldDate",
       {{"regime", w}, {"year", -4}, {"monthOrder", 1}, {"day", 1}, {"calendarSystemId", "sys"}, {"confidence", "estimated"}},
       200,
       {{"result",
         {{"type", "world_date"}, {"calendarSystemId", "sys"}, {"calendarRegimeId", "regime-w"}, {"absoluteDay", "-1441"},
          {"year", -4}, {"monthOrder", 1}, {"day", 1}, {"displaySnapshot", "前4年 第1月1日"}, {"precision", "exact_day"},
          {"confidence", "estimated"}}}}},
      {"a trillion years ahead", "toWorldDate",
       {{"regime", w}, {"year", 1'000'000'000'000}, {"monthOrder", 12}, {"day", 30}}, 200,
       {{"result",
         {{"type", "world_date"}, {"calendarRegimeId", "regime-w"}, {"absoluteDay", "360250000000358"},
          {"year", 1'000'000'000'000}, {"monthOrder", 12}, {"day", 30}, {"displaySnapshot", "1000000000000年 第12月30日"},
          {"precision", "exact_day"}, {"confidence", "confirmed"}}}}},
      {"day beyond the month, explained", "toWorldDate", {{"regime", w}, {"year", 3}, {"monthOrder", 2}, {"day", 31}}, 422,
       {{"error", {{"code", "DAY_OUT_OF_RANGE"}, {"message", "第2月只有 30 天，不能填写这个日期。"}}}}},
      {"missing month, explained", "toWorldDate", {{"regime", w}, {"year", 3}, {"monthOrder", 13}, {"day", 1}}, 422,
       {{"error", {{"code", "MONTH_NOT_FOUND"}, {"message", "这个月份在当前历法制度中不存在。"}}}}},
      {"beyond the safe day range", "toWorldDate",
       {{"regime", w}, {"year", 9'007'199'254'740'991}, {"monthOrder", 1}, {"day", 1}}, 422,
       {{"error", {{"code", "ABSOLUTE_DAY_OUT_OF_RANGE"}, {"message", "这个日期无法换算，请检查年份、月份和日期。"}}}}},
      {"a fractional year is no integer", "toWorldDate", {{"regime", w}, {"year", 1.5}, {"monthOrder", 1}, {"day", 1}}, 400,
       Json()},
      {"each listed precision and confidence is kept", "toWorldDate",
       {{"regime", w}, {"year", 3}, {"monthOrder", 1}, {"day", 1}, {"precision", "century"}, {"confidence", "symbolic"}},
       200,
       {{"result",
         {{"type", "world_date"}, {"calendarRegimeId", "regime-w"}, {"absoluteDay", "1080"}, {"year", 3},
          {"monthOrder", 1}, {"day", 1}, {"displaySnapshot", "3年 第1月1日"}, {"precision", "century"},
          {"confidence", "symbolic"}}}}},
      {"a precision outside the list", "toWorldDate",
       {{"regime", w}, {"year", 3}, {"monthOrder", 1}, {"day", 1}, {"precision", "<b>week</b>"}}, 400,
       {{"error",
         {{"code", "INVALID_ARGUMENT"},
          {"message", "precision must be one of exact_day, month, year, century, unknown."}}}}},
      {"era is read by the formatters but never stored", "toWorldDate",
       {{"regime", w}, {"year", 3}, {"monthOrder", 1}, {"day", 1}, {"precision", "era"}}, 400, Json()},
      {"a confidence outside the list", "toWorldDate",
       {{"regime", w}, {"year", 3}, {"monthOrder", 1}, {"day", 1}, {"confidence", "Confirmed"}}, 400,
       {{"error",
         {{"code", "INVALID_ARGUMENT"},
          {"message", "confidence must be one of confirmed, estimated, legendary, disputed, symbolic."}}}}},
      {"an empty confidence", "toWorldDate", {{"regime", w}, {"year", 3}, {"monthOrder", 1}, {"day", 1}, {"confidence", ""}},
       400, Json()},
      {"a day back to a date under the regime in force", "fromAbsoluteDay",
       {{"regimes", Json::array({regimeA(), regimeB()})}, {"absoluteDay", "3600"}}, 200,
       {{"result",
         {{"year", 10}, {"monthOrder", 1}, {"monthName", "新1月"}, {"day", 1}, {"regimeId", "regime-b"},
          {"regimeName", "新历"}, {"displayText", "10年 新1月1日"}}}}},
      {"a day as a number", "fromAbsoluteDay", {{"regimes", Json::array({w})}, {"absoluteDay", 1800}}, 200,
       {{"result",
         {{"year", 4}, {"monthOrder", 12}, {"monthName", "闰日"}, {"day", 1}, {"regimeId", "regime-w"},
          {"regimeName", "W历"}, {"displayText", "4年 闰日1日"}}}}},
      {"no regimes", "fromAbsoluteDay", {{"regimes", Json::array()}, {"absoluteDay", "5"}}, 200, {{"result", nullptr}}},
      {"a day that is no integer", "fromAbsoluteDay", {{"regimes", Json::array({w})}, {"absoluteDay", "12.5"}}, 400,
       {{"error",
         {{"code", "INVALID_ARGUMENT"},
          {"message", "absoluteDay must be a whole number of days (digits with an optional sign) within ±9007199254740991."}}}}},
      {"a month named by the regimes", "formatWorldDate",
       {{"value", {{"calendarRegimeId", "regime-w"}, {"year", -3}, {"monthOrder", 2}, {"precision", "month"},
                   {"confidence", "estimated"}}},
        {"regimes", Json::array({w})}},
       200, {{"result", "约 前3年 第2月"}}},
      {"no value", "formatWorldDate", {{"value", nullptr}}, 200, {{"result", ""}}},
      {"a range", "formatWorldDateRange",
       {{"range", {{"rangeType", "open_start"}, {"end", {{"displaySnapshot", "12年 第1月1日"}}}}}}, 200,
       {{"result", "12年 第1月1日以前"}}},
      {"an indexed day for a document", "formatIndexedDay",
       {{"absoluteDay", "3599"}, {"regimes", Json::array({regimeA(), regimeB()})}, {"fallback", "旧"}, {"style", "document"}},
       200, {{"result", "9年 第12月30日"}}},
      {"an indexed day with no calendar", "formatIndexedDay", {{"absoluteDay", -42}, {"regimes", Json::array()}}, 200,
       {{"result", "内部日序号 -42"}}},
      {"an unknown style", "formatIndexedDay", {{"absoluteDay", 1}, {"regimes", Json::array()}, {"style", "poster"}}, 400,
       Json()},
      {"a valid regime", "checkRegime", {{"regime", w}}, 200, {{"result", {{"valid", true}, {"messages", Json::array()}}}}},
      {"a draft with gaps", "checkRegime", {{"regime", {{"name", " "}, {"weekdays", Json::array()}}}}, 200,
       {{"result",
         {{"valid", false}, {"messages", {"制度名称不能为空。", "至少需要 1 个月份。", "一周至少需要 1 天。"}}}}}},
      {"fractional month days are refused, not checked", "checkRegime",
       {{"regime", {{"name", "x"}, {"months", Json::array({{{"order", 1}, {"name", "一"}, {"days", 1.5}}})}}}}, 400,
       {{"error", {{"code", "INVALID_ARGUMENT"}, {"message", "months[0].days must be a whole number within ±9007199254740991."}}}}},
      {"a text start is refused", "checkRegime", {{"regime", {{"name", "x"}, {"effectiveFromDay", "abc"}}}}, 400, Json()},
      {"overlapping regimes", "checkRegimeTimeline",
       {{"regimes", Json::array({regimeB(), [] { Json a = regimeA(); a["effectiveToDay"] = "3600"; return a; }()})}}, 200,
       {{"result", {{"valid", false}, {"messages", {"「旧历」和「新历」的生效区间重叠。"}}}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto res = call(c.op, c.args);
    // On a status mismatch the body is printed, so an unexpected error message shows up in the
    // output.
    EXPECT_EQ(res.status, c.status) << res.body.dump();
    // A null want means only the status is checked for that case.
    if (!c.want.is_null()) EXPECT_EQ(res.body, c.want);
  }
}

}  // namespace
}  // namespace lk::testing
