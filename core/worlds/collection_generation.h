// Filling a setting pack from its main entry's relations: the candidates with their relation labels,
// and the generation that files each candidate under a child folder named after its module.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// {folderId, mainEntry: {id, title} | null, candidates: [{entryId, title, moduleName, labels: [text]}]}.
// Candidates are the existing entries of the world on the other end of the main entry's stored
// relations (both directions), never the main entry itself, and not yet anywhere in the folder's
// subtree; each with its distinct labels "关联到：type（toRoleLabel）" for relations from the main
// entry and "关联自：type（fromRoleLabel）" for relations to it (the role part only when set); ordered
// by module name, then title, then id. No main entry, or one that is gone: mainEntry null, no
// candidates. Read-only. Errors: TREE_FOLDER_NOT_FOUND unless the id names a setting pack folder.
Json generationCandidates(store::Store& store, const std::string& folderId);

// Files every candidate, in order, under the folder's direct child folder titled with its module name
// ("未知模块" for a missing module), creating that child folder when the folder has none (a created one
// is reused by later candidates). One transaction: a failure leaves the tree as it was. A second run
// finds no candidates and writes nothing.
// Returns {folderId, worldId, hasMainEntry, added, createdFolderIds: [..], nodeIds: [..]}.
// Errors: TREE_FOLDER_NOT_FOUND; DB_UNAVAILABLE; the repository's errors for a folder title that
// cannot be stored (INVALID_ARGUMENT past a label's length).
Json generateFromMainEntry(store::Store& store, const std::string& folderId);

}  // namespace lk::worlds
