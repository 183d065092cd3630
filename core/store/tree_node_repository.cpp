// Tree nodes: folders, filings, collection members, moves and the normalising listings.
#include "core/store/tree_node_repository.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/common/input_bounds.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

using tree::field;
using tree::isEntryNode;
using tree::isFolder;
using tree::parentOf;

// kTag names the log source of every message in this file.
constexpr const char* kTag = "TreeNodeRepository";
constexpr const char* kTable = "treeNodes";

// One tree: the nodes of a module's tree or of a world's collections.
struct TreeScope {
  std::string worldId;
  std::string treeType;
  // scopeType is compared by inScope and stored in new records, but nodesOf does not filter on it.
  std::string scopeType;
  std::string scopeId;
};

// A module's tree is scoped by the module id; a world's collections use the world id itself as
// scope id.
TreeScope moduleScope(const std::string& worldId, const std::string& moduleId) {
  return {worldId, tree::kModuleTree, "module", moduleId};
}

TreeScope collectionScope(const std::string& worldId) { return {worldId, tree::kCollectionTree, "world", worldId}; }

std::vector<Json> nodesOf(Database& db, const TreeScope& s) {
  return db.table(kTable).where({{"worldId", s.worldId}, {"treeType", s.treeType}, {"scopeId", s.scopeId}});
}

bool inScope(const Json& node, const TreeScope& s) {
  return field(node, "worldId") == s.worldId && field(node, "treeType") == s.treeType &&
         field(node, "scopeType") == s.scopeType && field(node, "scopeId") == s.scopeId;
}

// The folder of that tree, or the error code.
Json requireFolder(Database& db, const std::string& id, const TreeScope& s, const char* code) {
  // A missing node, an entry node, or a folder of another tree all raise the caller's code.
  auto node = db.table(kTable).get(id);
  if (!node || !isFolder(*node) || !inScope(*node, s)) throw CoreError(code);
  return *node;
}

// The nodes under a parent of the tree, without `except`. At the root these are also the nodes whose
// parent names no folder of the tree: listings show and number them with the root.
std::vector<Json> siblingsIn(std::vector<Json> nodes, const std::string& parentId, const std::string& except = {}) {
  // The folder ids are needed only for the root case, where a node whose parentId names no folder
  // among these nodes is treated as at the root, matching the grouping of normalisationPatches.
  std::unordered_set<std::string> folders;
  if (parentId.empty()) {
    for (const auto& n : nodes) {
      if (isFolder(n)) folders.insert(field(n, "id"));
    }
  }
  std::vector<Json> out;
  for (auto& n : nodes) {
    if (field(n, "id") == except) continue;
    const std::string parent = parentOf(n);
    const bool under = parentId.empty() ? parent.empty() || !folders.count(parent) : parent == parentId;
    // nodes is taken by value, so moving matching nodes out leaves the caller's vector untouched.
    if (under) out.push_back(std::move(n));
  }
  return out;
}

std::vector<Json> siblingsOf(Database& db, const TreeScope& s, const std::string& parentId,
                             const std::string& except = {}) {
  return siblingsIn(nodesOf(db, s), parentId, except);
}

// The root is stored as JSON null, which parentOf reads back as the empty string.
Json parentJson(const std::string& parentId) { return parentId.empty() ? Json() : Json(parentId); }

Json folderRecord(Database& db, const TreeScope& s, const std::string& title, const std::string& parentId,
                  double sortOrder) {
  // One timestamp serves both createdAt and updatedAt.
  const std::string now = db.now();
  return Json{{"id", db.newId("tree_node")}, {"worldId", s.worldId}, {"treeType", s.treeType},
              {"scopeType", s.scopeType},    {"scopeId", s.scopeId}, {"nodeType", "folder"},
              {"title", title},              {"parentId", parentJson(parentId)},
              {"sortOrder", tree::positionJson(sortOrder)},
              {"createdAt", now},            {"updatedAt", now}};
}

