// Handlers of the "relationPanel" service: what the entry editor's relation panel shows, read in the
// core. Nothing here writes; drafts change in the page and reach the store when the entry is saved.
#include "core/common/input_bounds.h"
#include "core/graph/relation_panel_view.h"
#include "core/graph/relation_targets.h"
#include "core/graph/relation_type_input.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Ids and module filters are labels; a longer one names nothing that can be stored.
void requireIds(std::initializer_list<std::string_view> ids) {
  for (const auto id : ids) requireTextWithin(id, kMaxLabelLength, "An id");
}

}  // namespace

Json relationPanel_relationTargetCandidates(RpcCall& call) {
  graph::RelationTargetQuery q;
  q.worldId = call.string("worldId");
  q.entryId = call.string("entryId");
  q.moduleFilter = call.optionalString("moduleFilter").value_or("");
  q.search = call.optionalString("q").value_or("");
  q.selectedId = call.optionalString("selectedId").value_or("");
  requireIds({q.worldId, q.entryId, q.moduleFilter, q.selectedId});
  requireTextWithin(q.search, kMaxLabelLength, "q");
  const auto limit = call.optionalInteger("limit").value_or(0);
  if (limit < 0) throw CoreError(codes::invalidArgument, "limit must not be negative.");
  q.limit = static_cast<std::size_t>(limit);
  return graph::relationTargetCandidates(call.app().store, q);
}

Json relationPanel_careerTargets(RpcCall& call) {
  const std::string worldId = call.string("worldId"), entryId = call.string("entryId");
  requireIds({worldId, entryId});
  return graph::careerTargets(call.app().store, worldId, entryId);
}

Json relationPanel_view(RpcCall& call) {
  graph::RelationPanelQuery q{call.string("worldId"), call.string("entryId"), call.string("moduleId"),
                              call.optionalString("title").value_or(""), call.json("drafts")};
  requireIds({q.worldId, q.entryId, q.moduleId});
  // The title is the one being typed; the save bounds it, the reading only needs a bound.
  requireTextWithin(q.title, kMaxDescriptionLength, "title");
  return graph::relationPanelView(call.app().store, q);
}

Json relationPanel_pruneConfirmation(RpcCall& call) {
  const auto names = stringList(call, "selectedTypes");
  graph::checkRelationTypeNames(names);
  for (const char* list : {"entryDrafts", "incoming"}) requireCountWithin(call.json(list).size(), graph::kMaxPanelDrafts, list);
  return graph::pruneConfirmation(names, call.json("entryDrafts"), call.json("incoming"));
}

}  // namespace lk::server::handlers
