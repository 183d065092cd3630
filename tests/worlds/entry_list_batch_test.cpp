// The entry list's writes on the fixture world: manual moves and drag order, batch tags, folder moves
// and deletions — what each writes and what it leaves alone, the entity it announces, refusals that
// write nothing, and failures half-way that roll everything back.
#include <gtest/gtest.h>

#include <functional>

#include "core/worlds/entry_list_batch.h"
#include "support/error_code.h"
#include "worlds/entry_list_fixture.h"

namespace lk::testing {
namespace {

using Ids = std::vector<std::string>;

// Adds whole-store snapshots to the shared fixture so every table case can start from the fixture
// world and prove exactly which records a call touched.
class EntryListBatchTest : public EntryListTest {
 protected:
  // Every stored entry and tree node, to prove a refusal or a failure wrote nothing.
  Json snapshot() {
    // Rows are keyed by id under their table name, so two snapshots compare equal whatever order
    // rows() returns them in.
    Json out = Json::object();
    for (const char* table : {"entries", "treeNodes"}) {
      for (const auto& row : rows(table)) out[table][row["id"].get<std::string>()] = row;
    }
    return out;
  }
  // Puts every record back as it was in the snapshot and drops records made since.
  void restore(const Json& snap) {
    for (const char* table : {"entries", "treeNodes"}) {
      for (const auto& row : rows(table)) {
        // Drops records a previous case created, such as tree nodes a folder move inserted, since
        // writing the snapshot back alone would leave them in place.
        if (!snap[table].contains(row["id"].get<std::string>())) db().table(table).remove(row["id"].get<std::string>());
      }
      // Writing every saved row back undoes changed fields and recreates records a case deleted.
      for (const auto& [id, row] : snap[table].items()) db().table(table).put(row);
    }
  }
  // Both helpers read the stored record directly, not what the list displays.
  Json order(const std::string& id) { return entry(id)["sortOrder"]; }
  Json tags(const std::string& id) { return entry(id)["tags"]; }
};

TEST_F(EntryListBatchTest, MovesWorkOnTheDisplayedCustomOrder) {
  // Each case names the entries whose records it expects written; the order of that list is not
  // checked, because both sides are sorted below.
  struct MoveCase {
    const char* name;
    std::function<void()> setup;
    Json query;
    std::string entryId;
    std::string direction;
    Ids want;          // the whole custom order afterwards
    Ids wantWritten;
  };
  // Builds a setup step that stores the given sortOrder values before the move; the pairs are
  // captured by value because the step runs later, inside the loop.
  const auto orders = [this](std::vector<std::pair<std::string, Json>> set) {
    return [this, set] {
      for (const auto& [id, o] : set) {
        Json e = entry(id);
        e["sortOrder"] = o;
        putEntry(e);
      }
    };
  };
  // The fixture's custom order is c1 to f2 at 1000 to 5000, so top on c3 takes 1000 − 1000 = 0 and
  // bottom on c1 takes 5000 + 1000 = 6000. In the tied fractional case c1 and c2 both hold 2500.5:
  // numbering to 1000…5000 writes c1 and c2 and leaves c3 at 3000, and the swap then gives f2 4000
  // and f1 5000. With moduleId mFac only f1 and f2 are displayed, so f2 swaps with f1 rather than
  // with c3.
  const std::vector<MoveCase> cases = {
      {"top on the third of five gives it the smallest order minus 1000", nullptr, {}, "c3", "top",
       {"c3", "c1", "c2", "f1", "f2"}, {"c3"}},
      {"bottom gives the largest plus 1000", nullptr, {}, "c1", "bottom", {"c2", "c3", "f1", "f2", "c1"}, {"c1"}},
      {"up swaps with the neighbour", nullptr, {}, "f1", "up", {"c1", "c2", "f1", "c3", "f2"}, {"c3", "f1"}},
      {"down swaps with the neighbour", nullptr, {}, "c1", "down", {"c2", "c1", "c3", "f1", "f2"}, {"c1", "c2"}},
      {"up on the first does nothing", nullptr, {}, "c1", "up", {"c1", "c2", "c3", "f1", "f2"}, {}},
      {"down on the last does nothing", nullptr, {}, "f2", "down", {"c1", "c2", "c3", "f1", "f2"}, {}},
      {"the neighbour is the displayed one", nullptr, {{"moduleId", "mFac"}}, "f2", "up",
       {"c1", "c2", "c3", "f2", "f1"}, {"f1", "f2"}},
      {"a move in another sort mode works on the custom order", nullptr, {{"sortMode", "title"}}, "c2", "top",
       {"c2", "c1", "c3", "f1", "f2"}, {"c2"}},
      {"an entry the list does not display stays", nullptr, {{"moduleId", "mFac"}}, "c1", "down",
       {"c1", "c2", "c3", "f1", "f2"}, {}},
      // Numbered 1000 to 5000 first, 博恩 keeps 1000 and only 艾琳 changes.
      {"equal orders are numbered first, so the move still moves", orders({{"c2", 1000}}), {}, "c2", "up",
       {"c2", "c1", "c3", "f1", "f2"}, {"c1"}},
      {"tied fractional orders are numbered first", orders({{"c1", 2500.5}, {"c2", 2500.5}}), {}, "f2", "up",
       {"c1", "c2", "c3", "f2", "f1"}, {"c1", "c2", "f1", "f2"}},
  };
  // Taken once; each case restores it, so moves from earlier cases never shift later ones.
  const Json fresh = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restore(fresh);
    if (c.setup) c.setup();
    // Taken after setup, so the edit-time check below also covers entries that the setup stored.
    const Json before = snapshot();
    const auto w = worlds::moveEntry(store, query(c.query), c.entryId, c.direction);
    Ids written = w.writtenIds;
    std::sort(written.begin(), written.end());
    Ids wantWritten = c.wantWritten;
    std::sort(wantWritten.begin(), wantWritten.end());
    EXPECT_EQ(written, wantWritten);
    // An entry is announced only when the move wrote something; a move that changes nothing
    // announces the empty id.
    EXPECT_EQ(w.announceId, c.wantWritten.empty() ? "" : c.entryId);
    // Whatever the case's own query, this reads the full custom order of every entry the
    // unfiltered list displays.
    EXPECT_EQ(ids({{"sortMode", "custom"}}), c.want);
    for (const auto& [id, e] : before["entries"].items()) {
      EXPECT_EQ(entry(id)["updatedAt"], e["updatedAt"]) << id << ": a move never renews the edit time";
    }
  }
  // Exact numbers for the top and bottom moves traced in the cases above.
  restore(fresh);
  worlds::moveEntry(store, query(), "c3", "top");
  EXPECT_EQ(order("c3"), 0);
  worlds::moveEntry(store, query(), "c1", "bottom");
  EXPECT_EQ(order("c1"), 6000);
}

// Each case drags some ids and checks the resulting custom order of every entry, not only the
// displayed ones.
TEST_F(EntryListBatchTest, DragOrderNumbersTheDraggedFirstThenTheRest) {
  struct DragCase {
    const char* name;
    Json query;
    Ids dragged;
    Ids want;
    std::string wantAnnounced;
  };
  // In the second case mFac displays only f1 and f2: law1 and c1 are skipped, the repeated f2
  // counts once, and numbering gives f2 1000 and f1 2000. These fall in with c1 at 1000, c2 at
  // 2000 and c3 at 3000. With nothing dragged the orders already run 1000 to 5000, so nothing is
  // written.
  const std::vector<DragCase> cases = {
      {"dragged ids first, the others after in their order", {}, {"f2", "c1"}, {"f2", "c1", "c2", "c3", "f1"}, "f2"},
      // Only the displayed entries are numbered, so they fall in with the others' orders.
      {"ids not displayed and repeats are skipped", {{"moduleId", "mFac"}}, {"law1", "f2", "c1", "f2"},
       {"c1", "f2", "c2", "f1", "c3"}, "f2"},
      {"nothing dragged and nothing to renumber writes nothing", {}, {}, {"c1", "c2", "c3", "f1", "f2"}, ""},
  };
  const Json fresh = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restore(fresh);
    const auto w = worlds::reorderEntriesByIds(store, query(c.query), c.dragged);
    // The announced id is the first dragged id the list displays, f2 in both non-empty cases even
    // where law1 comes first, and empty when nothing was written.
    EXPECT_EQ(w.announceId, c.wantAnnounced);
    EXPECT_EQ(ids({{"sortMode", "custom"}}), c.want);
  }
  restore(fresh);
  // Dragging f2 alone within mFac numbers just the two displayed factions.
  worlds::reorderEntriesByIds(store, query({{"moduleId", "mFac"}}), {"f2"});
  EXPECT_EQ(order("f2"), 1000);
  EXPECT_EQ(order("f1"), 2000);
  EXPECT_EQ(order("c1"), 1000) << "entries the list does not display keep their order";
}

