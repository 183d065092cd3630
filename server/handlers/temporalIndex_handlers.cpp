// Handlers of the "temporalIndex" service: reading a world's index rows and rebuilding them.
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/time/temporal_index.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

time::TemporalIndexRepository index(RpcCall& call) { return time::TemporalIndexRepository(call.app().store); }

// The world's database for a rebuild; without one a rebuild does nothing.
store::Database* database(RpcCall& call) { return call.app().store.database(); }

}  // namespace

Json temporalIndex_listByWorld(RpcCall& call) {
  // Tens of thousands of rows pass through as stored, without a parse and a print.
  call.setResultText(store::detail::joinArray(index(call).listTextsByWorld(call.string("worldId"))));
  return Json();
}

Json temporalIndex_listByEntry(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  Json out = Json::array();
  for (auto& row : index(call).listByEntry(call.string("entryId"))) {
    if (store::detail::stringOf(row, "worldId") == worldId) out.push_back(std::move(row));
  }
  return out;
}

Json temporalIndex_rebuildForWorld(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  if (store::Database* db = database(call)) store::detail::requireWorld(*db, worldId);
  return index(call).rebuildForWorld(worldId);
}

Json temporalIndex_rebuildForModule(RpcCall& call) {
  const std::string moduleId = call.string("moduleId");
  if (store::Database* db = database(call)) store::detail::requireModule(*db, moduleId, call.string("worldId"));
  return index(call).rebuildForModule(moduleId);
}

Json temporalIndex_rebuildForEntry(RpcCall& call) {
  const std::string entryId = call.string("entryId");
  if (store::Database* db = database(call)) store::detail::requireEntry(*db, entryId, call.string("worldId"));
  return index(call).rebuildForEntry(entryId);
}

}  // namespace lk::server::handlers
