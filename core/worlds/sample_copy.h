// Copying the sample world into a world of the user's own: the sample exported as a package,
// imported as a new world and renamed, in one transaction.
#pragma once

#include <string>

#include "core/store/store.h"

namespace lk::worlds {

// The copy's id. The copy is named after the exported name with every "（示例）" removed, trimmed,
// followed by "（我的副本）"; its tags lose "官方示例"; sourceType "user", no sourceId. Errors: those of
// the export (WORLD_NOT_FOUND, no database) and of the import; nothing is stored on failure.
std::string copyToUserWorld(store::Store& store, const std::string& worldId);

// "苍穹纪元（示例）" -> "苍穹纪元（我的副本）".
std::string sampleCopyName(const std::string& exportedName);

}  // namespace lk::worlds
