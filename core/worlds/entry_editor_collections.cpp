// The collections that hold an entry.
#include "core/worlds/entry_editor_collections.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/store/module_tree.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/text/collation.h"

namespace lk::worlds {
namespace {

// A missing or non-numeric sortOrder counts as 0, so such folders sort together with folders
// ordered at 0.
double sortOrderOf(const Json& node) {
  const auto it = node.find("sortOrder");
  return it != node.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

Json collectionMemberships(store::Store& store, const std::string& worldId, const std::string& entryId) {
  using store::detail::stringOf;
  // Any failure inside the read gives the empty array instead of an error.
  return store::detail::readOr<Json>("EntryEditor", "Failed to list collections of entry " + entryId + ":",
                                     Json::array(), [&] {
    store::Database* db = store.database();
    if (db == nullptr) return Json::array();
    const auto nodes = db->table("treeNodes").where({{"worldId", worldId}, {"treeType", store::tree::kCollectionTree}});
    // The map points into nodes, which outlives every use of these pointers in this lambda.
    std::unordered_map<std::string, const Json*> folders;
    for (const auto& n : nodes) {
      if (stringOf(n, "nodeType") == "folder") folders[stringOf(n, "id")] = &n;
    }
    std::vector<const Json*> holding;
    std::set<std::string> seen;
    for (const auto& n : nodes) {
      if (stringOf(n, "nodeType") != "entry" || stringOf(n, "refId") != entryId) continue;
      const auto folder = folders.find(stringOf(n, "parentId"));
      // seen lists a folder once even if it holds several entry nodes of the entry. Entry nodes
      // whose parent is no collection folder of the world are skipped.
      if (folder != folders.end() && seen.insert(folder->first).second) holding.push_back(folder->second);
    }
    // Folders with sortOrder 1 "乙" and 1 "甲" and 0 "丙" sort as 丙, then 甲 and 乙 by zh-Hans-CN
    // collation. The id is compared last, only when the titles are also equal.
    std::sort(holding.begin(), holding.end(), [&](const Json* a, const Json* b) {
      if (sortOrderOf(*a) != sortOrderOf(*b)) return sortOrderOf(*a) < sortOrderOf(*b);
      const int byTitle = text::compareZh(stringOf(*a, "title"), stringOf(*b, "title"));
      return byTitle != 0 ? byTitle < 0 : stringOf(*a, "id") < stringOf(*b, "id");
    });
    Json out = Json::array();
    for (const Json* f : holding) {
      const std::string id = stringOf(*f, "id");
      // The path is built from the same folder map, so it only names folders of this world's
      // collection tree.
      out.push_back({{"folderId", id}, {"title", stringOf(*f, "title")}, {"path", store::folderPath(id, folders)}});
    }
    return out;
  });
}

}  // namespace lk::worlds
