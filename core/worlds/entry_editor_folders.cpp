// The entry editor's folder panel over the tree node repository.
#include "core/worlds/entry_editor_folders.h"

#include <unordered_map>

#include "core/common/core_error.h"
#include "core/store/module_tree.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/store/tree_node_repository.h"
#include "core/text/js_string.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

// The log tag folderPanel passes to readOr.
constexpr const char* kTag = "EntryEditor";

// An entry only counts as stored when it exists in the scope's world and module. An entry now in
// another module counts as not stored.
bool isStoredEntryOf(const std::optional<Json>& entry, const FolderPanelScope& scope) {
  return entry && stringOf(*entry, "worldId") == scope.worldId && stringOf(*entry, "moduleId") == scope.moduleId;
}

std::vector<Json> moduleTreeNodes(store::Database& db, const FolderPanelScope& scope) {
  return db.table("treeNodes").where(
      {{"worldId", scope.worldId}, {"treeType", store::tree::kModuleTree}, {"scopeId", scope.moduleId}});
}

// The parent of the entry's node in its module tree, "" when it has none.
std::string filedFolderOf(const std::vector<Json>& nodes, const std::string& entryId) {
  // The first entry node of the entry wins. Its parent is the folder the panel marks as current.
  for (const auto& n : nodes) {
    if (store::tree::isEntryNode(n) && stringOf(n, "refId") == entryId) return store::tree::parentOf(n);
  }
  return {};
}

// Returns null when there is no link, kDeletedMainEntry when the linked entry is gone, and
// kUntitledEntry when its title is blank after trimming.
Json mainEntryTitle(store::Database& db, const std::string& linkedEntryId) {
  if (linkedEntryId.empty()) return nullptr;
  const auto entry = db.table("entries").get(linkedEntryId);
  if (!entry) return kDeletedMainEntry;
  const std::string title = text::jsTrim(stringOf(*entry, "title"));
  return title.empty() ? std::string(store::tree::kUntitledEntry) : title;
}

// Appends the folder and, depth-first, the folders under it, as the panel lists them.
void flatten(store::Database& db, const Json& folder, const FolderPanelScope& scope, const std::string& current,
             Json& out) {
  const std::string id = stringOf(folder, "id");
  // The link is trimmed, so a whitespace-only link counts as none.
  const std::string linked = text::jsTrim(stringOf(folder, "linkedEntryId"));
  out.push_back({{"id", id},
                 {"title", stringOf(folder, "title")},
                 {"parentId", folder.value("parentId", Json())},
                 {"path", stringOf(folder, "path")},
                 {"depth", folder.value("depth", 0)},
                 {"mainEntryId", linked.empty() ? Json() : Json(linked)},
                 {"mainEntryTitle", mainEntryTitle(db, linked)},
                 {"current", !current.empty() && id == current},
                 {"entryIsMain", !linked.empty() && linked == scope.entryId}});
  // Children are appended right after their parent, giving a depth-first pre-order list that
  // matches the folders' depth values.
  for (const auto& child : folder.value("folders", Json::array())) flatten(db, child, scope, current, out);
}

Json panelOf(store::Database& db, const FolderPanelScope& scope) {
  const bool stored = isStoredEntryOf(db.table("entries").get(scope.entryId), scope);
  const auto nodes = moduleTreeNodes(db, scope);
  // An entry that is not stored has no current folder, even if an old node still names it.
  const std::string current = stored ? filedFolderOf(nodes, scope.entryId) : "";
  // Only the folders are shown, so the entries of the module are not read.
  const Json tree = store::assembleModuleTree(Json{{"id", scope.moduleId}, {"worldId", scope.worldId}}, nodes, {});
  Json folders = Json::array();
  std::unordered_map<std::string, const Json*> byId;
  for (const auto& n : nodes) {
    if (store::tree::isFolder(n)) byId[stringOf(n, "id")] = &n;
  }
  for (const auto& root : tree.value("folders", Json::array())) flatten(db, root, scope, current, folders);
  Json path = nullptr;
  // If the entry's node points at a parent that is no folder of this module tree, the path shows
  // kDeletedFolderPath instead of failing.
  if (!current.empty()) path = byId.count(current) ? store::folderPath(current, byId) : std::string(kDeletedFolderPath);
  return {{"entryStored", stored},
          {"currentFolderId", current.empty() ? Json() : Json(current)},
          {"currentPath", path},
          {"folders", std::move(folders)}};
}

// The folder, which must be one of the scope's module tree; the code otherwise.
Json requirePanelFolder(store::Database& db, const FolderPanelScope& scope, const std::string& folderId,
                        const char* code = "TREE_FOLDER_NOT_FOUND") {
  // An empty id fails without a query. The node must be a folder of the scope's world, module tree
  // and module, or the given code is thrown.
  const auto node = folderId.empty() ? std::nullopt : db.table("treeNodes").get(folderId);
  if (!node || !store::tree::isFolder(*node) || stringOf(*node, "worldId") != scope.worldId ||
      stringOf(*node, "treeType") != store::tree::kModuleTree || stringOf(*node, "scopeId") != scope.moduleId) {
    throw CoreError(code);
  }
  return *node;
}

