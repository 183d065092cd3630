// Opening the entry editor: one bundle with everything the page shows first, small enough for any
// world (pickers and suggestions ask the core by search instead of receiving the world's entries).
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// The bundle for a stored entry (entryId) or a new one ("new" with moduleId):
// {entry (null when new), module, world, visibleModules, outgoing, incoming, relatedEntries (id,
// title, moduleId of each entry the relations name), treeNodes (the module's folder tree),
// relationTypes, calendar ({system, regime, stored}), eras, annotations (stored entries only),
// draftId, restoredDraft (the editor draft newer than the entry and of the same world and module,
// else null; a stale draft of a stored entry is deleted)}.
// Errors: ENTRY_CREATE_MODULE_ID_REQUIRED for "new" without a module; ENTRY_EDITOR_INIT_FAILED when
// the module is not the world's or the new-entry bundle cannot be read; ENTRY_NOT_FOUND when the
// entry is not the world's; ENTRY_EDITOR_LOAD_FAILED when a stored entry's bundle cannot be read.
Json openEntryEditor(store::Store& store, const std::string& worldId, const std::string& entryId,
                     const std::string& moduleId);

}  // namespace lk::worlds
