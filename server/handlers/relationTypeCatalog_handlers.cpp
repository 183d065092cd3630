// Handlers of the "relationTypeCatalog" service: each world's relation types as this device keeps
// them, the relation categories, and the readings of a relation from either end. Writes publish no
// change event: the catalogue is a device preference, not world content.
#include "core/graph/relation_categories.h"
#include "core/graph/relation_reading.h"
#include "core/graph/relation_type_store.h"
#include "core/store/relation_repository.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

graph::RelationTypeCatalogStore catalogs(RpcCall& call) { return graph::RelationTypeCatalogStore(call.app().store); }

}  // namespace

Json relationTypeCatalog_read(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  if (!call.optionalBoolean("merge").value_or(false)) return catalogs(call).read(worldId);
  // Graph and editor loads merge: a world that arrived by import gets the types its relations use.
  const auto relations = store::RelationRepository(call.app().store).listByWorld(worldId);
  return catalogs(call).mergeFromRelations(worldId, relations);
}

Json relationTypeCatalog_write(RpcCall& call) {
  return catalogs(call).write(call.string("worldId"), call.json("catalog"));
}

Json relationTypeCatalog_ensure(RpcCall& call) {
  return catalogs(call).ensure(call.string("worldId"), call.string("name"), call.string("category"));
}

Json relationTypeCatalog_disable(RpcCall& call) {
  return catalogs(call).disable(call.string("worldId"), stringList(call, "names"));
}

Json relationTypeCatalog_categories(RpcCall& call) {
  return graph::relationCategoryOptions(call.optionalBoolean("withAll").value_or(false));
}

Json relationTypeCatalog_describeRelation(RpcCall& call) {
  const Json* catalog = call.has("catalog") ? &call.json("catalog") : nullptr;
  return graph::relationReadingJson(graph::describeRelationForEntry(
      call.json("relation"), call.string("currentEntryId"), call.string("currentTitle"), call.string("otherTitle"), catalog));
}

}  // namespace lk::server::handlers