TEST_F(EntryListBatchTest, BatchTagsChangeOnlyTheDisplayedEntriesThatNeedIt) {
  using Tag = worlds::EntryListWrite (*)(store::Store&, const worlds::EntryListQuery&, const std::vector<std::string>&,
                                         const std::string&);
  // One table drives both batchAddTag and batchRemoveTag through a plain function pointer, since
  // the two share one signature.
  struct TagCase {
    const char* name;
    Tag op;
    Json query;
    Ids ids;
    std::string tag;
    Ids wantWritten;
    std::string wantAnnounced;  // the first chosen entry, when anything was written
    std::map<std::string, Json> wantTags;
  };
  // In the first case c1 already carries Hero, so only c2 is written, yet c1 is announced as the
  // first chosen id. With moduleId mFac only f1 is displayed among c1, f1, f1 and law1, so f1 is
  // written once and c1 and law1 keep their tags.
  const std::vector<TagCase> cases = {
      {"add leaves an entry that has the tag in another case alone", &worlds::batchAddTag, {}, {"c1", "c2"}, "Hero",
       {"c2"}, "c1", {{"c1", {"Hero", "主线"}}, {"c2", {"反派", "Hero"}}}},
      {"add trims the tag", &worlds::batchAddTag, {}, {"f1"}, "  待细化 ", {"f1"}, "f1", {{"f1", {"待细化"}}}},
      {"add reaches only displayed entries, each once", &worlds::batchAddTag, {{"moduleId", "mFac"}},
       {"c1", "f1", "f1", "law1"}, "核心", {"f1"}, "f1", {{"c1", {"Hero", "主线"}}, {"f1", {"核心"}}, {"law1", Json::array()}}},
      {"remove ignores case and spaces around", &worlds::batchRemoveTag, {}, {"c1", "c2"}, " hero ", {"c1"}, "c1",
       {{"c1", {"主线"}}, {"c2", {"反派"}}}},
      {"remove from none that has it writes nothing", &worlds::batchRemoveTag, {}, {"f1", "f2"}, "Hero", {}, "", {}},
  };
  const Json fresh = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restore(fresh);
    const auto w = c.op(store, query(c.query), c.ids, c.tag);
    // Unlike in the move test, the written ids are compared in order.
    EXPECT_EQ(w.writtenIds, c.wantWritten);
    EXPECT_EQ(w.announceId, c.wantAnnounced);
    for (const auto& [id, want] : c.wantTags) EXPECT_EQ(tags(id), want) << id;
    // Checked over every fixture entry, not just the chosen ones: updatedAt must change exactly
    // for the written ones.
    for (const auto& [id, e] : fresh["entries"].items()) {
      const bool written = std::find(c.wantWritten.begin(), c.wantWritten.end(), id) != c.wantWritten.end();
      EXPECT_EQ(entry(id)["updatedAt"] != e["updatedAt"], written) << id << ": only written entries are renewed";
    }
  }
  // The tag filter is read right after the write, with nothing between them.
  restore(fresh);
  worlds::batchAddTag(store, query(), {"c3", "f1"}, "新标签");
  EXPECT_EQ(ids({{"tag", "新标签"}}), (Ids{"c3", "f1"})) << "the list shows the write at once";
}