Json entryRecord(Database& db, const TreeScope& s, const std::string& entryId, const std::string& title,
                 const std::string& parentId, double sortOrder) {
  // Titles are trimmed here, so callers may pass them raw; an empty or blank title becomes
  // kUntitledEntry.
  const std::string trimmed = text::jsTrim(title);
  const std::string now = db.now();
  return Json{{"id", db.newId("tree_node")},
              {"worldId", s.worldId},
              {"treeType", s.treeType},
              {"scopeType", s.scopeType},
              {"scopeId", s.scopeId},
              {"nodeType", "entry"},
              {"title", trimmed.empty() ? std::string(tree::kUntitledEntry) : trimmed},
              {"parentId", parentJson(parentId)},
              {"refType", "entry"},
              {"refId", entryId},
              {"sortOrder", tree::positionJson(sortOrder)},
              {"createdAt", now},
              {"updatedAt", now}};
}

// The first entry node of the entry in that tree (ids ascending), if any.
std::optional<Json> entryNodeOf(const std::vector<Json>& nodes, const std::string& entryId) {
  // Returns the first match in the order of nodes, wherever in the tree that node is filed.
  for (const auto& n : nodes) {
    if (isEntryNode(n) && field(n, "refId") == entryId) return n;
  }
  return std::nullopt;
}

// Only an entry of the tree's own module is filed in it: ENTRY_NOT_FOUND otherwise.
void requireModuleEntry(Database& db, const std::string& entryId, const TreeScope& s) {
  const Json entry = detail::requireEntry(db, entryId, s.worldId);
  // requireEntry checks the world; the module is checked here against the tree's scope id.
  if (field(entry, "moduleId") != s.scopeId) {
    throw CoreError(codes::entryNotFound, "Entry \"" + entryId + "\" not found in module \"" + s.scopeId + "\".");
  }
}

std::set<std::string> descendantFolders(Database& db, const std::string& folderId) {
  // Walks the whole table by parentId, not just one tree. It returns the folders below folderId
  // but never folderId itself; entry-node children are neither returned nor walked.
  auto table = db.table(kTable);
  std::set<std::string> found;
  std::vector<std::string> stack{folderId};
  while (!stack.empty()) {
    const std::string current = stack.back();
    stack.pop_back();
    for (const auto& child : table.where("parentId", current)) {
      const std::string id = field(child, "id");
      // The result set doubles as the cycle guard: a folder already found is never walked again.
      if (!isFolder(child) || id == folderId || !found.insert(id).second) continue;
      stack.push_back(id);
    }
  }
  return found;
}

}  // namespace

std::vector<Json> TreeNodeRepository::normaliseAndSort(Database& db, std::vector<Json> nodes) {
  // Patches are computed on the given nodes; nodes from several groups may be passed together.
  const auto patches = tree::normalisationPatches(nodes);
  if (!patches.empty()) {
    try {
      // byId holds pointers into nodes, which is not resized before they are last used, so they
      // stay valid.
      std::unordered_map<std::string, Json*> byId;
      for (auto& n : nodes) byId.emplace(field(n, "id"), &n);
      std::vector<Json> written;
      db.transaction([&] {
        auto table = db.table(kTable);
        const std::string now = db.now();
        for (const auto& p : patches) {
          // Copies are written, not the nodes themselves, so a transaction that throws leaves the
          // returned nodes with their old positions.
          Json next = *byId.at(p.id);
          next["sortOrder"] = p.sortOrder;
          next["updatedAt"] = now;
          table.put(next);
          written.push_back(std::move(next));
        }
      });
      // The written copies are moved in only after the transaction commits; written[i] matches
      // patches[i] because each patch pushes exactly one node.
      for (std::size_t i = 0; i < patches.size(); ++i) *byId.at(patches[i].id) = std::move(written[i]);
    } catch (const std::exception& e) {
      log::warn(kTag, std::string("Failed to normalise tree node order: ") + e.what());
    }
  }
  // Sorted in listing order over all the nodes together, not group by group.
  tree::sortInNodeOrder(nodes);
  return nodes;
}

std::vector<Json> TreeNodeRepository::listByWorld(const std::string& worldId) {
  return detail::readOr<std::vector<Json>>(
      kTag, "Failed to list tree nodes for world " + worldId + " from IndexedDB:", {}, [&] {
        Database* db = store_.database();
        if (db == nullptr) return std::vector<Json>{};
        // A store without a database lists nothing; every listing of the world rewrites
        // out-of-place positions.
        return normaliseAndSort(*db, db->table(kTable).where("worldId", worldId));
      });
}

