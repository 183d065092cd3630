// What the library page shows: the worlds matching the search as cards (with the sample mark and
// the resume position), the recent worlds and the world count.
#pragma once

#include <string_view>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// One world as the library shows it: {world, isSample, overviewUrl, resumeUrl, locationLabel}.
Json worldCard(const Json& world);

// {worlds: cards matching the search, newest visit first; recentIds: the first six of them;
//  worldCount: every world but the sample; totalCount; hasWorlds; hasSearchResults}.
Json libraryView(store::Store& store, std::string_view search);

}  // namespace lk::worlds
