// Assembly of a module's entry tree for display.
#include "core/store/module_tree.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/store/tree_node_order.h"
#include "core/text/collation.h"

namespace lk::store {
namespace {

using tree::field;

// An empty `nodeId` becomes JSON null; the uncategorised entries pass it, because they have no
// node in this tree.
Json entryView(const Json& entry, const std::string& nodeId) {
  return Json{{"entryId", field(entry, "id")},
              {"nodeId", nodeId.empty() ? Json() : Json(nodeId)},
              {"title", field(entry, "title")}};
}

// Entries filed nowhere: their own position (missing last), title, newest first, id.
bool uncategorisedLess(const Json* a, const Json* b) {
  // An entry with a numeric `sortOrder` comes before one without it. Then come the lower number,
  // the title by `compareZh`, the larger `updatedAt` string, and finally the smaller id.
  const auto pa = a->find("sortOrder"), pb = b->find("sortOrder");
  const bool ha = pa != a->end() && pa->is_number(), hb = pb != b->end() && pb->is_number();
  if (ha != hb) return ha;
  if (ha && pa->get<double>() != pb->get<double>()) return pa->get<double>() < pb->get<double>();
  if (const int t = text::compareZh(field(*a, "title"), field(*b, "title")); t != 0) return t < 0;
  const std::string ua = field(*a, "updatedAt"), ub = field(*b, "updatedAt");
  if (ua != ub) return ua > ub;
  return field(*a, "id") < field(*b, "id");
}

// The constructor indexes the module's entries and its tree's nodes. `build` then walks the
// folders and collects what is left. The instance holds pointers into the caller's vectors, so
// those must outlive it.
class Assembly {
 public:
  // Only nodes whose tree type, scope and world all match this module are used. `entries_` is a
  // std::map, so it also drops later duplicates of an id.
  Assembly(const Json& module, const std::vector<Json>& nodes, const std::vector<Json>& entries)
      : moduleId_(field(module, "id")), worldId_(field(module, "worldId")) {
    for (const auto& e : entries) {
      if (field(e, "moduleId") == moduleId_) entries_.emplace(field(e, "id"), &e);
    }
    std::vector<const Json*> entryNodes;
    for (const auto& n : nodes) {
      if (field(n, "treeType") != tree::kModuleTree || field(n, "scopeId") != moduleId_ ||
          field(n, "worldId") != worldId_) {
        continue;
      }
      // The two checks are independent of each other.
      if (tree::isFolder(n)) folders_.push_back(&n);
      if (tree::isEntryNode(n)) entryNodes.push_back(&n);
    }
    const auto byRecordOrder = [](const Json* a, const Json* b) { return tree::treeRecordLess(*a, *b); };
    std::sort(folders_.begin(), folders_.end(), byRecordOrder);
    std::sort(entryNodes.begin(), entryNodes.end(), byRecordOrder);
    for (const Json* f : folders_) folderById_.emplace(field(*f, "id"), f);

    // The first folder in order owns a main entry that several folders name.
    for (const Json* f : folders_) {
      const std::string linked = field(*f, "linkedEntryId");
      if (entries_.count(linked) && !mainOwner_.count(linked)) {
        mainOwner_.emplace(linked, field(*f, "id"));
        placed_.insert(linked);
      }
    }
    for (const Json* n : entryNodes) {
      const std::string entryId = field(*n, "refId");
      const std::string parent = tree::parentOf(*n);
      // A node is dropped when its entry is not visible in this module or when its parent is not a
      // folder of this tree.
      if (!entries_.count(entryId) || !folderById_.count(parent)) continue;
      if (mainOwner_.count(entryId)) {
        // Its node still names the row, wherever it lies, so that pickers can tell it is filed.
        if (mainOwner_.at(entryId) == parent && !mainNode_.count(entryId)) mainNode_.emplace(entryId, field(*n, "id"));
        continue;
      }
      // Only the first node of an entry, in record order, files it. Later nodes of the same entry,
      // and entries already claimed as main, are skipped.
      if (!placed_.insert(entryId).second) continue;
      filed_[parent].push_back(entryView(*entries_.at(entryId), field(*n, "id")));
    }
    for (const Json* f : folders_) {
      const std::string parent = tree::parentOf(*f);
      // A folder is a root when its parent is empty, is itself, or is not a folder of this tree.
      // Only non-roots are listed under their parent, in record order.
      const bool atRoot = parent.empty() || parent == field(*f, "id") || !folderById_.count(parent);
      if (!atRoot) children_[parent].push_back(f);
    }
  }

