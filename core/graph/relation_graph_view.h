// The relation graph page's whole model in one answer: the nodes placed on their ring, the edges with
// their readings and line ends, the counts, headings, explanation lines, legends and filter choices,
// the side panel of the selected node and the relation tree.
#pragma once

#include "core/graph/relation_graph_query.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::graph {

// Reads the world's visible entries, modules and relations (stored relations followed by the field
// reference relations that no stored relation repeats), merges the relation types in use into the
// world's catalogue and stores it when that added a type (no change event: the catalogue is device
// data), then filters, reduces noise, orders and places the nodes. Answers
// {worldId, state "ready" | "noRelations" | "noNodes", emptyTitle, emptyText,
//  nodes [{id, title, summary, moduleId, moduleName, tone, x, y, size, degree, incoming, outgoing, caption}],
//  edges [{id, from, to, relationType, relationTypeCategory, categoryLabel, directional, reference,
//          fromTitle, toTitle, semanticSentence, directionSummary, tooltip, fromRoleLabel, toRoleLabel,
//          roleName, termStatus, termStartText, termEndText, termSummary, note, x1, y1, x2, y2, labelX, labelY}],
//  counts {nodes, edges, shownEntries, passingRelations, hiddenNodes, hiddenEdges, relations},
//  heading, noiseLine, hiddenLine, moduleOptions, scopeEnabled, categoryOptions, typeOptions, type,
//  moduleLegend, categoryLegend, selectedId, selectionCleared, panel, tree, catalog}.
// Errors: WORLD_NOT_FOUND for a world that is not stored (or no database); INVALID_ARGUMENT never
// (the query is read by relationGraphQueryFromJson).
Json relationGraphView(store::Store& store, const RelationGraphQuery& query);

}  // namespace lk::graph
