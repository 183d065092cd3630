// The setting packs page of a world: the folder sidebar with its counts, the hero count, the parent
// chooser and the selected folder's detail (path, description, main entry, directory preview,
// collected entries and its direct children for ordering).
#pragma once

#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// {entryCount: distinct existing entries in any folder, folderCount,
//  rows: [{id, title, level, indent, directCount, totalCount, hasChildren, collapsed, ancestorIds}],
//  parentChoices: [{id, label}], selectedId | null, detail | null}.
// Rows are the folders depth first (siblings by sortOrder, title, id), indent min(level, 6) × 18;
// folders under a collapsed folder are left out; folders whose parent is missing (or that sit in a
// parent cycle) follow at level 0. directCount counts the folder's entry nodes, totalCount the distinct
// existing entries of its subtree. The parent chooser prefixes min(level, 8) ideographic spaces.
// The selected folder is `selectedFolderId` when it is a folder, else the first folder. detail:
// {id, title, parentId, path: [titles], ancestorIds, description, mainEntry: {id, title, moduleName} |
//  null (null when the entry is gone), directCount, totalCount,
//  preview: [{key, kind: "folder"|"entry", id, title, level, moduleName | null}] (the first 500 lines),
//  previewTotal: the preview's lines in all,
//  collected: [{entryId, nodeId, title, moduleName, folderTitle, updatedAt}] (distinct, newest first; the
//    first 500), collectedTotal: the collected entries in all,
//  children: [{nodeId, kind, title, line, pinned}] (the direct children in order; the main entry's
//  node pinned first)}.
// Read-only, apart from the sibling normalisation every listing of tree nodes runs.
// Errors: WORLD_NOT_FOUND; ENTRY_COLLECTIONS_LOAD_FAILED with the cause; INVALID_ARGUMENT past bounds.
Json collectionsView(store::Store& store, const std::string& worldId, const std::string& selectedFolderId,
                     const std::vector<std::string>& collapsed);

}  // namespace lk::worlds
