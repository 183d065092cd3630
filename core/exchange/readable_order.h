// The orders the world dossier lists things in: modules, entries and the folders (and entry
// placements) of a module's entry tree. The folder order is the document's own: unlike the tree's
// display order it never looks at createdAt.
#pragma once

#include <vector>

#include "core/text/json.h"

namespace lk::exchange {

// sortOrder ascending (a module without a numeric sortOrder after all that have one), then name in
// Chinese collation, then id.
std::vector<const Json*> sortModulesForDocument(const std::vector<const Json*>& modules);

// sortOrder ascending (missing or non-numeric last), then title in Chinese collation, then updatedAt
// newest first, then id.
std::vector<const Json*> sortEntriesForDocument(const std::vector<const Json*>& entries);

// The document folder order of tree nodes: sortOrder ascending (missing or non-numeric counts as 0),
// then title in Chinese collation, then id.
std::vector<const Json*> sortNodesForDocument(const std::vector<const Json*>& nodes);

}  // namespace lk::exchange