// Every panel write first requires the entry to be stored in the scope's world and module.
void requireStoredEntry(store::Database& db, const FolderPanelScope& scope) {
  if (!isStoredEntryOf(db.table("entries").get(scope.entryId), scope)) {
    throw CoreError(codes::entryNotFound, "Entry \"" + scope.entryId + "\" not found in module \"" + scope.moduleId + "\".");
  }
}

// Runs the checks and the write in one transaction, then reads the panel as it is now.
template <typename F>
FolderPanelChange write(store::Store& store, const FolderPanelScope& scope, const char* action, F&& fn) {
  // The write function returns a change with an empty panel. The panel is filled here, after the
  // transaction returns, so it shows the committed state.
  store::Database& db = store::detail::writable(store, action);
  FolderPanelChange change = db.transaction([&] {
    requireStoredEntry(db, scope);
    return fn(db);
  });
  change.panel = panelOf(db, scope);
  return change;
}

}  // namespace

// The fallback has the same shape as panelOf's result. A failed read or a missing database gives a
// panel with no folders and no stored entry.
Json folderPanel(store::Store& store, const FolderPanelScope& scope) {
  const Json empty = {{"entryStored", false}, {"currentFolderId", nullptr}, {"currentPath", nullptr}, {"folders", Json::array()}};
  return store::detail::readOr<Json>(kTag, "Failed to read the folder panel of entry " + scope.entryId + ":", empty, [&] {
    store::Database* db = store.database();
    return db == nullptr ? empty : panelOf(*db, scope);
  });
}

// An empty folderId files the entry at the root without checking any folder. Filing into the
// folder it already has writes nothing and returns a default change, which still gets a fresh
// panel.
FolderPanelChange fileEntryInFolder(store::Store& store, const FolderPanelScope& scope, const std::string& title,
                                    const std::string& folderId) {
  return write(store, scope, "file entry", [&](store::Database& db) {
    if (!folderId.empty()) requirePanelFolder(db, scope, folderId);
    if (filedFolderOf(moduleTreeNodes(db, scope), scope.entryId) == folderId) return FolderPanelChange{};
    store::TreeNodeRepository(store).setEntryFolder(scope.worldId, scope.moduleId, scope.entryId, title, folderId);
    return FolderPanelChange{"updated", scope.entryId, {}};
  });
}

// Only the folder is checked here. linkedEntryId goes to the repository as sent.
FolderPanelChange setFolderMainEntry(store::Store& store, const FolderPanelScope& scope, const std::string& folderId,
                                     const std::string& linkedEntryId) {
  return write(store, scope, "update folder", [&](store::Database& db) {
    requirePanelFolder(db, scope, folderId);
    store::TreeNodeRepository(store).updateModuleEntryFolderMeta(folderId, linkedEntryId);
    return FolderPanelChange{"updated", folderId, {}};
  });
}

// An empty parentId creates a root folder. A bad parent fails with TREE_PARENT_FOLDER_NOT_FOUND
// rather than the folder code. The change names the module, not the new folder.
FolderPanelChange createPanelFolder(store::Store& store, const FolderPanelScope& scope, const std::string& title,
                                    const std::string& parentId) {
  return write(store, scope, "create folder", [&](store::Database& db) {
    if (!parentId.empty()) requirePanelFolder(db, scope, parentId, "TREE_PARENT_FOLDER_NOT_FOUND");
    store::TreeNodeRepository(store).createFolder(scope.worldId, scope.moduleId, title, parentId);
    return FolderPanelChange{"created", scope.moduleId, {}};
  });
}

FolderPanelChange renamePanelFolder(store::Store& store, const FolderPanelScope& scope, const std::string& folderId,
                                    const std::string& title) {
  return write(store, scope, "rename folder", [&](store::Database& db) {
    const Json folder = requirePanelFolder(db, scope, folderId);
    const std::string trimmed = text::jsTrim(title);
    // A blank title or the current title writes nothing and is not an error.
    if (trimmed.empty() || trimmed == stringOf(folder, "title")) return FolderPanelChange{};
    store::TreeNodeRepository(store).renameFolder(folderId, trimmed);
    return FolderPanelChange{"updated", folderId, {}};
  });
}

FolderPanelChange movePanelFolder(store::Store& store, const FolderPanelScope& scope, const std::string& folderId,
                                  const std::string& parentId) {
  return write(store, scope, "move folder", [&](store::Database& db) {
    requirePanelFolder(db, scope, folderId);
    // Only the moved folder is checked here. parentId goes to the repository as sent.
    store::TreeNodeRepository(store).moveFolder(folderId, parentId);
    return FolderPanelChange{"updated", folderId, {}};
  });
}

FolderPanelChange deletePanelFolder(store::Store& store, const FolderPanelScope& scope, const std::string& folderId) {
  return write(store, scope, "delete folder", [&](store::Database& db) {
    // The folder must be one of this module tree's folders before the repository deletes it.
    requirePanelFolder(db, scope, folderId);
    store::TreeNodeRepository(store).deleteFolder(folderId);
    return FolderPanelChange{"deleted", folderId, {}};
  });
}

}  // namespace lk::worlds
