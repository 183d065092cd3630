// Existence checks for the records a write names.
#include "core/store/references.h"

#include "core/common/core_error.h"
#include "core/store/repository_support.h"

namespace lk::store::detail {

// An empty id is refused without a query.
void requireWorld(Database& db, const std::string& worldId) {
  if (worldId.empty() || !db.table("worlds").exists(worldId)) {
    throw CoreError(codes::worldNotFound, "World \"" + worldId + "\" not found.");
  }
}

// The module must exist and its worldId must equal worldId. An empty moduleId fails without a
// lookup. Returning the module spares the caller a second read.
Json requireModule(Database& db, const std::string& moduleId, const std::string& worldId) {
  auto module = moduleId.empty() ? std::nullopt : db.table("modules").get(moduleId);
  if (!module || stringOf(*module, "worldId") != worldId) {
    throw CoreError(codes::moduleNotFound, "Module \"" + moduleId + "\" not found in world \"" + worldId + "\".");
  }
  return std::move(*module);
}

// An empty worldId accepts an entry of any world. Otherwise the entry's own worldId must match.
Json requireEntry(Database& db, const std::string& entryId, const std::string& worldId) {
  auto entry = entryId.empty() ? std::nullopt : db.table("entries").get(entryId);
  if (!entry || (!worldId.empty() && stringOf(*entry, "worldId") != worldId)) {
    throw CoreError(codes::entryNotFound, worldId.empty() ? "Entry \"" + entryId + "\" not found."
                                                          : "Entry \"" + entryId + "\" not found in world \"" + worldId + "\".");
  }
  return std::move(*entry);
}

}  // namespace lk::store::detail
