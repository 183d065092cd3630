// Handlers of the "workspace" service: the open world (world, modules, derived data), its partial reload, the overview
// and the first-role guide.
#include "core/worlds/dashboard.h"
#include "core/worlds/first_role.h"
#include "core/worlds/workspace_snapshot.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json workspace_loadWorld(RpcCall& call) { return worlds::openWorkspace(call.app().store, call.string("worldId")); }

Json workspace_refresh(RpcCall& call) {
  return worlds::refreshWorkspace(call.app().store, call.string("worldId"),
                                  worlds::workspaceChangesFromJson(call.json("changes")));
}

Json workspace_dashboardView(RpcCall& call) { return worlds::dashboardView(call.app().store, call.string("worldId")); }

Json workspace_createFirstRole(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  auto role = worlds::createFirstRole(call.app().store, worldId, call.string("name"), call.string("identity"),
                                      call.string("notes"));
  announce(call, "entry", "created", worldId, role.entry.value("id", ""));
  return Json{{"entry", std::move(role.entry)}, {"suggestRelation", role.suggestRelation}};
}

}  // namespace lk::server::handlers
