// Handlers of the "timeline" service: the timeline's view, actions and chronicle, and the world's eras.
#include "core/time/era_repository.h"
#include "core/time/timeline_service.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Each helper builds a fresh object over the app's store per call.
time::TimelineService timelineOf(RpcCall& call) { return time::TimelineService(call.app().store); }
time::EraRepository eras(RpcCall& call) { return time::EraRepository(call.app().store); }
// A missing "action" argument becomes a null Json instead of an error.
Json actionOf(RpcCall& call) { return call.has("action") ? call.json("action") : Json(); }

}  // namespace

Json timeline_load(RpcCall& call) {
  // load and view differ only in the last flag passed to the service: true here, false in view.
  return timelineOf(call).view(call.string("worldId"), call.json("state"), actionOf(call), true);
}

Json timeline_view(RpcCall& call) {
  return timelineOf(call).view(call.string("worldId"), call.json("state"), actionOf(call), false);
}

Json timeline_chronicle(RpcCall& call) {
  return timelineOf(call).chronicle(call.string("worldId"), call.json("state"), call.string("localDate"));
}

Json timeline_listEras(RpcCall& call) { return array(eras(call).listByWorld(call.string("worldId"))); }

// Creating or updating an era publishes no event.
Json timeline_createEra(RpcCall& call) { return eras(call).create(call.string("worldId"), call.json("era")); }

Json timeline_updateEra(RpcCall& call) { return orNull(eras(call).update(call.string("id"), call.json("patch"))); }

Json timeline_deleteEra(RpcCall& call) {
  const std::string id = call.string("id");
  // The world is read before removal. An unknown era id gives an empty world.
  const std::string worldId = worldOf(eras(call).get(id));
  const auto changed = eras(call).remove(id);
  // remove returns the ids of entries it changed, and each one gets its own "entry" updated event.
  for (const auto& entryId : changed) announce(call, "entry", "updated", worldId, entryId);
  return array(changed);
}

Json timeline_saveEraForm(RpcCall& call) { return eras(call).saveForm(call.string("worldId"), call.json("form")); }

}  // namespace lk::server::handlers
