// Folder numbering, folder paths and entry placement for the dossier's module sections.
#include "core/exchange/readable_groups.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "core/exchange/readable_html.h"
#include "core/exchange/readable_order.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::exchange {
namespace {

std::string_view view(const Json& record, const char* key) { return textView(record, key); }

}  // namespace

std::unordered_map<std::string, std::size_t> buildFolderTraversalOrder(const std::vector<const Json*>& folders) {
  std::unordered_map<std::string_view, std::size_t> index;  // folder id -> position in the list
  for (std::size_t i = 0; i < folders.size(); ++i) index.emplace(view(*folders[i], "id"), i);
  std::vector<std::vector<std::size_t>> children(folders.size());
  std::vector<std::size_t> roots;
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const auto parent = index.find(view(*folders[i], "parentId"));
    if (parent == index.end()) roots.push_back(i);
    else children[parent->second].push_back(i);
  }
  std::unordered_map<std::string, std::size_t> order;
  std::vector<bool> seen(folders.size(), false);
  std::size_t next = 0;
  std::vector<std::size_t> stack;
  const auto visitFrom = [&](std::size_t start) {
    stack.push_back(start);
    while (!stack.empty()) {
      const std::size_t f = stack.back();
      stack.pop_back();
      if (seen[f]) continue;
      seen[f] = true;
      order.emplace(std::string(view(*folders[f], "id")), next++);
      // Pushed in reverse so that the first child is visited first.
      for (auto c = children[f].rbegin(); c != children[f].rend(); ++c)
        if (!seen[*c]) stack.push_back(*c);
    }
  };
  for (std::size_t r : roots) visitFrom(r);
  for (std::size_t i = 0; i < folders.size(); ++i) visitFrom(i);
  return order;
}

namespace {

bool isNode(const Json& node, const char* treeType, const char* scopeType, const std::string& scopeId) {
  return node.is_object() && view(node, "treeType") == treeType && view(node, "scopeType") == scopeType &&
         view(node, "scopeId") == scopeId;
}

// Titles from the top folder down to this one; a folder met twice (a cycle) ends the walk upwards.
// Blank titles are left out. A path deeper than kMaxFolderPathDepth keeps its lowest folders behind
// "… / ": every group repeats its whole path, so an imported chain thousands of folders deep would
// otherwise make the page grow with the square of its depth.
std::string folderPath(std::string_view folderId, const std::unordered_map<std::string_view, const Json*>& folders) {
  std::vector<const std::string*> titles;
  std::unordered_set<std::string_view> walked;
  std::string_view id = folderId;
  bool cut = false;
  while (true) {
    const auto it = folders.find(id);
    if (it == folders.end() || !walked.insert(id).second) break;
    if (walked.size() > kMaxFolderPathDepth) {
      cut = true;
      break;
    }
    const Json& folder = *it->second;
    const auto title = folder.find("title");
    if (title != folder.end() && title->is_string() && !text::isBlank(title->get_ref<const std::string&>()))
      titles.push_back(&title->get_ref<const std::string&>());
    id = view(folder, "parentId");
  }
  if (titles.empty()) return kUnnamedFolderTitle;
  std::string path = cut ? "…" : "";
  for (auto t = titles.rbegin(); t != titles.rend(); ++t) {
    if (!path.empty()) path += " / ";
    path += **t;
  }
  return path;
}

}  // namespace

std::vector<ReadableEntryGroup> buildReadableEntryGroups(const std::string& moduleId,
                                                         const std::vector<const Json*>& entries,
                                                         const std::vector<const Json*>& treeNodes) {
  std::vector<const Json*> folderList;
  std::vector<const Json*> entryNodes;
  for (const Json* n : treeNodes) {
    if (!isNode(*n, "moduleEntryTree", "module", moduleId)) continue;
    const std::string_view type = view(*n, "nodeType");
    if (type == "folder") folderList.push_back(n);
    else if (type == "entry") entryNodes.push_back(n);
  }
  folderList = sortNodesForDocument(folderList);
  const auto preorder = buildFolderTraversalOrder(folderList);
  std::unordered_map<std::string_view, const Json*> folders;
  for (const Json* f : folderList) folders.emplace(view(*f, "id"), f);

  // The first node (in document folder order) placing each of the module's entries; its rank is its
  // position in that order.
  std::unordered_map<std::string_view, std::size_t> entryPosition;
  for (std::size_t i = 0; i < entries.size(); ++i) entryPosition.emplace(view(*entries[i], "id"), i);
  struct Placement {
    const Json* node = nullptr;
    std::size_t rank = 0;
  };
  std::vector<Placement> placement(entries.size());
  if (!entryNodes.empty()) {
    entryNodes = sortNodesForDocument(entryNodes);
    for (std::size_t rank = 0; rank < entryNodes.size(); ++rank) {
      const auto at = entryPosition.find(view(*entryNodes[rank], "refId"));
      if (at != entryPosition.end() && placement[at->second].node == nullptr) placement[at->second] = {entryNodes[rank], rank};
    }
  }

  struct Building {
    ReadableEntryGroup group;
    std::size_t orderKey = 0;
    std::string titleKey;
    std::vector<std::size_t> members;  // positions in `entries`
  };
  std::unordered_map<std::string_view, std::size_t> groupOf;  // folder id ("" uncategorised) -> building
  std::vector<Building> building;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string_view folderId;
    if (placement[i].node) {
      folderId = view(*placement[i].node, "parentId");
      if (!folders.contains(folderId)) folderId = {};
    }
    auto [slot, added] = groupOf.emplace(folderId, building.size());
    if (added) {
      Building b;
      b.group.id = std::string(folderId);
      if (folderId.empty()) {
        b.group.title = kUncategorisedTitle;
        b.orderKey = std::numeric_limits<std::size_t>::max();
      } else {
        b.group.title = folderPath(folderId, folders);
        b.orderKey = preorder.at(std::string(folderId));
      }
      b.titleKey = text::zhSortKey(b.group.title);
      building.push_back(std::move(b));
    }
    building[slot->second].members.push_back(i);
  }

  for (auto& b : building) {
    // Two placed entries follow their nodes; otherwise document order decides. The members start in
    // document order and the sort is stable, so equal keys keep it. Only "未归类" can mix placed and
    // unplaced entries, where this order need not be transitive; a merge sort stays within bounds
    // whatever the comparisons answer.
    std::stable_sort(b.members.begin(), b.members.end(), [&](std::size_t x, std::size_t y) {
      if (placement[x].node && placement[y].node && placement[x].rank != placement[y].rank)
        return placement[x].rank < placement[y].rank;
      return x < y;
    });
    b.group.entries.reserve(b.members.size());
    for (std::size_t m : b.members) b.group.entries.push_back(entries[m]);
  }
  std::sort(building.begin(), building.end(), [](const Building& a, const Building& b) {
    if (a.orderKey != b.orderKey) return a.orderKey < b.orderKey;
    if (a.titleKey != b.titleKey) return a.titleKey < b.titleKey;
    return a.group.id < b.group.id;
  });
  std::vector<ReadableEntryGroup> groups;
  groups.reserve(building.size());
  for (auto& b : building) groups.push_back(std::move(b.group));
  return groups;
}

}  // namespace lk::exchange
