// The entry editor's folder panel and annotation panel: the current folder and the folder paths as the
// panel shows them, writes that answer the panel afterwards, and refusals of folders, entries and
// annotations that are not the edited entry's, each leaving the stored records as they were.
#include <gtest/gtest.h>

#include <functional>

#include "core/store/annotation_repository.h"
#include "core/store/tree_node_repository.h"
#include "core/worlds/entry_editor_annotations.h"
#include "core/worlds/entry_editor_folders.h"
#include "support/error_code.h"
#include "worlds/entry_editor_fixture.h"

namespace lk::testing {
namespace {

// The people module holds the entry me and the folders realm, court (under realm) and wild (top
// level). scope binds every panel call to this world, module and entry.
class FolderPanelTest : public EntryEditorTest {
 protected:
  void SetUp() override {
    EntryEditorTest::SetUp();
    people = moduleOf.at("人物");
    me = addEntry(worldId, people, "林雾");
    // Scope fields go in the order world, module, entry. The other scopes in these tests are built
    // the same way.
    scope = {worldId, people, me};
    realm = tree.createFolder(worldId, people, "王朝")["id"];
    court = tree.createFolder(worldId, people, "宫廷", realm)["id"];
    wild = tree.createFolder(worldId, people, "江湖")["id"];
  }

  // folder id -> path, in the panel's order.
  static std::vector<std::pair<std::string, std::string>> paths(const Json& panel) {
    // Order is kept, so comparing the result checks the panel's folder order as well as its paths.
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& f : panel["folders"]) out.emplace_back(f["id"], f["path"]);
    return out;
  }

  // Returns null when no folder has the id, which lets tests check that a folder is gone with
  // is_null.
  static Json folderIn(const Json& panel, const std::string& id) {
    for (const auto& f : panel["folders"]) {
      if (f["id"] == id) return f;
    }
    return nullptr;
  }

  // The tree repository is built on the same store the worlds functions use, so folders made here
  // appear in their panels.
  store::TreeNodeRepository tree{store};
  std::string people, me, realm, court, wild;
  worlds::FolderPanelScope scope;
};

TEST_F(FolderPanelTest, ShowsTheCurrentFolderAndEveryPathDepthFirst) {
  // The entry is stored but not yet filed, so it has no current folder or path.
  Json panel = worlds::folderPanel(store, scope);
  EXPECT_EQ(panel["entryStored"], true);
  EXPECT_TRUE(panel["currentFolderId"].is_null());
  EXPECT_TRUE(panel["currentPath"].is_null());
  // Depth first: realm, then its child court, then wild.
  EXPECT_EQ(paths(panel), (std::vector<std::pair<std::string, std::string>>{
                              {realm, "王朝"}, {court, "王朝 / 宫廷"}, {wild, "江湖"}}));

  // For filing, entityId is the entry id. The returned panel already reflects the new folder.
  const auto filed = worlds::fileEntryInFolder(store, scope, "林雾", court);
  EXPECT_EQ(filed.action, "updated");
  EXPECT_EQ(filed.entityId, me);
  EXPECT_EQ(filed.panel["currentFolderId"], court);
  EXPECT_EQ(filed.panel["currentPath"], "王朝 / 宫廷");
  EXPECT_EQ(folderIn(filed.panel, court)["current"], true);
  EXPECT_EQ(folderIn(filed.panel, realm)["current"], false);

  // A folder that is gone (its node removed behind the repository's back) is named as such.
  db().table("treeNodes").remove(court);
  // The entry still names court as its folder, so currentFolderId stays court while the path shows
  // kDeletedFolderPath.
  panel = worlds::folderPanel(store, scope);
  EXPECT_EQ(panel["currentFolderId"], court);
  EXPECT_EQ(panel["currentPath"], worlds::kDeletedFolderPath);

  // An entry of another module, or none at all, has no current folder.
  const Json stranger = worlds::folderPanel(store, {worldId, moduleOf.at("地点"), me});
  // me belongs to the people module. A scope naming the places module therefore finds no stored
  // entry and no folder.
  EXPECT_EQ(stranger["entryStored"], false);
  EXPECT_TRUE(stranger["currentFolderId"].is_null());
}

TEST_F(FolderPanelTest, MainEntriesShowTheirTitleOrThatTheyAreGone) {
  // The title is whitespace only, and the panel shows it as "未命名条目".
  const std::string other = addEntry(worldId, people, "  ");
  const auto set = worlds::setFolderMainEntry(store, scope, realm, me);
  EXPECT_EQ(set.action, "updated");
  // Setting the main entry also files the entry there.
  EXPECT_EQ(set.panel["currentFolderId"], realm);
  EXPECT_EQ(folderIn(set.panel, realm)["entryIsMain"], true);
  EXPECT_EQ(folderIn(set.panel, realm)["mainEntryTitle"], "林雾");
  // wild's main entry is other, so entryIsMain is false for wild.
  worlds::setFolderMainEntry(store, scope, wild, other);
  const std::string gone = addEntry(worldId, people, "旧人");
  // gone becomes court's main entry through the repository and is then removed, so the panel
  // reports kDeletedMainEntry for court.
  tree.updateModuleEntryFolderMeta(court, gone);
  db().table("entries").remove(gone);
  const Json panel = worlds::folderPanel(store, scope);
  struct Case {
    std::string folder;
    Json title;
    bool mine;
  };
  for (const auto& c : std::vector<Case>{{realm, "林雾", true}, {wild, "未命名条目", false},
                                         {court, worlds::kDeletedMainEntry, false}}) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(folderIn(panel, c.folder)["mainEntryTitle"], c.title);
    EXPECT_EQ(folderIn(panel, c.folder)["entryIsMain"], c.mine);
  }
  // An empty entry id clears the main entry, which leaves a null title.
  const auto cleared = worlds::setFolderMainEntry(store, scope, realm, "");
  EXPECT_TRUE(folderIn(cleared.panel, realm)["mainEntryTitle"].is_null());
  EXPECT_EQ(cleared.panel["currentFolderId"], realm);  // clearing leaves the entry where it is
}

