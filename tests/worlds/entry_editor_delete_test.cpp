// Deleting an entry from its editor and undoing it: the cascade in one transaction, the records kept
// under a token, the undo that puts every one of them back once.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/editor_draft_repository.h"
#include "core/store/tree_node_repository.h"
#include "core/worlds/entry_editor_delete.h"
#include "core/worlds/entry_editor_drafts.h"
#include "support/error_code.h"
#include "worlds/entry_editor_fixture.h"

namespace lk::testing {
namespace {

// Each test starts from this setup, which puts the target entry in every table the snapshot
// covers. It has relations in both directions and one to itself, a folder placement, a collection
// membership, annotations, a temporal index and an editor draft. The bystander has records of its
// own that must survive.
class EntryEditorDelete : public EntryEditorTest {
 protected:
  void SetUp() override {
    EntryEditorTest::SetUp();
    target = addEntry(worldId, moduleOf.at("人物"), "林雾");
    friendId = addEntry(worldId, moduleOf.at("势力"), "雾港议会");
    bystander = addEntry(worldId, moduleOf.at("地点"), "港口");
    // Three relations touch target: target→friend, friend→target and target→target. The fourth,
    // friend→bystander, does not. So the cascade is expected to remove 3 relations and leave 1.
    relate(worldId, target, friendId, "成员");
    relate(worldId, friendId, target, "庇护");
    relate(worldId, target, target, "自省");
    relate(worldId, friendId, bystander, "驻地");
    // The folder placement and the collection membership are the two tree nodes whose refId is
    // target, which is what the count of 2 in the first test expects.
    store::TreeNodeRepository tree(store);
    const Json folder = tree.createFolder(worldId, moduleOf.at("人物"), "主角");
    tree.setEntryFolder(worldId, moduleOf.at("人物"), target, "林雾", folder["id"]);
    const Json collection = tree.createWorldCollectionFolder(worldId, "第一卷");
    tree.addEntryToWorldCollection(worldId, collection["id"], target, "林雾");
    tree.addEntryToWorldCollection(worldId, collection["id"], bystander, "港口");
    // n numbers the ids ann_1 to ann_3, one for each target type. A later test reuses "ann_1" to
    // collide with one of these saved records.
    int n = 0;
    for (const char* type : {"entry", "field", "career"}) {
      db().table("annotations").add(Json{{"id", "ann_" + std::to_string(++n)}, {"worldId", worldId},
                                         {"targetType", type}, {"targetId", target}, {"content", "待补"}});
    }
    // ann_other points at the bystander, so the cascade must leave it in place.
    db().table("annotations").add(Json{{"id", "ann_other"}, {"worldId", worldId}, {"targetType", "entry"},
                                       {"targetId", bystander}, {"content", "留下"}});
    db().table("temporalIndexes").add(Json{{"id", "ti_1"}, {"worldId", worldId}, {"entryId", target},
                                           {"fieldKey", "birth"}, {"absoluteDayStart", "12"}});
    // The draft's id is entryDraftId(target), the id the deletion is expected to remove from
    // editorDrafts.
    store::EditorDraftRepository(store).upsert(Json{{"id", worlds::entryDraftId(target)}, {"kind", "entryEditor"},
                                                    {"worldId", worldId}, {"targetId", target},
                                                    {"payload", Json::object()}});
  }

  // Counts the rows of a table in which any of the named fields equals target. r.value(f, Json())
  // yields null for a missing field, so a row without that field never matches.
  std::size_t mentioning(const char* table, const std::vector<const char*>& fields) {
    std::size_t n = 0;
    for (const auto& r : rows(table)) {
      bool hit = false;
      // Once hit is true, the remaining fields are not compared. So the self-relation, which
      // matches in both fields, counts once.
      for (const char* f : fields) hit = hit || r.value(f, Json()) == target;
      n += hit ? 1 : 0;
    }
    return n;
  }