std::vector<Json> TreeNodeRepository::listWorldEntryCollections(const std::string& worldId) {
  return detail::readOr<std::vector<Json>>(
      kTag, "Failed to list entry collections for world " + worldId + " from IndexedDB:", {}, [&] {
        Database* db = store_.database();
        if (db == nullptr) return std::vector<Json>{};
        return normaliseAndSort(*db, nodesOf(*db, collectionScope(worldId)));
      });
}

std::optional<Json> TreeNodeRepository::getById(const std::string& id) {
  return detail::readOr<std::optional<Json>>(kTag, "Failed to get tree node " + id + " from IndexedDB:", std::nullopt,
                                             [&]() -> std::optional<Json> {
                                               Database* db = store_.database();
                                               if (db == nullptr) return std::nullopt;
                                               // A single read: getById neither normalises nor
                                               // sorts.
                                               return db->table(kTable).get(id);
                                             });
}

namespace {

// A folder title as stored: trimmed, and no longer than a label (INVALID_ARGUMENT past it).
std::string folderTitle(const std::string& title) {
  // Trimming comes before the length check, so surrounding spaces do not count; a blank title
  // becomes empty and passes, leaving the empty case to each caller.
  std::string trimmed = text::jsTrim(title);
  requireTextWithin(trimmed, kMaxLabelLength, "A folder title");
  return trimmed;
}

Json createFolderIn(Database& db, const TreeScope& s, const std::string& title, const std::string& parentId) {
  const std::string trimmed = folderTitle(title);
  // An empty title is an error here, while renameFolder returns nothing for it.
  if (trimmed.empty()) throw CoreError("TREE_FOLDER_TITLE_REQUIRED");
  return db.transaction([&] {
    // The existence checks, the sibling read and the add share one transaction, so the new
    // folder's position comes from the siblings as they are when it is written.
    detail::requireWorld(db, s.worldId);
    if (s.treeType == tree::kModuleTree) detail::requireModule(db, s.scopeId, s.worldId);
    if (!parentId.empty()) requireFolder(db, parentId, s, "TREE_PARENT_FOLDER_NOT_FOUND");
    // The new folder goes last among its siblings: after positions 1000 and 2000 it gets 3000, and
    // in an empty folder it gets 1000.
    Json node = folderRecord(db, s, trimmed, parentId, tree::nextSortOrder(siblingsOf(db, s, parentId)));
    db.table(kTable).add(node);
    return node;
  });
}

}  // namespace

Json TreeNodeRepository::createFolder(const std::string& worldId, const std::string& moduleId,
                                      const std::string& title, const std::string& parentId) {
  // The action text fills the store's "Cannot {action}." failure when there is no database.
  Database& db = detail::writable(store_, "create folder");
  return detail::logged(kTag, "Failed to create folder in module " + moduleId + ":",
                        [&] { return createFolderIn(db, moduleScope(worldId, moduleId), title, parentId); });
}

Json TreeNodeRepository::createWorldCollectionFolder(const std::string& worldId, const std::string& title,
                                                     const std::string& parentId) {
  Database& db = detail::writable(store_, "create collection folder");
  return detail::logged(kTag, "Failed to create collection folder in world " + worldId + ":",
                        [&] { return createFolderIn(db, collectionScope(worldId), title, parentId); });
}

std::optional<Json> TreeNodeRepository::renameFolder(const std::string& id, const std::string& title) {
  // folderTitle runs first, so an over-long title throws INVALID_ARGUMENT even when id is empty or
  // the store has no database.
  const std::string trimmed = folderTitle(title);
  if (id.empty() || trimmed.empty()) return std::nullopt;
  Database& db = detail::writable(store_, "rename folder");
  return detail::logged(kTag, "Failed to rename folder " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table(kTable);
      auto node = table.get(id);
      // An entry node's title is a copy of its entry's, never the user's to rename here.
      if (!node || !isFolder(*node)) return std::nullopt;
      (*node)["title"] = trimmed;
      (*node)["updatedAt"] = db.now();
      table.put(*node);
      return node;
    });
  });
}

