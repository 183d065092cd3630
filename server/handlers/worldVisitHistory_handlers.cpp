// Handlers of the "worldVisitHistory" service.
#include "core/worlds/visit_history.h"
#include "rpc_handlers.gen.h"
#include "server/app_context.h"
#include "server/rpc_call.h"

namespace lk::server::handlers {

// A visit changes no content: announcing it would make every open workspace reload on each navigation.
Json worldVisitHistory_record(RpcCall& call) { return worlds::recordVisit(call.app().store, call.string("url")); }

}  // namespace lk::server::handlers
