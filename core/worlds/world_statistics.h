// The world statistics operation: reads a world's visible modules and entries (under its feature
// switches), its relations and its temporal index rows, and answers the report. Read-only: nothing is
// stored and no change event is published.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// The report of buildStatisticsReport for the world. Entry texts are measured from the measures kept at
// write time (an entry without a current one is measured from its document); a start or end day that
// is blank, not a whole number or out of range counts as absent. Errors: WORLD_NOT_FOUND;
// WORKSPACE_LOAD_FAILED with the cause when the reads fail.
Json worldStatistics(store::Store& store, const std::string& worldId);

}  // namespace lk::worlds
