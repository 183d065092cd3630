// What the library page shows: the worlds matching the search as cards (with the sample mark and
// the resume position), the recent worlds and the world count.
#pragma once

#include <string_view>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// The world as a card shows it: the stored record with every field the program knows read
// tolerantly (one of the wrong kind left out), and name, description and tags always there ("" and []
// when the record has none). The record itself is not changed.
Json worldForCard(const Json& world);

// One world as the library shows it: {world (worldForCard), isSample, overviewUrl, resumeUrl,
// locationLabel}.
Json worldCard(const Json& world);

// {worlds: cards matching the search, newest visit first; recentIds: the first six of them;
//  worldCount: every world but the sample; totalCount; hasWorlds; hasSearchResults}.
Json libraryView(store::Store& store, std::string_view search);

}  // namespace lk::worlds
