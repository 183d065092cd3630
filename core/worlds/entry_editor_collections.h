// The collections ("设定包") that hold an entry, as its editor lists them.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// [{folderId, title, path}] for each collection folder of the world that still exists and holds an
// entry node of the entry, once, ordered by the folder's sortOrder, then title (zh-Hans-CN), then id;
// path = the titles from the root joined by " / ". Empty for an entry of another world. Never throws.
Json collectionMemberships(store::Store& store, const std::string& worldId, const std::string& entryId);

}  // namespace lk::worlds
