// The tag index: summaries (naming, counts, order, modules), search, selection, and the rewrites the page
// sends back, including a rewrite made to fail half-way.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/worlds/tag_index.h"
#include "core/worlds/world_library.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// Each test starts from one freshly created world, and keeps a map from module names to ids so
// tests can name modules the way the page shows them.
class TagIndex : public WorldsTest {
 protected:
  // The world is created through WorldLibrary so it gets its default modules, and their ids are
  // read back into moduleOf; add() uses that map to choose how an entry is written.
  void SetUp() override {
    worlds::WorldInput input;
    input.name = "标签";
    worldId = worlds::WorldLibrary(store).createWorld(input)["id"];
    for (const auto& m : store::ModuleRepository(store).listByWorld(worldId)) moduleOf[m["name"]] = m["id"];
  }

  // The clock advances 1000 before every entry, so each entry gets a later updatedAt than the one
  // before; the newest-first orders checked below rest on this. A module name absent from moduleOf
  // is used verbatim as the module id.
  std::string add(const std::string& module, const std::string& title, Json tags, const std::string& summary = "") {
    clock.advance(1000);
    const std::string now = clock.clock().now();
    // For example, "missing_module" is not a key of moduleOf, so it becomes the module id itself,
    // and the entry takes the direct table path below.
    const std::string moduleId = moduleOf.count(module) ? moduleOf.at(module) : module;
    Json e = {{"id", db().newId("entry")}, {"worldId", worldId}, {"moduleId", moduleId}, {"title", title},
              {"summary", summary},         {"notes", ""},        {"tags", std::move(tags)}, {"createdAt", now},
              {"updatedAt", now}};
    // An entry of a module that no longer exists can only arrive around the repository (an import).
    if (!moduleOf.count(module)) {
      db().table("entries").put(e);
      return e["id"];
    }
    return store::EntryRepository(store).create(e)["id"];
  }
  // Both helpers read the stored row rather than a returned value, so they show what was
  // persisted; they dereference get() unchecked, so the id must exist.
  Json tagsOf(const std::string& id) { return (*db().table("entries").get(id))["tags"]; }
  std::string stampOf(const std::string& id) { return (*db().table("entries").get(id))["updatedAt"]; }
  // An empty q means no search filter, and an empty selected means no explicit selection.
  Json view(const std::string& q = "", const std::string& selected = "") {
    return worlds::tagIndexView(store, worldId, q, selected);
  }

  std::string worldId;
  std::map<std::string, std::string> moduleOf;
};

// Tags are merged by key, trimmed and case-folded: " 北境 " joins 北境, and "dragon" and "Dragon"
// share the key dragon. Four entries therefore yield three tags.
TEST_F(TagIndex, SummariesNameCountOrderAndModules) {
  const auto a = add("人物", "林雾", Json::array({"龙族", "北境"}));
  const auto b = add("地点", "霜城", Json::array({" 北境 "}));
  const auto c = add("人物", "伊瑟拉", Json::array({"dragon", "北境"}));
  const auto d = add("missing_module", "残卷", Json::array({"Dragon"}));
  const Json v = view();
  ASSERT_EQ(v["total"], 3);
  // 北境 (3) first; dragon (2) before 龙族 (1); the name of dragon is the newest entry's form.
  EXPECT_EQ(v["tags"][0]["name"], "北境");
  EXPECT_EQ(v["tags"][0]["count"], 3);
  // 北境 is carried by two 人物 entries and one 地点 entry, giving a count of 3 across two modules.
  EXPECT_EQ(v["tags"][0]["moduleCount"], 2);
  EXPECT_EQ(v["tags"][1]["name"], "Dragon");
  EXPECT_EQ(v["tags"][1]["key"], "dragon");
  EXPECT_EQ(v["tags"][1]["count"], 2);
  // d was added last, so its stamp is the newest among the dragon carriers, and its spelling
  // "Dragon" becomes the tag's name.
  EXPECT_EQ(v["tags"][1]["latestUpdate"], stampOf(d));
  EXPECT_EQ(v["tags"][2]["name"], "龙族");
  // No selection: the first tag shown, with its modules by count and its entries newest first.
  ASSERT_EQ(v["selectedKey"], "北境");
  EXPECT_EQ(v["detail"]["modules"][0]["name"], "人物");
  EXPECT_EQ(v["detail"]["modules"][0]["count"], 2);
  EXPECT_EQ(v["detail"]["modules"][1]["name"], "地点");
  ASSERT_EQ(v["detail"]["entries"].size(), 3u);
  // The entries come newest first: c was added third, b second and a first, so c leads and a is
  // last.
  EXPECT_EQ(v["detail"]["entries"][0]["id"], c);
  EXPECT_EQ(v["detail"]["entries"][2]["id"], a);
  // The selection is matched by key too, so "DRAGON" selects dragon.
  const Json dragon = view("", "DRAGON");
  EXPECT_EQ(dragon["selectedKey"], "dragon");
  EXPECT_EQ(dragon["detail"]["modules"][0]["name"], "人物");  // 人物 before 未知模块 at equal counts (collation)
  // d's module id belongs to no module of the world, so its entry reports the placeholder module
  // name.
  EXPECT_EQ(dragon["detail"]["entries"][0]["moduleName"], "未知模块");
  (void)b;
}