  std::string target, friendId, bystander;
};

TEST_F(EntryEditorDelete, TheCascadeGoesInOneStepAndTheUndoPutsEverythingBack) {
  // This snapshot is compared after the restore, so every restored record must come back identical
  // in every field, ids included.
  const Json before = snapshot();
  const auto deleted = worlds::deleteEntry(store, worldId, target);
  EXPECT_EQ(deleted.relations, 3u);
  EXPECT_EQ(deleted.treeNodes, 2u);
  EXPECT_EQ(deleted.annotations, 3u);
  EXPECT_FALSE(db().table("entries").exists(target));
  EXPECT_EQ(mentioning("relations", {"fromEntryId", "toEntryId"}), 0u);
  EXPECT_EQ(mentioning("treeNodes", {"refId"}), 0u);
  EXPECT_EQ(mentioning("annotations", {"targetId"}), 0u);
  EXPECT_EQ(mentioning("temporalIndexes", {"entryId"}), 0u);
  EXPECT_FALSE(db().table("editorDrafts").exists(worlds::entryDraftId(target)));
  // Only friend→bystander remains.
  EXPECT_EQ(rows("relations").size(), 1u);  // the bystanders' relation stays
  EXPECT_TRUE(db().table("annotations").exists("ann_other"));

  const auto restored = worlds::restoreDeletedEntry(store, worldId, deleted.undoToken);
  EXPECT_EQ(restored.entry["id"], target);
  EXPECT_EQ(restored.relations, 3u);
  EXPECT_EQ(snapshot(), before);
  // An undo happens once.
  EXPECT_EQ(codeOf([&] { worlds::restoreDeletedEntry(store, worldId, deleted.undoToken); }), "ENTRY_RESTORE_EXPIRED");
}

TEST_F(EntryEditorDelete, RefusalsLeaveEverythingAsItWas) {
  const std::string theirs = addEntry(otherWorldId, otherModuleOf.at("人物"), "远");
  // Deleting the bystander first gives a live token. The undo under another world's id is then
  // refused for its world, not for an unknown token.
  const std::string token = worlds::deleteEntry(store, worldId, bystander).undoToken;
  // The snapshot is taken after that deletion, so every refused call must leave the state exactly
  // as the deletion left it.
  const Json before = snapshot();
  struct Case {
    std::string name;
    std::function<void()> call;
    std::string code;
  };
  // A foreign world, an unknown token and an empty token all give ENTRY_RESTORE_EXPIRED, so a
  // caller cannot tell these three apart.
  const std::vector<Case> cases = {
      {"delete another world's entry", [&] { worlds::deleteEntry(store, worldId, theirs); }, "ENTRY_NOT_FOUND"},
      {"delete a missing entry", [&] { worlds::deleteEntry(store, worldId, "entry_gone"); }, "ENTRY_NOT_FOUND"},
      {"undo with another world's name", [&] { worlds::restoreDeletedEntry(store, otherWorldId, token); },
       "ENTRY_RESTORE_EXPIRED"},
      {"undo with an unknown token", [&] { worlds::restoreDeletedEntry(store, worldId, "undo_nothing"); },
       "ENTRY_RESTORE_EXPIRED"},
      {"undo with no token", [&] { worlds::restoreDeletedEntry(store, worldId, ""); }, "ENTRY_RESTORE_EXPIRED"},
  };
  // The snapshot is compared after each case, so a case that writes anything fails under its own
  // trace name rather than in a later case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf(c.call), c.code);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(EntryEditorDelete, AFailureHalfWayDeletesNothing) {
  // The temporary trigger aborts every delete on annotations. The cascade then fails at that step,
  // and anything it removed before reaching annotations must be rolled back. The database message
  // is reported as ENTRY_DELETE_FAILED.
  db().connection().exec(
      "CREATE TEMP TRIGGER fail_annotations BEFORE DELETE ON annotations BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  const Json before = snapshot();
  EXPECT_EQ(codeOf([&] { worlds::deleteEntry(store, worldId, target); }), "ENTRY_DELETE_FAILED");
  EXPECT_EQ(snapshot(), before);
}

TEST_F(EntryEditorDelete, AnUndoThatCannotPutEverythingBackWritesNothingAndCanBeRetried) {
  const std::string token = worlds::deleteEntry(store, worldId, target).undoToken;
  // An id taken meanwhile by a new record blocks the undo as a whole.
  db().table("annotations").add(Json{{"id", "ann_1"}, {"worldId", worldId}, {"targetType", "entry"},
                                     {"targetId", bystander}, {"content", "新"}});
  // The snapshot includes the colliding ann_1, which the refused undo must leave untouched.
  const Json before = snapshot();
  EXPECT_EQ(codeOf([&] { worlds::restoreDeletedEntry(store, worldId, token); }), "ENTRY_RESTORE_FAILED");
  EXPECT_EQ(snapshot(), before);
  // Once the conflict is removed, the same token works: the failed undo did not use it up, and all
  // 3 annotations return.
  db().table("annotations").remove("ann_1");
  EXPECT_EQ(worlds::restoreDeletedEntry(store, worldId, token).annotations, 3u);
}

TEST_F(EntryEditorDelete, RelationsToEntriesDeletedMeanwhileStayDeleted) {
  const std::string token = worlds::deleteEntry(store, worldId, target).undoToken;
  // Deleting friendId also removes friend→bystander. Of target's three saved relations, only the
  // self-relation still has both ends, so the restore brings back 1.
  worlds::deleteEntry(store, worldId, friendId);
  const auto restored = worlds::restoreDeletedEntry(store, worldId, token);
  EXPECT_EQ(restored.relations, 1u);  // only the relation to itself
  // No restored relation may point at an entry that no longer exists.
  for (const auto& r : rows("relations")) {
    EXPECT_TRUE(db().table("entries").exists(r["fromEntryId"].get<std::string>()));
    EXPECT_TRUE(db().table("entries").exists(r["toEntryId"].get<std::string>()));
  }
}

TEST_F(EntryEditorDelete, OnlyTheLatestDeletionsOfAWorldAreKept) {
  std::vector<std::string> tokens;
  // With N kept deletions, N+2 deletions push the two oldest tokens, tokens[0] and tokens[1], out.
  // tokens[2] through tokens[N+1] stay valid.
  for (int i = 0; i < worlds::kKeptEntryDeletions + 2; ++i) {
    tokens.push_back(worlds::deleteEntry(store, worldId, addEntry(worldId, moduleOf.at("地点"), "临时")).undoToken);
  }
  EXPECT_EQ(codeOf([&] { worlds::restoreDeletedEntry(store, worldId, tokens[0]); }), "ENTRY_RESTORE_EXPIRED");
  EXPECT_EQ(codeOf([&] { worlds::restoreDeletedEntry(store, worldId, tokens[1]); }), "ENTRY_RESTORE_EXPIRED");
  // The restores expected to succeed have an empty code. Restoring tokens[2] does not expire the
  // newest token.
  EXPECT_EQ(codeOf([&] { worlds::restoreDeletedEntry(store, worldId, tokens[2]); }), "");
  EXPECT_EQ(codeOf([&] { worlds::restoreDeletedEntry(store, worldId, tokens.back()); }), "");
}

}  // namespace
}  // namespace lk::testing
