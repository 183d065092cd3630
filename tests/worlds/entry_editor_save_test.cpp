// Saving the entry editor: what a draft stores, the single transaction, the draft removal and the
// refusal of another world's module, entry or relation target.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/editor_draft_repository.h"
#include "core/worlds/entry_editor_drafts.h"
#include "core/worlds/entry_editor_save.h"
#include "support/error_code.h"
#include "worlds/entry_editor_fixture.h"

namespace lk::testing {
namespace {

// Fixture wrapping saveEntry. The request fields are world, entry id, create flag, draft, relation
// drafts and draft id, in that order.
class EntryEditorSave : public EntryEditorTest {
 protected:
  // Fills in the 人物 module unless the draft names one. An empty id and an empty draft id are
  // passed by default.
  worlds::SavedEntry create(Json draft, Json relations = Json::array(), std::string id = "") {
    if (!draft.contains("moduleId")) draft["moduleId"] = moduleOf.at("人物");
    return worlds::saveEntry(store, {worldId, std::move(id), true, std::move(draft), std::move(relations), ""});
  }
  worlds::SavedEntry update(const std::string& id, Json draft, Json relations = Json::array(),
                            const std::string& draftId = "") {
    return worlds::saveEntry(store, {worldId, id, false, std::move(draft), std::move(relations), draftId});
  }
  // Stores an entry editor draft row under the given id so tests can check whether a save removes
  // it.
  void putDraft(const std::string& id) {
    store::EditorDraftRepository(store).upsert(
        Json{{"id", id}, {"kind", "entryEditor"}, {"worldId", worldId}, {"targetId", "x"}, {"payload", Json::object()}});
  }
};

TEST_F(EntryEditorSave, ADraftIsStoredAsTheEditorSavesIt) {
  // Adds a tags-type field with key "labels" so the tag splitting of field values can be checked
  // on save.
  Json module = *db().table("modules").get(moduleOf.at("人物"));
  module["fields"].push_back({{"id", "field_labels"}, {"key", "labels"}, {"label", "称号"}, {"type", "tags"}, {"order", 99}});
  db().table("modules").put(module);
  struct Case {
    std::string name;
    Json draft;
    Json want;  // the stored fields to compare
  };
  const std::vector<Case> cases = {
      {"texts are trimmed, a blank title stays empty",
       {{"title", "  \u3000 "}, {"summary", " 概要\u3000"}, {"notes", "\n笔记 "}},
       {{"title", ""}, {"summary", "概要"}, {"notes", "笔记"}}},
      {"missing texts and settings take their defaults",
       Json::object(),
       {{"title", ""}, {"summary", ""}, {"notes", ""}, {"tags", Json::array()}, {"fieldValues", Json::object()},
        {"timelineImportance", "none"}, {"timelineHighlighted", false}, {"rolePosition", "secondary"},
        {"roleHighlighted", false}, {"eraIds", Json::array()}}},
      {"the role position follows the timeline importance when absent",
       {{"timelineImportance", "tertiary"}},
       {{"timelineImportance", "tertiary"}, {"rolePosition", "npc"}}},
      {"tags and eras are copied, field values keep their order and spaces",
       {{"tags", {"Hero", " 旅人 "}},
        {"fieldValues", {{"identity", " 船长 "}, {"faction", {{"entryId", " e1 "}}}, {"aliases", {"a", "b"}}}},
        {"eraIds", {"era_2", "era_1"}}},
       {{"tags", {"Hero", " 旅人 "}},
        {"fieldValues", {{"identity", " 船长 "}, {"faction", {{"entryId", " e1 "}}}, {"aliases", {"a", "b"}}}},
        {"eraIds", {"era_2", "era_1"}}}},
      {"empty field values are dropped",
       {{"fieldValues", {{"identity", " \u3000 "}, {"aliases", Json::array()}, {"faction", nullptr},
                         {"profile", "x"}, {"extra", Json::object()}}}},
       {{"fieldValues", {{"profile", "x"}}}}},
      {"a tags-type field stores a list of unique trimmed tags",
       {{"fieldValues", {{"labels", "剑客， 剑客,旅人、 "}}}},
       {{"fieldValues", {{"labels", {"剑客", "旅人"}}}}}},
      {"a tags-type field with no tag left is dropped",
       {{"fieldValues", {{"labels", " ， "}}}},
       {{"fieldValues", Json::object()}}},
      {"flags are kept",
       {{"rolePosition", "main"}, {"roleHighlighted", true}, {"timelineHighlighted", true}},
       {{"rolePosition", "main"}, {"roleHighlighted", true}, {"timelineHighlighted", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case creates a separate entry, so no case sees another case's values.
    const auto saved = create(c.draft);
    const Json stored = *db().table("entries").get(saved.entry["id"].get<std::string>());
    EXPECT_TRUE(saved.created);
    // The returned entry must match the stored row exactly.
    EXPECT_EQ(stored, saved.entry);
    // Only the keys listed in the case are compared. Other stored fields may hold anything.
    for (auto it = c.want.begin(); it != c.want.end(); ++it) EXPECT_EQ(stored[it.key()], it.value()) << it.key();
    EXPECT_EQ(stored["worldId"], worldId);
    EXPECT_EQ(stored["moduleId"], moduleOf.at("人物"));
    // On creation both timestamps come from the same clock reading.
    EXPECT_EQ(stored["createdAt"], stored["updatedAt"]);
  }
}

TEST_F(EntryEditorSave, ANewEntryGoesAfterTheWorldsLastPosition) {
  // The highest sortOrder in this world is 7000, so the new entry lands at 8000. The other world's
  // 90000 is ignored.
  addEntry(worldId, moduleOf.at("地点"), "港口", {{"sortOrder", 7000}});
  addEntry(otherWorldId, otherModuleOf.at("地点"), "远方", {{"sortOrder", 90000}});
  EXPECT_EQ(create({{"title", "林雾"}}).entry["sortOrder"], 8000);
}

TEST_F(EntryEditorSave, AnUpdateRenewsUpdatedAtAndNeverMovesTheEntry) {
  const std::string id = addEntry(worldId, moduleOf.at("人物"), "林雾", {{"sortOrder", 3000}, {"custom", 1}});
  const Json before = *db().table("entries").get(id);
  // Advancing the clock makes the new updatedAt differ from the old one. The timestamps are
  // compared as strings.
  clock.advance(60000);
  // The draft tries to move the entry to another world and module. The update keeps both, and only
  // the title changes.
  const auto saved =
      update(id, {{"worldId", otherWorldId}, {"moduleId", moduleOf.at("地点")}, {"title", " 林雾改 "}});
  EXPECT_FALSE(saved.created);
  EXPECT_EQ(saved.entry["title"], "林雾改");
  EXPECT_EQ(saved.entry["worldId"], worldId);
  EXPECT_EQ(saved.entry["moduleId"], moduleOf.at("人物"));
  EXPECT_EQ(saved.entry["createdAt"], before["createdAt"]);
  EXPECT_GT(saved.entry["updatedAt"].get<std::string>(), before["updatedAt"].get<std::string>());
  EXPECT_EQ(saved.entry["sortOrder"], 3000);
  EXPECT_EQ(saved.entry["custom"], 1);  // fields the editor does not know survive
}

TEST_F(EntryEditorSave, RelationDraftsReplaceTheOutgoingRelationsInTheirSavedForm) {
  const std::string a = addEntry(worldId, moduleOf.at("人物"), "甲");
  const std::string b = addEntry(worldId, moduleOf.at("势力"), "乙");
  const std::string c = addEntry(worldId, moduleOf.at("地点"), "丙");
  // The old outgoing relation from a is replaced. The incoming one from c must survive.
  const std::string old = relate(worldId, a, b);
  const std::string incoming = relate(worldId, c, a);
  // Moving the clock shows that relation rows take the save's updatedAt, not an earlier time.
  clock.advance(1000);
  // rel_kept keeps its id and gets a as its source, replacing the "__draft__" placeholder. Its
  // type is trimmed, the blank note is dropped, and the category defaults to custom. The second
  // draft gets a new "rel_" id and a trimmed roleName. The blank-target and blank-type drafts are
  // skipped, which leaves 2 rows.
  const Json drafts = {
      {{"id", "rel_kept"}, {"fromEntryId", "__draft__"}, {"toEntryId", c}, {"relationType", " 同盟 "}, {"note", "  "}},
      {{"toEntryId", b}, {"relationType", "成员"}, {"relationTypeCategory", "faction"}, {"roleName", " 舰长 "}},
      {{"toEntryId", "  "}, {"relationType", "无目标"}},
      {{"toEntryId", b}, {"relationType", "   "}},
  };
  const auto saved = update(a, {{"title", "甲"}}, drafts);
  ASSERT_EQ(saved.outgoing.size(), 2u);
  const auto stored = db().table("relations").where("fromEntryId", a);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_FALSE(db().table("relations").exists(old));
  EXPECT_TRUE(db().table("relations").exists(incoming));
  const Json kept = *db().table("relations").get("rel_kept");
  EXPECT_EQ(kept["fromEntryId"], a);
  EXPECT_EQ(kept["worldId"], worldId);
  EXPECT_EQ(kept["relationType"], "同盟");
  EXPECT_EQ(kept["relationTypeCategory"], "custom");
  EXPECT_EQ(kept["termStatus"], "unknown");
  EXPECT_FALSE(kept.contains("note"));
  EXPECT_EQ(kept["createdAt"], saved.entry["updatedAt"]);
  for (const auto& r : stored) {
    if (r["id"] == "rel_kept") continue;
    EXPECT_EQ(r["roleName"], "舰长");
    EXPECT_EQ(r["relationTypeCategory"], "faction");
    EXPECT_TRUE(r["id"].get<std::string>().rfind("rel_", 0) == 0);
  }
}

TEST_F(EntryEditorSave, TheDraftGoesAfterTheSaveAndOnlyTheEntrysOwn) {
  const std::string id = addEntry(worldId, moduleOf.at("人物"), "林雾");
  // Three drafts: this entry's own, the new-entry draft for this world and module, and another
  // entry's draft.
  const std::string own = worlds::entryDraftId(id);
  const std::string newDraft = worlds::newEntryDraftId(worldId, moduleOf.at("人物"));
  const std::string foreign = worlds::entryDraftId("entry_other");
  for (const auto& d : {own, newDraft, foreign}) putDraft(d);

  // Passing another entry's draft id does not remove it. Only the saved entry's own draft is
  // deleted.
  update(id, {{"title", "x"}}, Json::array(), foreign);
  EXPECT_TRUE(db().table("editorDrafts").exists(foreign));
  update(id, {{"title", "x"}}, Json::array(), own);
  EXPECT_FALSE(db().table("editorDrafts").exists(own));
  // A creation removes the new-entry draft of its world and module.
  worlds::saveEntry(store, {worldId, "", true, {{"moduleId", moduleOf.at("人物")}}, Json::array(), newDraft});
  EXPECT_FALSE(db().table("editorDrafts").exists(newDraft));
}

// A creation with an id that this world already holds updates that entry instead of adding a
// second one.
TEST_F(EntryEditorSave, ARetriedCreationUpdatesTheEntryTheFirstAttemptMade) {
  const auto first = create({{"title", "林雾"}}, Json::array(), "entry_page_minted");
  EXPECT_TRUE(first.created);
  const auto retry = create({{"title", "林雾二"}}, Json::array(), "entry_page_minted");
  EXPECT_FALSE(retry.created);
  EXPECT_EQ(retry.entry["id"], "entry_page_minted");
  EXPECT_EQ(retry.entry["title"], "林雾二");
  EXPECT_EQ(rowsOf("entries", worldId).size(), 1u);
}

TEST_F(EntryEditorSave, AFailureInsideTheTransactionLeavesEverythingAsItWas) {
  const std::string a = addEntry(worldId, moduleOf.at("人物"), "甲");
  const std::string b = addEntry(worldId, moduleOf.at("势力"), "乙");
  relate(worldId, a, b, "旧关系");
  putDraft(worlds::entryDraftId(a));
  putDraft(worlds::newEntryDraftId(worldId, moduleOf.at("人物")));
  // The entry is written before the relations, so a refusal of the relation write comes after it.
  db().connection().exec(
      "CREATE TEMP TRIGGER fail_relations BEFORE INSERT ON relations BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  const Json before = snapshot();
  const Json relation = Json::array({{{"toEntryId", b}, {"relationType", "新关系"}}});
  struct Case {
    std::string name;
    worlds::EntrySave save;
  };
  const std::vector<Case> cases = {
      {"update", {worldId, a, false, {{"title", "改过"}}, relation, worlds::entryDraftId(a)}},
      {"creation", {worldId, "entry_new", true, {{"moduleId", moduleOf.at("人物")}, {"title", "新"}}, relation,
                    worlds::newEntryDraftId(worldId, moduleOf.at("人物"))}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both saves fail with ENTRY_SAVE_FAILED and the snapshot is unchanged, so the entry write and
    // the draft removal were rolled back with the relation write.
    EXPECT_EQ(codeOf([&] { worlds::saveEntry(store, c.save); }), "ENTRY_SAVE_FAILED");
    EXPECT_EQ(snapshot(), before);
  }
  // With the trigger gone, the same creation succeeds. That makes three entries: a, b and
  // entry_new.
  db().connection().exec("DROP TRIGGER fail_relations;");
  EXPECT_TRUE(worlds::saveEntry(store, cases[1].save).created);
  EXPECT_EQ(rowsOf("entries", worldId).size(), 3u);
}

TEST_F(EntryEditorSave, AnotherWorldsModuleEntryOrTargetIsRefusedAndNothingIsWritten) {
  const std::string mine = addEntry(worldId, moduleOf.at("人物"), "甲");
  const std::string theirs = addEntry(otherWorldId, otherModuleOf.at("人物"), "远");
  const Json before = snapshot();
  struct Case {
    std::string name;
    worlds::EntrySave save;
    std::string code;
  };
  // Module problems give ENTRY_EDITOR_INIT_FAILED. An entry id that is missing or belongs to
  // another world gives ENTRY_NOT_FOUND. Reusing this world's id under another module, a relation
  // target in another world, an overlong title, tags given as a string and a non-object draft all
  // give ENTRY_SAVE_FAILED.
  const std::vector<Case> cases = {
      {"creation in another world's module",
       {worldId, "", true, {{"moduleId", otherModuleOf.at("人物")}}, Json::array(), ""}, "ENTRY_EDITOR_INIT_FAILED"},
      {"creation in a missing module", {worldId, "", true, {{"moduleId", "module_gone"}}, Json::array(), ""},
       "ENTRY_EDITOR_INIT_FAILED"},
      {"update of another world's entry", {worldId, theirs, false, {{"title", "x"}}, Json::array(), ""},
       "ENTRY_NOT_FOUND"},
      {"creation reusing another world's entry id",
       {worldId, theirs, true, {{"moduleId", moduleOf.at("人物")}}, Json::array(), ""}, "ENTRY_NOT_FOUND"},
      {"creation reusing an id of this world's entry in another module",
       {worldId, mine, true, {{"moduleId", moduleOf.at("地点")}}, Json::array(), ""}, "ENTRY_SAVE_FAILED"},
      {"update of a missing entry", {worldId, "entry_gone", false, {{"title", "x"}}, Json::array(), ""},
       "ENTRY_NOT_FOUND"},
      {"a relation to another world's entry",
       {worldId, mine, false, {{"title", "x"}}, Json::array({{{"toEntryId", theirs}, {"relationType", "越界"}}}), ""},
       "ENTRY_SAVE_FAILED"},
      {"a title past its bound", {worldId, mine, false, {{"title", std::string(300, 'x')}}, Json::array(), ""},
       "ENTRY_SAVE_FAILED"},
      {"tags that are not texts", {worldId, mine, false, {{"tags", "a,b"}}, Json::array(), ""}, "ENTRY_SAVE_FAILED"},
      {"a draft that is not an object", {worldId, mine, false, Json::array(), Json::array(), ""}, "ENTRY_SAVE_FAILED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf([&] { worlds::saveEntry(store, c.save); }), c.code);
    // Every refusal leaves the stored data exactly as it was.
    EXPECT_EQ(snapshot(), before);
  }
}

}  // namespace
}  // namespace lk::testing
