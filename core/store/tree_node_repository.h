// Tree nodes: module folders with their filed entries, world collections with their members, main
// entries, moves with cycle checks, manual order and the normalising listings.
//
// The repository publishes no change events; the caller announces "tree" changes after a write.
// Rule errors carry their code as message: TREE_FOLDER_TITLE_REQUIRED, TREE_PARENT_FOLDER_NOT_FOUND,
// TREE_FOLDER_NOT_FOUND, TREE_LINKED_ENTRY_NOT_FOUND, TREE_FOLDER_NOT_EMPTY,
// TREE_FOLDER_CANNOT_MOVE_TO_SELF, TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT, TREE_ENTRY_PARAMS_REQUIRED,
// TREE_ENTRY_NODE_NOT_FOUND. A write that names a world, module or entry that is not stored fails with
// WORLD_NOT_FOUND, MODULE_NOT_FOUND or ENTRY_NOT_FOUND; a title past a label's length or a description
// past its bound with INVALID_ARGUMENT. Without a database writes fail with DB_UNAVAILABLE.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::store {

struct TreeSortOrder {
  std::string id;
  Json sortOrder;
};

// What a filing changed, so that the caller can announce it.
enum class TreeChange { None, Created, Updated, Deleted };

struct TreeWrite {
  TreeChange change = TreeChange::None;
  // The node written (for a deletion: as it was); empty when nothing changed.
  std::optional<Json> node;
};

class TreeNodeRepository {
 public:
  explicit TreeNodeRepository(Store& store) : store_(store) {}

  // Every node of the world, both tree types, normalised and in listing order. Never throws: a failed
  // read gives an empty list, a failed normalisation write the nodes as read.
  std::vector<Json> listByWorld(const std::string& worldId);
  // The world's collection nodes, normalised and in listing order.
  std::vector<Json> listWorldEntryCollections(const std::string& worldId);
  std::optional<Json> getById(const std::string& id);

  // A module folder, last among its siblings. TREE_FOLDER_TITLE_REQUIRED for a blank title;
  // WORLD_NOT_FOUND, MODULE_NOT_FOUND unless the module is stored in that world;
  // TREE_PARENT_FOLDER_NOT_FOUND when the parent is not a folder of this module's tree.
  Json createFolder(const std::string& worldId, const std::string& moduleId, const std::string& title,
                    const std::string& parentId = {});
  // A collection folder, last among its siblings; the same errors but MODULE_NOT_FOUND.
  Json createWorldCollectionFolder(const std::string& worldId, const std::string& title,
                                   const std::string& parentId = {});
  // Sets the trimmed title; an empty id, a blank title or a node that is no folder changes nothing (nullopt).
  std::optional<Json> renameFolder(const std::string& id, const std::string& title);
  // Sets or clears a module folder's main entry. Setting files the entry first in the folder, moving
  // or creating its node in the same transaction; clearing leaves the node where it is. Returns the
  // folder; nullopt for an empty id. TREE_FOLDER_NOT_FOUND, TREE_LINKED_ENTRY_NOT_FOUND.
  std::optional<Json> updateModuleEntryFolderMeta(const std::string& id, const std::string& linkedEntryId);
  // Sets or clears a collection folder's description and main entry (not filed in the folder).
  // nullopt for an empty id; TREE_FOLDER_NOT_FOUND; TREE_LINKED_ENTRY_NOT_FOUND unless the main entry
  // is an entry of the folder's world.
  std::optional<Json> updateWorldCollectionFolderMeta(const std::string& id, const std::string& description,
                                                      const std::string& linkedEntryId);
  // Deletes a node that no node names as parent: TREE_FOLDER_NOT_EMPTY otherwise. Returns the node
  // deleted, nullopt for an empty id or a missing node.
  std::optional<Json> deleteFolder(const std::string& id);
  // Moves a folder to the end of another parent ("" = root). nullopt for an empty id.
  // TREE_FOLDER_NOT_FOUND, TREE_FOLDER_CANNOT_MOVE_TO_SELF, TREE_PARENT_FOLDER_NOT_FOUND,
  // TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT.
  std::optional<Json> moveFolder(const std::string& id, const std::string& parentId);
  // Files an entry in a module folder (kept in place when it is already there, last otherwise), or
  // makes it uncategorised when folderId is empty. TREE_FOLDER_NOT_FOUND; ENTRY_NOT_FOUND when filing
  // an entry that is not stored in that world and module.
  TreeWrite setEntryFolder(const std::string& worldId, const std::string& moduleId, const std::string& entryId,
                           const std::string& title, const std::string& folderId);
  // Adds an entry to a collection folder, last; an entry already there is returned unchanged.
  // TREE_ENTRY_PARAMS_REQUIRED, TREE_FOLDER_NOT_FOUND, ENTRY_NOT_FOUND unless the entry is stored in
  // that world.
  TreeWrite addEntryToWorldCollection(const std::string& worldId, const std::string& folderId,
                                      const std::string& entryId, const std::string& title);
  // Removes one collection membership. nullopt for an empty id; TREE_ENTRY_NODE_NOT_FOUND.
  std::optional<Json> removeEntryFromWorldCollection(const std::string& nodeId);
  // Writes the positions in one transaction with one common `updatedAt`; unknown ids are skipped.
  // Returns the nodes written.
  std::vector<Json> updateSortOrders(const std::vector<TreeSortOrder>& orders);

  // Folder ids below the folder, by an explicit-stack walk over the parent index that stops on cycles.
  std::set<std::string> listDescendantFolderIds(const std::string& folderId);

 private:
  // Normalises the nodes just read, writing the patches in one transaction, and sorts them.
  std::vector<Json> normaliseAndSort(Database& db, std::vector<Json> nodes);

  Store& store_;
};

}  // namespace lk::store
