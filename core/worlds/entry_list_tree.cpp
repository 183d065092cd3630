// The entry list's tree view of one module.
#include "core/worlds/entry_list_tree.h"

#include <algorithm>

#include "core/store/module_tree.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

constexpr const char* kUnnamedFolder = "未命名分类";

// Copies at most kTreeListedEntries entries as {entryId, title} and adds the rest to `hidden`
// without resetting it, so callers start it at 0. Example: 205 entries list 200 and add 5.
Json listed(const Json& entries, std::size_t& hidden) {
  Json out = Json::array();
  for (const auto& e : entries) {
    if (out.size() >= kTreeListedEntries) {
      ++hidden;
      continue;
    }
    out.push_back({{"entryId", e["entryId"]}, {"title", e["title"]}});
  }
  return out;
}

}  // namespace

// tree_ is assembled before the body runs, so place() can walk it. The folder choices, however,
// come from the raw nodes: only folder nodes of this module's tree count.
ModuleTreePlacement::ModuleTreePlacement(const Json& module, const std::vector<Json>& nodes,
                                         const std::vector<Json>& entries)
    : tree_(store::assembleModuleTree(module, nodes, entries)) {
  std::vector<const Json*> folders;
  const std::string moduleId = stringOf(module, "id");
  std::unordered_map<std::string, const Json*> byId;
  for (const auto& n : nodes) {
    if (stringOf(n, "treeType") != store::tree::kModuleTree || stringOf(n, "scopeId") != moduleId ||
        !store::tree::isFolder(n)) {
      continue;
    }
    folders.push_back(&n);
    byId.emplace(stringOf(n, "id"), &n);
  }
  // This order is the order folderChoices() returns.
  std::sort(folders.begin(), folders.end(), [](const Json* a, const Json* b) { return store::tree::treeRecordLess(*a, *b); });
  for (const Json* f : folders) {
    // byId holds only this module's folders, so the path is built from those alone.
    std::string path = store::folderPath(stringOf(*f, "id"), byId);
    records_.push_back({{"id", stringOf(*f, "id")}, {"label", path.empty() ? std::string(kUnnamedFolder) : path}});
  }
  // chain holds the ids from the top-level folder down to the one being placed; place() pushes and
  // pops, so it is empty again after each top-level folder.
  std::vector<std::string> chain;
  for (const auto& f : tree_["folders"]) place(f, chain);
}

void ModuleTreePlacement::place(const Json& folder, std::vector<std::string>& chain) {
  const std::string id = folder["id"].get<std::string>();
  folderTitles_.emplace(id, folder["title"].get<std::string>());
  chain.push_back(id);
  // The assembly shows every folder once, so the chain of folders above this one has no repeats.
  for (const auto& above : chain) subtree_[above].insert(id);
  // The representative entry is placed in its folder like the listed ones. emplace keeps the first
  // folder if an entry id comes up twice.
  if (folder["mainEntry"].is_object()) placedIn_.emplace(folder["mainEntry"]["entryId"].get<std::string>(), id);
  for (const auto& e : folder["entries"]) placedIn_.emplace(e["entryId"].get<std::string>(), id);
  for (const auto& child : folder["folders"]) place(child, chain);
  chain.pop_back();
}

// The pseudo-folder keeps exactly the entries placed nowhere. A real folder keeps an entry whose
// folder is in its subtree set, which includes the folder itself. An unknown folder id keeps
// nothing.
bool ModuleTreePlacement::keeps(const std::string& treeFolderId, const std::string& entryId) const {
  const auto placed = placedIn_.find(entryId);
  if (treeFolderId == store::kUncategorizedFolderId) return placed == placedIn_.end();
  if (placed == placedIn_.end()) return false;
  const auto below = subtree_.find(treeFolderId);
  return below != subtree_.end() && below->second.count(placed->second) > 0;
}

std::string ModuleTreePlacement::folderTitle(const std::string& treeFolderId) const {
  if (treeFolderId == store::kUncategorizedFolderId) return store::kUncategorizedFolderTitle;
  const auto it = folderTitles_.find(treeFolderId);
  return it == folderTitles_.end() ? std::string() : it->second;
}

Json ModuleTreePlacement::folderView(const Json& folder) const {
  std::size_t hidden = 0;
  Json out{{"id", folder["id"]}, {"title", folder["title"]}, {"path", folder["path"]}, {"depth", folder["depth"]}};
  std::int64_t count = 0;
  if (folder["mainEntry"].is_object()) {
    out["representative"] = {{"entryId", folder["mainEntry"]["entryId"]}, {"title", folder["mainEntry"]["title"]}};
    count = 1;
  } else {
    out["representative"] = nullptr;
  }
  out["entries"] = listed(folder["entries"], hidden);
  // Counts every entry of the folder, including those hidden from the list, so count can exceed
  // what is shown.
  count += static_cast<std::int64_t>(folder["entries"].size());
  Json below = Json::array();
  for (const auto& child : folder["folders"]) {
    Json view = folderView(child);
    count += view["count"].get<std::int64_t>();
    below.push_back(std::move(view));
  }
  out["hiddenCount"] = hidden;
  out["count"] = count;
  out["folders"] = std::move(below);
  return out;
}

Json ModuleTreePlacement::panel() const {
  Json folders = Json::array();
  for (const auto& f : tree_["folders"]) folders.push_back(folderView(f));
  Json uncategorized = nullptr;
  // uncategorized stays null when the assembly has no such object.
  if (tree_["uncategorized"].is_object()) {
    std::size_t hidden = 0;
    const Json& u = tree_["uncategorized"];
    uncategorized = {{"id", u["id"]},
                     {"title", u["title"]},
                     {"entries", listed(u["entries"], hidden)},
                     {"hiddenCount", hidden},
                     {"count", u["entries"].size()}};
  }
  // folderCount is the number of folder records at every depth, not only the top-level folders in
  // `folders`.
  return Json{{"folders", std::move(folders)}, {"uncategorized", std::move(uncategorized)},
              {"folderCount", records_.size()}};
}

Json ModuleTreePlacement::folderChoices() const { return records_; }

}  // namespace lk::worlds