// Queries are matched against tag names case-insensitively, and also against the module names,
// titles and summaries of the entries that carry each tag.
TEST_F(TagIndex, SearchKeepsTagsByNameModuleTitleOrSummary) {
  add("人物", "林雾", Json::array({"龙族"}), "守望霜原的旅人");
  add("地点", "霜城", Json::array({"北境"}));
  add("人物", "Aria", Json::array({"Magic"}));
  struct Case {
    std::string name, query;
    std::vector<std::string> want;
  };
  // Each want list is sorted, and got is sorted before the comparison, so only which tags survive
  // is tested, not their order. "霜原" appears only in 林雾's summary.
  const std::vector<Case> cases = {
      {"empty keeps all", "", {"Magic", "北境", "龙族"}},
      {"tag name, any case", "MAG", {"Magic"}},
      {"module name", "地点", {"北境"}},
      {"entry title", "aria", {"Magic"}},
      {"entry summary", "霜原", {"龙族"}},
      {"nothing", "不存在", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    const Json v = view(c.query);
    for (const auto& t : v["tags"]) got.push_back(t["name"]);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.want);
  }
  // With no tag matching and no selection there is no detail; an explicit selection keeps its
  // detail even when the search hides every tag.
  EXPECT_TRUE(view("不存在")["detail"].is_null());
  EXPECT_FALSE(view("不存在", "北境")["detail"].is_null());  // a selected tag stays shown
}

// Each case adds one carrier entry and one bystander tagged Z, then checks that the tags, the
// written list and updatedAt changed only on the carrier.
TEST_F(TagIndex, RenameAndRemoveRewriteOnlyTheCarriers) {
  struct Case {
    std::string name;
    std::vector<std::string> before;
    std::string op, from, to;
    std::vector<std::string> after;
    bool written;
  };
  // Matching is by key: "a" finds stored "A" and " A ". Renaming A to a keeps the same key, so
  // nothing is written, and a blank new name is refused. A rename onto an existing tag merges
  // without duplicating it: {"B","A"} becomes {"B"}. The new name is trimmed, so " 新名 " is stored
  // as "新名".
  const std::vector<Case> cases = {
      {"merge into a tag already there", {"B", "A"}, "rename", "A", "B", {"B"}, true},
      {"merge keeps the other tags", {"a", "C"}, "rename", "A", "B", {"B", "C"}, true},
      {"rename in place", {"A", "C"}, "rename", "a", " 新名 ", {"新名", "C"}, true},
      {"same key writes nothing", {"A"}, "rename", "A", "a", {"A"}, false},
      {"blank name writes nothing", {"A"}, "rename", "A", "  ", {"A"}, false},
      {"not carried writes nothing", {"C"}, "rename", "A", "B", {"C"}, false},
      {"remove stored with spaces", {" A ", "C"}, "remove", "a", "", {"C"}, true},
      {"remove an absent tag", {"C"}, "remove", "A", "", {"C"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both entries are removed at the end of each case, so every case starts with only its own two
    // entries in the world.
    const auto id = add("人物", "条目", Json(c.before));
    const auto other = add("人物", "旁观", Json::array({"Z"}));
    const std::string stamp = stampOf(id), otherStamp = stampOf(other);
    const Json out = c.op == "rename" ? worlds::renameTag(store, worldId, c.from, c.to)
                                      : worlds::removeTag(store, worldId, c.from);
    EXPECT_EQ(tagsOf(id), Json(c.after));
    // out["written"] lists the rewritten entries, so it holds exactly one entry when the carrier
    // changed and none otherwise.
    EXPECT_EQ(out["written"].size(), c.written ? 1u : 0u);
    EXPECT_EQ(stampOf(id) != stamp, c.written);
    // The bystander never carries the tag, so its stamp must stay untouched in every case.
    EXPECT_EQ(stampOf(other), otherStamp);
    store::EntryRepository(store).remove(id);
    store::EntryRepository(store).remove(other);
  }
}

// Five entries carry 旧名; a temporary trigger makes the update of the third one abort.
TEST_F(TagIndex, ARenameThatFailsHalfWayLeavesEveryEntryAsItWas) {
  std::vector<std::string> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(add("人物", "条目" + std::to_string(i), Json::array({"旧名", "其他"})));
  // The third write fails inside the transaction.
  db().connection().exec(
      "CREATE TEMP TRIGGER fail_third BEFORE UPDATE ON entries WHEN new.id = '" + ids[2] +
      "' BEGIN SELECT RAISE(ABORT, 'injected'); END;");
  // The rename must throw. The loop below then shows that the two writes before the failure were
  // rolled back as well, so the rename is a single transaction.
  EXPECT_ANY_THROW(worlds::renameTag(store, worldId, "旧名", "新名"));
  for (const auto& id : ids) EXPECT_EQ(tagsOf(id), Json::array({"旧名", "其他"}));
  // The index still counts all five carriers under 旧名.
  EXPECT_EQ(view("", "旧名")["detail"]["count"], 5);
  // 新名 has no carriers, so selecting it does not resolve to the key 新名.
  EXPECT_TRUE(view("", "新名")["detail"]["key"] != "新名");
}

// An unknown world id is rejected with a CoreError, not answered with an empty view.
TEST_F(TagIndex, AnUnknownWorldIsRefused) {
  EXPECT_THROW(worlds::tagIndexView(store, "world_missing", "", ""), CoreError);
}

}  // namespace
}  // namespace lk::testing
