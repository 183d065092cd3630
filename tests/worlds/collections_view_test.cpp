// The setting packs view: sidebar order, levels, indents and counts, orphans after the walk, collapsed
// folders, the hero count, and the selected folder's path, main entry, preview, collected entries and
// direct children, the long lists capped with their totals; and that cyclic folder data read from an
// import never stops the view.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/entry_repository.h"
#include "core/worlds/collections_view.h"
#include "worlds/collections_fixture.h"

namespace lk::testing {
namespace {

class CollectionsView : public CollectionsTest {
 protected:
  Json view(const std::string& selected = "", const std::vector<std::string>& collapsed = {}) {
    return worlds::collectionsView(store, worldId, selected, collapsed);
  }
  static std::vector<std::string> column(const Json& rows, const char* name) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r[name].is_string() ? r[name].get<std::string>() : r[name].dump());
    return out;
  }
};

TEST_F(CollectionsView, SidebarRowsAndCounts) {
  entry("lin", "人物", "林雾", 1);
  entry("isera", "人物", "伊瑟拉", 2);
  entry("port", "地点", "霜港", 3);
  const std::string saga = folder("主线剧情");
  const std::string north = folder("北境", saga);
  const std::string deep = folder("冰原", north);
  const std::string vol = folder("第一卷");
  add(saga, "lin");
  add(north, "lin");    // the same entry twice in one subtree counts once in the total
  add(north, "isera");
  add(deep, "port");
  add(vol, "port");

  const Json v = view();
  EXPECT_EQ(v["entryCount"], 3);
  EXPECT_EQ(v["folderCount"], 4);
  EXPECT_EQ(column(v["rows"], "title"), (std::vector<std::string>{"主线剧情", "北境", "冰原", "第一卷"}));
  EXPECT_EQ(column(v["rows"], "level"), (std::vector<std::string>{"0", "1", "2", "0"}));
  EXPECT_EQ(column(v["rows"], "indent"), (std::vector<std::string>{"0", "18", "36", "0"}));
  EXPECT_EQ(column(v["rows"], "directCount"), (std::vector<std::string>{"1", "2", "1", "1"}));
  EXPECT_EQ(column(v["rows"], "totalCount"), (std::vector<std::string>{"3", "3", "1", "1"}));
  EXPECT_EQ(v["rows"][2]["ancestorIds"], (Json{north, saga}));
  EXPECT_EQ(v["selectedId"], saga);
  EXPECT_EQ(v["parentChoices"][2]["label"], "\u3000\u3000冰原");

  const Json closed = view(deep, {saga});
  EXPECT_EQ(column(closed["rows"], "title"), (std::vector<std::string>{"主线剧情", "第一卷"}));
  EXPECT_EQ(closed["rows"][0]["collapsed"], true);
  EXPECT_EQ(closed["selectedId"], deep);
  EXPECT_EQ(closed["detail"]["path"], (Json{"主线剧情", "北境", "冰原"}));
  EXPECT_EQ(closed["detail"]["ancestorIds"], (Json{north, saga}));
  EXPECT_EQ(closed["parentChoices"].size(), 4u);
}

TEST_F(CollectionsView, IndentStopsAtSixLevelsAndOrphansFollowTheWalk) {
  std::string parent;
  for (int i = 0; i < 8; ++i) parent = folder("层" + std::to_string(i), parent);
  const std::string lost = folder("失落");
  Json node = *tree().getById(lost);
  node["parentId"] = "tree_node_gone";
  rawPut("treeNodes", node);
  const Json v = view();
  ASSERT_EQ(v["rows"].size(), 9u);
  EXPECT_EQ(v["rows"][7]["indent"], 108);
  EXPECT_EQ(v["rows"][7]["level"], 7);
  EXPECT_EQ(v["rows"][8]["title"], "失落");
  EXPECT_EQ(v["rows"][8]["level"], 0);
  std::string seven;
  for (int i = 0; i < 7; ++i) seven += "\u3000";
  EXPECT_EQ(v["parentChoices"][7]["label"], seven + "层7");
}