std::optional<Json> TreeNodeRepository::updateModuleEntryFolderMeta(const std::string& id,
                                                                    const std::string& linkedEntryId) {
  // A blank linkedEntryId removes only the link; the entry node it had placed in the folder stays
  // where it is.
  if (id.empty()) return std::nullopt;
  Database& db = detail::writable(store_, "update folder");
  return detail::logged(kTag, "Failed to update folder " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table(kTable);
      auto folder = table.get(id);
      if (!folder || !isFolder(*folder) || field(*folder, "treeType") != tree::kModuleTree) {
        throw CoreError("TREE_FOLDER_NOT_FOUND");
      }
      const std::string linked = text::jsTrim(linkedEntryId);
      const std::string now = db.now();
      if (linked.empty()) {
        folder->erase("linkedEntryId");
        (*folder)["updatedAt"] = now;
        table.put(*folder);
        return folder;
      }
      // The entry must belong to the folder's own world and module, the same scope its entry node
      // is then filed in.
      const auto entry = db.table("entries").get(linked);
      const TreeScope s = moduleScope(field(*folder, "worldId"), field(*folder, "scopeId"));
      if (!entry || field(*entry, "worldId") != s.worldId || field(*entry, "moduleId") != s.scopeId) {
        throw CoreError("TREE_LINKED_ENTRY_NOT_FOUND");
      }
      (*folder)["linkedEntryId"] = linked;
      (*folder)["updatedAt"] = now;
      table.put(*folder);

      // The entry node is looked for in the whole module tree, so a node filed in another folder
      // is moved here rather than duplicated.
      const auto nodes = nodesOf(db, s);
      auto node = entryNodeOf(nodes, linked);
      const std::string nodeId = node ? field(*node, "id") : std::string();
      std::optional<double> smallest;
      for (const auto& n : nodes) {
        if (parentOf(n) != id || field(n, "id") == nodeId) continue;
        smallest = std::min(smallest.value_or(tree::sortOrderOf(n)), tree::sortOrderOf(n));
      }
      // The entry node goes in front of the folder's other direct children: with children at 1000
      // and 2000 it gets 0, and in an otherwise empty folder it gets 1000.
      const double front = smallest ? *smallest - 1000 : 1000;
      const std::string title = text::jsTrim(field(*entry, "title"));
      if (node) {
        // The title prefers the entry's trimmed title, then the node's own, then kUntitledEntry.
        std::string kept = title.empty() ? text::jsTrim(field(*node, "title")) : title;
        (*node)["title"] = kept.empty() ? std::string(tree::kUntitledEntry) : kept;
        (*node)["parentId"] = id;
        (*node)["sortOrder"] = tree::positionJson(front);
        (*node)["updatedAt"] = now;
        table.put(*node);
      } else {
        // entryRecord itself falls back to kUntitledEntry when the entry's title is blank.
        table.add(entryRecord(db, s, linked, title, id, front));
      }
      return folder;
    });
  });
}

std::optional<Json> TreeNodeRepository::updateWorldCollectionFolderMeta(const std::string& id,
                                                                        const std::string& description,
                                                                        const std::string& linkedEntryId) {
  if (id.empty()) return std::nullopt;
  Database& db = detail::writable(store_, "update collection folder");
  return detail::logged(kTag, "Failed to update collection folder " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table(kTable);
      auto folder = table.get(id);
      if (!folder || !isFolder(*folder) || field(*folder, "treeType") != tree::kCollectionTree) {
        throw CoreError("TREE_FOLDER_NOT_FOUND");
      }
      const std::string described = text::jsTrim(description);
      // The description is validated before anything is written, so a too-long one leaves the
      // stored folder as it was.
      requireTextWithin(described, kMaxDescriptionLength, "A collection description");
      const std::string linked = text::jsTrim(linkedEntryId);
      // The main entry is not filed here, but it must be an entry of the collection's world.
      if (!linked.empty()) {
        const auto entry = db.table("entries").get(linked);
        if (!entry || field(*entry, "worldId") != field(*folder, "worldId")) throw CoreError("TREE_LINKED_ENTRY_NOT_FOUND");
      }
      // Blank values remove their keys instead of storing empty strings.
      if (described.empty()) folder->erase("description");
      else (*folder)["description"] = described;
      if (linked.empty()) folder->erase("linkedEntryId");
      else (*folder)["linkedEntryId"] = linked;
      (*folder)["updatedAt"] = db.now();
      table.put(*folder);
      return folder;
    });
  });
}

