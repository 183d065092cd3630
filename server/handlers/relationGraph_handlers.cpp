// Handlers of the "relationGraph" service: the graph page's model and its relation type manager.
#include <chrono>

#include "core/common/input_bounds.h"
#include "core/graph/relation_graph_query.h"
#include "core/graph/relation_graph_view.h"
#include "core/graph/relation_type_input.h"
#include "core/graph/relation_type_manager.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Manager ids carry the time they were made, as the dictionary manager's own ids always have.
std::string managerId() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return graph::managerTypeId(now.count());
}

}  // namespace

Json relationGraph_view(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  requireTextWithin(worldId, kMaxLabelLength, "worldId");
  return graph::relationGraphView(call.app().store, graph::relationGraphQueryFromJson(worldId, call.json("query")));
}

Json relationGraph_addType(RpcCall& call) {
  const Json& catalog = call.json("catalog");
  graph::checkRelationTypeList(catalog);
  const std::string name = call.string("name");
  const std::string category = call.string("category");
  graph::checkRelationTypeNameAndCategory(name, category);
  return graph::managerAddType(catalog, name, category, managerId);
}

Json relationGraph_saveTypes(RpcCall& call) {
  return graph::saveManagedCatalog(call.app().store, call.string("worldId"), call.json("catalog"));
}

}  // namespace lk::server::handlers
