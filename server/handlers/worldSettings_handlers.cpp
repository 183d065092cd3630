// Handlers of the "worldSettings" service: the world settings page's reads and writes.
#include "core/text/js_string.h"
#include "core/worlds/world_settings.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json worldSettings_view(RpcCall& call) { return worlds::worldSettingsView(call.app().store, call.string("worldId")); }

Json worldSettings_saveMeta(RpcCall& call) {
  const std::string id = call.string("worldId");
  // The four strings are passed as one brace-initialised value in the order name, description,
  // genre, tagsText. This order must match that value's field order.
  Json world = worlds::saveWorldMeta(call.app().store, id,
                                     {call.string("name"), call.string("description"), call.string("genre"), call.string("tagsText")});
  announce(call, "world", "updated", id, id);
  return world;
}

Json worldSettings_setFeature(RpcCall& call) {
  const std::string id = call.string("worldId");
  auto out = worlds::setFeatureEnabled(call.app().store, id, call.string("key"), call.boolean("enabled"));
  // The two announcements are independent. The world is announced as updated only when the flag
  // really changed. A module is announced as created only when enabling made one, under the
  // module's "id" read with textOf. A call that changes nothing announces nothing.
  if (out.changed) announce(call, "world", "updated", id, id);
  if (out.createdModule) announce(call, "module", "created", id, text::textOf(*out.createdModule, "id"));
  // createdModule is null in the answer when none was made. The parts of out are moved, because
  // out is not used afterwards.
  return Json{{"world", std::move(out.world)},
              {"createdModule", out.createdModule ? std::move(*out.createdModule) : Json()},
              {"changed", out.changed}};
}

Json worldSettings_lawModuleHasEntries(RpcCall& call) {
  return worlds::lawModuleHasEntries(call.app().store, call.string("worldId"));
}

Json worldSettings_importTemplate(RpcCall& call) {
  auto t = worlds::importTemplate(call.string("kind"));
  return Json{{"fileName", std::move(t.fileName)}, {"mimeType", std::move(t.mimeType)}, {"text", std::move(t.text)}};
}

// Answers the configured protocolPageOrigin as it stands. It is read from the configuration, not
// from the store.
Json worldSettings_openDataAddress(RpcCall& call) { return call.app().config.protocolPageOrigin; }

}  // namespace lk::server::handlers
