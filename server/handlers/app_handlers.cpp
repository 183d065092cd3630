// Handlers of the "app" service: facts about the running program.
#include "rpc_handlers.gen.h"
#include "server/server_config.h"

namespace lk::server::handlers {

Json app_version(RpcCall&) { return kVersion; }

}  // namespace lk::server::handlers
