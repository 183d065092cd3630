// Handlers of the "entryRepository" service. Listings pass the stored documents on as they are.
#include "core/store/entry_repository.h"
#include "core/store/repository_support.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// A new repository over the shared store is built for each call.
store::EntryRepository entries(RpcCall& call) { return store::EntryRepository(call.app().store); }

// A batch change is announced once, naming its first entry.
void announceBatch(RpcCall& call, const std::vector<std::string>& written) {
  // An empty batch stops here, before the extra lookup that fetches the first entry again to learn
  // its world.
  if (written.empty()) return;
  announce(call, "entry", "updated", worldOf(entries(call).getById(written.front())), written.front());
}

Json rawList(RpcCall& call, const std::vector<std::string>& texts) {
  // The stored document texts are joined into one array text and set as the call's result, so they
  // are never parsed into Json and written out again.
  call.setResultText(store::detail::joinArray(texts));
  return nullptr;
}

}  // namespace

Json entryRepository_listByWorld(RpcCall& call) {
  return rawList(call, entries(call).listTextsByWorld(call.string("worldId")));
}

Json entryRepository_listByModule(RpcCall& call) {
  // Unlike the world listing, this one goes through Json values.
  return array(entries(call).listByModule(call.string("worldId"), call.string("moduleId")));
}

Json entryRepository_getById(RpcCall& call) { return orNull(entries(call).getById(call.string("id"))); }

Json entryRepository_create(RpcCall& call) {
  Json entry = entries(call).create(call.json("entry"));
  // The event's world and id come from the entry the repository returns.
  announce(call, "entry", "created", worldOf(entry), entry.value("id", ""));
  return entry;
}

Json entryRepository_update(RpcCall& call) {
  auto entry = entries(call).update(call.string("id"), call.json("patch"));
  // Only an update that found its entry is announced; otherwise the reply is null and no event is
  // sent.
  if (entry) announce(call, "entry", "updated", worldOf(entry), call.string("id"));
  return orNull(entry);
}

Json entryRepository_updateSortOrders(RpcCall& call) {
  std::vector<store::SortPosition> positions;
  for (const auto& p : call.json("positions")) {
    // One bad item rejects the whole call before anything is written.
    if (!p.is_object() || !p.value("id", Json()).is_string() || !p.value("sortOrder", Json()).is_number()) {
      throw CoreError(codes::invalidArgument, "Each position needs a string id and a numeric sortOrder.");
    }
    // sortOrder is kept as a Json number, so both integer and fractional orders pass through.
    positions.push_back({p["id"].get<std::string>(), p["sortOrder"]});
  }
  auto written = entries(call).updateSortOrders(positions);
  announceBatch(call, written);
  return array(written);
}

Json entryRepository_ensureSortOrderForWorld(RpcCall& call) {
  // Answers with the world's stored entries in the same raw form as listByWorld.
  return rawList(call, entries(call).listTextsByWorld(call.string("worldId")));
}

Json entryRepository_delete(RpcCall& call) {
  const std::string id = call.string("id");
  auto repo = entries(call);
  // The world is read before the remove, since the event needs it and the entry is gone
  // afterwards.
  const std::string worldId = worldOf(repo.getById(id));
  const bool deleted = repo.remove(id);
  // Only a delete that removed something is announced, and the same bool is the reply.
  if (deleted) announce(call, "entry", "deleted", worldId, id);
  return deleted;
}

Json entryRepository_addTagToEntries(RpcCall& call) {
  auto written = entries(call).addTagToEntries(stringList(call, "ids"), call.string("tag"));
  announceBatch(call, written);
  return array(written);
}

Json entryRepository_removeTagFromEntries(RpcCall& call) {
  auto written = entries(call).removeTagFromEntries(stringList(call, "ids"), call.string("tag"));
  announceBatch(call, written);
  return array(written);
}

Json entryRepository_renameTagInWorld(RpcCall& call) {
  // Renaming a tag across the world is announced like any other batch: once, if anything was
  // written.
  auto written = entries(call).renameTagInWorld(call.string("worldId"), call.string("from"), call.string("to"));
  announceBatch(call, written);
  return array(written);
}

Json entryRepository_removeTagFromWorld(RpcCall& call) {
  auto written = entries(call).removeTagFromWorld(call.string("worldId"), call.string("tag"));
  announceBatch(call, written);
  return array(written);
}

Json entryRepository_pruneInvalidSelectValuesForModule(RpcCall& call) {
  auto written = entries(call).pruneInvalidSelectValuesForModule(call.string("worldId"), call.string("moduleId"),
                                                                 call.json("fields"));
  announceBatch(call, written);
  return array(written);
}

Json entryRepository_searchInWorld(RpcCall& call) {
  // Search results also go out as raw stored texts.
  return rawList(call, entries(call).searchTextsInWorld(call.string("worldId"), call.string("query")));
}

}  // namespace lk::server::handlers
