// The orders of tree nodes and the sibling normalisation.
#include "core/store/tree_node_order.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "core/store/repository_support.h"
#include "core/text/collation.h"

namespace lk::store::tree {

// Integers and reals both read as double; a string such as "1000" counts as 0, just like an absent
// field.
double sortOrderOf(const Json& node) {
  const auto it = node.find("sortOrder");
  return it != node.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string field(const Json& node, const char* name) { return detail::stringOf(node, name); }

bool isFolder(const Json& node) { return field(node, "nodeType") == "folder"; }
bool isEntryNode(const Json& node) { return field(node, "nodeType") == "entry"; }
std::string parentOf(const Json& node) { return field(node, "parentId"); }

Json positionJson(double value) { return detail::positionJson(value); }

// Starting from the first sibling rather than from 0 keeps all-negative positions working:
// siblings at -3000 and -500 give 500, and siblings at 1000 and 3000 give 4000.
double nextSortOrder(const std::vector<Json>& siblings) {
  if (siblings.empty()) return 1000;
  double largest = sortOrderOf(siblings.front());
  for (const auto& s : siblings) largest = std::max(largest, sortOrderOf(s));
  return largest + 1000;
}

namespace {

// What the normalisation comparator looks at, read once per node.
struct Sortable {
  const Json* node;
  std::string id;
  std::string createdAt;
  std::string title;
  double sortOrder;
  bool entry;
  bool main;
};

int compareTitle(const Sortable& a, const Sortable& b) { return text::compareZh(a.title, b.title); }

// Main entries come first. In a legacy split group, creation time decides before position because
// folder and entry positions were counted separately and collide. Otherwise position decides
// first. Ties put entry nodes before folders, then go by title in Chinese collation, then by id.
bool normalisationLess(const Sortable& a, const Sortable& b, bool legacy) {
  if (a.main != b.main) return a.main;
  if (legacy) {
    if (a.createdAt != b.createdAt) return a.createdAt < b.createdAt;
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
  } else {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    if (a.createdAt != b.createdAt) return a.createdAt < b.createdAt;
  }
  if (a.entry != b.entry) return a.entry;
  if (const int t = compareTitle(a, b); t != 0) return t < 0;
  return a.id < b.id;
}

}  // namespace

bool isLegacySplitQueue(const std::vector<const Json*>& group) {
  // Positions seen on each side; one shared value is enough.
  std::vector<double> folders, entries;
  for (const Json* n : group) {
    if (isFolder(*n)) folders.push_back(sortOrderOf(*n));
    if (isEntryNode(*n)) entries.push_back(sortOrderOf(*n));
  }
  // A group with only folders or only entry nodes can never collide.
  if (folders.empty() || entries.empty()) return false;
  // Sorting the folder positions once lets each entry position be found by binary search: folders
  // at 1000 and 2000 with an entry at 2000 give true. Equality is exact on the doubles.
  std::sort(folders.begin(), folders.end());
  for (double e : entries) {
    if (std::binary_search(folders.begin(), folders.end(), e)) return true;
  }
  return false;
}

std::vector<SortPatch> normalisationPatches(const std::vector<Json>& nodes) {
  std::unordered_map<std::string, const Json*> folders;
  for (const auto& n : nodes) {
    // Only folders among the given nodes can act as parents; with duplicate ids, emplace keeps the
    // first.
    if (isFolder(n)) folders.emplace(field(n, "id"), &n);
  }

  // Groups keyed by world, tree type, scope and effective parent, in a fixed order.
  std::map<std::string, std::vector<Sortable>> groups;
  for (const auto& n : nodes) {
    std::string parent = parentOf(n);
    // A parent that is not such a folder is cleared, so those nodes join their scope's root group.
    const auto folder = parent.empty() ? folders.end() : folders.find(parent);
    if (folder == folders.end()) parent.clear();
    const std::string refId = field(n, "refId");
    // An entry node is main when its folder's linkedEntryId names the same entry as its refId;
    // root nodes are never main.
    const bool main = isEntryNode(n) && !refId.empty() && folder != folders.end() &&
                      field(*folder->second, "linkedEntryId") == refId;
    // The separator keeps adjacent fields from running together, and std::map then visits groups
    // in key order, so the patch order is fixed for a given input.
    const std::string key =
        field(n, "worldId") + '\x1f' + field(n, "treeType") + '\x1f' + field(n, "scopeId") + '\x1f' + parent;
    groups[key].push_back(
        {&n, field(n, "id"), field(n, "createdAt"), field(n, "title"), sortOrderOf(n), isEntryNode(n), main});
  }

  std::vector<SortPatch> patches;
  for (auto& [key, group] : groups) {
    std::vector<const Json*> members;
    members.reserve(group.size());
    for (const auto& s : group) members.push_back(s.node);
    const bool legacy = isLegacySplitQueue(members);
    std::sort(group.begin(), group.end(),
              [legacy](const Sortable& a, const Sortable& b) { return normalisationLess(a, b, legacy); });
    for (std::size_t p = 0; p < group.size(); ++p) {
      // Positions are renumbered 1000, 2000, ... by sorted place: the third node wants 3000.
      const auto want = static_cast<std::int64_t>((p + 1) * 1000);
      const auto stored = group[p].node->find("sortOrder");
      // A stored 3000.0 matches 3000 and gives no patch; a missing or string position always gives
      // one.
      const bool inPlace = stored != group[p].node->end() && stored->is_number() &&
                           stored->get<double>() == static_cast<double>(want);
      if (!inPlace) patches.push_back({group[p].id, want});
    }
  }
  return patches;
}

// stable_sort keeps input order for nodes with equal position, title and id; fields are re-read on
// every comparison, and createdAt is not looked at.
void sortInNodeOrder(std::vector<Json>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(), [](const Json& a, const Json& b) {
    const double sa = sortOrderOf(a), sb = sortOrderOf(b);
    if (sa != sb) return sa < sb;
    if (const int t = text::compareZh(field(a, "title"), field(b, "title")); t != 0) return t < 0;
    return field(a, "id") < field(b, "id");
  });
}

bool treeRecordLess(const Json& a, const Json& b) {
  const double sa = sortOrderOf(a), sb = sortOrderOf(b);
  if (sa != sb) return sa < sb;
  const std::string ca = field(a, "createdAt"), cb = field(b, "createdAt");
  if (ca != cb) return ca < cb;
  if (const int t = text::compareZh(field(a, "title"), field(b, "title")); t != 0) return t < 0;
  return field(a, "id") < field(b, "id");
}

}  // namespace lk::store::tree