  Json build() {
    Json roots = Json::array();
    for (const Json* f : folders_) {
      const std::string parent = tree::parentOf(*f);
      if (parent.empty() || parent == field(*f, "id") || !folderById_.count(parent)) roots.push_back(view(*f, 0));
    }
    // Folders that only a circular chain of parents reaches were not shown yet: each such chain is
    // entered at its first folder in record order.
    for (const Json* f : folders_) {
      // `view` marks every folder it reaches, so this loop adds only folders on a cycle or below
      // one. For example, if F1's parent is F2 and F2's parent is F1, neither is a root; F1, first
      // in record order, becomes one and reaches F2 as its child.
      if (!shown_.count(field(*f, "id"))) roots.push_back(view(*f, 0));
    }
    std::vector<const Json*> left;
    // `entries_` is keyed by id, so `left` starts in id order before the sort.
    for (const auto& [id, e] : entries_) {
      if (!placed_.count(id)) left.push_back(e);
    }
    std::sort(left.begin(), left.end(), uncategorisedLess);
    Json uncategorized;
    if (!left.empty()) {
      Json items = Json::array();
      for (const Json* e : left) items.push_back(entryView(*e, {}));
      // With no leftover entry, `uncategorized` stays JSON null.
      uncategorized = Json{{"id", kUncategorizedFolderId}, {"title", kUncategorizedFolderTitle}, {"entries", items}};
    }
    return Json{{"moduleId", moduleId_}, {"folders", roots}, {"uncategorized", uncategorized}};
  }

 private:
  // The folder with everything below it; the shown set keeps each folder to one place.
  Json view(const Json& folder, int depth) {
    // Marking the folder first lets a cycle that leads back to it stop in the loop below.
    const std::string id = field(folder, "id");
    shown_.insert(id);
    Json out{{"id", id},
             {"title", field(folder, "title")},
             {"parentId", tree::parentOf(folder).empty() ? Json() : Json(tree::parentOf(folder))},
             {"path", folderPath(id, folderById_)},
             {"depth", depth}};
    const std::string linked = field(folder, "linkedEntryId");
    if (!linked.empty()) out["linkedEntryId"] = linked;
    // Only the owning folder shows the main entry. A later folder linking the same entry keeps
    // `linkedEntryId` but gets a null `mainEntry`.
    const auto owner = mainOwner_.find(linked);
    if (owner != mainOwner_.end() && owner->second == id) {
      const auto node = mainNode_.find(linked);
      // The node id is empty, so it shows as null, when no node of the entry lies in the owning
      // folder.
      out["mainEntry"] = entryView(*entries_.at(linked), node == mainNode_.end() ? std::string() : node->second);
    } else {
      out["mainEntry"] = nullptr;
    }
    Json filed = Json::array();
    if (const auto it = filed_.find(id); it != filed_.end()) {
      for (const auto& e : it->second) filed.push_back(e);
    }
    out["entries"] = std::move(filed);
    Json below = Json::array();
    if (const auto it = children_.find(id); it != children_.end()) {
      for (const Json* child : it->second) {
        // A child that was already shown is left out, so each folder appears once and a cycle ends
        // here.
        if (!shown_.count(field(*child, "id"))) below.push_back(view(*child, depth + 1));
      }
    }
    out["folders"] = std::move(below);
    return out;
  }

  std::string moduleId_;
  std::string worldId_;
  std::map<std::string, const Json*> entries_;
  std::vector<const Json*> folders_;
  std::unordered_map<std::string, const Json*> folderById_;
  std::unordered_map<std::string, std::string> mainOwner_;
  std::unordered_map<std::string, std::string> mainNode_;
  std::unordered_set<std::string> placed_;
  std::unordered_map<std::string, std::vector<Json>> filed_;
  std::unordered_map<std::string, std::vector<const Json*>> children_;
  std::unordered_set<std::string> shown_;
};

}  // namespace

// The walk follows parent links up and collects titles from the folder to the root. `seen` stops
// it at a repeated id. For example, A > B > C gives "A / B / C"; with C and B each the other's
// parent, C's path is "B / C".
std::string folderPath(const std::string& folderId, const std::unordered_map<std::string, const Json*>& folders) {
  std::vector<std::string> titles;
  std::unordered_set<std::string> seen;
  std::string current = folderId;
  while (!current.empty() && seen.insert(current).second) {
    const auto it = folders.find(current);
    if (it == folders.end()) break;
    titles.push_back(field(*it->second, "title"));
    current = tree::parentOf(*it->second);
  }
  std::string out;
  for (auto t = titles.rbegin(); t != titles.rend(); ++t) {
    if (!out.empty()) out += kFolderPathSeparator;
    out += *t;
  }
  return out;
}

// The Assembly lives only for this call, while the caller's vectors are still alive.
Json assembleModuleTree(const Json& module, const std::vector<Json>& nodes, const std::vector<Json>& visibleEntries) {
  return Assembly(module, nodes, visibleEntries).build();
}

}  // namespace lk::store
