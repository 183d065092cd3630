// The first-role guide: saving a world's first character from a name, an identity and notes.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

struct FirstRole {
  Json entry;
  // At least two visible entries now exist and the world shows relations: a relation is the next step.
  bool suggestRelation;
};

// Creates an entry in the world's character module: title = the trimmed name; summary = the trimmed identity,
// else the notes compacted to 72 characters; notes as given; no tags; fieldValues {identity,
// profile = notes} without blank values; rolePosition "main"; the next sort position.
// Errors: FIRST_ROLE_NAME_REQUIRED for a blank name; CHARACTER_MODULE_UNAVAILABLE when the world or
// its character module is missing; otherwise the cause (no database: "IndexedDB is not available.
// Cannot create entry."). Announce "entry" "created".
FirstRole createFirstRole(store::Store& store, const std::string& worldId, const std::string& name,
                          const std::string& identity, const std::string& notes);

}  // namespace lk::worlds
