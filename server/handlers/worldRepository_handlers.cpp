// Handlers of the "worldRepository" service.
#include "core/store/world_repository.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Builds a fresh WorldRepository over the app's store on each call.
store::WorldRepository worlds(RpcCall& call) { return store::WorldRepository(call.app().store); }

}  // namespace

Json worldRepository_listWorlds(RpcCall& call) { return array(worlds(call).listWorlds()); }

// orNull turns an absent world into a null answer.
Json worldRepository_getWorldById(RpcCall& call) { return orNull(worlds(call).getWorldById(call.string("id"))); }

// The created world is announced under the "id" of the world that createWorld returns, in both id
// positions. A world without "id" is announced with an empty id.
Json worldRepository_createWorld(RpcCall& call) {
  Json world = worlds(call).createWorld(call.json("world"));
  announce(call, "world", "created", world.value("id", ""), world.value("id", ""));
  return world;
}

// Announces only when updateWorld returns a world. An absent world answers null with nothing
// announced.
Json worldRepository_updateWorld(RpcCall& call) {
  const std::string id = call.string("id");
  auto world = worlds(call).updateWorld(id, call.json("patch"));
  if (world) announce(call, "world", "updated", id, id);
  return orNull(world);
}

Json worldRepository_updateWorldVisit(RpcCall& call) {
  // When "at" is absent, the store clock's current time is used as the visit time.
  const std::string at = call.optionalString("at").value_or(call.app().store.clock().now());
  // A visit changes no content, so no page needs to reload: nothing is announced.
  worlds(call).updateWorldVisit(call.string("id"), call.string("route"), at);
  return nullptr;
}

// Unlike updateWorld, this announces an update every time updateWorldFeatureSettings returns.
Json worldRepository_updateWorldFeatureSettings(RpcCall& call) {
  const std::string id = call.string("id");
  Json world = worlds(call).updateWorldFeatureSettings(id, call.json("settings"));
  announce(call, "world", "updated", id, id);
  return world;
}

Json worldRepository_deleteWorld(RpcCall& call) {
  const std::string id = call.string("id");
  worlds(call).deleteWorld(id);
  announce(call, "world", "deleted", id, id);
  return nullptr;
}

Json worldRepository_exists(RpcCall& call) { return worlds(call).exists(call.string("id")); }

}  // namespace lk::server::handlers
