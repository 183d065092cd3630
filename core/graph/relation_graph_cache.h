// The relation graph's rows of a world kept beside each database connection and brought up to date
// from the rows the store reports as written, so that an answer after a save reads only what the save
// changed, and one asked again with other filters reads nothing.
#pragma once

#include <cstdint>
#include <string>

#include "core/graph/relation_graph_source.h"
#include "core/store/store.h"

namespace lk::graph {

// The world's graph source as the store holds it now; null when the world is not stored or there is
// no database. Valid until the next call on the same connection. Callers run under the core's one mutex.
GraphSource* cachedGraphSource(store::Store& store, const std::string& worldId);

// How many times this connection read a world's rows whole (a first answer, another connection's
// commit, a large write); the rest were brought up to date row by row.
std::uint64_t graphSourceWholeReads(store::Store& store);

}  // namespace lk::graph
