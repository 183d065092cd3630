// Handlers of the "worldChangeBus" service: changes the interface announces itself.
#include "core/store/world_change.h"
#include "rpc_handlers.gen.h"
#include "server/rpc_call.h"

namespace lk::server::handlers {

Json worldChangeBus_emit(RpcCall& call) {
  call.publish(store::validWorldChangeEvent(call.json("event")));
  return nullptr;
}

}  // namespace lk::server::handlers