std::optional<Json> TreeNodeRepository::deleteFolder(const std::string& id) {
  if (id.empty()) return std::nullopt;
  Database& db = detail::writable(store_, "delete folder");
  return detail::logged(kTag, "Failed to delete folder " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table(kTable);
      // Any child, folder or entry node, blocks the delete; the count runs over the whole table by
      // parentId, before the node itself is looked up.
      if (table.count({{"parentId", id}}) > 0) throw CoreError("TREE_FOLDER_NOT_EMPTY");
      auto node = table.get(id);
      // A missing id returns nothing rather than an error.
      if (!node) return std::nullopt;
      table.remove(id);
      return node;
    });
  });
}

std::optional<Json> TreeNodeRepository::moveFolder(const std::string& id, const std::string& parentId) {
  if (id.empty()) return std::nullopt;
  Database& db = detail::writable(store_, "move folder");
  return detail::logged(kTag, "Failed to move folder " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table(kTable);
      auto folder = table.get(id);
      if (!folder || !isFolder(*folder)) throw CoreError("TREE_FOLDER_NOT_FOUND");
      if (parentId == id) throw CoreError("TREE_FOLDER_CANNOT_MOVE_TO_SELF");
      // The tree is taken from the folder itself, so a folder can only move within its own tree.
      const TreeScope s{field(*folder, "worldId"), field(*folder, "treeType"), field(*folder, "scopeType"),
                        field(*folder, "scopeId")};
      // Moving to the root needs no target checks; otherwise the target must be a folder of the
      // same world, tree type and scope id, with scopeType not compared.
      if (!parentId.empty()) {
        const auto target = table.get(parentId);
        if (!target || !isFolder(*target) || field(*target, "worldId") != s.worldId ||
            field(*target, "treeType") != s.treeType || field(*target, "scopeId") != s.scopeId) {
          throw CoreError("TREE_PARENT_FOLDER_NOT_FOUND");
        }
        // Moving under one of its own descendants would make a cycle; the self case was already
        // refused with TREE_FOLDER_CANNOT_MOVE_TO_SELF.
        if (descendantFolders(db, id).count(parentId)) throw CoreError("TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT");
      }
      (*folder)["parentId"] = parentJson(parentId);
      (*folder)["sortOrder"] = tree::positionJson(tree::nextSortOrder(siblingsOf(db, s, parentId, id)));
      (*folder)["updatedAt"] = db.now();
      // The folder is placed last among its new siblings, itself excluded, even when the parent is
      // unchanged: siblings at 1000 and 2000 give 3000.
      table.put(*folder);
      return folder;
    });
  });
}

TreeWrite TreeNodeRepository::setEntryFolder(const std::string& worldId, const std::string& moduleId,
                                             const std::string& entryId, const std::string& title,
                                             const std::string& folderId) {
  // An empty entry id does nothing and returns an empty TreeWrite.
  if (entryId.empty()) return {};
  Database& db = detail::writable(store_, "file entry");
  return detail::logged(kTag, "Failed to file entry " + entryId + ":", [&] {
    return db.transaction([&]() -> TreeWrite {
      auto table = db.table(kTable);
      const TreeScope s = moduleScope(worldId, moduleId);
      // Nothing is written before the siblings are read, so this one read serves both.
      const auto nodes = nodesOf(db, s);
      auto node = entryNodeOf(nodes, entryId);
      // An empty folderId unfiles the entry: its node is removed without checking the entry, and
      // nothing happens when it is not filed.
      if (folderId.empty()) {
        if (!node) return {};
        table.remove(field(*node, "id"));
        return {TreeChange::Deleted, node};
      }
      // The folder is checked before the entry, so a bad folder is reported even when the entry is
      // also wrong.
      requireFolder(db, folderId, s, "TREE_FOLDER_NOT_FOUND");
      requireModuleEntry(db, entryId, s);
      const std::string trimmed = text::jsTrim(title);
      if (!node) {
        // A new entry node goes last in the folder, positioned from the same read of the tree.
        Json created = entryRecord(db, s, entryId, trimmed, folderId, tree::nextSortOrder(siblingsIn(nodes, folderId)));
        table.add(created);
        return {TreeChange::Created, created};
      }
      const std::string nodeId = field(*node, "id");
      // Only a node moving to another folder gets a new last position; refiling in the same folder
      // keeps its place.
      if (parentOf(*node) != folderId) {
        (*node)["sortOrder"] = tree::positionJson(tree::nextSortOrder(siblingsIn(nodes, folderId, nodeId)));
      }
      (*node)["parentId"] = folderId;
      // A blank title keeps the node's current one.
      if (!trimmed.empty()) (*node)["title"] = trimmed;
      (*node)["updatedAt"] = db.now();
      table.put(*node);
      return {TreeChange::Updated, node};
    });
  });
}

