// The library's listing: search over name, description, genre and tags, the recent worlds, the
// count without the sample, refreshing one world, and deleting a world with what it owns.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/world_repository.h"
#include "core/worlds/library_view.h"
#include "core/worlds/world_library.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

using worlds::WorldLibrary;

class Library : public WorldsTest {
 protected:
  // The two trailing strings of WorldInput stay empty here; the sample world further down sets
  // them.
  std::string add(const std::string& name, const std::string& description = "", const std::string& genre = "",
                  std::vector<std::string> tags = {}) {
    worlds::WorldInput input{name, description, genre, std::move(tags), "", ""};
    return WorldLibrary(store).createWorld(input)["id"];
  }
  // Keeps result order, so the cases can check newest-first ordering.
  static std::vector<std::string> names(const std::vector<Json>& worlds) {
    std::vector<std::string> out;
    for (const auto& w : worlds) out.push_back(w["name"]);
    return out;
  }
};

TEST_F(Library, SearchMatchesNameDescriptionGenreAndTagsIgnoringCase) {
  add("Aether Reach", "浮空城邦的航路", "奇幻", {"群像"});
  add("星海", "舰队与星区", "Sci-Fi", {"Space Opera"});
  add("青玄", "", "", {"宗门"});
  struct Case {
    std::string query;
    std::vector<std::string> want;  // newest first
  };
  // An empty or blank query (including an ideographic space) lists every world, newest first.
  // Latin text matches in any case, and the query is trimmed. "奇幻 群像" matches across genre and
  // tags only because the searched fields are joined by blanks.
  const std::vector<Case> cases = {
      {"", {"青玄", "星海", "Aether Reach"}},
      {"  \u3000", {"青玄", "星海", "Aether Reach"}},
      {"aether", {"Aether Reach"}},
      {"航路", {"Aether Reach"}},
      {"SCI-fi", {"星海"}},
      {"space opera", {"星海"}},
      {"宗门", {"青玄"}},
      {" 奇幻 ", {"Aether Reach"}},
      {"奇幻 群像", {"Aether Reach"}},  // the fields are joined by blanks
      {"龙", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    // WorldLibrary is built anew for each call; the results come from the shared store.
    EXPECT_EQ(names(WorldLibrary(store).searchWorlds(c.query)), c.want);
  }
}

TEST_F(Library, RecentWorldsAreTheSixLastVisitedAndTheCountLeavesTheSampleOut) {
  std::vector<std::string> ids;
  // Eight worlds are created in order, each one newer than the one before.
  for (int i = 1; i <= 8; ++i) ids.push_back(add("世界" + std::to_string(i)));
  // Visiting the oldest world moves it to the front; the rest follow by updatedAt.
  store::WorldRepository(store).updateWorldVisit(ids[0], "/world/" + ids[0] + "/timeline", stampAfter(3600000));
  // The sample world is created after the visit, so it is newer than any other world's update.
  worlds::WorldInput sample{"苍穹纪元（示例）", "", "", {"官方示例"}, "sample", "sky-era-v1"};
  const std::string sampleId = WorldLibrary(store).createWorld(sample)["id"];

  const Json view = worlds::libraryView(store, "");
  // totalCount includes the sample; worldCount leaves it out.
  EXPECT_EQ(view["totalCount"], 9);
  EXPECT_EQ(view["worldCount"], 8);
  // The visited world leads, followed by the sample and then the newest plain worlds. With six
  // slots, ids[3] down to ids[1] fall off.
  EXPECT_EQ(view["recentIds"], Json::array({ids[0], sampleId, ids[7], ids[6], ids[5], ids[4]}));
  // A visited world resumes at its stored path with that page's label. The never-visited sample
  // resumes at the world root, labelled as the overview.
  EXPECT_EQ(view["worlds"][0]["locationLabel"], "时间线");
  EXPECT_EQ(view["worlds"][0]["resumeUrl"], "/world/" + ids[0] + "/timeline");
  EXPECT_EQ(view["worlds"][1]["isSample"], true);
  EXPECT_EQ(view["worlds"][1]["locationLabel"], "世界概览");
  EXPECT_EQ(view["worlds"][1]["resumeUrl"], "/world/" + sampleId);
  EXPECT_EQ(view["hasSearchResults"], true);

  // A query with no hit still reports that worlds exist, and the count ignores the query.
  const Json none = worlds::libraryView(store, "不存在");
  EXPECT_EQ(none["worlds"], Json::array());
  EXPECT_EQ(none["hasWorlds"], true);
  EXPECT_EQ(none["hasSearchResults"], false);
  EXPECT_EQ(none["worldCount"], 8);
}

TEST_F(Library, RefreshingAWorldReadsItOrTellsItIsGone) {
  const std::string id = add("刷新");
  // refreshWorld returns the stored record while it exists and nothing once the world is deleted.
  EXPECT_EQ(WorldLibrary(store).refreshWorld(id)->at("name"), "刷新");
  WorldLibrary(store).deleteWorld(id);
  EXPECT_FALSE(WorldLibrary(store).refreshWorld(id).has_value());
}

TEST_F(Library, DeletingAWorldTakesEverythingItOwnsAndNothingElse) {
  const std::string doomed = add("将被删除");
  const std::string kept = add("保留");
  // Rows are added straight into the tables, all owned by the world that will be deleted.
  db().table("entries").add(Json{{"id", "entry_d"}, {"worldId", doomed}, {"moduleId", "m"}, {"title", "甲"}});
  db().table("treeNodes").add(Json{{"id", "tree_node_d"}, {"worldId", doomed}});
  db().table("annotations").add(Json{{"id", "annotation_d"}, {"worldId", doomed}});
  WorldLibrary(store).deleteWorld(doomed);
  EXPECT_FALSE(db().table("worlds").exists(doomed));
  // The world's default modules and the rows added above are all gone.
  for (const char* table : {"modules", "entries", "treeNodes", "annotations"}) {
    SCOPED_TRACE(table);
    EXPECT_TRUE(rowsOf(table, doomed).empty());
  }
  // The other world keeps all seven of its default modules.
  EXPECT_EQ(rowsOf("modules", kept).size(), 7u);
}

TEST(LibraryWithoutDatabase, ListsNothingAndFailsToDeleteWithTheLibraryCode) {
  // A store built around a null database has no tables to read or change.
  store::Store none{std::unique_ptr<store::Database>()};
  // Listing degrades to an empty library instead of throwing.
  EXPECT_EQ(worlds::libraryView(none, "")["hasWorlds"], false);
  try {
    // Deletion throws instead, with its own code and message.
    WorldLibrary(none).deleteWorld("world_1");
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_DELETE_FAILED");
    EXPECT_STREQ(e.what(), "IndexedDB is not available. Cannot delete world.");
  }
}

}  // namespace
}  // namespace lk::testing
