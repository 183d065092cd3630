// Editor drafts in the database: the unsaved state of an entry or module editor, one record per draft
// id. The interface keeps a second copy in local storage and picks the newer of the two; this side
// stores what it is given and never fails the editor on a delete.
#pragma once

#include <optional>
#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::store {

class EditorDraftRepository {
 public:
  explicit EditorDraftRepository(Store& store) : store_(store) {}

  // The stored draft, or nothing (also without a database or when the read fails).
  std::optional<Json> getById(const std::string& id);

  // Stores the draft verbatim with the `updatedAt` the editor stamped on it, the same stamp its local
  // copy carries, so that "newer than the record" compares like with like (stamped now when absent).
  // A draft older than the one stored under its id is not written: the requests of one editor may
  // arrive out of order. Returns the `updatedAt` stored afterwards. INVALID_ARGUMENT for a draft
  // without a string id, a known kind or a string worldId; WORLD_NOT_FOUND when that world is not
  // stored (a draft outlives no world); DB_UNAVAILABLE without a database.
  std::string upsert(Json draft);

  // Deletes the draft; an empty id does nothing. Failures are logged, never thrown. True when a
  // record was removed.
  bool remove(const std::string& id);

 private:
  Store& store_;
};

}  // namespace lk::store
