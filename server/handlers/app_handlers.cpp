// Handlers of the "app" service: facts about the running program.
#include "rpc_handlers.gen.h"
#include "server/app_context.h"
#include "server/rpc_call.h"
#include "server/server_config.h"

namespace lk::server::handlers {

Json app_version(RpcCall&) { return kVersion; }

Json app_siteOrigin(RpcCall& call) { return call.app().config.siteOrigin; }

}  // namespace lk::server::handlers
