// Which relations pass the graph's filters and which entries are shown for them, with the relation
// type choices of the chosen category.
#pragma once

#include <string>
#include <vector>

#include "core/graph/relation_graph_query.h"
#include "core/graph/relation_graph_source.h"

namespace lk::graph {

struct GraphFilterResult {
  std::vector<std::size_t> passing;       // positions in source.relations, in their order
  std::vector<std::size_t> shown;         // positions in source.entries, in entry order
  std::vector<std::string> typeOptions;   // trimmed type names of the chosen category, Chinese order
  std::string type = "all";               // the type filtered by: the asked one, or "all" when it is
                                          // not among the options of the chosen category
};

// The relations' categories must be resolved.
GraphFilterResult filterGraph(const GraphSource& source, const RelationGraphQuery& query);

// The search text as matched: trimmed and lower-cased.
std::string searchNeedle(const std::string& search);

}  // namespace lk::graph
