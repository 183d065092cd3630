// Handlers of the "editorDraftRules" service: the editors' dirty tests, answered by the core.
#include "core/store/editor_draft_dirty.h"
#include "core/worlds/module_normalise.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json editorDraftRules_isEntryDraftDirty(RpcCall& call) {
  return store::isEntryDraftDirty(call.json("storedEntry"), call.json("storedOutgoing"), call.json("draft"),
                                  call.json("draftOutgoing"));
}

Json editorDraftRules_isNewModuleDraftDirty(RpcCall& call) { return store::isNewModuleDraftDirty(call.json("draft")); }

Json editorDraftRules_isModuleDraftDirty(RpcCall& call) {
  return worlds::isModuleDraftDirty(call.json("storedModule"), call.json("draft"));
}

}  // namespace lk::server::handlers
