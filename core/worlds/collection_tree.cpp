// Reading and walking a world's collection tree.
#include "core/worlds/collection_tree.h"

#include <algorithm>
#include <unordered_set>

#include "core/store/tree_node_order.h"
#include "core/store/tree_node_repository.h"

namespace lk::worlds {

using store::tree::field;
using store::tree::isFolder;
using store::tree::parentOf;

// Returns a pointer into `nodes` for folder ids only; an entry node's id or an unknown id gives
// nullptr, so callers can use this to test both "exists" and "is a folder".
const Json* CollectionTree::folder(const std::string& id) const {
  const auto it = folders.find(id);
  return it == folders.end() ? nullptr : it->second;
}

// An unknown id gets a shared static empty list, so callers can iterate the result without
// checking first; the returned reference is only valid while the tree lives.
const std::vector<const Json*>& CollectionTree::childrenOf(const std::string& id) const {
  static const std::vector<const Json*> none;
  const auto it = children.find(id);
  return it == children.end() ? none : it->second;
}

// Iterative depth-first walk with an explicit stack; `seen` starts with the start id, so a child
// folder whose parent chain loops back to the start is not walked again. An id that is no folder
// gives an empty list.
std::vector<const Json*> CollectionTree::subtreeFolders(const std::string& folderId) const {
  std::vector<const Json*> out;
  const Json* start = folder(folderId);
  if (start == nullptr) return out;
  std::unordered_set<std::string> seen{folderId};
  std::vector<const Json*> stack{start};
  while (!stack.empty()) {
    const Json* current = stack.back();
    stack.pop_back();
    out.push_back(current);
    const auto& kids = childrenOf(field(*current, "id"));
    // Pushed in reverse so that the first child is walked first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      // Only folders are pushed, and only on their first sighting, so each folder is output once
      // even when cyclic parent data reaches it twice.
      if (isFolder(**it) && seen.insert(field(**it, "id")).second) stack.push_back(*it);
    }
  }
  return out;
}

// Follows parent links upward, seeding `seen` with the start so a cycle ends the walk: for A whose
// parent is B and B whose parent is A, the result is [B].
std::vector<std::string> CollectionTree::ancestorsOf(const std::string& folderId) const {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen{folderId};
  const Json* current = folder(folderId);
  while (current != nullptr) {
    const std::string parent = parentOf(*current);
    // An empty parent means the root was reached.
    if (parent.empty() || !seen.insert(parent).second) break;
    current = folder(parent);
    // A parent id that names no folder ends the walk on the next check without being listed.
    if (current != nullptr) out.push_back(parent);
  }
  return out;
}

std::vector<std::string> CollectionTree::pathOf(const std::string& folderId) const {
  std::vector<std::string> out;
  const Json* self = folder(folderId);
  if (self == nullptr) return out;
  // Dereferencing is sound here because ancestorsOf only lists ids for which folder() returned
  // non-null.
  for (const auto& id : ancestorsOf(folderId)) out.push_back(field(*folder(id), "title"));
  // Ancestors come nearest first, so C under B under A yields [B, A], reversed to titles [A, B],
  // then C's own title.
  std::reverse(out.begin(), out.end());
  out.push_back(field(*self, "title"));
  return out;
}

// One `seen` set is shared by every walk, so each folder appears once. Root folders come first,
// then orphans, then whatever only a cycle holds.
std::vector<std::pair<const Json*, int>> CollectionTree::foldersDepthFirst() const {
  std::vector<std::pair<const Json*, int>> out;
  std::unordered_set<std::string> seen;
  const auto walk = [&](const Json* top) {
    // A top already reached by an earlier walk is skipped whole.
    if (!seen.insert(field(*top, "id")).second) return;
    std::vector<std::pair<const Json*, int>> stack{{top, 0}};
    while (!stack.empty()) {
      const auto [current, level] = stack.back();
      stack.pop_back();
      out.emplace_back(current, level);
      const auto& kids = childrenOf(field(*current, "id"));
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (isFolder(**it) && seen.insert(field(**it, "id")).second) stack.emplace_back(*it, level + 1);
      }
    }
  };
  for (const Json* n : childrenOf("")) {
    if (isFolder(*n)) walk(n);
  }
  for (const Json* n : orphans) {
    if (isFolder(*n)) walk(n);
  }
  // Folders caught in a parent cycle are reached from nowhere: list them too rather than hide them.
  for (const auto& n : nodes) {
    if (isFolder(n) && !seen.count(field(n, "id"))) walk(&n);
  }
  return out;
}

// Every pointer in the maps points into `tree.nodes`, so those nodes must not be changed or
// reallocated while the tree is in use.
CollectionTree readCollectionTree(store::Store& store, const std::string& worldId) {
  CollectionTree tree;
  tree.nodes = store::TreeNodeRepository(store).listWorldEntryCollections(worldId);
  for (const auto& n : tree.nodes) {
    // All folders must be indexed before the second pass, because a child can be listed before its
    // parent folder.
    if (isFolder(n)) tree.folders.emplace(field(n, "id"), &n);
  }
  for (const auto& n : tree.nodes) {
    const std::string parent = parentOf(n);
    // A non-empty parent that is no folder, such as a missing id or an entry node, makes the node
    // an orphan.
    if (parent.empty()) tree.children[""].push_back(&n);
    else if (tree.folders.count(parent)) tree.children[parent].push_back(&n);
    else tree.orphans.push_back(&n);
  }
  return tree;
}

}  // namespace lk::worlds
