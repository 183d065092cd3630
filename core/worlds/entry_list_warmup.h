// Building the entry list's digest of the worlds the user is likely to open before anyone asks, so
// that the first list query after the program starts costs what any other does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/store/store.h"

namespace lk::worlds {

// The worlds worth digesting at start: the first `count` of the library order (last visited first,
// else newest updatedAt). None without a database.
std::vector<std::string> worldsToWarm(store::Store& store, std::size_t count);

// Digests those worlds (the caller holds the core mutex); returns their ids. A world that cannot be
// read is skipped with a warning.
std::vector<std::string> warmEntryListDigests(store::Store& store, std::size_t count = 2);

}  // namespace lk::worlds
