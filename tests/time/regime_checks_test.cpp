// The ordered messages of one regime's checks and of a calendar's sequence of regimes.
#include <gtest/gtest.h>

#include "calendar_fixtures.h"

namespace lk::testing {
namespace {

using namespace lk::time;

using Messages = std::vector<std::string>;

// Each case starts from calendar W and changes only what its lambda names, so any message comes
// from that change. The expected lists show the order checkRegime reports in: name, months,
// weekdays, month entries, month order, end day, leap step, leap added days.
TEST(CheckRegime, MessagesInTheirOrder) {
  // w builds a fresh calendarW, lets the given lambda edit it, and returns the copy, so no two
  // cases share a mutated regime.
  auto w = [](auto change) {
    Regime r = calendarW();
    change(r);
    return r;
  };
  struct Case {
    const char* name;
    Regime regime;
    Messages want;
  };
  // Among these cases, a name of a plain space and an ideographic space counts as blank, and two
  // months that both lack an order count as a repeat. An end day equal to the start day passes,
  // and a regime whose leap rule is off is valid even though its step and added days are missing.
  const Case cases[] = {
      {"calendar W is valid", calendarW(), {}},
      {"blank name, no months, no weekdays",
       w([](Regime& r) { r.name = " \u3000"; r.months.clear(); r.weekdayCount = 0; }),
       {"制度名称不能为空。", "至少需要 1 个月份。", "一周至少需要 1 天。"}},
      {"a month with a blank name", w([](Regime& r) { r.months[3].name = "  "; }),
       {"月份名称不能为空，且月份天数必须大于 0。"}},
      {"a month without days", w([](Regime& r) { r.months[3].days.reset(); }), {"月份名称不能为空，且月份天数必须大于 0。"}},
      {"a month of 0 days", w([](Regime& r) { r.months[0].days = 0; }), {"月份名称不能为空，且月份天数必须大于 0。"}},
      {"repeated order", w([](Regime& r) { r.months[1].order = 1; }), {"月份顺序不能重复。"}},
      {"two months without order repeat", w([](Regime& r) { r.months[1].order.reset(); r.months[2].order.reset(); }),
       {"月份顺序不能重复。"}},
      {"end before start", w([](Regime& r) { r.effectiveFromDay = 10; r.effectiveToDay = 9; }), {"制度结束日不能早于生效日。"}},
      {"end on the start day is fine", w([](Regime& r) { r.effectiveFromDay = 10; r.effectiveToDay = 10; }), {}},
      {"leap step and added days missing",
       w([](Regime& r) { r.leapRule.every.reset(); r.leapRule.addDays = 0; }),
       {"闰年固定间隔必须大于 0。", "闰年增加天数必须大于 0。"}},
      {"negative leap step", w([](Regime& r) { r.leapRule.every = -4; }), {"闰年固定间隔必须大于 0。"}},
      {"no leap rule: its values are not looked at",
       w([](Regime& r) { r.leapRule = {false, std::nullopt, std::nullopt, ""}; }), {}},
      {"everything at once",
       w([](Regime& r) {
         // Seven rules are broken here and each gives one message. The month message appears once
         // although only month 0's days are bad.
         r.name = "";
         r.weekdayCount = 0;
         r.months[0].days = -1;
         // Order 1 repeats another month's order, as in the "repeated order" case, so it raises
         // the repeat message.
         r.months[1].order = 1;
         // An end of -1 lies before calendar W's start, as the expected end-day message shows.
         r.effectiveToDay = -1;
         r.leapRule.every = 0;
         r.leapRule.addDays.reset();
       }),
       {"制度名称不能为空。", "一周至少需要 1 天。", "月份名称不能为空，且月份天数必须大于 0。", "月份顺序不能重复。",
        "制度结束日不能早于生效日。", "闰年固定间隔必须大于 0。", "闰年增加天数必须大于 0。"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckResult got = checkRegime(c.regime);
    EXPECT_EQ(got.messages, c.want);
    // valid must be true exactly when the message list is empty, so every case checks both
    // members.
    EXPECT_EQ(got.valid, c.want.empty());
  }
}

// The cases trace regime B's start to day 3600: an end of 3599 for A is seamless, 3600 overlaps,
// and 3500 leaves a gap.
TEST(CheckRegimeTimeline, TheReformExampleAndItsBreakages) {
  // a builds regime A with a chosen end day, or with no end when given nullopt.
  auto a = [](std::optional<std::int64_t> end) {
    Regime r = regimeA();
    r.effectiveToDay = end;
    return r;
  };
  struct Case {
    const char* name;
    std::vector<Regime> regimes;
    Messages want;
  };
  // backwards ends on day 3000, before its own start, and sits last, so there is no following
  // regime to overlap or leave a gap with.
  Regime backwards = regimeB();
  backwards.effectiveToDay = 3000;
  // The case with A's end at -5 yields A's own end-before-start message and a gap message, but no
  // overlap. An empty list and a single open-ended regime are both valid. The given order of
  // regimes does not change the result.
  const Case cases[] = {
      {"seamless", {a(3599), regimeB()}, {}},
      {"order given does not matter", {regimeB(), a(3599)}, {}},
      {"overlap", {a(3600), regimeB()}, {"「旧历」和「新历」的生效区间重叠。"}},
      {"uncovered days", {a(3500), regimeB()}, {"「旧历」和「新历」之间存在没有历法制度覆盖的日期。"}},
      {"open end followed by another", {a(std::nullopt), regimeB()}, {"「旧历」没有结束日，但后面还有「新历」。"}},
      {"an end before its start, last in line", {a(3599), backwards},
       {"「新历」的结束日早于生效日。"}},
      {"an end before its start also overlaps nothing after it", {a(-5), regimeB()},
       {"「旧历」的结束日早于生效日。", "「旧历」和「新历」之间存在没有历法制度覆盖的日期。"}},
      {"empty", {}, {}},
      {"one open regime", {regimeB()}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages name the regimes by their name member and keep the order of the expected lists.
    const CheckResult got = checkRegimeTimeline(c.regimes);
    EXPECT_EQ(got.messages, c.want);
    EXPECT_EQ(got.valid, c.want.empty());
  }
}

}  // namespace
}  // namespace lk::testing
