// What the entry list changes: manual order (moves and drag order) and batch organising of the
// displayed entries (tags, folder, deletion). Each works on the list a query displays, writes in one
// transaction and names what the caller announces after commit.
#pragma once

#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/worlds/entry_list_query.h"

namespace lk::worlds {

struct EntryListWrite {
  std::vector<std::string> writtenIds;  // entries written (for a folder move: entries filed)
  std::string announceId;               // the entity of the change event, "" when nothing changed
};

// Moves the entry within the displayed list in custom order: "up"/"down" swap it with its neighbour,
// "top" gives it the smallest order minus 1000, "bottom" the largest plus 1000. When the displayed
// orders are not strictly increasing (ties, missing orders) the list is numbered (position + 1) × 1000
// first, so that a move between equal orders still moves. `updatedAt` stays. Announce entry
// "updated" for the entry. ENTRY_NOT_FOUND when the id is not an entry of the world; INVALID_ARGUMENT
// for another direction; ENTRY_SORT_UPDATE_FAILED when the write fails (nothing written).
EntryListWrite moveEntry(store::Store& store, EntryListQuery query, const std::string& entryId,
                         const std::string& direction);

// The dragged ids still displayed, then the other displayed entries in their custom order, numbered
// (position + 1) × 1000. Announce entry "updated" for the first entry of the new order. ENTRY_NOT_FOUND for an id that is
// not an entry of the world; ENTRY_SORT_UPDATE_FAILED.
EntryListWrite reorderEntriesByIds(store::Store& store, EntryListQuery query, const std::vector<std::string>& ids);

// Adds the trimmed tag to the given displayed entries that lack it (letter case and spaces around
// ignored), or removes every tag equal to it; only entries that change are written, with a new
// `updatedAt`. Announce entry "updated" for the first id. ENTRY_NOT_FOUND; INVALID_ARGUMENT for a
// blank or over-long tag; ENTRY_BATCH_TAG_FAILED.
EntryListWrite batchAddTag(store::Store& store, const EntryListQuery& query, const std::vector<std::string>& ids,
                           const std::string& tag);
EntryListWrite batchRemoveTag(store::Store& store, const EntryListQuery& query, const std::vector<std::string>& ids,
                              const std::string& tag);

// Files the given displayed entries of the module in the folder ("" or "__uncategorized__": files them
// nowhere), all in one transaction. Announce tree "updated" with the module id. ENTRY_NOT_FOUND;
// MODULE_NOT_FOUND unless the module is the query's active module; ENTRY_BATCH_TREE_FOLDER_FAILED
// (with the cause, such as TREE_FOLDER_NOT_FOUND) when any filing fails: then none is filed.
EntryListWrite batchSetTreeFolder(store::Store& store, const EntryListQuery& query, const std::string& moduleId,
                                  const std::vector<std::string>& ids, const std::string& folderId);

// Deletes the given displayed entries with the editor's cascade, all in one transaction. Announce
// entry and relation "deleted" for each id. ENTRY_NOT_FOUND; ENTRY_BATCH_DELETE_FAILED.
EntryListWrite batchDeleteEntries(store::Store& store, const EntryListQuery& query, const std::vector<std::string>& ids);

// Marks the entry as a favourite or not. The flag is how the user sorts the list, not an edit of the
// entry, so `updatedAt` stays and the entry keeps its place among the recently edited. Writes nothing
// when the flag already has that value. Announce entry "updated" for the entry when written.
// ENTRY_NOT_FOUND when the id is not an entry of the world.
EntryListWrite setEntryFavorite(store::Store& store, const std::string& worldId, const std::string& entryId,
                                bool favorite);

}  // namespace lk::worlds
