// The calendar page's stored side: loading, "保存规则" with its guards in order and the reform link
// kept, "创建历法改制" from the editor, holidays checked, normalised and saved all or nothing, and the
// preview wall, including a regime without months.
#include <gtest/gtest.h>

#include "core/time/calendar_editor_state.h"
#include "core/time/calendar_holiday_rules.h"
#include "core/time/calendar_page_service.h"
#include "core/time/calendar_preview.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index.h"
#include "support/error_code.h"
#include "time/calendar_store_fixture.h"

namespace lk::testing {
namespace {

// The tests build on CalendarStoreTest, whose store, world, module, clock and helpers they use.
class CalendarPageTest : public CalendarStoreTest {
 protected:
  // page is built over the base fixture's store; base members are constructed before this member.
  time::CalendarPageService page{store};

  // Runs fn and returns the CoreError message, or an empty string when nothing is thrown. Other
  // exception types are not caught, so they fail the test.
  std::string messageOf(const std::function<void()>& fn) {
    try {
      fn();
    } catch (const CoreError& e) {
      return e.what();
    }
    return "";
  }
  Json cardsOf(const Json& editor) { return page.preview(worldId, editor)["cards"]; }
  // Searches the cards in order by "key" and returns a null value when no card matches.
  Json card(const Json& cards, const std::string& key) {
    for (const auto& c : cards) {
      if (c["key"] == key) return c;
    }
    return Json();
  }
};

TEST_F(CalendarPageTest, ANewWorldLoadsTheDefaultCalendarIntoTheEditor) {
  const Json load = page.load(worldId);
  EXPECT_EQ(load["created"], true);
  EXPECT_EQ(load["message"], "已读取默认历法。");
  EXPECT_EQ(load["referenceCount"], 0);
  const Json& editor = load["editor"];
  EXPECT_EQ(editor["systemId"], load["system"]["id"]);
  EXPECT_EQ(editor["regimeId"], load["regime"]["id"]);
  EXPECT_EQ(editor["name"], "默认制度");
  EXPECT_EQ(editor["weekLength"], 7);
  EXPECT_EQ(editor["leapInterval"], 0);
  EXPECT_EQ(editor["leapDayName"], "闰日");
  EXPECT_EQ(editor["months"].size(), 12u);
  // A second load finds the stored calendar, so the default is created only once per world.
  EXPECT_EQ(page.load(worldId)["created"], false);

  const Json cards = cardsOf(editor);
  ASSERT_EQ(cards.size(), 9u);
  // Reference time 0 shows as year 0, month 1, day 1 of the default regime.
  EXPECT_EQ(card(cards, "preview")["body"], "参考时间 0 会显示为：0年 第1月1日");
  EXPECT_EQ(card(cards, "current")["body"], "《默认制度》把一年分为 12 个月，共 360 天，每 7 天为一周。");
  // The average is 360 days over 12 months, which is 30.
  EXPECT_EQ(card(cards, "year")["body"], "平均每个月约 30 天，全年共 360 天。");
  EXPECT_EQ(card(cards, "year")["note"], "当前没有启用闰年或额外日期，所有年份长度保持一致。");
  EXPECT_EQ(card(cards, "check")["tone"], "success");
  EXPECT_EQ(card(cards, "stages")["tone"], "success");
  EXPECT_EQ(card(cards, "holidays")["tone"], "neutral");
}

// Setting leapInterval to 4 turns into an interval leap rule. A week length of 9 adds weekdays 8
// and 9 after the seven defaults, with generated names and ids numbered from 1. A thirteenth month
// of 28 days makes the year 360 + 28 = 388 days.
TEST_F(CalendarPageTest, TheDraftFollowsTheEditor) {
  Json editor = page.load(worldId)["editor"];
  editor["leapInterval"] = 4;
  editor["weekLength"] = 9;
  editor["months"].push_back({{"id", ""}, {"order", 13}, {"name", "新月13"}, {"days", 28}});
  const Json out = page.preview(worldId, editor);
  const Json& draft = out["draft"];
  EXPECT_EQ(draft["leapRule"], Json({{"type", "interval"}, {"every", 4}, {"addDays", 1}, {"dayName", "闰日"},
                                     {"position", "year_end"}}));
  ASSERT_EQ(draft["weekdays"].size(), 9u);
  // Index 6 is the seventh weekday, the last one that keeps a default name.
  EXPECT_EQ(draft["weekdays"][6]["name"], "星日");
  EXPECT_EQ(draft["weekdays"][7]["name"], "第8日");
  EXPECT_EQ(draft["weekdays"][8]["id"], "calendar_weekday_9");
  EXPECT_EQ(draft["description"], "从页面编辑器保存的历法制度阶段。");
  EXPECT_EQ(card(out["cards"], "year")["note"], "每 4 年会增加 1 天，新增日期显示为“闰日”。");
  EXPECT_EQ(card(out["cards"], "current")["body"], "《默认制度》把一年分为 13 个月，共 388 天，每 9 天为一周。");
}

TEST_F(CalendarPageTest, ARegimeWithoutMonthsPreviewsWithoutDividingByZero) {
  // Such a regime can only come in through an import, which stores regimes unchecked.
  const auto current = time::CalendarRepository(store).ensureDefaultCalendar(worldId);
  Json bare = current.regime;
  bare["months"] = Json::array();
  // The bare regime is written straight to the table, bypassing the page's checks.
  db().table("calendarRegimes").put(bare);
  const Json load = page.load(worldId);
  EXPECT_TRUE(load["editor"]["months"].empty());
  const Json cards = cardsOf(load["editor"]);
  ASSERT_EQ(cards.size(), 9u);
  // With no months, both the average and the year length show 0 instead of a division by zero.
  EXPECT_EQ(card(cards, "year")["body"], "平均每个月约 0 天，全年共 0 天。");
  EXPECT_EQ(card(cards, "check")["tone"], "danger");
  EXPECT_EQ(card(cards, "reform")["note"], "当前从“未设置”开始，到“未设置”结束。");
  // The check finds no months, so saving the same editor is refused as an invalid regime.
  EXPECT_EQ(codeOf([&] { page.saveRules(worldId, load["editor"]); }), "CALENDAR_REGIME_INVALID");
}

TEST_F(CalendarPageTest, SavingTheRulesRefusesInOrderAndStoresTheDraft) {
  Json editor = page.load(worldId)["editor"];
  const std::string regimeId = editor["regimeId"];

  Json noSystem = editor;
  // The name is blanked too, so the message about the missing system shows that the system guard
  // runs before the rule checks.
  noSystem["systemId"] = "calendar_system_pending";
  noSystem["name"] = "";
  EXPECT_EQ(messageOf([&] { page.saveRules(worldId, noSystem); }), "缺少历法体系，无法保存。");
  Json invalid = editor;
  invalid["name"] = " ";
  invalid["months"][0]["days"] = 0;
  const std::string joined = messageOf([&] { page.saveRules(worldId, invalid); });
  // Both problems, the blank name and the zero-day month, are reported in one message joined by
  // the full-width semicolon.
  EXPECT_NE(joined.find("；"), std::string::npos) << joined;

  editor["name"] = "潮汐历";
  const Json saved = page.saveRules(worldId, editor);
  EXPECT_EQ(saved["message"], "历法规则已保存到本地。");
  const Json stored = *db().table("calendarRegimes").get(regimeId);
  EXPECT_EQ(stored["name"], "潮汐历");
  EXPECT_EQ(stored["description"], "从页面编辑器保存的历法制度阶段。");

  // Once an index row dates something under the regime, even a rename is refused, before the checks.
  Json under = dateValue("3");
  under["calendarRegimeId"] = regimeId;
  addEntry(worldId, moduleId, "甲", {{"happenedAt", under}});
  // Rebuilding the index is what makes the new entry's date count as a reference to the regime.
  time::TemporalIndexRepository(store).rebuildForWorld(worldId);
  editor["name"] = "再改名";
  EXPECT_EQ(messageOf([&] { page.saveRules(worldId, editor); }),
            "当前制度已有 1 条时间记录引用。结构性修改建议使用“创建历法改制”，避免旧历史日期被重算。");
  invalid["systemId"] = editor["systemId"];
  // invalid still has a blank name and a zero-day month. Getting the reference code rather than
  // the invalid-regime code shows the reference guard runs first.
  EXPECT_EQ(codeOf([&] { page.saveRules(worldId, invalid); }), "CALENDAR_REGIME_REFERENCED");
  // The refused saves left the stored name unchanged.
  EXPECT_EQ(db().table("calendarRegimes").get(regimeId)->at("name"), "潮汐历");
  EXPECT_EQ(codeOf([&] { page.saveRules("world_missing", editor); }), "WORLD_NOT_FOUND");
}

TEST_F(CalendarPageTest, AReformFromThePageThenASaveKeepsTheReformLinkAndCreationTime) {
  Json editor = page.load(worldId)["editor"];
  EXPECT_EQ(messageOf([&] {
              Json none = editor;
              // An empty regime id is refused with its own message, separate from the message for
              // an unknown one below.
              none["regimeId"] = "";
              page.createReform(worldId, none);
            }),
            "请先保存或读取一个现有历法制度，再创建改制。");
  EXPECT_EQ(messageOf([&] {
              Json gone = editor;
              gone["regimeId"] = "calendar_regime_gone";
              page.createReform(worldId, gone);
            }),
            "没有找到当前制度，无法创建改制。");

  editor["name"] = "新历";
  editor["effectiveFromDay"] = 3600;
  editor["reformYear"] = 10;
  // The reform starts the new regime on day 3600 as year 10. It retires the old regime, adds a
  // timeline entry, and leaves both regimes listed.
  const Json reform = page.createReform(worldId, editor);
  EXPECT_EQ(reform["message"], "已创建新制度、废止旧制度，并生成一条“历法改制”时间线事件。");
  EXPECT_EQ(reform["referenceCount"], 0);
  EXPECT_EQ(reform["entry"]["title"], "新历启用");
  EXPECT_EQ(reform["regimes"].size(), 2u);
  const std::string newId = reform["regime"]["id"];
  EXPECT_EQ(reform["editor"]["regimeId"], newId);
  const Json before = *db().table("calendarRegimes").get(newId);
  // The new regime stores the id of its reform entry.
  ASSERT_TRUE(before.contains("reformEventId"));

  // The reform entry's own row already references the new regime: without the page's count the
  // save is refused.
  Json next = reform["editor"];
  next["name"] = "新历（修订）";
  // With no count given, the reform entry's own index row blocks the save.
  EXPECT_EQ(codeOf([&] { page.saveRules(worldId, next); }), "CALENDAR_REGIME_REFERENCED");
  // The page holds 0 right after the reform, so the save goes through; the stored link stays.
  clock.advance(5000);
  page.saveRules(worldId, next, reform["referenceCount"].get<std::int64_t>());
  const Json after = *db().table("calendarRegimes").get(newId);
  EXPECT_EQ(after["name"], "新历（修订）");
  EXPECT_EQ(after["reformEventId"], before["reformEventId"]);
  // reformEventId and createdAt come from the stored row, not from the editor, so a save keeps
  // them.
  EXPECT_EQ(after["createdAt"], before["createdAt"]);
  EXPECT_NE(after["updatedAt"], before["updatedAt"]);

  // Reloaded, the page holds the reform row's count and the save is refused.
  const Json reloaded = page.load(worldId);
  EXPECT_EQ(reloaded["referenceCount"], 1);
  EXPECT_EQ(messageOf([&] { page.saveRules(worldId, reloaded["editor"], reloaded["referenceCount"].get<std::int64_t>()); }),
            "当前制度已有 1 条时间记录引用。结构性修改建议使用“创建历法改制”，避免旧历史日期被重算。");
  // A count of 0 never hides rows of other entries dated under the regime.
  Json under = dateValue("3700");
  under["calendarRegimeId"] = newId;
  addEntry(worldId, moduleId, "新历事", {{"happenedAt", under}});
  time::TemporalIndexRepository(store).rebuildForWorld(worldId);
  EXPECT_EQ(messageOf([&] { page.saveRules(worldId, reloaded["editor"], 0); }),
            "当前制度已有 1 条时间记录引用。结构性修改建议使用“创建历法改制”，避免旧历史日期被重算。");
}

TEST_F(CalendarPageTest, HolidaysAreCheckedPerCardAndSavedAllOrNothing) {
  Json editor = page.load(worldId)["editor"];
  EXPECT_EQ(messageOf([&] {
              Json none = editor;
              none["systemId"] = "";
              page.newHoliday(worldId, none);
            }),
            "请先读取或保存历法体系，再添加节日。");
  Json first = page.newHoliday(worldId, editor);
  // A new holiday starts as 新节日1 in month 1, yearly and shown in the timeline.
  EXPECT_EQ(first["name"], "新节日1");
  EXPECT_EQ(first["monthOrder"], 1);
  EXPECT_EQ(first["recurrence"], "yearly");
  EXPECT_EQ(first["showInTimeline"], true);

  struct Case {
    std::string name;
    Json patch;
    std::string want;
  };
  // Each patch makes one holiday invalid. Problems name the holiday in 「」, with 「未命名节日」 when the
  // name is blank. Day 0 gets the same message as a day past the month, and several problems are
  // joined by "；".
  const std::vector<Case> cases = {
      {"blank name", {{"name", " \u3000"}}, "节日名称不能为空"},
      {"missing month", {{"name", "丰收节"}, {"monthOrder", 13}, {"day", 99}}, "「丰收节」选择的月份不存在"},
      {"day past the month", {{"name", "丰收节"}, {"day", 31}}, "「丰收节」日期超过“第1月”的天数"},
      {"day zero", {{"name", "丰收节"}, {"day", 0}}, "「丰收节」日期超过“第1月”的天数"},
      {"no duration", {{"name", "丰收节"}, {"durationDays", 0}}, "「丰收节」持续天数必须大于 0"},
      {"once without a year", {{"name", "丰收节"}, {"recurrence", "once"}, {"year", nullptr}},
       "「丰收节」设为只发生一次时，需要填写年份"},
      {"blank name and no duration", {{"name", ""}, {"durationDays", 0}}, "节日名称不能为空；「未命名节日」持续天数必须大于 0"},
  };
  // The stored state is taken once. Every refused save must leave it exactly as it was, even with
  // a valid holiday beside the bad one.
  const Json before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json bad = first;
    // merge_patch deletes keys whose patch value is null, so the "once" case loses its year field
    // entirely.
    bad.merge_patch(c.patch);
    // A fresh valid holiday is made each round. newHoliday stores nothing, since the snapshot
    // comparison still holds after it.
    Json good = page.newHoliday(worldId, editor);
    good["name"] = "好节日";
    Json withBoth = editor;
    withBoth["holidays"] = Json::array({good, bad});
    EXPECT_EQ(messageOf([&] { page.saveHolidays(worldId, withBoth); }), c.want);
    EXPECT_EQ(snapshot(), before) << "a holiday was saved beside an invalid one";
  }
}

// Saving trims names and descriptions and attaches the editor's regime id. A yearly holiday loses
// its year, and an empty day or duration becomes 1.
TEST_F(CalendarPageTest, SavedHolidaysAreNormalisedAndKeepTheirYearOnlyWhenOnce) {
  Json editor = page.load(worldId)["editor"];
  editor["reformYear"] = 12;
  Json once = page.newHoliday(worldId, editor);
  once.merge_patch({{"name", "  建城日 "}, {"recurrence", "once"}, {"year", 40}, {"day", 5}, {"description", " 纪念 "}});
  Json onceUnset = page.newHoliday(worldId, editor);
  onceUnset.merge_patch({{"name", "大赦"}, {"recurrence", "once"}, {"year", ""}});
  Json yearly = page.newHoliday(worldId, editor);
  yearly.merge_patch({{"name", "灯节"}, {"recurrence", "yearly"}, {"year", 99}, {"day", ""}, {"durationDays", ""}});
  editor["holidays"] = Json::array({once, onceUnset, yearly});
  // An empty year box of a one-off holiday fails the check; with the box cleared to null too.
  EXPECT_EQ(codeOf([&] { page.saveHolidays(worldId, editor); }), "CALENDAR_HOLIDAYS_INVALID");
  // Giving the one-off holiday a year is enough for the save to pass.
  editor["holidays"][1]["year"] = 7;
  const Json saved = page.saveHolidays(worldId, editor);
  EXPECT_EQ(saved["message"], "节日与纪念日已保存，可在时间线中显示。");
  std::map<std::string, Json> byName;
  // Rows are keyed by name, so the checks do not depend on the order the repository lists them in.
  for (const auto& h : time::CalendarRepository(store).listHolidaysByWorld(worldId)) byName[h["name"]] = h;
  ASSERT_EQ(byName.size(), 3u);
  EXPECT_EQ(byName.at("建城日")["year"], 40);
  EXPECT_EQ(byName.at("建城日")["description"], "纪念");
  EXPECT_EQ(byName.at("建城日")["calendarRegimeId"], editor["regimeId"]);
  EXPECT_EQ(byName.at("大赦")["year"], 7);
  EXPECT_FALSE(byName.at("灯节").contains("year")) << "a yearly holiday kept its year";
  EXPECT_EQ(byName.at("灯节")["day"], 1);
  EXPECT_EQ(byName.at("灯节")["durationDays"], 1);

  // Switched back to yearly, the one-off holiday drops its year on the next save.
  Json again = editor;
  // Starting from the holidays returned by the save means the second save works on their
  // normalised, stored forms.
  again["holidays"] = saved["holidays"];
  for (auto& h : again["holidays"]) {
    if (h["name"] == "建城日") h["recurrence"] = "yearly";
  }
  page.saveHolidays(worldId, again);
  for (const auto& h : time::CalendarRepository(store).listHolidaysByWorld(worldId)) {
    if (h["name"] == "建城日") EXPECT_FALSE(h.contains("year"));
  }
  // The holidays card counts the three maintained holidays.
  EXPECT_EQ(card(cardsOf(again), "holidays")["body"], "当前已维护 3 个节日 / 纪念日。");
}

TEST(CalendarHolidayLabels, TypesAndRecurrencesReadAsThePageShowsThem) {
  const std::vector<std::pair<std::string, std::string>> types = {
      {"festival", "节日"}, {"memorial", "纪念日"}, {"seasonal", "季节节点"}, {"custom", "其他"}, {"odd", "节日"}};
  for (const auto& [type, label] : types) EXPECT_EQ(time::holidayTypeLabel(type), label) << type;
  EXPECT_EQ(time::holidayRecurrenceLabel("once"), "只发生一次");
  EXPECT_EQ(time::holidayRecurrenceLabel("yearly"), "每年重复");
}

}  // namespace
}  // namespace lk::testing