TEST_F(EntryListBatchTest, FolderMovesFileTheActiveModulesDisplayedEntries) {
  const Json modulesQuery{{"moduleId", "mChar"}};
  // f1 belongs to mFac, so of c3, f1 and c1 only c3 and c1 are written, in the order given; the
  // announced id is the module rather than an entry.
  auto w = worlds::batchSetTreeFolder(store, query(modulesQuery), "mChar", {"c3", "f1", "c1"}, "F3");
  EXPECT_EQ(w.writtenIds, (Ids{"c3", "c1"})) << "an entry of another module is not filed";
  EXPECT_EQ(w.announceId, "mChar");
  // c1 leaves 边境 for 孤岛, so 边境 is left empty.
  EXPECT_EQ(ids({{"moduleId", "mChar"}, {"treeFolderId", "F3"}}), (Ids{"c1", "c3"}));
  EXPECT_EQ(ids({{"moduleId", "mChar"}, {"treeFolderId", "F2"}}), Ids{});

  w = worlds::batchSetTreeFolder(store, query(modulesQuery), "mChar", {"c1", "c2"}, "__uncategorized__");
  // c2 is written too, because its own node lies in 孤岛.
  EXPECT_EQ(w.writtenIds, (Ids{"c1", "c2"}));
  // 博恩 stays with 王都, which names him as its main entry, even without a node of his own.
  EXPECT_EQ(ids({{"moduleId", "mChar"}, {"treeFolderId", "__uncategorized__"}}), Ids{"c1"});
  EXPECT_EQ(ids({{"moduleId", "mChar"}, {"treeFolderId", "F1"}}), Ids{"c2"});

  // Only what the list displays is filed.
  w = worlds::batchSetTreeFolder(store, query({{"moduleId", "mChar"}, {"q", "凯拉"}}), "mChar", {"c1", "c3"}, "F2");
  // The q filter displays only c3, so c1 is skipped even though it was chosen.
  EXPECT_EQ(w.writtenIds, Ids{"c3"});
}

