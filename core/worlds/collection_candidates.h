// The entry lists of the setting packs page's dialogs: the main-entry chooser, scored over
// NFKC-normalised texts, and the entries that can still be added to a folder.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// {total, items: [{id, title, moduleName, summary, updatedAt, score}]} over every entry of the world.
// An empty query lists all entries newest `updatedAt` first (then title, then id) with score 1; a
// query keeps the entries scoring above 0, by score descending, then newest first, title and id. At
// most 80 items; `total` counts all that qualified. The normalised texts of each entry are kept between
// calls and made again only for an entry whose texts changed. Read-only.
// Errors: WORLD_NOT_FOUND; INVALID_ARGUMENT for a query past a label's length.
Json mainEntryCandidates(store::Store& store, const std::string& worldId, const std::string& query);

// Makes the chooser's normalised texts of every entry of the world, so that the first search typed
// into the chooser costs what any later one does. Read-only; nothing for a missing world.
void prepareMainEntryChooser(store::Store& store, const std::string& worldId);

// {total, items: [{id, title, moduleName, summary, updatedAt}]}: the world's entries without a node
// directly in the folder whose lower-cased title, summary, notes, tags or module name contains the
// lower-cased, trimmed query; newest first, then title and id; at most 80. Read-only.
// Errors: WORLD_NOT_FOUND; TREE_FOLDER_NOT_FOUND unless the folder is a setting pack of the world.
Json addCandidates(store::Store& store, const std::string& worldId, const std::string& folderId,
                   const std::string& query);

}  // namespace lk::worlds
