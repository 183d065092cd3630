// The world overview: the header line, the stat cards, the resume card, the one next step the world
// most needs, and a snapshot of the modules with their latest entries.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// {worldId, worldName, isSample, header, stats, resume: {url, label} | null,
//  recommendation: {key, title, description?, actionLabel, to},
//  snapshot: [{moduleId, name, tone, entryCount, entries: [{id, title, summary, tags, relationCount}]}]}.
// Errors: WORLD_NOT_FOUND; WORKSPACE_LOAD_FAILED with the cause.
Json dashboardView(store::Store& store, const std::string& worldId);

// encodeURIComponent, for ids placed in a query.
std::string encodeUriComponent(const std::string& text);

}  // namespace lk::worlds
