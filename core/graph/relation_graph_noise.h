// The graph's noise reducer: which of the shown entries become nodes, so that a large world stays
// readable. Caps take the first entries in entry order; nodes are sorted only afterwards.
#pragma once

#include <cstddef>
#include <vector>

#include "core/graph/relation_graph_query.h"
#include "core/graph/relation_graph_source.h"

namespace lk::graph {

// Up to this many shown entries every level keeps them all.
inline constexpr std::size_t kNoiseFreeEntries = 24;
inline constexpr std::size_t kFocusCap = 36;
inline constexpr std::size_t kBalancedCap = 64;

// The positions (in source.entries, entry order) of the shown entries kept as nodes. Degrees count
// every passing relation at an entry, whether or not its other end is shown.
std::vector<std::size_t> reduceNoise(const GraphSource& source, const std::vector<std::size_t>& shown,
                                     const std::vector<std::size_t>& passing, const RelationGraphQuery& query);

}  // namespace lk::graph
