// The workspace search over a stored world: its visible modules and entries, then the scoring.
#pragma once

#include <string>

#include "core/shell/workspace_search.h"
#include "core/store/store.h"

namespace lk::shell {

// Searches the world's visible modules and entries (feature switches applied). A missing world or
// database finds nothing.
SearchResults searchStoredWorkspace(store::Store& store, const std::string& worldId, const std::string& query);

}  // namespace lk::shell
