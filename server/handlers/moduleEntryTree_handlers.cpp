// Handlers of the "moduleEntryTree" service: a module's entry tree assembled from the stored nodes
// and the module's visible entries.
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/module_tree.h"
#include "core/store/tree_node_repository.h"
#include "core/store/world_repository.h"
#include "core/worlds/module_visibility.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json moduleEntryTree_assemble(RpcCall& call) {
  auto& store = call.app().store;
  const std::string worldId = call.string("worldId");
  const auto module = store::ModuleRepository(store).getById(call.string("moduleId"));
  if (!module || worldOf(module) != worldId) return nullptr;
  const auto world = store::WorldRepository(store).getWorldById(worldId);
  const auto entries = worlds::filterVisibleEntries(
      world.value_or(Json::object()), {*module}, store::EntryRepository(store).listByModule(worldId, module->value("id", "")));
  return store::assembleModuleTree(*module, store::TreeNodeRepository(store).listByWorld(worldId), entries);
}

}  // namespace lk::server::handlers
