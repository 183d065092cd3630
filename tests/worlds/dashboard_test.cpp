// The world overview: the header, the resume card, the ladder of next steps and the module snapshot.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/store/world_repository.h"
#include "core/worlds/dashboard.h"
#include "core/worlds/sample_world.h"
#include "core/worlds/world_library.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// A world named 概览 with its default modules, mapped by name, plus helpers to add entries and
// relations and to switch features.
class Dashboard : public WorldsTest {
 protected:
  void SetUp() override {
    worlds::WorldInput input;
    input.name = "概览";
    worldId = worlds::WorldLibrary(store).createWorld(input)["id"];
    for (const auto& m : store::ModuleRepository(store).listByWorld(worldId)) moduleOf[m["name"]] = m["id"];
  }

  // Both timestamps come from the test clock's current time. Keys in extra overwrite the defaults,
  // for example a summary, notes or tags.
  std::string addEntry(const std::string& moduleName, const std::string& title, Json extra = Json::object()) {
    const std::string now = clock.clock().now();
    Json e = {{"id", db().newId("entry")}, {"worldId", worldId}, {"moduleId", moduleOf.at(moduleName)},
              {"title", title},            {"summary", ""},      {"notes", ""},
              {"tags", Json::array()},     {"createdAt", now},   {"updatedAt", now}};
    for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
    return store::EntryRepository(store).create(e)["id"];
  }
  // Every relation has the type 相识, so only the endpoints vary between tests.
  void relate(const std::string& from, const std::string& to) {
    store::RelationRepository(store).create(Json{{"id", db().newId("rel")}, {"worldId", worldId},
                                                 {"fromEntryId", from}, {"toEntryId", to}, {"relationType", "相识"}});
  }
  // Reads the stored featureSettings, changes one key, and writes the whole object back, so the
  // other flags keep their values.
  void setFeature(const char* key, bool on) {
    Json settings = (*db().table("worlds").get(worldId))["featureSettings"];
    settings[key] = on;
    store::WorldRepository(store).updateWorldFeatureSettings(worldId, settings);
  }
  Json view() { return worlds::dashboardView(store, worldId); }

  std::string worldId;
  std::map<std::string, std::string> moduleOf;
};

