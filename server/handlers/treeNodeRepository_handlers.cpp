// Handlers of the "treeNodeRepository" service. Every write that changed a node is announced as a
// "tree" event of the node's world after commit; the repository itself announces nothing.
#include "core/store/tree_node_repository.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {
namespace {

// Each call builds a fresh repository over the app's store.
store::TreeNodeRepository nodes(RpcCall& call) { return store::TreeNodeRepository(call.app().store); }

// A missing optional string argument reaches the repository as "" rather than as absence.
std::string optional(RpcCall& call, const char* name) { return call.optionalString(name).value_or(""); }

// An absent node publishes nothing; otherwise the node supplies both the world and the id.
void announceNode(RpcCall& call, const char* action, const std::optional<Json>& node) {
  if (node) announce(call, "tree", action, worldOf(node), node->value("id", ""));
}

// Translates the repository's reported change into an event action. None publishes nothing.
// Deleted still announces the node but replies null; the other cases reply with the node or null.
Json announced(RpcCall& call, const store::TreeWrite& write) {
  switch (write.change) {
    case store::TreeChange::Created: announceNode(call, "created", write.node); break;
    case store::TreeChange::Updated: announceNode(call, "updated", write.node); break;
    case store::TreeChange::Deleted: announceNode(call, "deleted", write.node); return nullptr;
    case store::TreeChange::None: break;
  }
  return orNull(write.node);
}

}  // namespace

Json treeNodeRepository_listByWorld(RpcCall& call) { return array(nodes(call).listByWorld(call.string("worldId"))); }

Json treeNodeRepository_listWorldEntryCollections(RpcCall& call) {
  return array(nodes(call).listWorldEntryCollections(call.string("worldId")));
}

Json treeNodeRepository_createFolder(RpcCall& call) {
  Json folder = nodes(call).createFolder(call.string("worldId"), call.string("moduleId"), call.string("title"),
                                         optional(call, "parentId"));
  // A created folder is always announced, since the repository returns it directly.
  announceNode(call, "created", folder);
  return folder;
}

Json treeNodeRepository_createWorldCollectionFolder(RpcCall& call) {
  Json folder =
      nodes(call).createWorldCollectionFolder(call.string("worldId"), call.string("title"), optional(call, "parentId"));
  announceNode(call, "created", folder);
  return folder;
}

Json treeNodeRepository_renameFolder(RpcCall& call) {
  auto folder = nodes(call).renameFolder(call.string("id"), call.string("title"));
  // An absent result means nothing was renamed: no event is sent and the reply is null.
  announceNode(call, "updated", folder);
  return orNull(folder);
}

Json treeNodeRepository_updateModuleEntryFolderMeta(RpcCall& call) {
  auto folder = nodes(call).updateModuleEntryFolderMeta(call.string("id"), optional(call, "linkedEntryId"));
  announceNode(call, "updated", folder);
  return orNull(folder);
}

Json treeNodeRepository_updateWorldCollectionFolderMeta(RpcCall& call) {
  auto folder = nodes(call).updateWorldCollectionFolderMeta(call.string("id"), optional(call, "description"),
                                                            optional(call, "linkedEntryId"));
  announceNode(call, "updated", folder);
  return orNull(folder);
}

Json treeNodeRepository_deleteFolder(RpcCall& call) {
  auto deleted = nodes(call).deleteFolder(call.string("id"));
  // The node returned by the delete supplies the world for the event. The reply is only whether a
  // node came back.
  announceNode(call, "deleted", deleted);
  return deleted.has_value();
}

Json treeNodeRepository_moveFolder(RpcCall& call) {
  auto folder = nodes(call).moveFolder(call.string("id"), optional(call, "parentId"));
  announceNode(call, "updated", folder);
  return orNull(folder);
}

Json treeNodeRepository_setEntryFolder(RpcCall& call) {
  // The repository reports which change happened, so announced decides whether the call created,
  // updated, deleted or left the node alone.
  return announced(call, nodes(call).setEntryFolder(call.string("worldId"), call.string("moduleId"),
                                                    call.string("entryId"), optional(call, "title"),
                                                    optional(call, "folderId")));
}

Json treeNodeRepository_addEntryToWorldCollection(RpcCall& call) {
  return announced(call, nodes(call).addEntryToWorldCollection(call.string("worldId"), call.string("folderId"),
                                                               call.string("entryId"), optional(call, "title")));
}

Json treeNodeRepository_removeEntryFromWorldCollection(RpcCall& call) {
  auto removed = nodes(call).removeEntryFromWorldCollection(call.string("id"));
  // Removal from a collection is announced as a "deleted" tree event; the reply is a bool.
  announceNode(call, "deleted", removed);
  return removed.has_value();
}

Json treeNodeRepository_updateSortOrders(RpcCall& call) {
  std::vector<store::TreeSortOrder> orders;
  for (const auto& o : call.json("orders")) {
    // Every order is checked before any write, so one malformed order aborts the whole batch.
    if (!o.is_object() || !o.value("id", Json()).is_string() || !o.value("sortOrder", Json()).is_number()) {
      throw CoreError(codes::invalidArgument, "Each order needs a string id and a numeric sortOrder.");
    }
    // sortOrder is passed on as its Json number, without conversion.
    orders.push_back({o["id"].get<std::string>(), o["sortOrder"]});
  }
  const auto written = nodes(call).updateSortOrders(orders);
  // One reorder is one change for the pages that show it.
  if (!written.empty()) announceNode(call, "updated", written.front());
  std::vector<std::string> ids;
  for (const auto& n : written) ids.push_back(n.value("id", ""));
  // The reply lists the ids of the nodes actually written, in the repository's order.
  return array(ids);
}

}  // namespace lk::server::handlers
