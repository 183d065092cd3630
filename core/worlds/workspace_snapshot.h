// The open world for the workspace: one operation that loads the whole snapshot, and one that reloads
// only what a burst of change events names, so that a change to one entry never re-sends the world.
#pragma once

#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// The whole snapshot as JSON text, entry and relation documents passed on as stored:
// {"world", "modules", "entries" (listing order), "relations" (ascending id), "relationCount",
//  "derived" (see workspaceDerived), "fingerprints": {"entries", "relations"}}.
// Errors: WORLD_NOT_FOUND "World {id} not found."; WORKSPACE_LOAD_FAILED with the cause.
std::string loadWorkspaceText(store::Store& store, const std::string& worldId);

// What the workspace holds of the open world: {"world" (as stored), "modules" (listing order),
// "relationCount", "derived" (see workspaceDerived)}. Entries and relations stay in the core; each page
// asks for what it shows, so opening a large world costs a few kilobytes.
// Errors: WORLD_NOT_FOUND "World {id} not found."; WORKSPACE_LOAD_FAILED with the cause.
Json openWorkspace(store::Store& store, const std::string& worldId);

struct WorkspaceChange {
  std::string kind;      // "world", "module", "entry", "relation"; other kinds change nothing here
  std::string entityId;  // the record the event named; may be empty for "world" and "module"
};

// Reads a list of {kind, entityId?}; INVALID_ARGUMENT for anything else.
std::vector<WorkspaceChange> workspaceChangesFromJson(const Json& changes);

// What changed, for a copy that held the world before the changes:
//   "world" (always), "modules" (the whole list, when a module changed),
//   "entries": [{"entry", "index"}] for each named entry that exists, by ascending final index;
//   "removedEntryIds": the named entries that are gone;
//   "relationScopes": the named ids (entries and relations): the copy drops every relation whose id,
//   fromEntryId or toEntryId is one of them, then inserts "relations": [{"relation", "index"}];
//   "relationCount", "derived", "fingerprints" as in the snapshot.
// A copy whose fingerprints differ after applying this missed a change that the events did not name
// (a batch announced by its first record) and must load the whole snapshot.
// Errors: WORLD_NOT_FOUND; WORKSPACE_LOAD_FAILED with the cause.
Json refreshWorkspace(store::Store& store, const std::string& worldId, const std::vector<WorkspaceChange>& changes);

}  // namespace lk::worlds
