// Deleting relations that point at the edited entry, which takes effect at once from its editor.
#pragma once

#include <string>
#include <vector>

#include "core/store/store.h"

namespace lk::worlds {

struct DeletedIncoming {
  std::vector<std::string> relationIds;
  // Each source entry once, in the order first met: one "relation" "deleted" event each.
  std::vector<std::string> sourceEntryIds;
};

// Deletes, in one transaction, those of the given relations (ids trimmed, blank and repeated ones
// ignored) that point at the entry inside the world; ids of other relations are skipped, never
// deleted. Announce "relation" "deleted" per distinct source entry (entity = the source id).
// Errors: ENTRY_NOT_FOUND when the entry is not the world's; INVALID_ARGUMENT past 5000 ids;
// DB_UNAVAILABLE without a database.
DeletedIncoming deleteIncoming(store::Store& store, const std::string& worldId, const std::string& entryId,
                               const std::vector<std::string>& relationIds);

}  // namespace lk::worlds
