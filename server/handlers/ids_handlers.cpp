// Handlers of the "ids" service: record identifiers and the store's clock.
#include "rpc_handlers.gen.h"
#include "server/app_context.h"
#include "server/rpc_call.h"

namespace lk::server::handlers {

Json ids_createId(RpcCall& call) {
  return call.app().store.clock().newId(call.optionalString("prefix").value_or("id"));
}

Json ids_nowIso(RpcCall& call) { return call.app().store.clock().now(); }

}  // namespace lk::server::handlers
