// Handlers of the "relationRepository" service.
#include "core/store/relation_repository.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Each call builds a fresh repository over the app's store.
store::RelationRepository relations(RpcCall& call) { return store::RelationRepository(call.app().store); }

}  // namespace

Json relationRepository_listByWorld(RpcCall& call) { return array(relations(call).listByWorld(call.string("worldId"))); }

// Outgoing and incoming lists are keyed by entry id alone and take no world argument.
Json relationRepository_listOutgoing(RpcCall& call) { return array(relations(call).listOutgoing(call.string("entryId"))); }

Json relationRepository_listIncoming(RpcCall& call) { return array(relations(call).listIncoming(call.string("entryId"))); }

Json relationRepository_getById(RpcCall& call) { return orNull(relations(call).getById(call.string("id"))); }

// The created record supplies the world and id of its event.
Json relationRepository_create(RpcCall& call) {
  Json relation = relations(call).create(call.json("relation"));
  announce(call, "relation", "created", worldOf(relation), relation.value("id", ""));
  return relation;
}

// Only a found relation is announced; a missing one returns null.
Json relationRepository_update(RpcCall& call) {
  auto relation = relations(call).update(call.string("id"), call.json("patch"));
  if (relation) announce(call, "relation", "updated", worldOf(relation), call.string("id"));
  return orNull(relation);
}

// The world is read before removal, since a deleted record can no longer supply it.
Json relationRepository_delete(RpcCall& call) {
  const std::string id = call.string("id");
  auto repo = relations(call);
  const std::string worldId = worldOf(repo.getById(id));
  const bool deleted = repo.remove(id);
  if (deleted) announce(call, "relation", "deleted", worldId, id);
  return deleted;
}

Json relationRepository_deleteMany(RpcCall& call) {
  auto repo = relations(call);
  const auto ids = stringList(call, "ids");
  // The world is read before the records go.
  std::string worldId;
  // Ids are looked up only until one yields a world. For ids [a, b, c] where a is missing and b
  // has world W, c is never read.
  for (const auto& id : ids) {
    if (worldId.empty()) worldId = worldOf(repo.getById(id));
  }
  auto deleted = repo.deleteMany(ids);
  // The batch is one event naming the first deleted id. If nothing was deleted or no world was
  // found, nothing is announced.
  if (!deleted.empty() && !worldId.empty()) announce(call, "relation", "deleted", worldId, deleted.front());
  return array(deleted);
}

Json relationRepository_deleteByEntry(RpcCall& call) {
  const std::string entryId = call.string("entryId");
  auto repo = relations(call);
  // A relation touching the entry is read only to learn the world. Outgoing ones are tried first
  // and incoming ones only when there are none.
  auto touching = repo.listOutgoing(entryId);
  if (touching.empty()) touching = repo.listIncoming(entryId);
  const std::int64_t count = repo.deleteByEntry(entryId);
  // The event names the entry, not any single relation.
  if (count > 0 && !touching.empty()) announce(call, "relation", "deleted", worldOf(touching.front()), entryId);
  return count;
}

Json relationRepository_countByWorld(RpcCall& call) { return relations(call).countByWorld(call.string("worldId")); }

Json relationRepository_replaceOutgoing(RpcCall& call) {
  const std::string entryId = call.string("entryId");
  std::vector<Json> given;
  // Each element of "relations" is copied into the vector the repository takes.
  for (const auto& r : call.json("relations")) given.push_back(r);
  auto repo = relations(call);
  auto before = repo.listOutgoing(entryId);
  auto added = repo.replaceOutgoing(entryId, given);
  // The world comes from the first new relation, or else from the first old one. An entry with no
  // outgoing relations before or after publishes no event.
  const std::string worldId = !added.empty() ? worldOf(added.front()) : !before.empty() ? worldOf(before.front()) : "";
  if (!worldId.empty()) announce(call, "relation", "updated", worldId, entryId);
  return array(std::move(added));
}

}  // namespace lk::server::handlers
