// The modules a world is born with: the seven system defaults and the optional law module.
#pragma once

#include <string>
#include <vector>

#include "core/store/database.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

inline constexpr const char* kLawModuleName = "律法与制度";

// The seven default module records of a world, not yet stored: every module id is drawn before any
// record is built, so that the character module's affiliation field can name the faction and the
// profession modules. All carry isSystem true and createdAt = updatedAt = now.
std::vector<Json> buildSystemDefaults(const store::Database& db, const std::string& worldId, const std::string& now);

// Stores the seven defaults inside the caller's transaction (or one of its own) and returns them.
// Errors: "IndexedDB is not available. Cannot create system defaults." without a database.
std::vector<Json> createSystemDefaults(store::Store& store, const std::string& worldId, const std::string& now);
std::vector<Json> createSystemDefaults(store::Database& db, const std::string& worldId, const std::string& now);

// The law module record (sortOrder 6500, five fields, nine rule types), not yet stored.
Json buildLawSystemModule(const store::Database& db, const std::string& worldId, const std::string& now);

// isSystem true and the name "律法与制度".
bool isLawSystemModule(const Json& module);

struct LawModule {
  Json module;
  bool created;
};

// The world's law module: the existing one, or a new one added in one transaction. Idempotent.
// Errors: NOT_FOUND "World {id} not found." for a missing world; without a database
// "IndexedDB is not available. Cannot create law module.".
LawModule ensureLawSystemModule(store::Store& store, const std::string& worldId);

}  // namespace lk::worlds
