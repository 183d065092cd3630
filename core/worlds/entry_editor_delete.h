// Deleting an entry from its editor, with everything its cascade removes kept for a short undo.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// How many deletions of a world can still be undone; older ones are forgotten as new ones arrive.
inline constexpr int kKeptEntryDeletions = 20;

struct DeletedEntry {
  // Names the kept records for restoreDeletedEntry.
  std::string undoToken;
  std::size_t relations = 0;
  std::size_t treeNodes = 0;
  std::size_t annotations = 0;
};

// Deletes the entry with its editor draft, its relations both ways, its temporal index rows, its
// tree nodes of both tree types and the annotations on it, its fields or its career, in one
// transaction, and keeps those records in the same transaction under the returned token (at most
// kKeptEntryDeletions per world, on this device only). Announce "entry" and "relation" "deleted" for
// the entry id. Errors: ENTRY_NOT_FOUND when the entry is not the world's; ENTRY_DELETE_FAILED for
// anything else (nothing deleted).
DeletedEntry deleteEntry(store::Store& store, const std::string& worldId, const std::string& entryId);

struct RestoredEntry {
  Json entry;
  std::size_t relations = 0;
  std::size_t treeNodes = 0;
  std::size_t annotations = 0;
};

// Puts back, in one transaction, every record the deletion under the token removed, exactly as they
// were stored, and forgets the token, so an undo happens once. Relations whose other end was deleted
// meanwhile stay deleted. Announce "entry" "created" and "relation" "updated" for the entry id, and
// "tree" / "annotation" changes when such records came back. Errors: ENTRY_RESTORE_EXPIRED when the
// token names no kept deletion of the world; ENTRY_RESTORE_FAILED when the records cannot all be put
// back (the module is gone, or an id was taken meanwhile), writing nothing.
RestoredEntry restoreDeletedEntry(store::Store& store, const std::string& worldId, const std::string& undoToken);

}  // namespace lk::worlds