// The cases run in order and each one keeps what the earlier steps added. So each case checks
// which rule applies after one more change.
TEST_F(Dashboard, TheNextStepIsTheFirstRuleThatApplies) {
  struct Case {
    std::string name;
    std::function<void()> step;
    std::string wantKey, wantTo;
  };
  // Captured by reference so that a later step can relate the two characters made earlier.
  std::string p1, p2;
  const std::vector<Case> cases = {
      {"empty world", [] {}, "first-role", "/first-role"},
      {"one character", [&] { p1 = addEntry("人物", "林雾"); }, "character", "/entries/new?moduleId=" + moduleOf["人物"]},
      {"two characters, no place", [&] { p2 = addEntry("人物", "伊瑟拉"); }, "location",
       "/entries/new?moduleId=" + moduleOf["地点"]},
      {"a place, no relation", [&] { addEntry("地点", "白塔城"); }, "relation", "/relations"},
      {"relations hidden", [&] { setFeature("relations", false); }, "event", "/entries/new?moduleId=" + moduleOf["事件"]},
      {"relations shown again, one relation", [&] {
         // Even with relations shown again and one relation stored, the step stays at event,
         // because no event entry exists yet.
         setFeature("relations", true);
         relate(p1, p2);
       },
       "event", "/entries/new?moduleId=" + moduleOf["事件"]},
      {"an event, checks off", [&] { addEntry("事件", "失踪案"); }, "outcomes", "/outcomes"},
      {"checks on", [&] { setFeature("consistency", true); }, "consistency", "/consistency"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.step();
    const Json r = view()["recommendation"];
    EXPECT_EQ(r["key"], c.wantKey);
    // Every route is expected under /world/ followed by the world's id.
    EXPECT_EQ(r["to"], "/world/" + worldId + c.wantTo);
  }
  // Each Chinese character is percent-encoded as its three UTF-8 bytes, for example 模 as
  // %E6%A8%A1. The space and the slash are encoded too.
  EXPECT_EQ(worlds::encodeUriComponent("模块 a/b"), "%E6%A8%A1%E5%9D%97%20a%2Fb");
}

TEST_F(Dashboard, TheFirstStepExplainsItself) {
  const Json r = view()["recommendation"];
  EXPECT_EQ(r, (Json{{"key", "first-role"},
                     {"title", "创建第一位角色"},
                     {"description", "只填名字、身份和一句备注，先完成第一项真实设定。"},
                     {"actionLabel", "开始创建"},
                     {"to", "/world/" + worldId + "/first-role"}}));
}

TEST_F(Dashboard, TheHeaderCountsRelationsOnlyWhileTheyAreShown) {
  const std::string a = addEntry("人物", "甲");
  const std::string b = addEntry("人物", "乙");
  relate(a, b);
  // Two entries and one relation make up the header. Once relations are hidden, the relation part
  // is left out.
  EXPECT_EQ(view()["header"], "2 项设定 · 1 条关系");
  setFeature("relations", false);
  EXPECT_EQ(view()["header"], "2 项设定");
}

TEST_F(Dashboard, TheResumeCardAppearsForAStoredWorkspaceRoute) {
  EXPECT_TRUE(view()["resume"].is_null());
  store::WorldRepository(store).updateWorldVisit(worldId, "/world/" + worldId + "/entries/new", stampAfter(9));
  // A stored route under entries/new gives no resume card, while a timeline route with a query
  // string gives one labeled 时间线 that keeps the full url.
  EXPECT_TRUE(view()["resume"].is_null());
  store::WorldRepository(store).updateWorldVisit(worldId, "/world/" + worldId + "/timeline?era=1", stampAfter(9));
  EXPECT_EQ(view()["resume"], (Json{{"url", "/world/" + worldId + "/timeline?era=1"}, {"label", "时间线"}}));
}

TEST_F(Dashboard, TheSnapshotShowsModulesWithEntriesAndTheirLatestThree) {
  std::vector<std::string> people;
  for (const char* name : {"甲", "乙", "丙", "丁"}) people.push_back(addEntry("人物", name));
  addEntry("地点", "长summary", {{"summary", "  一座   城\n" + std::string(60, 'x')}, {"tags", {"首都", "浮空", "北方"}}});
  addEntry("事件", "只有备注", {{"notes", "备注\t内容"}});
  addEntry("事件", "什么都没有");
  // 丁 takes part in all three relations, including the one with itself, so its count is 3. 丙 takes
  // part in two.
  relate(people[3], people[2]);
  relate(people[2], people[3]);
  relate(people[3], people[3]);

  const Json s = view()["snapshot"];
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0]["name"], "人物");
  EXPECT_EQ(s[0]["entryCount"], 4);
  ASSERT_EQ(s[0]["entries"].size(), 3u);
  // 丁, added last, is listed first, and 甲 falls outside the three shown.
  EXPECT_EQ(s[0]["entries"][0]["title"], "丁");
  EXPECT_EQ(s[0]["entries"][0]["relationCount"], 3);
  EXPECT_EQ(s[0]["entries"][1]["relationCount"], 2);
  EXPECT_EQ(s[0]["entries"][2]["title"], "乙");
  EXPECT_EQ(s[0]["entries"][2]["summary"], "暂无摘要");
  // Whitespace in the summary collapses to single spaces: the 5 characters 一座 城 and a space, plus
  // 51 x, are kept and an ellipsis is added. Only the first two tags are kept.
  EXPECT_EQ(s[1]["entries"][0]["summary"], "一座 城 " + std::string(51, 'x') + "…");
  EXPECT_EQ(s[1]["entries"][0]["tags"], Json::array({"首都", "浮空"}));
  EXPECT_EQ(s[2]["entries"][0]["summary"], "暂无摘要");
  // The 事件 module lists 什么都没有 first, with the 暂无摘要 placeholder. 只有备注 falls back to its notes, with
  // the tab collapsed to a space.
  EXPECT_EQ(s[2]["entries"][1]["summary"], "备注 内容");
}

TEST_F(Dashboard, KnowsTheSampleAndAMissingWorld) {
  EXPECT_EQ(view()["isSample"], false);
  const auto sample = worlds::getOrCreateSample(store);
  const Json v = worlds::dashboardView(store, sample.id);
  EXPECT_EQ(v["isSample"], true);
  // The sample world is expected to hold 9 entries and 6 relations and to recommend the outcomes
  // step.
  EXPECT_EQ(v["header"], "9 项设定 · 6 条关系");
  EXPECT_EQ(v["recommendation"]["key"], "outcomes");
  try {
    // A missing world id makes dashboardView throw a CoreError with the code WORLD_NOT_FOUND.
    worlds::dashboardView(store, "world_gone");
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_NOT_FOUND");
  }
}

}  // namespace
}  // namespace lk::testing
