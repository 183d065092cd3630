// Handlers of the "moduleRepository" operations that concern a world's system modules.
#include "core/worlds/system_modules.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json moduleRepository_ensureLawSystemModule(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  auto law = worlds::ensureLawSystemModule(call.app().store, worldId);
  if (law.created) announce(call, "module", "created", worldId, law.module.value("id", ""));
  return std::move(law.module);
}

Json moduleRepository_isLawSystemModule(RpcCall& call) { return worlds::isLawSystemModule(call.json("module")); }

}  // namespace lk::server::handlers
