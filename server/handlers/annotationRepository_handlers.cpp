// Handlers of the "annotationRepository" service. Every write that changed an annotation is announced
// as an "annotation" event of its world after commit; the repository itself announces nothing.
#include "core/store/annotation_repository.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Builds a new repository over the app's store on every call; nothing is kept between calls.
store::AnnotationRepository annotations(RpcCall& call) { return store::AnnotationRepository(call.app().store); }

void announceAnnotation(RpcCall& call, const char* action, const std::optional<Json>& annotation) {
  // Publishes only when the write gave back an annotation, so an empty optional publishes nothing.
  // The event carries the annotation's "id", or "" when it has none.
  if (annotation) announce(call, "annotation", action, worldOf(annotation), annotation->value("id", ""));
}

}  // namespace

Json annotationRepository_listByWorld(RpcCall& call) { return array(annotations(call).listByWorld(call.string("worldId"))); }

Json annotationRepository_listByEntry(RpcCall& call) {
  return array(annotations(call).listByEntry(call.string("worldId"), call.string("entryId")));
}

Json annotationRepository_getById(RpcCall& call) { return orNull(annotations(call).getById(call.string("id"))); }

Json annotationRepository_create(RpcCall& call) {
  store::NewAnnotation input;
  input.worldId = call.string("worldId");
  input.targetType = call.string("targetType");
  input.targetId = call.string("targetId");
  // Optional fields left out by the page become empty strings before they reach the repository.
  input.fieldKey = call.optionalString("fieldKey").value_or("");
  input.kind = call.optionalString("kind").value_or("");
  input.content = call.string("content");
  input.status = call.optionalString("status").value_or("");
  // create always gives back an annotation, so every successful create is announced.
  Json created = annotations(call).create(input);
  announceAnnotation(call, "created", created);
  return created;
}

Json annotationRepository_update(RpcCall& call) {
  // An empty result, such as an unknown id, is answered as null and publishes nothing.
  auto updated = annotations(call).update(call.string("id"), call.json("patch"));
  announceAnnotation(call, "updated", updated);
  return orNull(updated);
}

Json annotationRepository_setStatus(RpcCall& call) {
  auto updated = annotations(call).setStatus(call.string("id"), call.string("status"));
  announceAnnotation(call, "updated", updated);
  return orNull(updated);
}

Json annotationRepository_delete(RpcCall& call) {
  const std::string id = call.string("id");
  auto repo = annotations(call);
  // Read before removal: once the annotation is gone, its world can no longer be found for the
  // event.
  const auto before = repo.getById(id);
  const bool removed = repo.remove(id);
  // Announced only when remove reports that something was removed.
  if (removed) announceAnnotation(call, "deleted", before);
  return removed;
}

Json annotationRepository_deleteByEntry(RpcCall& call) {
  const std::string entryId = call.string("entryId");
  // The event takes its world from the first removed annotation and carries the entry id, not an
  // annotation id.
  const auto removed = annotations(call).deleteByEntry(entryId);
  // One change for the pages that show the entry's annotations.
  if (!removed.empty()) announce(call, "annotation", "deleted", worldOf(removed.front()), entryId);
  // The caller gets the number removed, not the annotations themselves.
  return removed.size();
}

}  // namespace lk::server::handlers
