// Handlers of the "editorDraftRepository" service. Drafts are the editor's private state: their
// writes announce nothing.
#include "core/store/editor_draft_repository.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

store::EditorDraftRepository drafts(RpcCall& call) { return store::EditorDraftRepository(call.app().store); }

}  // namespace

Json editorDraftRepository_getById(RpcCall& call) { return orNull(drafts(call).getById(call.string("id"))); }

Json editorDraftRepository_upsert(RpcCall& call) { return drafts(call).upsert(call.json("draft")); }

Json editorDraftRepository_delete(RpcCall& call) { return drafts(call).remove(call.string("id")); }

}  // namespace lk::server::handlers
