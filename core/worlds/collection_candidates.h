// The entry lists of the setting packs page's dialogs: the main-entry chooser, scored over
// NFKC-normalised texts, and the entries that can still be added to a folder.
#pragma once

#include <string>
#include <vector>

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

// What the chooser's normalised texts of a world's entries are made from, copied out of the store
// (under the core's lock, briefly) so that making them, the slow part, needs no lock. No rows for a
// missing world. Read-only.
struct ChooserTextSources {
  struct Row {
    std::string id, title, moduleName, digestText;
  };
  std::string worldId;
  std::vector<Row> rows;
};
ChooserTextSources chooserTextSources(store::Store& store, const std::string& worldId);

// Makes those texts and keeps them for the chooser, so that the first search typed into it costs what
// any later one does. Touches nothing of the store; safe beside requests on other threads. An entry
// changed meanwhile is made again by the query that meets it.
void prepareMainEntryChooser(const ChooserTextSources& sources);

// {total, items: [{id, title, moduleName, summary, updatedAt}]}: the world's entries without a node
// directly in the folder whose lower-cased title, summary, notes, tags or module name contains the
// lower-cased, trimmed query; newest first, then title and id; at most 80. Read-only.
// Errors: WORLD_NOT_FOUND; TREE_FOLDER_NOT_FOUND unless the folder is a setting pack of the world.
Json addCandidates(store::Store& store, const std::string& worldId, const std::string& folderId,
                   const std::string& query);

}  // namespace lk::worlds
