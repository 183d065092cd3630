// The last graph source read on a connection, kept until the connection writes anything or another
// connection commits: a page that asks again with other filters costs no new read of a large world.
#pragma once

#include <string>

#include "core/graph/relation_graph_source.h"
#include "core/store/store.h"

namespace lk::graph {

// The world's graph source, read again only when the database changed since the kept one was read;
// null when the world is not stored or there is no database. Valid until the next call. Callers run
// under the core's one mutex.
GraphSource* cachedGraphSource(store::Store& store, const std::string& worldId);

// Marks the kept source current after a write of the caller's own that leaves it right (the catalogue
// merge writes only device preferences).
void keepGraphSourceCurrent(store::Store& store);

}  // namespace lk::graph