TEST_F(EntryListBatchTest, RefusedWritesLeaveEverythingAsItWas) {
  struct Refusal {
    const char* name;
    std::function<void()> call;
    std::string code;
  };
  // The query tests refuse a 201-character tag in the list query as well.
  const std::string longTag(201, 'x');
  // The ids repeat and exist, so the refusal can only come from their count.
  const Ids tooMany(worlds::kMaxSelectedIds + 1, "c1");
  // A missing world is reported differently by operation: a move answers ENTRY_NOT_FOUND while a
  // batch tag answers WORLD_NOT_FOUND. The blank tag mixes an ASCII space with a full-width U+3000
  // space. Folder X belongs to mFac, so for mChar it is another module's folder.
  const std::vector<Refusal> cases = {
      {"move of an unknown entry", [&] { worlds::moveEntry(store, query(), "nope", "up"); }, "ENTRY_NOT_FOUND"},
      {"move of another world's entry", [&] { worlds::moveEntry(store, query(), "o1", "up"); }, "ENTRY_NOT_FOUND"},
      {"move in no known direction", [&] { worlds::moveEntry(store, query(), "c1", "left"); }, "INVALID_ARGUMENT"},
      {"move in a missing world", [&] { worlds::moveEntry(store, query({{"worldId", "nowhere"}}), "c1", "up"); },
       "ENTRY_NOT_FOUND"},
      {"drag naming an unknown entry", [&] { worlds::reorderEntriesByIds(store, query(), {"c1", "nope"}); },
       "ENTRY_NOT_FOUND"},
      {"drag of too many ids", [&] { worlds::reorderEntriesByIds(store, query(), tooMany); }, "INVALID_ARGUMENT"},
      {"tag naming another world's entry", [&] { worlds::batchAddTag(store, query(), {"c1", "o1"}, "x"); },
       "ENTRY_NOT_FOUND"},
      {"blank tag", [&] { worlds::batchAddTag(store, query(), {"c1"}, " \u3000"); }, "INVALID_ARGUMENT"},
      {"over-long tag", [&] { worlds::batchRemoveTag(store, query(), {"c1"}, longTag); }, "INVALID_ARGUMENT"},
      {"tags on too many ids", [&] { worlds::batchAddTag(store, query(), tooMany, "x"); }, "INVALID_ARGUMENT"},
      {"tags in a missing world", [&] { worlds::batchAddTag(store, query({{"worldId", "nowhere"}}), {}, "x"); },
       "WORLD_NOT_FOUND"},
      {"folder move without the module active",
       [&] { worlds::batchSetTreeFolder(store, query(), "mChar", {"c3"}, "F1"); }, "MODULE_NOT_FOUND"},
      {"folder move into a missing folder",
       [&] { worlds::batchSetTreeFolder(store, query({{"moduleId", "mChar"}}), "mChar", {"c3"}, "nope"); },
       "ENTRY_BATCH_TREE_FOLDER_FAILED"},
      {"folder move into another module's folder",
       [&] { worlds::batchSetTreeFolder(store, query({{"moduleId", "mChar"}}), "mChar", {"c3"}, "X"); },
       "ENTRY_BATCH_TREE_FOLDER_FAILED"},
      {"folder move of an unknown entry",
       [&] { worlds::batchSetTreeFolder(store, query({{"moduleId", "mChar"}}), "mChar", {"c3", "nope"}, "F1"); },
       "ENTRY_NOT_FOUND"},
      {"deletion naming another world's entry", [&] { worlds::batchDeleteEntries(store, query(), {"c1", "o1"}); },
       "ENTRY_NOT_FOUND"},
  };
  // One snapshot serves all cases: since none may write, each comparison also shows that the
  // earlier refusals left nothing behind.
  const Json before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A case passes only when the call fails with the named code and the store is unchanged
    // afterwards.
    EXPECT_EQ(codeOf(c.call), c.code);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(EntryListBatchTest, AFailureHalfWayRollsTheWholeBatchBack) {
  struct Fault {
    const char* name;
    const char* trigger;  // fails on the second entry the batch writes
    std::function<void()> call;
    std::string code;
    Json listQuery;       // what the list shows afterwards, unchanged
    Ids want;
  };
  // In the folders case c1 already has node n1, while c3 has none and needs a new tree node, which
  // is the insert the trigger aborts; after the rollback c1 is still under 边境 (F2). No entry
  // carries 新 before the tags case, so that list stays empty.
  const std::vector<Fault> cases = {
      {"tags", "BEFORE UPDATE ON entries WHEN old.id = 'c2'",
       [&] { worlds::batchAddTag(store, query(), {"c1", "c2"}, "新"); }, "ENTRY_BATCH_TAG_FAILED", {{"tag", "新"}}, {}},
      {"moves", "BEFORE UPDATE ON entries WHEN old.id = 'c2'",
       [&] { worlds::reorderEntriesByIds(store, query(), {"f2", "f1", "c3", "c2", "c1"}); }, "ENTRY_SORT_UPDATE_FAILED",
       {{"sortMode", "custom"}}, {"c1", "c2", "c3", "f1", "f2"}},
      {"folders", "BEFORE INSERT ON treeNodes WHEN json_extract(new.doc, '$.refId') = 'c3'",
       [&] { worlds::batchSetTreeFolder(store, query({{"moduleId", "mChar"}}), "mChar", {"c1", "c3"}, "F3"); },
       "ENTRY_BATCH_TREE_FOLDER_FAILED", {{"moduleId", "mChar"}, {"treeFolderId", "F2"}}, {"c1"}},
      {"deletions", "BEFORE DELETE ON entries WHEN old.id = 'c2'",
       [&] { worlds::batchDeleteEntries(store, query(), {"c1", "c2"}); }, "ENTRY_BATCH_DELETE_FAILED", {},
       {"c1", "c2", "c3", "f1", "f2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken per case; cases do not restore between them, because a rolled-back batch must itself
    // leave the store as it found it.
    const Json before = snapshot();
    ids(c.listQuery);  // the list has digested the world before the failed write
    // A temporary SQLite trigger that raises ABORT makes the matching statement fail partway
    // through the batch.
    db().connection().exec(std::string("CREATE TEMP TRIGGER fault ") + c.trigger + " BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    EXPECT_EQ(codeOf(c.call), c.code);
    // Dropped before the checks, so the next case can create a trigger under the same name.
    db().connection().exec("DROP TRIGGER temp.fault");
    EXPECT_EQ(snapshot(), before);
    // The list read before the failure must not go on to show any of the aborted writes.
    EXPECT_EQ(ids(c.listQuery), c.want);
  }
}

TEST_F(EntryListBatchTest, FavouritesAreMarkedWithoutCountingAsAnEdit) {
  struct FavouriteCase {
    const char* name;
    std::string entryId;
    bool favorite;
    Ids wantWritten;
    Ids wantFavorites;
  };
  // Cases run in sequence on shared state: c1 starts as the only favourite, so marking c2 twice
  // writes once, and c3, which has no isFavorite field, already counts as no favourite.
  const std::vector<FavouriteCase> cases = {
      {"mark", "c2", true, {"c2"}, {"c1", "c2"}},
      {"mark again writes nothing", "c2", true, {}, {"c1", "c2"}},
      {"an entry without the flag is no favourite already", "c3", false, {}, {"c1", "c2"}},
      {"unmark", "c1", false, {"c1"}, {"c2"}},
  };
  // Kept from before all cases, so each case checks the entry's original edit time.
  const Json before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto w = worlds::setEntryFavorite(store, worldId, c.entryId, c.favorite);
    EXPECT_EQ(w.writtenIds, c.wantWritten);
    EXPECT_EQ(w.announceId, c.wantWritten.empty() ? "" : c.entryId);
    EXPECT_EQ(ids({{"scope", "favorites"}}), c.wantFavorites);
    EXPECT_EQ(entry(c.entryId)["updatedAt"], before["entries"][c.entryId]["updatedAt"]);
  }
  // Setting false on an unflagged entry writes nothing, so no isFavorite field is added.
  EXPECT_FALSE(entry("c3").contains("isFavorite"));
  // Because no updatedAt changed, the default newest-edited order is still c1 to f2.
  EXPECT_EQ(ids({}), (Ids{"c1", "c2", "c3", "f1", "f2"})) << "the recently edited order stays";
  // Taken after the marks, so the two refusals can be shown to write nothing.
  const Json marked = snapshot();
  EXPECT_EQ(codeOf([&] { worlds::setEntryFavorite(store, worldId, "o1", true); }), "ENTRY_NOT_FOUND");
  EXPECT_EQ(codeOf([&] { worlds::setEntryFavorite(store, worldId, "nope", true); }), "ENTRY_NOT_FOUND");
  EXPECT_EQ(snapshot(), marked);
}

TEST_F(EntryListBatchTest, BatchDeletionRemovesTheDisplayedEntriesWithTheirPlacements) {
  // mChar displays c1, c2 and c3; f1 is not displayed and the second c1 repeats, so c1 and c3 are
  // deleted and c1, the first chosen, is announced.
  const auto w = worlds::batchDeleteEntries(store, query({{"moduleId", "mChar"}}), {"c1", "f1", "c3", "c1"});
  EXPECT_EQ(w.writtenIds, (Ids{"c1", "c3"}));
  EXPECT_EQ(w.announceId, "c1");
  EXPECT_FALSE(db().table("entries").get("c1"));
  EXPECT_TRUE(db().table("entries").get("f1")) << "an entry the list does not display stays";
  // n1 was c1's node under 边境.
  EXPECT_FALSE(db().table("treeNodes").get("n1")) << "the deleted entry's placement goes with it";
  EXPECT_EQ(ids({}), (Ids{"c2", "f1", "f2"}));
}

}  // namespace
}  // namespace lk::testing
