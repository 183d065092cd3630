// Handlers of the "sampleWorld" service: the copy of the sample into a world of the user's own.
#include "core/worlds/sample_copy.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json sampleWorld_copyToUserWorld(RpcCall& call) {
  const std::string id = worlds::copyToUserWorld(call.app().store, call.string("worldId"));
  // The library lists worlds from the event stream; the import itself announces nothing.
  announce(call, "world", "created", id, id);
  return id;
}

}  // namespace lk::server::handlers
