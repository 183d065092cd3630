// Handlers of the "entryCollections" service: the setting packs page's view, its dialogs' entry lists
// and the generation from a main entry's relations.
#include "core/worlds/collection_candidates.h"
#include "core/worlds/collection_generation.h"
#include "core/worlds/collections_view.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json entryCollections_view(RpcCall& call) {
  // When collapsed is missing or not an array, the view is built with nothing collapsed instead of
  // failing on the argument.
  const std::vector<std::string> collapsed =
      call.json("collapsed").is_array() ? stringList(call, "collapsed") : std::vector<std::string>{};
  // An absent selectedFolderId is passed as the empty string.
  return worlds::collectionsView(call.app().store, call.string("worldId"),
                                 call.optionalString("selectedFolderId").value_or(""), collapsed);
}

Json entryCollections_mainEntryCandidates(RpcCall& call) {
  // An absent query is passed as the empty string.
  return worlds::mainEntryCandidates(call.app().store, call.string("worldId"), call.optionalString("query").value_or(""));
}

Json entryCollections_addCandidates(RpcCall& call) {
  return worlds::addCandidates(call.app().store, call.string("worldId"), call.string("folderId"),
                               call.optionalString("query").value_or(""));
}

Json entryCollections_generationCandidates(RpcCall& call) {
  return worlds::generationCandidates(call.app().store, call.string("folderId"));
}

Json entryCollections_generate(RpcCall& call) {
  Json out = worlds::generateFromMainEntry(call.app().store, call.string("folderId"));
  // The tree event is sent only if the generation placed nodes or created folders, so a run that
  // changed nothing announces nothing. The world and folder in the event come from the result,
  // because the call names only the folder.
  if (!out["nodeIds"].empty() || !out["createdFolderIds"].empty()) {
    announce(call, "tree", "updated", out["worldId"].get<std::string>(), out["folderId"].get<std::string>());
  }
  return out;
}

}  // namespace lk::server::handlers
