// What a write names must exist: the world, module or entry it points at, read inside the caller's
// transaction so that nothing is stored beside a reference that fails.
#pragma once

#include <string>

#include "core/store/database.h"
#include "core/text/json.h"

namespace lk::store::detail {

// Throws WORLD_NOT_FOUND unless a world has this id.
void requireWorld(Database& db, const std::string& worldId);

// The module, which must belong to the world: MODULE_NOT_FOUND otherwise.
Json requireModule(Database& db, const std::string& moduleId, const std::string& worldId);

// The entry; when worldId is not empty it must belong to that world. ENTRY_NOT_FOUND otherwise.
Json requireEntry(Database& db, const std::string& entryId, const std::string& worldId = {});

}  // namespace lk::store::detail
