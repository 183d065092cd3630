// The entry editor's side panels: tag suggestions, the collections that hold the entry, and the
// deletion of incoming relations.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/tree_node_repository.h"
#include "core/worlds/entry_editor_collections.h"
#include "core/worlds/entry_editor_incoming.h"
#include "core/worlds/entry_editor_tags.h"
#include "worlds/entry_editor_fixture.h"

namespace lk::testing {
namespace {

using EntryEditorPanels = EntryEditorTest;

Json tagsOf(const Json& groups, const std::string& key) {
  for (const auto& g : groups) {
    if (g["key"] == key) return g["tags"];
  }
  return Json::array();
}

TEST_F(EntryEditorPanels, TagSuggestionsComeInThreeGroupsWithoutRepeats) {
  const std::string people = moduleOf.at("人物"), places = moduleOf.at("地点");
  const std::string me = addEntry(worldId, people, "我", {{"tags", {"自己的"}}});
  for (int i = 0; i < 5; ++i) addEntry(worldId, people, "人", {{"tags", i < 3 ? Json{"剑客", "Hero"} : Json{"Hero"}}});
  addEntry(worldId, places, "港", {{"tags", {"hero", "港口"}}});
  addEntry(worldId, places, "城", {{"tags", {"港口", "古城"}}});
  clock.advance(1000);
  addEntry(worldId, places, "新", {{"tags", {" 新地 ", "已有"}}});
  addEntry(otherWorldId, otherModuleOf.at("人物"), "远", {{"tags", {"别的世界"}}});

  const Json groups = worlds::suggestTags(store, worldId, me, people, Json::array({"已有"}));
  struct Case {
    std::string group;
    Json want;
  };
  const std::vector<Case> cases = {
      // Hero is used 5 times in the module (the 6th, "hero", is in another module) and comes first.
      {"module", {"Hero", "剑客"}},
      // Newest entry first; its "已有" is on the draft, and nothing shown above comes again.
      {"recent", {" 新地 ", "港口", "古城"}},
      {"world", Json::array()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(tagsOf(groups, c.group), c.want);
  }
  EXPECT_EQ(groups.size(), 2u);  // an empty group is left out
  const Json noModule = worlds::suggestTags(store, worldId, me, "module_gone", Json::array());
  // The recent group takes every key now; the edited entry's own tag never counts.
  EXPECT_EQ(tagsOf(noModule, "recent").size(), 6u);
  EXPECT_EQ(text::jsonStringify(noModule).find("自己的"), std::string::npos);
  EXPECT_TRUE(worlds::suggestTags(store, "world_gone", me, people, Json::array()).empty());
}

TEST_F(EntryEditorPanels, FrequencyTiesGoByCollation) {
  const std::string people = moduleOf.at("人物");
  // 阿 sorts before 中 in zh-Hans-CN collation though it comes later in code points.
  addEntry(worldId, people, "一", {{"tags", {"中", "阿"}}});
  const Json groups = worlds::suggestTags(store, worldId, "", people, Json::array());
  EXPECT_EQ(tagsOf(groups, "module"), Json({"阿", "中"}));
}

TEST_F(EntryEditorPanels, CollectionsHoldingTheEntryComeInFolderOrderWithTheirPaths) {
  const std::string me = addEntry(worldId, moduleOf.at("人物"), "林雾");
  store::TreeNodeRepository tree(store);
  const Json volume = tree.createWorldCollectionFolder(worldId, "卷一");
  const Json chapter = tree.createWorldCollectionFolder(worldId, "第三章", volume["id"]);
  tree.createWorldCollectionFolder(worldId, "空包");  // holds nothing, so it is not listed
  tree.addEntryToWorldCollection(worldId, chapter["id"], me, "林雾");
  tree.addEntryToWorldCollection(worldId, volume["id"], me, "林雾");
  const Json got = worlds::collectionMemberships(store, worldId, me);
  // Both are first among their siblings; the titles decide (第 before 卷 in zh-Hans-CN).
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]["folderId"], chapter["id"]);
  EXPECT_EQ(got[0]["path"], "卷一 / 第三章");
  EXPECT_EQ(got[1]["folderId"], volume["id"]);
  EXPECT_EQ(got[1]["path"], "卷一");
  EXPECT_TRUE(worlds::collectionMemberships(store, otherWorldId, me).empty());
}

TEST_F(EntryEditorPanels, CollectionsHoldingTheEntryGoByFolderOrderBeforeTitle) {
  const std::string me = addEntry(worldId, moduleOf.at("人物"), "林雾");
  store::TreeNodeRepository tree(store);
  // 阿 sorts before 卷 in zh-Hans-CN collation, but 卷二 was made first and so is first among siblings.
  const Json volume = tree.createWorldCollectionFolder(worldId, "卷二");
  const Json town = tree.createWorldCollectionFolder(worldId, "阿城");
  tree.addEntryToWorldCollection(worldId, town["id"], me, "林雾");
  tree.addEntryToWorldCollection(worldId, volume["id"], me, "林雾");
  tree.addEntryToWorldCollection(worldId, town["id"], me, "林雾");  // a second add is the same membership
  Json paths = Json::array();
  for (const auto& m : worlds::collectionMemberships(store, worldId, me)) paths.push_back(m["path"]);
  EXPECT_EQ(paths, Json({"卷二", "阿城"}));
}

TEST_F(EntryEditorPanels, DeletingIncomingRelationsTouchesOnlyThoseThatPointHere) {
  const std::string me = addEntry(worldId, moduleOf.at("人物"), "我");
  const std::string a = addEntry(worldId, moduleOf.at("人物"), "甲");
  const std::string b = addEntry(worldId, moduleOf.at("势力"), "乙");
  const std::string a1 = relate(worldId, a, me, "仰慕");
  const std::string a2 = relate(worldId, a, me, "师从");
  const std::string b1 = relate(worldId, b, me, "庇护");
  const std::string mine = relate(worldId, me, a, "认识");
  const std::string elsewhere = relate(worldId, a, b, "成员");

  const auto deleted = worlds::deleteIncoming(store, worldId, me, {" " + a1, a2, a1, "", mine, elsewhere, b1, "rel_gone"});
  EXPECT_EQ(deleted.relationIds, (std::vector<std::string>{a1, a2, b1}));
  EXPECT_EQ(deleted.sourceEntryIds, (std::vector<std::string>{a, b}));
  EXPECT_TRUE(db().table("relations").exists(mine));
  EXPECT_TRUE(db().table("relations").exists(elsewhere));
  EXPECT_EQ(db().table("relations").where("toEntryId", me).size(), 0u);

  const std::string theirs = addEntry(otherWorldId, otherModuleOf.at("人物"), "远");
  const Json before = snapshot();
  try {
    worlds::deleteIncoming(store, worldId, theirs, {mine});
    ADD_FAILURE() << "another world's entry was accepted";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "ENTRY_NOT_FOUND");
  }
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace lk::testing
