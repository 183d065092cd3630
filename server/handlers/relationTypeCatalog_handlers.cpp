// Handlers of the "relationTypeCatalog" service: the relation categories, and the readings of a
// relation from either end.
#include "core/graph/relation_categories.h"
#include "core/graph/relation_reading.h"
#include "rpc_handlers.gen.h"
#include "server/rpc_call.h"

namespace lk::server::handlers {

Json relationTypeCatalog_categories(RpcCall& call) {
  return graph::relationCategoryOptions(call.optionalBoolean("withAll").value_or(false));
}

Json relationTypeCatalog_describeRelation(RpcCall& call) {
  const Json* catalog = call.has("catalog") ? &call.json("catalog") : nullptr;
  return graph::relationReadingJson(graph::describeRelationForEntry(
      call.json("relation"), call.string("currentEntryId"), call.string("currentTitle"), call.string("otherTitle"), catalog));
}

}  // namespace lk::server::handlers
