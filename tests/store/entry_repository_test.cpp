// Entries: sort positions and their repair, writes that keep identity, the entry cascade and search.
#include <gtest/gtest.h>

#include "core/store/entry_repository.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

// World "w2" is never created. Entries are put into it straight through the table to check that
// position and search logic stay within one world.
class EntryRepositoryTest : public StoreTest {
 protected:
  void SetUp() override {
    for (const char* w : {"w", "w3"}) db().table("worlds").put(world(w));
    db().table("modules").put(module("m", "w"));
    db().table("modules").put(module("m3", "w3"));
  }
  // Makes an entry in w/m with a fixed updatedAt. Listing and search order depend on that value.
  Json withTime(const std::string& id, const std::string& updatedAt, Json extra = Json::object()) {
    extra["updatedAt"] = updatedAt;
    return entry(id, "w", "m", extra);
  }
  // Dereferences without a check, so it is used only for ids the test knows exist.
  Json get(const std::string& id) { return *entries.getById(id); }

  store::EntryRepository entries{store};
};

// A new entry goes 1000 past the largest numeric sortOrder in its own world, or at 1000 if there
// is none. Trace: entry_first gets 1000, entry_big is put at 7000, then entry_a gets 8000.
// entry_b's string "5" counts as no position, so it gets 9000. entry_c keeps its 1500. entry_d in
// w3 gets 1000. The 90000 in w2 is ignored throughout.
TEST_F(EntryRepositoryTest, NewEntriesGoAfterTheLargestPosition) {
  struct Case {
    std::string name;
    Json given;
    Json want;
  };
  entries.create(entry("entry_first", "w", "m"));
  EXPECT_EQ(get("entry_first")["sortOrder"], 1000);
  db().table("entries").put(entry("entry_big", "w", "m", {{"sortOrder", 7000}}));
  db().table("entries").put(entry("entry_other_world", "w2", "m", {{"sortOrder", 90000}}));
  const std::vector<Case> cases = {
      {"no position", entry("entry_a", "w", "m"), 8000},
      {"a string is not a position", entry("entry_b", "w", "m", {{"sortOrder", "5"}}), 9000},
      {"an explicit position stays", entry("entry_c", "w", "m", {{"sortOrder", 1500}}), 1500},
      {"a world of its own starts at 1000", entry("entry_d", "w3", "m3"), 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json created = entries.create(c.given);
    EXPECT_EQ(created["sortOrder"], c.want);
    EXPECT_EQ(get(created["id"])["sortOrder"], c.want);
  }
}

// listByWorld returns entries newest updatedAt first, with ties broken by ascending id (n2a before
// n2b). Entries without a position are numbered in that order, starting 1000 past the world's
// largest existing one (3000). So they get 4000, 5000, 6000 and 7000.
TEST_F(EntryRepositoryTest, ListingRepairsMissingPositionsNewestFirstWithoutTouchingUpdatedAt) {
  auto table = db().table("entries");
  table.put(withTime("entry_old", "2026-01-01T00:00:00.000Z", {{"sortOrder", 3000}}));
  table.put(withTime("entry_n3", "2026-01-03T00:00:00.000Z"));
  table.put(withTime("entry_n1", "2026-01-05T00:00:00.000Z"));
  table.put(withTime("entry_n2b", "2026-01-04T00:00:00.000Z"));
  table.put(withTime("entry_n2a", "2026-01-04T00:00:00.000Z"));
  table.put(entry("entry_elsewhere", "w2", "m"));

  const auto listed = entries.listByWorld("w");
  EXPECT_EQ(idsOf(listed), (std::vector<std::string>{"entry_n1", "entry_n2a", "entry_n2b", "entry_n3", "entry_old"}));
  struct Case {
    std::string id;
    Json sortOrder;
    std::string updatedAt;
  };
  const std::vector<Case> cases = {
      {"entry_n1", 4000, "2026-01-05T00:00:00.000Z"},
      {"entry_n2a", 5000, "2026-01-04T00:00:00.000Z"},
      {"entry_n2b", 6000, "2026-01-04T00:00:00.000Z"},
      {"entry_n3", 7000, "2026-01-03T00:00:00.000Z"},
      {"entry_old", 3000, "2026-01-01T00:00:00.000Z"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(listed[i]["sortOrder"], cases[i].sortOrder);  // returned in the rows
    EXPECT_EQ(get(cases[i].id)["sortOrder"], cases[i].sortOrder);  // and stored
    // The repair writes sortOrder but keeps each entry's original updatedAt.
    EXPECT_EQ(get(cases[i].id)["updatedAt"], cases[i].updatedAt);
  }
  // The repair touches only the listed world, so the entry in w2 still has no sortOrder.
  EXPECT_FALSE(get("entry_elsewhere").contains("sortOrder"));
  // A second listing returns the same rows, so a repaired world is not renumbered again.
  EXPECT_EQ(entries.listByWorld("w"), listed);
}

// The module listing repairs from the largest position in the whole world, including other
// modules. entry_x in m_other holds 9000, so entry_y gets 10000 even though only entry_y is
// returned.
TEST_F(EntryRepositoryTest, ListByModuleRepairsFromTheWorldsLargestPosition) {
  auto table = db().table("entries");
  table.put(entry("entry_x", "w", "m_other", {{"sortOrder", 9000}}));
  table.put(entry("entry_y", "w", "m"));
  EXPECT_EQ(idsOf(entries.listByModule("w", "m")), std::vector<std::string>{"entry_y"});
  EXPECT_EQ(get("entry_y")["sortOrder"], 10000);
}

// updateSortOrders writes only ids that exist, returns the ids it wrote, and leaves updatedAt
// alone. Unknown ids are not created, and an empty map writes nothing.
TEST_F(EntryRepositoryTest, ManualOrderLeavesUpdatedAtAndCreatesNothing) {
  db().table("entries").put(withTime("entry_a", "2026-01-01T00:00:00.000Z", {{"sortOrder", 1000}}));
  const auto written = entries.updateSortOrders({{"entry_a", 5000}, {"entry_ghost", 6000}});
  EXPECT_EQ(written, std::vector<std::string>{"entry_a"});
  EXPECT_EQ(get("entry_a")["sortOrder"], 5000);
  EXPECT_EQ(get("entry_a")["updatedAt"], "2026-01-01T00:00:00.000Z");
  EXPECT_FALSE(entries.getById("entry_ghost").has_value());
  EXPECT_TRUE(entries.updateSortOrders({}).empty());
}

// The patch's worldId, moduleId and id are ignored, other fields are applied, and updatedAt takes
// the next clock stamp. No row appears under "entry_b", and a missing id gives nullopt.
TEST_F(EntryRepositoryTest, UpdateNeverMovesAnEntry) {
  db().table("entries").put(entry("entry_a", "w", "m", {{"sortOrder", 1000}}));
  const std::string stamp = clock.peekNext();
  const auto e = entries.update("entry_a", {{"worldId", "w2"}, {"moduleId", "m2"}, {"id", "entry_b"},
                                             {"createdAt", "x"}, {"title", "新标题"}, {"extra", {1, 2}}});
  EXPECT_EQ((*e)["worldId"], "w");
  EXPECT_EQ((*e)["moduleId"], "m");
  EXPECT_EQ((*e)["title"], "新标题");
  EXPECT_EQ((*e)["extra"], (Json{1, 2}));
  EXPECT_EQ((*e)["updatedAt"], stamp);
  EXPECT_EQ(idsOf(rows("entries")), std::vector<std::string>{"entry_a"});
  EXPECT_FALSE(entries.update("entry_missing", {{"title", "x"}}).has_value());
}

// Removing entry_x deletes the relations that touch it in either direction, its temporal indexes,
// the tree nodes whose refId is entry_x in both tree types, and the annotations of each target
// type aimed at it.
TEST_F(EntryRepositoryTest, DeletingAnEntryRemovesWhatHangsOnItAndNothingElse) {
  auto put = [&](const char* table, Json r) { db().table(table).put(r); };
  put("entries", entry("entry_x", "w", "m"));
  put("entries", entry("entry_y", "w", "m", {{"fieldValues", {{"ref", "entry_x"}}}}));
  put("relations", relation("rel_out", "w", "entry_x", "entry_y"));
  put("relations", relation("rel_in", "w", "entry_y", "entry_x"));
  put("relations", relation("rel_keep", "w", "entry_y", "entry_z"));
  put("temporalIndexes", {{"id", "ti_x"}, {"worldId", "w"}, {"entryId", "entry_x"}});
  put("temporalIndexes", {{"id", "ti_y"}, {"worldId", "w"}, {"entryId", "entry_y"}});
  put("treeNodes", {{"id", "tn_module"}, {"worldId", "w"}, {"treeType", "moduleEntryTree"}, {"refId", "entry_x"}});
  put("treeNodes", {{"id", "tn_coll"}, {"worldId", "w"}, {"treeType", "worldEntryCollection"}, {"refId", "entry_x"}});
  put("treeNodes", {{"id", "tn_folder"}, {"worldId", "w"}, {"nodeType", "folder"}, {"linkedEntryId", "entry_x"}});
  for (const char* type : {"entry", "field", "career"}) {
    put("annotations", {{"id", std::string("an_") + type}, {"worldId", "w"}, {"targetType", type}, {"targetId", "entry_x"}});
  }
  put("annotations", {{"id", "an_other"}, {"worldId", "w"}, {"targetType", "entry"}, {"targetId", "entry_y"}});

  EXPECT_TRUE(entries.remove("entry_x"));
  struct Case {
    std::string table;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"entries", {"entry_y"}},
      {"relations", {"rel_keep"}},
      {"temporalIndexes", {"ti_y"}},
      {"treeNodes", {"tn_folder"}},  // a folder's main entry is left dangling on purpose
      {"annotations", {"an_other"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(idsOf(db().table(c.table).all()), c.left);
  }
  // References inside another entry's fieldValues are left as they are.
  EXPECT_EQ(get("entry_y")["fieldValues"]["ref"], "entry_x");
  // The entry is already gone, so a second remove reports false.
  EXPECT_FALSE(entries.remove("entry_x"));
}

// Search lower-cases with Unicode rules and matches within title, summary, notes and tags, newest
// updatedAt first and only in the given world. entry_fields is the newest entry and holds the term
// only in fieldValues, yet it is never returned.
TEST_F(EntryRepositoryTest, SearchMatchesLowerCasedTitleSummaryNotesAndTagsNewestFirst) {
  auto table = db().table("entries");
  table.put(withTime("entry_title", "2026-01-01T00:00:00.000Z", {{"title", "ÄRGER im Hafen"}}));
  table.put(withTime("entry_summary", "2026-01-03T00:00:00.000Z", {{"summary", "北境王国的边关"}}));
  table.put(withTime("entry_notes", "2026-01-02T00:00:00.000Z", {{"notes", "Σοφία 的旧友"}}));
  table.put(withTime("entry_tag", "2026-01-04T00:00:00.000Z", {{"tags", {"Hero", "北境"}}}));
  table.put(withTime("entry_fields", "2026-01-05T00:00:00.000Z", {{"fieldValues", {{"x", "北境"}}}}));
  table.put(entry("entry_elsewhere", "w2", "m", {{"title", "北境"}}));

  struct Case {
    std::string name;
    std::string query;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"Unicode lower-casing of the title", "ärger", {"entry_title"}},
      {"the query is lower-cased too", "\u3000ÄRGER ", {"entry_title"}},
      {"summary and tag, newest first", "北境", {"entry_tag", "entry_summary"}},
      {"notes with Greek capitals", "σοφία", {"entry_notes"}},
      {"tag", "hero", {"entry_tag"}},
      {"no match across two fields", "hero\x1f北境", {}},
      {"nothing", "不存在", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(idsOf(entries.searchInWorld("w", c.query)), c.want);
  }
  // A query that is only an ASCII space and an ideographic space trims to empty and returns the
  // same rows as listByWorld.
  EXPECT_EQ(entries.searchInWorld("w", " \u3000"), entries.listByWorld("w"));

  // Search follows updates and removals at once. The old title stops matching, the new one
  // matches, and the removed entry drops out.
  entries.update("entry_title", {{"title", "平静的港口"}});
  EXPECT_TRUE(entries.searchInWorld("w", "ärger").empty());
  EXPECT_EQ(idsOf(entries.searchInWorld("w", "港口")), std::vector<std::string>{"entry_title"});
  entries.remove("entry_tag");
  EXPECT_EQ(idsOf(entries.searchInWorld("w", "北境")), std::vector<std::string>{"entry_summary"});
}

}  // namespace
}  // namespace lk::testing
