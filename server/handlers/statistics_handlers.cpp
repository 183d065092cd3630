// Handlers of the "statistics" service: the world statistics report.
#include "core/worlds/world_statistics.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json statistics_report(RpcCall& call) { return worlds::worldStatistics(call.app().store, call.string("worldId")); }

}  // namespace lk::server::handlers