TEST_F(FolderPanelTest, FilingWhereTheEntryIsOrRenamingToTheSameTitleWritesNothing) {
  // The entry is filed in wild first, so filing it there again is a no-op.
  worlds::fileEntryInFolder(store, scope, "林雾", wild);
  const Json before = snapshot();
  struct Case {
    std::string name;
    std::function<worlds::FolderPanelChange()> write;
  };
  // An empty action means nothing was written. " 江湖 " trims to the existing title. A blank title
  // writes nothing instead of failing. The new title passed with the same folder is not stored.
  const std::vector<Case> cases = {
      {"same folder", [&] { return worlds::fileEntryInFolder(store, scope, "新名字", wild); }},
      {"same title", [&] { return worlds::renamePanelFolder(store, scope, wild, " 江湖 "); }},
      {"blank title", [&] { return worlds::renamePanelFolder(store, scope, wild, "  "); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write().action, "");
    EXPECT_EQ(snapshot(), before);
  }
  // An empty folder id takes the entry out of wild, and the panel answers with no current folder.
  EXPECT_EQ(worlds::fileEntryInFolder(store, scope, "", "").panel["currentFolderId"], Json());
}

TEST_F(FolderPanelTest, ManagesFoldersAndAnswersThePanel) {
  // The title is trimmed. Creating a folder reports the module id as entityId, unlike filing,
  // which reports the entry id.
  const auto created = worlds::createPanelFolder(store, scope, " 门派 ", wild);
  EXPECT_EQ(created.action, "created");
  EXPECT_EQ(created.entityId, people);
  // The new folder is last in depth-first order: wild is the last top-level folder, and 门派 is its
  // only child.
  const Json sect = created.panel["folders"].back();
  EXPECT_EQ(sect["path"], "江湖 / 门派");
  const auto renamed = worlds::renamePanelFolder(store, scope, sect["id"], "宗门");
  EXPECT_EQ(folderIn(renamed.panel, sect["id"])["path"], "江湖 / 宗门");
  // Moving under realm changes the path's prefix to the new parent.
  const auto moved = worlds::movePanelFolder(store, scope, sect["id"], realm);
  EXPECT_EQ(folderIn(moved.panel, sect["id"])["path"], "王朝 / 宗门");
  const auto deleted = worlds::deletePanelFolder(store, scope, sect["id"]);
  EXPECT_EQ(deleted.action, "deleted");
  EXPECT_TRUE(folderIn(deleted.panel, sect["id"]).is_null());
}

TEST_F(FolderPanelTest, RefusesFoldersAndEntriesThatAreNotTheEditedEntrysAndChangesNothing) {
  const std::string places = moduleOf.at("地点");
  const std::string elsewhere = tree.createFolder(worldId, places, "港口")["id"];
  const std::string farAway = tree.createFolder(otherWorldId, otherModuleOf.at("人物"), "远方")["id"];
  const std::string place = addEntry(worldId, places, "雾港");
  // Filing the entry in wild is what makes deleting wild fail with TREE_FOLDER_NOT_EMPTY.
  worlds::fileEntryInFolder(store, scope, "林雾", wild);
  const worlds::FolderPanelScope wrongModule{worldId, places, me};
  const worlds::FolderPanelScope missingEntry{worldId, people, "entry_gone"};
  struct Case {
    std::string name;
    std::function<void()> write;
    std::string code;
  };
  // A folder of another module or world is refused as not found, with the same code as a missing
  // one. A parent outside the scope gets its own parent code.
  const std::vector<Case> cases = {
      {"file in another module's folder", [&] { worlds::fileEntryInFolder(store, scope, "", elsewhere); }, "TREE_FOLDER_NOT_FOUND"},
      {"file in another world's folder", [&] { worlds::fileEntryInFolder(store, scope, "", farAway); }, "TREE_FOLDER_NOT_FOUND"},
      {"file in a missing folder", [&] { worlds::fileEntryInFolder(store, scope, "", "tree_node_gone"); }, "TREE_FOLDER_NOT_FOUND"},
      {"entry of another module", [&] { worlds::fileEntryInFolder(store, wrongModule, "", elsewhere); }, "ENTRY_NOT_FOUND"},
      {"missing entry", [&] { worlds::fileEntryInFolder(store, missingEntry, "", wild); }, "ENTRY_NOT_FOUND"},
      {"main entry of another module's folder", [&] { worlds::setFolderMainEntry(store, scope, elsewhere, me); }, "TREE_FOLDER_NOT_FOUND"},
      {"main entry of another module", [&] { worlds::setFolderMainEntry(store, scope, wild, place); }, "TREE_LINKED_ENTRY_NOT_FOUND"},
      {"create under another module's folder", [&] { worlds::createPanelFolder(store, scope, "新", elsewhere); }, "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"create without a title", [&] { worlds::createPanelFolder(store, scope, " ", ""); }, "TREE_FOLDER_TITLE_REQUIRED"},
      {"rename another world's folder", [&] { worlds::renamePanelFolder(store, scope, farAway, "改"); }, "TREE_FOLDER_NOT_FOUND"},
      {"move another module's folder", [&] { worlds::movePanelFolder(store, scope, elsewhere, ""); }, "TREE_FOLDER_NOT_FOUND"},
      {"move under another module's folder", [&] { worlds::movePanelFolder(store, scope, wild, elsewhere); }, "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"move under its own child", [&] { worlds::movePanelFolder(store, scope, realm, court); }, "TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT"},
      {"delete another world's folder", [&] { worlds::deletePanelFolder(store, scope, farAway); }, "TREE_FOLDER_NOT_FOUND"},
      {"delete a folder holding the entry", [&] { worlds::deletePanelFolder(store, scope, wild); }, "TREE_FOLDER_NOT_EMPTY"},
  };
  // Every case compares against this one snapshot, so a refusal must write nothing at all.
  const Json before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf(c.write), c.code);
    EXPECT_EQ(snapshot(), before);
  }
}

using EditorAnnotationsTest = FolderPanelTest;

TEST_F(EditorAnnotationsTest, CreatesOnTheEntryItsFieldsAndCareerAndCountsThem) {
  // The first field key of the module makes a real field target. The module must have at least one
  // field.
  const Json module = *db().table("modules").get(people);
  ASSERT_FALSE(module["fields"].empty());
  const std::string key = module["fields"][0]["key"];
  struct Case {
    std::string name;
    worlds::EditorAnnotation input;
    std::string code;
  };
  // Content is trimmed, and blank content is refused. The entry position accepts any field key,
  // even "ignored". The field position needs a key, and the key must belong to the module.
  const std::vector<Case> cases = {
      {"entry", {worldId, me, "entry", "ignored", "todo", " 补全 "}, ""},
      {"field", {worldId, me, "field", key, "confirm", "待查"}, ""},
      {"career", {worldId, me, "career", "", "idea", "转职"}, ""},
      {"blank", {worldId, me, "entry", "", "note", "  "}, "ANNOTATION_CONTENT_REQUIRED"},
      {"field without one chosen", {worldId, me, "field", "", "note", "内容"}, "ANNOTATION_FIELD_KEY_REQUIRED"},
      {"field the module lacks", {worldId, me, "field", "no_such_field", "note", "内容"}, "ANNOTATION_FIELD_NOT_FOUND"},
      {"entry of another world", {otherWorldId, me, "entry", "", "note", "内容"}, "ENTRY_NOT_FOUND"},
      {"another position", {worldId, me, "map", "", "note", "内容"}, "INVALID_ARGUMENT"},
  };
  // The snapshot is taken per case. Refused cases must write nothing, while accepted ones
  // accumulate into the three annotations checked below.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json before = snapshot();
    std::string action;
    EXPECT_EQ(codeOf([&] { action = worlds::createEditorAnnotation(store, c.input).action; }), c.code);
    if (c.code.empty()) EXPECT_EQ(action, "created");
    else EXPECT_EQ(snapshot(), before);
  }
  // The career annotation was created last, so it comes first. All three are counted open, with
  // one per position and the field count keyed by that field.
  const Json panel = worlds::annotationPanel(store, worldId, me);
  EXPECT_EQ(panel["annotations"].size(), 3u);
  EXPECT_EQ(panel["annotations"][0]["content"], "转职");  // newest first
  EXPECT_EQ(panel["openCount"], 3);
  EXPECT_EQ(panel["fieldCounts"], Json({{key, 1}}));
  EXPECT_EQ(panel["careerCount"], 1);
  EXPECT_EQ(panel["entryCount"], 1);
}

