// The display structure of one module's entry tree: folders nested in tree record order with their
// main entry and filed entries, folder paths, and the "未归类" pseudo-folder of entries filed nowhere.
// Editor pickers, the entry list's tree view and exports all read a module tree this way.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/text/json.h"

namespace lk::store {

inline constexpr const char* kUncategorizedFolderId = "__uncategorized__";
inline constexpr const char* kUncategorizedFolderTitle = "未归类";
inline constexpr const char* kFolderPathSeparator = " / ";

// Titles from the root down to the folder, joined by " / ". The walk up stops at a parent that is not
// among the folders or that was already seen (circular parent links in imported data).
std::string folderPath(const std::string& folderId, const std::unordered_map<std::string, const Json*>& folders);

// Builds, for the module, from tree nodes (any nodes; those of other trees are ignored) and the
// visible entries (entries of other modules are ignored):
//   {"moduleId", "folders": [folder...], "uncategorized": {"id": "__uncategorized__", "title": "未归类",
//    "entries": [entry...]} or null when no entry is left over}
// folder: {"id", "title", "parentId" (as stored, null at the root), "path", "depth",
//          ["linkedEntryId" as stored,] "mainEntry": entry or null, "entries": [entry...], "folders": [...]}
// entry:  {"entryId", "nodeId" (null when the entry has no node there), "title" (the entry's own)}
// Folders come in tree record order; a folder whose parent is missing (or that only a circular chain
// of parents reaches) sits at the root. A folder's main entry is its `linkedEntryId` when that names a
// visible entry of the module and no earlier folder claimed it; it is shown with that folder only.
// Filed entries keep tree record order under an existing parent; every entry appears once. The
// uncategorised entries are ordered by their own `sortOrder` (missing last), title, newest
// `updatedAt`, id.
Json assembleModuleTree(const Json& module, const std::vector<Json>& nodes, const std::vector<Json>& visibleEntries);

}  // namespace lk::store