TEST_F(CollectionsView, DetailOfTheSelectedFolder) {
  entry("lin", "人物", "林雾", 1, {{"summary", "领航人"}});
  entry("isera", "人物", "伊瑟拉", 5);
  entry("port", "地点", "霜港", 3);
  const std::string saga = folder("主线剧情");
  const std::string north = folder("北境", saga);
  add(saga, "port");
  add(saga, "lin");
  add(north, "isera");
  add(north, "lin");
  tree().updateWorldCollectionFolderMeta(saga, "  第一卷的主线  ", "lin");

  const Json d = view(saga)["detail"];
  EXPECT_EQ(d["description"], "第一卷的主线");
  EXPECT_EQ(d["mainEntry"], (Json{{"id", "lin"}, {"title", "林雾"}, {"moduleName", "人物"}}));
  EXPECT_EQ(d["path"], (Json{"主线剧情"}));
  EXPECT_EQ(d["directCount"], 2);
  EXPECT_EQ(d["totalCount"], 3);
  // The listing puts the main entry's node first (the detail pins it), then the rest by position:
  // the child folder was created before the two entries were added.
  ASSERT_EQ(d["children"].size(), 3u);
  EXPECT_EQ(d["children"][0]["title"], "林雾");
  EXPECT_EQ(d["children"][0]["pinned"], true);
  EXPECT_EQ(d["children"][0]["line"], "人物 · 领航人");
  EXPECT_EQ(d["children"][1]["kind"], "folder");
  EXPECT_EQ(d["children"][1]["line"], "2 个直接条目 · 2 个总条目");
  EXPECT_EQ(d["children"][1]["pinned"], false);
  EXPECT_EQ(d["children"][2]["line"], "地点 · 暂无简介");

  std::vector<std::string> preview;
  for (const auto& p : d["preview"]) preview.push_back(p["level"].dump() + p["title"].get<std::string>());
  EXPECT_EQ(preview, (std::vector<std::string>{"0主线剧情", "1林雾", "1北境", "2伊瑟拉", "2林雾", "1霜港"}));
  EXPECT_TRUE(d["preview"][2]["moduleName"].is_null());
  EXPECT_EQ(d["preview"][5]["moduleName"], "地点");

  std::vector<std::string> collected;
  for (const auto& c : d["collected"]) collected.push_back(c["title"].get<std::string>() + "@" + c["folderTitle"].get<std::string>());
  EXPECT_EQ(collected, (std::vector<std::string>{"伊瑟拉@北境", "霜港@主线剧情", "林雾@主线剧情"}));

  // A main entry that was deleted is ignored; the collected entries drop it too.
  store::EntryRepository(store).remove("lin");
  const Json after = view(saga)["detail"];
  EXPECT_TRUE(after["mainEntry"].is_null());
  EXPECT_EQ(after["collected"].size(), 2u);
  EXPECT_EQ(after["totalCount"], 2);
}

// A pack of hundreds of entries answers the first 500 lines of each list and how many there are.
TEST_F(CollectionsView, LongListsStopAtFiveHundredWithTheirTotals) {
  const std::string pack = folder("群像");
  for (int i = 0; i < 501; ++i) {
    const std::string id = "e" + std::to_string(1000 + i);
    entry(id, "人物", "角色" + std::to_string(i), i);
    add(pack, id);
  }
  const Json d = view(pack)["detail"];
  EXPECT_EQ(d["collectedTotal"], 501);
  EXPECT_EQ(d["collected"].size(), 500u);
  EXPECT_EQ(d["collected"][0]["entryId"], "e1500");  // newest first, the oldest left out
  EXPECT_EQ(d["previewTotal"], 502);  // the pack's own line, then its entries
  EXPECT_EQ(d["preview"].size(), 500u);
  EXPECT_EQ(d["preview"][0]["title"], "群像");
  EXPECT_EQ(d["totalCount"], 501);
  EXPECT_EQ(d["children"].size(), 501u);
}

TEST_F(CollectionsView, CyclicFolderDataStillReadsAndLists) {
  entry("lin", "人物", "林雾", 1);
  const std::string a = folder("甲");
  const std::string b = folder("乙", a);
  add(b, "lin");
  Json top = *tree().getById(a);
  top["parentId"] = b;
  rawPut("treeNodes", top);

  const Json v = view(b, {a});
  ASSERT_EQ(v["rows"].size(), 1u);
  const Json open = view(b);
  ASSERT_EQ(open["rows"].size(), 2u);
  EXPECT_EQ(open["rows"][0]["level"], 0);
  EXPECT_EQ(open["rows"][1]["level"], 1);
  EXPECT_EQ(open["rows"][0]["totalCount"], 1);
  EXPECT_EQ(open["detail"]["path"].size(), 2u);
  EXPECT_EQ(open["detail"]["collected"].size(), 1u);
  EXPECT_EQ(open["entryCount"], 1);
}

TEST_F(CollectionsView, EmptyWorldAndRefusals) {
  const Json v = view();
  EXPECT_TRUE(v["rows"].empty());
  EXPECT_TRUE(v["selectedId"].is_null());
  EXPECT_TRUE(v["detail"].is_null());
  EXPECT_EQ(v["entryCount"], 0);
  try {
    worlds::collectionsView(store, "world_gone", "", {});
    FAIL() << "a missing world was read";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_NOT_FOUND");
  }
  try {
    worlds::collectionsView(store, worldId, std::string(300, 'x'), {});
    FAIL() << "an oversized id was accepted";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "INVALID_ARGUMENT");
  }
}

}  // namespace
}  // namespace lk::testing
