// Handlers of the "tagIndex" service: the tag index view and the world-wide tag rewrites.
#include "core/worlds/tag_index.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

// A missing query or selectedKey is passed as an empty string.
Json tagIndex_view(RpcCall& call) {
  return worlds::tagIndexView(call.app().store, call.string("worldId"), call.optionalString("query").value_or(""),
                              call.optionalString("selectedKey").value_or(""));
}

Json tagIndex_renameTag(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  Json out = worlds::renameTag(call.app().store, worldId, call.string("from"), call.string("to"));
  // An event is published only when "written" is non-empty. Its entity id is the result's "name"
  // field, not an entry id.
  if (!out["written"].empty()) announce(call, "entry", "updated", worldId, out["name"].get<std::string>());
  return out;
}

Json tagIndex_removeTag(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  Json out = worlds::removeTag(call.app().store, worldId, call.string("tag"));
  // A removal is announced the same way as a rename: one "entry" event named by the result's
  // "name" field.
  if (!out["written"].empty()) announce(call, "entry", "updated", worldId, out["name"].get<std::string>());
  return out;
}

}  // namespace lk::server::handlers
