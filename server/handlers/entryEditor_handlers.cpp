// Handlers of the "entryEditor" service: the entry editor's save, delete with undo, and page bundle.
#include "core/worlds/entry_editor_collections.h"
#include "core/worlds/entry_editor_delete.h"
#include "core/worlds/entry_editor_incoming.h"
#include "core/worlds/entry_editor_open.h"
#include "core/worlds/entry_editor_reference_picker.h"
#include "core/worlds/entry_editor_save.h"
#include "core/worlds/entry_editor_tags.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json entryEditor_openEntryEditor(RpcCall& call) {
  return worlds::openEntryEditor(call.app().store, call.string("worldId"), call.string("entryId"),
                                 call.optionalString("moduleId").value_or(""));
}

Json entryEditor_saveEntry(RpcCall& call) {
  worlds::EntrySave save;
  save.worldId = call.string("worldId");
  save.entryId = call.string("entryId");
  save.create = call.boolean("create");
  save.draft = call.json("draft");
  save.relationDrafts = call.json("relationDrafts");
  save.draftId = call.optionalString("draftId").value_or("");
  auto saved = worlds::saveEntry(call.app().store, save);
  const std::string entryId = saved.entry.value("id", "");
  announce(call, "entry", saved.created ? "created" : "updated", save.worldId, entryId);
  announce(call, "relation", "updated", save.worldId, entryId);
  return Json{{"entry", std::move(saved.entry)}, {"outgoing", array(std::move(saved.outgoing))}, {"created", saved.created}};
}

Json entryEditor_deleteEntry(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  const std::string entryId = call.string("entryId");
  const auto deleted = worlds::deleteEntry(call.app().store, worldId, entryId);
  announce(call, "entry", "deleted", worldId, entryId);
  announce(call, "relation", "deleted", worldId, entryId);
  if (deleted.treeNodes > 0) announce(call, "tree", "deleted", worldId, entryId);
  if (deleted.annotations > 0) announce(call, "annotation", "deleted", worldId, entryId);
  return Json{{"undoToken", deleted.undoToken},
              {"relations", deleted.relations},
              {"treeNodes", deleted.treeNodes},
              {"annotations", deleted.annotations}};
}

Json entryEditor_restoreDeletedEntry(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  auto restored = worlds::restoreDeletedEntry(call.app().store, worldId, call.string("undoToken"));
  const std::string entryId = restored.entry.value("id", "");
  announce(call, "entry", "created", worldId, entryId);
  announce(call, "relation", "updated", worldId, entryId);
  if (restored.treeNodes > 0) announce(call, "tree", "created", worldId, entryId);
  if (restored.annotations > 0) announce(call, "annotation", "created", worldId, entryId);
  return Json{{"entry", std::move(restored.entry)},
              {"relations", restored.relations},
              {"treeNodes", restored.treeNodes},
              {"annotations", restored.annotations}};
}

Json entryEditor_suggestTags(RpcCall& call) {
  return worlds::suggestTags(call.app().store, call.string("worldId"), call.string("entryId"), call.string("moduleId"),
                             call.json("draftTags"));
}

Json entryEditor_collectionMemberships(RpcCall& call) {
  return worlds::collectionMemberships(call.app().store, call.string("worldId"), call.string("entryId"));
}

Json entryEditor_deleteIncoming(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  const auto deleted = worlds::deleteIncoming(call.app().store, worldId, call.string("entryId"), stringList(call, "ids"));
  for (const auto& source : deleted.sourceEntryIds) announce(call, "relation", "deleted", worldId, source);
  return Json{{"relationIds", array(deleted.relationIds)}, {"sourceEntryIds", array(deleted.sourceEntryIds)}};
}

Json entryEditor_referencePicker(RpcCall& call) {
  return worlds::referencePicker(call.app().store, {call.string("worldId"), call.string("moduleId"), call.string("fieldKey"),
                                                    call.string("entryId"), call.string("search"), call.json("value")});
}

}  // namespace lk::server::handlers
