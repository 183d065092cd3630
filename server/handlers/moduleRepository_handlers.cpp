// Handlers of the "moduleRepository" service.
#include "core/store/module_repository.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Each call builds a fresh repository over the app's store. Handlers that use it twice, such as
// delete, keep one copy in a local.
store::ModuleRepository modules(RpcCall& call) { return store::ModuleRepository(call.app().store); }

}  // namespace

Json moduleRepository_listByWorld(RpcCall& call) { return array(modules(call).listByWorld(call.string("worldId"))); }

Json moduleRepository_getById(RpcCall& call) { return orNull(modules(call).getById(call.string("id"))); }

// The returned record supplies both the world and the id of the "created" event. A record without
// a string worldId is announced with an empty world.
Json moduleRepository_create(RpcCall& call) {
  Json module = modules(call).create(call.json("module"));
  announce(call, "module", "created", worldOf(module), module.value("id", ""));
  return module;
}

// Only a found record is announced. A missing id publishes nothing and returns null.
Json moduleRepository_update(RpcCall& call) {
  auto module = modules(call).update(call.string("id"), call.json("patch"));
  if (module) announce(call, "module", "updated", worldOf(module), call.string("id"));
  return orNull(module);
}

// A group rename is announced as a plain "updated" event of the module.
Json moduleRepository_updateGroup(RpcCall& call) {
  auto module = modules(call).updateGroup(call.string("id"), call.string("name"));
  if (module) announce(call, "module", "updated", worldOf(module), call.string("id"));
  return orNull(module);
}

// The world for the event comes from the arguments, not from a record. Only a move that reports
// true is announced.
Json moduleRepository_moveWithinWorld(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  const std::string moduleId = call.string("moduleId");
  const bool moved = modules(call).moveWithinWorld(worldId, moduleId, call.string("direction"));
  if (moved) announce(call, "module", "updated", worldId, moduleId);
  return moved;
}

// A whole reorder becomes one event, which names the first id of the list.
Json moduleRepository_updateSortOrders(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  const auto ids = stringList(call, "ids");
  const bool done = modules(call).updateSortOrders(worldId, ids);
  if (done) announce(call, "module", "updated", worldId, ids.front());
  return done;
}

// The world is read before removal because the record can no longer be looked up once it is
// deleted.
Json moduleRepository_delete(RpcCall& call) {
  const std::string id = call.string("id");
  auto repo = modules(call);
  const std::string worldId = worldOf(repo.getById(id));
  const bool deleted = repo.remove(id);
  if (deleted) announce(call, "module", "deleted", worldId, id);
  return deleted;
}

Json moduleRepository_countByWorld(RpcCall& call) { return modules(call).countByWorld(call.string("worldId")); }

}  // namespace lk::server::handlers
