// The setting packs dialogs' entry lists: the main-entry chooser (order without and with a query, the
// cap, a changed entry seen by the next query) and the add-entries list (direct members left out,
// the fields it searches and those it does not).
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/entry_repository.h"
#include "core/worlds/collection_candidates.h"
#include "worlds/collections_fixture.h"

namespace lk::testing {
namespace {

class CollectionCandidates : public CollectionsTest {
 protected:
  static std::vector<std::string> ids(const Json& list) {
    std::vector<std::string> out;
    for (const auto& i : list["items"]) out.push_back(i["id"]);
    return out;
  }
  Json chooser(const std::string& q) { return worlds::mainEntryCandidates(store, worldId, q); }
  Json addable(const std::string& folderId, const std::string& q) {
    return worlds::addCandidates(store, worldId, folderId, q);
  }
};

TEST_F(CollectionCandidates, ChooserOrdersByScoreThenNewest) {
  entry("lin", "人物", "林雾", 1, {{"summary", "港口的领航人"}});
  entry("lin2", "人物", "林雾港", 3);
  entry("port", "地点", "霜港", 2, {{"notes", "林雾常来"}});
  entry("far", "人物", "伊瑟拉", 4, {{"fieldValues", {{"origin", "遥远的林雾"}}}});
  struct Case {
    std::string name, query;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"empty query: newest first", "", {"far", "lin2", "port", "lin"}},
      {"equal title first, then title contains, then search text by newest", "林雾", {"lin", "lin2", "far", "port"}},
      {"full-width and spaces fold", "　林　雾　", {"lin", "lin2", "far", "port"}},
      {"module name", "地点", {"port"}},
      {"several words", "霜港 林雾", {"port"}},
      {"nothing", "龙", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ids(chooser(c.query)), c.want);
  }
  EXPECT_EQ(chooser("林雾")["items"][0]["score"], 160 + 110 + 70);
  EXPECT_EQ(chooser("")["items"][0]["score"], 1);
}

TEST_F(CollectionCandidates, ChooserSeesAChangedEntryAndStopsAtEighty) {
  for (int i = 0; i < 85; ++i) entry("e" + std::to_string(100 + i), "人物", "角色" + std::to_string(i), i);
  const Json all = chooser("");
  EXPECT_EQ(all["total"], 85);
  EXPECT_EQ(all["items"].size(), 80u);
  EXPECT_EQ(all["items"][0]["id"], "e184");
  EXPECT_TRUE(ids(chooser("霜港")).empty());
  store::EntryRepository(store).update("e150", Json{{"title", "霜港"}});
  EXPECT_EQ(ids(chooser("霜港")), (std::vector<std::string>{"e150"}));
  EXPECT_EQ(ids(chooser("角色50")), (std::vector<std::string>{}));
}

// Texts made ahead of time (copied from the store, made without it, kept later) answer as texts made
// by the query itself, and an entry changed between the copy and the keeping is never answered from
// its old texts.
TEST_F(CollectionCandidates, ChooserTextsMadeAheadAnswerAsFreshOnes) {
  entry("lin", "人物", "林雾", 1, {{"summary", "港口的领航人"}});
  entry("port", "地点", "霜港", 2, {{"notes", "林雾常来"}});
  const worlds::ChooserTextSources sources = worlds::chooserTextSources(store, worldId);
  EXPECT_EQ(sources.rows.size(), 2u);
  EXPECT_TRUE(worlds::chooserTextSources(store, "world_missing").rows.empty());
  store::EntryRepository(store).update("lin", Json{{"title", "灰烬"}});
  worlds::prepareMainEntryChooser(sources);
  EXPECT_EQ(ids(chooser("灰烬")), (std::vector<std::string>{"lin"}));
  EXPECT_EQ(ids(chooser("林雾")), (std::vector<std::string>{"port"}));
  EXPECT_EQ(ids(chooser("霜港")), (std::vector<std::string>{"port"}));
}

TEST_F(CollectionCandidates, AddListLeavesOutDirectMembersAndSearchesItsFields) {
  entry("lin", "人物", "林雾", 1, {{"tags", Json::array({"龙族"})}});
  entry("isera", "人物", "伊瑟拉", 2, {{"notes", "北境来客"}});
  entry("port", "地点", "霜港", 3, {{"fieldValues", {{"climate", "极寒"}}}});
  const std::string saga = folder("主线剧情");
  const std::string north = folder("北境", saga);
  add(saga, "lin");
  add(north, "isera");
  struct Case {
    std::string name, folder, query;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"direct member left out, child folder's member kept", saga, "", {"port", "isera"}},
      {"tag", north, "龙族", {"lin"}},
      {"notes, in any letter case", saga, "北境", {"isera"}},
      {"module name", saga, "地点", {"port"}},
      {"field values are not searched", saga, "极寒", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ids(addable(c.folder, c.query)), c.want);
  }
  try {
    addable("tree_node_gone", "");
    FAIL() << "listed for a missing folder";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "TREE_FOLDER_NOT_FOUND");
  }
}

}  // namespace
}  // namespace lk::testing
