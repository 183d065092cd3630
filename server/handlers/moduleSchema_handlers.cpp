// Handlers of the "moduleSchema" service: the module editor's catalogue, draft edits and views, and
// the save and delete that announce their changes.
#include "core/worlds/field_builder.h"
#include "core/worlds/field_types.h"
#include "core/worlds/module_draft_edits.h"
#include "core/worlds/module_groups.h"
#include "core/worlds/module_schema_service.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Each call builds a fresh service over the app's store.
worlds::ModuleSchemaService service(RpcCall& call) { return worlds::ModuleSchemaService(call.app().store); }

}  // namespace

// The catalogue takes no arguments. The blank field form is added under "blankField" so the editor
// receives both in one reply.
Json moduleSchema_catalogue(RpcCall&) {
  Json catalogue = worlds::moduleSchemaCatalogue();
  catalogue["blankField"] = worlds::blankFieldForm();
  return catalogue;
}

Json moduleSchema_loadForEdit(RpcCall& call) {
  return service(call).loadForEdit(call.string("worldId"), call.string("moduleId"));
}

// A missing "confirmed" counts as false. This handler announces nothing, whatever the service does
// with the draft.
Json moduleSchema_edit(RpcCall& call) {
  return service(call).edit(call.string("worldId"), call.string("moduleId"), call.json("draft"), call.json("edit"),
                            call.optionalBoolean("confirmed").value_or(false));
}

// Field form edits go straight to the core with only the store's clock, not through the service.
Json moduleSchema_editFieldForm(RpcCall& call) {
  return worlds::editFieldForm(call.json("form"), call.json("edit"), call.app().store.clock());
}

Json moduleSchema_view(RpcCall& call) { return service(call).view(call.string("moduleId"), call.json("draft")); }

// The event's action follows saved.created, so one handler serves both the first save and later
// saves.
Json moduleSchema_save(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  const auto saved = service(call).save(worldId, call.string("moduleId"), call.json("draft"));
  const std::string id = saved.module.value("id", "");
  announce(call, "module", saved.created ? "created" : "updated", worldId, id);
  // A batch names its first record; the workspace copy checks the rest by its fingerprints.
  if (!saved.prunedEntryIds.empty()) announce(call, "entry", "updated", worldId, saved.prunedEntryIds.front());
  // The reply carries the module, the created flag and the pruned entry ids converted to a JSON
  // array.
  return Json{{"module", saved.module}, {"created", saved.created}, {"prunedEntryIds", array(saved.prunedEntryIds)}};
}

// remove returns the deleted module's world, which the event needs. The delete is announced
// unconditionally and the reply is null.
Json moduleSchema_delete(RpcCall& call) {
  const std::string id = call.string("moduleId");
  const std::string worldId = service(call).remove(id);
  announce(call, "module", "deleted", worldId, id);
  return nullptr;
}

Json moduleSchema_groupModulesForTree(RpcCall& call) { return worlds::groupModulesForTree(call.json("modules")); }

}  // namespace lk::server::handlers
