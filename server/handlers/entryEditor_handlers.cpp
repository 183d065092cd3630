// Handlers of the "entryEditor" service: the entry editor's save, delete with undo, and page bundle.
#include "core/worlds/entry_editor_annotations.h"
#include "core/worlds/entry_editor_collections.h"
#include "core/worlds/entry_editor_delete.h"
#include "core/worlds/entry_editor_folders.h"
#include "core/worlds/entry_editor_incoming.h"
#include "core/worlds/entry_editor_open.h"
#include "core/worlds/entry_editor_reference_picker.h"
#include "core/worlds/entry_editor_save.h"
#include "core/worlds/entry_editor_tags.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

Json entryEditor_openEntryEditor(RpcCall& call) {
  // A missing moduleId is passed as the empty string.
  return worlds::openEntryEditor(call.app().store, call.string("worldId"), call.string("entryId"),
                                 call.optionalString("moduleId").value_or(""));
}

Json entryEditor_saveEntry(RpcCall& call) {
  // The arguments are gathered into an EntrySave; create, draft and relationDrafts are required,
  // and draftId defaults to empty.
  worlds::EntrySave save;
  save.worldId = call.string("worldId");
  save.entryId = call.string("entryId");
  save.create = call.boolean("create");
  save.draft = call.json("draft");
  save.relationDrafts = call.json("relationDrafts");
  save.draftId = call.optionalString("draftId").value_or("");
  auto saved = worlds::saveEntry(call.app().store, save);
  // The id comes from the saved entry rather than from the call's entryId; an entry with no id is
  // announced with an empty id.
  const std::string entryId = saved.entry.value("id", "");
  // The entry event's verb follows saved.created, and a relation update is announced after every
  // save whether or not any relation changed.
  announce(call, "entry", saved.created ? "created" : "updated", save.worldId, entryId);
  announce(call, "relation", "updated", save.worldId, entryId);
  return Json{{"entry", std::move(saved.entry)}, {"outgoing", array(std::move(saved.outgoing))}, {"created", saved.created}};
}

Json entryEditor_deleteEntry(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  const std::string entryId = call.string("entryId");
  // The delete runs first, so if it throws no event is sent.
  const auto deleted = worlds::deleteEntry(call.app().store, worldId, entryId);
  announce(call, "entry", "deleted", worldId, entryId);
  announce(call, "relation", "deleted", worldId, entryId);
  // Tree and annotation events go out only when the delete removed at least one record of that
  // kind, while entry and relation events go out every time.
  if (deleted.treeNodes > 0) announce(call, "tree", "deleted", worldId, entryId);
  if (deleted.annotations > 0) announce(call, "annotation", "deleted", worldId, entryId);
  // The undo token is what restoreDeletedEntry takes back; the counts tell the caller what was
  // removed with the entry.
  return Json{{"undoToken", deleted.undoToken},
              {"relations", deleted.relations},
              {"treeNodes", deleted.treeNodes},
              {"annotations", deleted.annotations}};
}

Json entryEditor_restoreDeletedEntry(RpcCall& call) {
  const std::string worldId = call.string("worldId");
  // The world comes from the call and the rest is found through the token handed out by
  // deleteEntry.
  auto restored = worlds::restoreDeletedEntry(call.app().store, worldId, call.string("undoToken"));
  const std::string entryId = restored.entry.value("id", "");
  // A restore is announced as a creation, mirroring the delete: tree and annotation events only
  // when records of that kind came back.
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
  // The ids argument must be a list of strings naming the incoming relations to remove.
  const auto deleted = worlds::deleteIncoming(call.app().store, worldId, call.string("entryId"), stringList(call, "ids"));
  // One relation event is sent per source entry, named by the source's id rather than by the
  // edited entry's id.
  for (const auto& source : deleted.sourceEntryIds) announce(call, "relation", "deleted", worldId, source);
  return Json{{"relationIds", array(deleted.relationIds)}, {"sourceEntryIds", array(deleted.sourceEntryIds)}};
}

Json entryEditor_referencePicker(RpcCall& call) {
  // The braced list fills the picker request in declaration order, so reordering these same-typed
  // strings would silently swap fields.
  return worlds::referencePicker(call.app().store, {call.string("worldId"), call.string("moduleId"), call.string("fieldKey"),
                                                    call.string("entryId"), call.string("search"), call.json("value")});
}

