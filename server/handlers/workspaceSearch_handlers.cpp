// Handlers of the "workspaceSearch" service.
#include "core/shell/workspace_search_service.h"
#include "rpc_handlers.gen.h"
#include "server/app_context.h"
#include "server/rpc_call.h"

namespace lk::server::handlers {

Json workspaceSearch_search(RpcCall& call) {
  // Searches the world's stored workspace for the query and converts the result to JSON. Nothing
  // is announced.
  return shell::toJson(shell::searchStoredWorkspace(call.app().store, call.string("worldId"), call.string("query")));
}

}  // namespace lk::server::handlers
