// A world's collection folders and entry nodes as one operation reads them: children grouped under
// their parent folders in listing order, and walks that stop at a folder already visited, so that
// cyclic parent data from an import can never make a walk run forever.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

struct CollectionTree {
  std::vector<Json> nodes;  // listing order (sortOrder, title, id), sibling order normalised
  std::unordered_map<std::string, const Json*> folders;
  // Children of each folder id in listing order; "" holds the nodes without a parent.
  std::unordered_map<std::string, std::vector<const Json*>> children;
  // Nodes whose parent names no folder of the tree, in listing order.
  std::vector<const Json*> orphans;

  const Json* folder(const std::string& id) const;
  const std::vector<const Json*>& childrenOf(const std::string& id) const;
  // The folder and the folders below it, depth first in sibling order, each once.
  std::vector<const Json*> subtreeFolders(const std::string& folderId) const;
  // Titles from the root down to the folder; a walk up that meets a folder again stops there.
  std::vector<std::string> pathOf(const std::string& folderId) const;
  // Ancestor folder ids, nearest first, with the same guard.
  std::vector<std::string> ancestorsOf(const std::string& folderId) const;
  // Every folder depth first from the root with its level; folders the walk never reached (parent
  // missing, or caught in a cycle) follow at level 0 with what lies below them.
  std::vector<std::pair<const Json*, int>> foldersDepthFirst() const;
};

// The world's collection nodes (normalised by the repository's listing).
CollectionTree readCollectionTree(store::Store& store, const std::string& worldId);

}  // namespace lk::worlds
