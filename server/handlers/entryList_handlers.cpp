// Handlers of the "entryList" service: the list page's query, its order and batch
// operations, and the export of the current result.
#include "core/worlds/entry_list_batch.h"
#include "core/worlds/entry_list_query.h"
#include "core/worlds/entry_result_export.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Every handler that works on the list reads it from the query argument through this one parser.
worlds::EntryListQuery query(RpcCall& call) { return worlds::entryListQueryFromJson(call.json("query")); }

// Shared reply of the writes: count is the number of written ids and ids lists them, so three
// written ids give count 3.
Json written(const worlds::EntryListWrite& w) { return Json{{"count", w.writtenIds.size()}, {"ids", array(w.writtenIds)}}; }

Json announced(RpcCall& call, const worlds::EntryListQuery& q, const worlds::EntryListWrite& w, const char* kind) {
  // At most one event per write, naming announceId in the query's world; an empty announceId means
  // nothing is announced.
  if (!w.announceId.empty()) announce(call, kind, "updated", q.worldId, w.announceId);
  return written(w);
}

}  // namespace

Json entryList_query(RpcCall& call) { return worlds::queryEntryList(call.app().store, query(call)); }

Json entryList_rows(RpcCall& call) { return worlds::queryEntryListRows(call.app().store, query(call)); }

Json entryList_displayedIds(RpcCall& call) {
  return array(worlds::displayedIds(*worlds::runEntryList(call.app().store, query(call))));
}

Json entryList_exportResult(RpcCall& call) { return worlds::exportEntryResult(call.app().store, query(call)); }

Json entryList_moveEntry(RpcCall& call) {
  // The query is parsed once and shared by the write and its announcement, so both use the same
  // world.
  const auto q = query(call);
  return announced(call, q, worlds::moveEntry(call.app().store, q, call.string("entryId"), call.string("direction")),
                   "entry");
}

Json entryList_reorderEntriesByIds(RpcCall& call) {
  const auto q = query(call);
  return announced(call, q, worlds::reorderEntriesByIds(call.app().store, q, stringList(call, "ids")), "entry");
}

Json entryList_batchAddTag(RpcCall& call) {
  const auto q = query(call);
  return announced(call, q, worlds::batchAddTag(call.app().store, q, stringList(call, "ids"), call.string("tag")),
                   "entry");
}

Json entryList_batchRemoveTag(RpcCall& call) {
  const auto q = query(call);
  return announced(call, q, worlds::batchRemoveTag(call.app().store, q, stringList(call, "ids"), call.string("tag")),
                   "entry");
}

Json entryList_batchSetTreeFolder(RpcCall& call) {
  const auto q = query(call);
  // Announced as a tree change rather than an entry change; an absent folderId is passed as empty.
  return announced(call, q,
                   worlds::batchSetTreeFolder(call.app().store, q, call.string("moduleId"), stringList(call, "ids"),
                                              call.optionalString("folderId").value_or("")),
                   "tree");
}

Json entryList_setFavorite(RpcCall& call) {
  // The world comes from its own argument rather than from a list query, since this write takes no
  // query.
  const std::string worldId = call.string("worldId");
  const auto w = worlds::setEntryFavorite(call.app().store, worldId, call.string("entryId"), call.boolean("favorite"));
  if (!w.announceId.empty()) announce(call, "entry", "updated", worldId, w.announceId);
  return written(w);
}

Json entryList_batchDelete(RpcCall& call) {
  const auto q = query(call);
  const auto w = worlds::batchDeleteEntries(call.app().store, q, stringList(call, "ids"));
  // Unlike the other batch writes, each deleted id gets its own entry event and relation event.
  for (const auto& id : w.writtenIds) {
    announce(call, "entry", "deleted", q.worldId, id);
    announce(call, "relation", "deleted", q.worldId, id);
  }
  return written(w);
}

}  // namespace lk::server::handlers