namespace {

worlds::FolderPanelScope folderScope(RpcCall& call) {
  // The braced order is world, module, entry; the fields are plain strings, so a wrong order would
  // not be caught at compile time.
  return {call.string("worldId"), call.string("moduleId"), call.string("entryId")};
}

// Turns a missing optional string into the empty string.
std::string optionalArg(RpcCall& call, const char* name) { return call.optionalString(name).value_or(""); }

// The folder panel's writes announce a "tree" event for what they changed, and nothing otherwise.
Json announcedPanel(RpcCall& call, const worlds::FolderPanelChange& change) {
  if (!change.action.empty()) {
    // The change's action string is used as the event's verb, and the world is read from the call
    // again rather than from the change.
    announce(call, "tree", change.action.c_str(), call.string("worldId"), change.entityId);
  }
  return Json{{"action", change.action}, {"panel", change.panel}};
}

// The change is taken by value so that its annotation and panel can be moved into the reply.
Json announcedAnnotation(RpcCall& call, worlds::AnnotationPanelChange change) {
  if (!change.action.empty()) {
    // The event names the annotation's id, or an empty id if the annotation carries none.
    announce(call, "annotation", change.action.c_str(), call.string("worldId"), change.annotation.value("id", ""));
  }
  return Json{{"annotation", std::move(change.annotation)}, {"action", change.action}, {"panel", std::move(change.panel)}};
}

}  // namespace

// Reading the panel announces nothing.
Json entryEditor_folderPanel(RpcCall& call) { return worlds::folderPanel(call.app().store, folderScope(call)); }

Json entryEditor_setEntryFolder(RpcCall& call) {
  // A missing title or folderId is passed as the empty string.
  return announcedPanel(call, worlds::fileEntryInFolder(call.app().store, folderScope(call), optionalArg(call, "title"),
                                                        optionalArg(call, "folderId")));
}

Json entryEditor_updateModuleEntryFolderMeta(RpcCall& call) {
  // linkedEntryId is optional and is passed as empty when absent.
  return announcedPanel(call, worlds::setFolderMainEntry(call.app().store, folderScope(call), call.string("folderId"),
                                                         optionalArg(call, "linkedEntryId")));
}

Json entryEditor_createFolder(RpcCall& call) {
  // A missing parentId is passed as the empty string.
  return announcedPanel(call, worlds::createPanelFolder(call.app().store, folderScope(call), call.string("title"),
                                                        optionalArg(call, "parentId")));
}

Json entryEditor_renameFolder(RpcCall& call) {
  return announcedPanel(call, worlds::renamePanelFolder(call.app().store, folderScope(call), call.string("folderId"),
                                                        call.string("title")));
}

Json entryEditor_moveFolder(RpcCall& call) {
  return announcedPanel(call, worlds::movePanelFolder(call.app().store, folderScope(call), call.string("folderId"),
                                                      optionalArg(call, "parentId")));
}

Json entryEditor_deleteFolder(RpcCall& call) {
  return announcedPanel(call, worlds::deletePanelFolder(call.app().store, folderScope(call), call.string("folderId")));
}

Json entryEditor_annotationPanel(RpcCall& call) {
  return worlds::annotationPanel(call.app().store, call.string("worldId"), call.string("entryId"));
}

Json entryEditor_createAnnotation(RpcCall& call) {
  // position and content are required; fieldKey and kind default to empty, and the braced order
  // must match the request's fields.
  return announcedAnnotation(
      call, worlds::createEditorAnnotation(call.app().store, {call.string("worldId"), call.string("entryId"),
                                                               call.string("position"), optionalArg(call, "fieldKey"),
                                                               optionalArg(call, "kind"), call.string("content")}));
}

Json entryEditor_setAnnotationStatus(RpcCall& call) {
  // The status is passed on as text.
  return announcedAnnotation(call, worlds::setEditorAnnotationStatus(call.app().store, call.string("worldId"),
                                                                     call.string("entryId"), call.string("id"),
                                                                     call.string("status")));
}

Json entryEditor_deleteAnnotation(RpcCall& call) {
  return announcedAnnotation(call, worlds::deleteEditorAnnotation(call.app().store, call.string("worldId"),
                                                                  call.string("entryId"), call.string("id")));
}

}  // namespace lk::server::handlers
