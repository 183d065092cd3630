// The entry editor's folder panel: where a stored entry is filed in its module's folder tree, the
// folders it can be filed in, and the folder management the panel offers. Every write takes effect
// at once (it is not part of the editor's draft) and answers the panel as it is afterwards.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

inline constexpr const char* kDeletedFolderPath = "已删除分类";
inline constexpr const char* kDeletedMainEntry = "已删除条目";

// The entry the panel works for: a stored entry of that world and module.
struct FolderPanelScope {
  std::string worldId;
  std::string moduleId;
  std::string entryId;
};

// {entryStored, currentFolderId (null when uncategorised), currentPath (null when uncategorised,
//  "已删除分类" when the entry's node names a folder that is gone),
//  folders: [{id, title, parentId, path, depth, mainEntryId, mainEntryTitle, current, entryIsMain}]}
// Folders come depth-first in tree record order, a folder whose parent is missing at the root.
// mainEntryTitle is the main entry's title ("未命名条目" when blank) or "已删除条目" when the entry no
// longer exists; both are null without a main entry. For an entry that is not stored in that world and
// module, entryStored is false and nothing is current. Never throws.
Json folderPanel(store::Store& store, const FolderPanelScope& scope);

// What a write changed: the "tree" event to announce (action "" when nothing changed) and the panel.
struct FolderPanelChange {
  std::string action;
  std::string entityId;
  Json panel;
};

// Each write refuses, changing nothing: ENTRY_NOT_FOUND unless the entry is stored in that world and
// module; TREE_FOLDER_NOT_FOUND for a folder that is not one of that module's tree in that world; the
// tree repository's own codes otherwise.

// Files the entry in the folder ("" = uncategorised). Filing it where it already is writes nothing.
FolderPanelChange fileEntryInFolder(store::Store& store, const FolderPanelScope& scope, const std::string& title,
                                    const std::string& folderId);
// Sets (filing the entry first in the folder) or clears ("") the folder's main entry.
FolderPanelChange setFolderMainEntry(store::Store& store, const FolderPanelScope& scope, const std::string& folderId,
                                     const std::string& linkedEntryId);
// A new folder under the parent ("" = top level); announced as created for the module.
FolderPanelChange createPanelFolder(store::Store& store, const FolderPanelScope& scope, const std::string& title,
                                    const std::string& parentId);
// A blank or unchanged title writes nothing.
FolderPanelChange renamePanelFolder(store::Store& store, const FolderPanelScope& scope, const std::string& folderId,
                                    const std::string& title);
// Moves the folder to the end of the parent ("" = top level).
FolderPanelChange movePanelFolder(store::Store& store, const FolderPanelScope& scope, const std::string& folderId,
                                  const std::string& parentId);
// Deletes an empty folder (TREE_FOLDER_NOT_EMPTY otherwise).
FolderPanelChange deletePanelFolder(store::Store& store, const FolderPanelScope& scope, const std::string& folderId);

}  // namespace lk::worlds
