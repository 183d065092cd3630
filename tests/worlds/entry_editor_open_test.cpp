// Opening the entry editor: the bundle of a stored or new entry, its refusals, and the draft it
// restores or drops.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/editor_draft_repository.h"
#include "core/store/tree_node_repository.h"
#include "core/worlds/entry_editor_drafts.h"
#include "core/worlds/entry_editor_open.h"
#include "support/error_code.h"
#include "worlds/entry_editor_fixture.h"

namespace lk::testing {
namespace {

class EntryEditorOpen : public EntryEditorTest {
 protected:
  // Upserts a draft with the given id. Its module sits in payload.draft and its time in updatedAt,
  // the two things the restore rules are tested on.
  void putDraft(const std::string& id, const std::string& moduleId, const std::string& stamp) {
    store::EditorDraftRepository(store).upsert(
        Json{{"id", id}, {"kind", "entryEditor"}, {"worldId", worldId}, {"targetId", "x"}, {"updatedAt", stamp},
             {"payload", {{"draft", {{"worldId", worldId}, {"moduleId", moduleId}, {"title", "草稿"}}},
                          {"relationDrafts", Json::array()}}}});
  }
  // A record without an id contributes an empty string.
  std::vector<std::string> ids(const Json& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.value("id", ""));
    return out;
  }
};

TEST_F(EntryEditorOpen, RefusalsNameWhatIsWrong) {
  const std::string theirs = addEntry(otherWorldId, otherModuleOf.at("人物"), "远");
  struct Case {
    std::string name, entryId, moduleId, code;
  };
  // "new" asks for a new entry. A module id of only spaces, including the ideographic space
  // U+3000, counts as missing. A module that exists but is in another world fails differently, as
  // INIT_FAILED. An empty entry id is an unknown entry.
  const std::vector<Case> cases = {
      {"new without a module", "new", "", "ENTRY_CREATE_MODULE_ID_REQUIRED"},
      {"new with a blank module", "new", " \u3000", "ENTRY_CREATE_MODULE_ID_REQUIRED"},
      {"new in another world's module", "new", otherModuleOf.at("人物"), "ENTRY_EDITOR_INIT_FAILED"},
      {"new in a missing module", "new", "module_gone", "ENTRY_EDITOR_INIT_FAILED"},
      {"another world's entry", theirs, "", "ENTRY_NOT_FOUND"},
      {"a missing entry", "entry_gone", "", "ENTRY_NOT_FOUND"},
      {"no entry id", "", "", "ENTRY_NOT_FOUND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf([&] { worlds::openEntryEditor(store, worldId, c.entryId, c.moduleId); }), c.code);
  }
}

TEST_F(EntryEditorOpen, AStoredEntryComesWithWhatItsPageShowsAndNothingMore) {
  const std::string me = addEntry(worldId, moduleOf.at("人物"), "林雾");
  const std::string faction = addEntry(worldId, moduleOf.at("势力"), "议会");
  const std::string admirer = addEntry(worldId, moduleOf.at("人物"), "伊瑟拉");
  addEntry(worldId, moduleOf.at("地点"), "无关");
  const std::string out = relate(worldId, me, faction, "成员");
  const std::string in = relate(worldId, admirer, me, "仰慕");
  // admirer→faction does not involve me, so it is in neither outgoing nor incoming. faction and
  // admirer still appear as related entries through me's own relations.
  relate(worldId, admirer, faction, "敌对");
  store::TreeNodeRepository tree(store);
  const Json folder = tree.createFolder(worldId, moduleOf.at("人物"), "主角");
  // The places folder must not appear: only folders of the entry's module are expected.
  tree.createFolder(worldId, moduleOf.at("地点"), "城市");
  db().table("annotations").add(Json{{"id", "ann_1"}, {"worldId", worldId}, {"targetType", "field"},
                                     {"targetId", me}, {"fieldKey", "identity"}, {"content", "待补"}});

  const Json b = worlds::openEntryEditor(store, worldId, me, "");
  EXPECT_EQ(b["entry"]["id"], me);
  EXPECT_EQ(b["module"]["id"], moduleOf.at("人物"));
  EXPECT_EQ(b["world"]["id"], worldId);
  EXPECT_EQ(ids(b["outgoing"]), std::vector<std::string>{out});
  EXPECT_EQ(ids(b["incoming"]), std::vector<std::string>{in});
  auto related = ids(b["relatedEntries"]);
  // Both lists are sorted because the order of related entries is not part of what is checked.
  std::sort(related.begin(), related.end());
  auto want = std::vector<std::string>{faction, admirer};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(related, want);
  EXPECT_EQ(ids(b["treeNodes"]), std::vector<std::string>{folder["id"]});
  EXPECT_EQ(ids(b["annotations"]), std::vector<std::string>{"ann_1"});
  EXPECT_EQ(b["draftId"], worlds::entryDraftId(me));
  EXPECT_TRUE(b["restoredDraft"].is_null());
  // The bundle carries only the entries related to me, never a full list of the world's entries.
  EXPECT_FALSE(b.contains("entries"));
  EXPECT_FALSE(b["visibleModules"].empty());
  for (const auto& m : b["visibleModules"]) EXPECT_NE(m["name"], "律法与制度");  // hidden while law is off
  EXPECT_FALSE(b["relationTypes"].empty());
  // A world without a calendar gets its default one stored on this first open, so the dates entered
  // now carry ids that later loads find again.
  EXPECT_EQ(b["calendar"]["stored"], true);
  // The default regime has 12 months, and the first is named "第1月".
  EXPECT_EQ(b["calendar"]["regime"]["months"].size(), 12u);
  EXPECT_EQ(b["calendar"]["regime"]["months"][0]["name"], "第1月");
  EXPECT_EQ(b["calendar"]["regime"]["calendarSystemId"], b["calendar"]["system"]["id"]);
  EXPECT_EQ(db().table("calendarSystems").where("worldId", worldId).size(), 1u);
  EXPECT_TRUE(db().table("calendarRegimes").exists(b["calendar"]["regime"]["id"].get<std::string>()));
  // A second open finds that calendar instead of making another.
  const Json again = worlds::openEntryEditor(store, worldId, me, "");
  // The same regime id on the second open shows the stored calendar was reused.
  EXPECT_EQ(again["calendar"]["regime"]["id"], b["calendar"]["regime"]["id"]);
  EXPECT_EQ(db().table("calendarSystems").where("worldId", worldId).size(), 1u);
}

TEST_F(EntryEditorOpen, ANewEntryStartsEmptyWithItsModulesDraft) {
  // The new-entry draft id is derived from world and module, so each module has its own draft for
  // a new entry.
  const std::string draftId = worlds::newEntryDraftId(worldId, moduleOf.at("人物"));
  putDraft(draftId, moduleOf.at("人物"), "2026-03-01T09:00:00.000Z");
  const Json b = worlds::openEntryEditor(store, worldId, "new", moduleOf.at("人物"));
  EXPECT_TRUE(b["entry"].is_null());
  EXPECT_EQ(b["module"]["id"], moduleOf.at("人物"));
  EXPECT_EQ(b["draftId"], draftId);
  EXPECT_EQ(b["restoredDraft"]["payload"]["draft"]["title"], "草稿");
  EXPECT_TRUE(b["outgoing"].empty());
  EXPECT_TRUE(b["annotations"].empty());
}

TEST_F(EntryEditorOpen, OnlyANewerDraftOfTheSameModuleIsRestored) {
  const std::string me = addEntry(worldId, moduleOf.at("人物"), "林雾");
  // A draft stamped exactly this time counts as not newer.
  const std::string updatedAt = (*db().table("entries").get(me))["updatedAt"];
  struct Case {
    std::string name, moduleId, stamp;
    bool restored, kept;
  };
  // Only a newer draft of the entry's module is restored. A draft that is not newer is also
  // deleted, while a newer draft of another module is kept unrestored.
  const std::vector<Case> cases = {
      {"newer, same module", moduleOf.at("人物"), "2027-01-01T00:00:00.000Z", true, true},
      {"as old as the entry", moduleOf.at("人物"), updatedAt, false, false},
      {"older than the entry", moduleOf.at("人物"), "2020-01-01T00:00:00.000Z", false, false},
      {"newer, another module", moduleOf.at("地点"), "2027-01-01T00:00:00.000Z", false, true},
  };
  const std::string draftId = worlds::entryDraftId(me);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The draft is removed before each case so the earlier case's outcome cannot decide this one.
    db().table("editorDrafts").remove(draftId);
    putDraft(draftId, c.moduleId, c.stamp);
    const Json b = worlds::openEntryEditor(store, worldId, me, "");
    EXPECT_EQ(!b["restoredDraft"].is_null(), c.restored);
    EXPECT_EQ(db().table("editorDrafts").exists(draftId), c.kept);
  }
}

}  // namespace
}  // namespace lk::testing