TreeWrite TreeNodeRepository::addEntryToWorldCollection(const std::string& worldId, const std::string& folderId,
                                                        const std::string& entryId, const std::string& title) {
  // Unlike the other writes, empty parameters are an error here, raised before the database is
  // looked at.
  if (worldId.empty() || folderId.empty() || entryId.empty()) throw CoreError("TREE_ENTRY_PARAMS_REQUIRED");
  Database& db = detail::writable(store_, "add entry to collection");
  return detail::logged(kTag, "Failed to add entry " + entryId + " to collection " + folderId + ":", [&] {
    return db.transaction([&]() -> TreeWrite {
      const TreeScope s = collectionScope(worldId);
      requireFolder(db, folderId, s, "TREE_FOLDER_NOT_FOUND");
      detail::requireEntry(db, entryId, worldId);
      // Only the folder's direct children are searched, so the same entry may sit in several
      // collection folders but only once in each; a second add returns the existing node with
      // TreeChange::None.
      const auto children = siblingsOf(db, s, folderId);
      for (const auto& child : children) {
        if (isEntryNode(child) && field(child, "refType") == "entry" && field(child, "refId") == entryId) {
          return {TreeChange::None, child};
        }
      }
      // The title is passed untrimmed; entryRecord trims it and falls back to kUntitledEntry.
      Json created = entryRecord(db, s, entryId, title, folderId, tree::nextSortOrder(children));
      db.table(kTable).add(created);
      return {TreeChange::Created, created};
    });
  });
}

std::optional<Json> TreeNodeRepository::removeEntryFromWorldCollection(const std::string& nodeId) {
  if (nodeId.empty()) return std::nullopt;
  Database& db = detail::writable(store_, "remove entry from collection");
  return detail::logged(kTag, "Failed to remove collection node " + nodeId + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table(kTable);
      auto node = table.get(nodeId);
      // Folders and nodes of module trees are refused with the same code as a missing id.
      if (!node || !isEntryNode(*node) || field(*node, "treeType") != tree::kCollectionTree) {
        throw CoreError("TREE_ENTRY_NODE_NOT_FOUND");
      }
      table.remove(nodeId);
      return node;
    });
  });
}

std::vector<Json> TreeNodeRepository::updateSortOrders(const std::vector<TreeSortOrder>& orders) {
  // An empty list returns before writable, so it succeeds even without a database.
  if (orders.empty()) return {};
  Database& db = detail::writable(store_, "reorder tree nodes");
  return detail::logged(kTag, "Failed to update tree node sort orders:", [&] {
    return db.transaction([&] {
      auto table = db.table(kTable);
      const std::string now = db.now();
      std::vector<Json> written;
      for (const auto& o : orders) {
        auto node = table.get(o.id);
        // Unknown ids are skipped; the result holds only the nodes written, in request order.
        if (!node) continue;
        (*node)["sortOrder"] = o.sortOrder;
        (*node)["updatedAt"] = now;
        // Positions are stored as given, without positionJson; the next normalising listing
        // renumbers each sibling group to 1000, 2000, ... following the normalisation comparator.
        table.put(*node);
        written.push_back(std::move(*node));
      }
      return written;
    });
  });
}

std::set<std::string> TreeNodeRepository::listDescendantFolderIds(const std::string& folderId) {
  return detail::readOr<std::set<std::string>>(
      kTag, "Failed to list folders below " + folderId + " from IndexedDB:", {}, [&] {
        Database* db = store_.database();
        // folderId itself is never in the set, and a store without a database gives an empty set.
        return db == nullptr ? std::set<std::string>{} : descendantFolders(*db, folderId);
      });
}

}  // namespace lk::store