TEST_F(EditorAnnotationsTest, StatusAndDeletionWorkOnlyOnTheEntrysOwnAnnotations) {
  const Json mine = worlds::createEditorAnnotation(store, {worldId, me, "entry", "", "note", "一"}).annotation;
  const std::string other = addEntry(worldId, people, "别人");
  // theirs belongs to another entry in the same world. It is used to check that the entry scope,
  // not only the world, decides access.
  const Json theirs = worlds::createEditorAnnotation(store, {worldId, other, "entry", "", "note", "二"}).annotation;
  const auto resolved = worlds::setEditorAnnotationStatus(store, worldId, me, mine["id"], "resolved");
  EXPECT_EQ(resolved.action, "updated");
  EXPECT_EQ(resolved.panel["resolvedCount"], 1);
  EXPECT_EQ(resolved.panel["openCount"], 0);
  const Json before = snapshot();
  // Setting the status an annotation already has returns an empty action and writes nothing.
  EXPECT_EQ(worlds::setEditorAnnotationStatus(store, worldId, me, mine["id"], "resolved").action, "");
  EXPECT_EQ(snapshot(), before);
  // Both refusals use ANNOTATION_NOT_FOUND. Status goes through me's scope, and deletion goes
  // through the other world's id.
  EXPECT_EQ(codeOf([&] { worlds::setEditorAnnotationStatus(store, worldId, me, theirs["id"], "resolved"); }), "ANNOTATION_NOT_FOUND");
  EXPECT_EQ(codeOf([&] { worlds::deleteEditorAnnotation(store, otherWorldId, other, theirs["id"]); }), "ANNOTATION_NOT_FOUND");
  EXPECT_EQ(snapshot(), before);
  // The deleted annotation comes back in the result, and the panel no longer lists it.
  const auto deleted = worlds::deleteEditorAnnotation(store, worldId, me, mine["id"]);
  EXPECT_EQ(deleted.action, "deleted");
  EXPECT_EQ(deleted.annotation["id"], mine["id"]);
  EXPECT_TRUE(deleted.panel["annotations"].empty());
}

}  // namespace
}  // namespace lk::testing
