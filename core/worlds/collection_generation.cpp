// Generation of a setting pack's directory from its main entry's relations.
#include "core/worlds/collection_generation.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/store/relation_repository.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/store/tree_node_repository.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/collection_entries.h"
#include "core/worlds/collection_tree.h"

namespace lk::worlds {
namespace {

using store::tree::field;
using store::tree::isEntryNode;
using store::tree::isFolder;

// A related entry with its module name and its distinct relation labels, kept in first-seen order.
struct Candidate {
  const EntryListRow* entry;
  std::string moduleName;
  std::vector<std::string> labels;
};

// mainEntry stays null when the folder has no linked entry or that id is not among the world's
// entries; candidates are then empty.
struct Plan {
  std::string worldId;
  const EntryListRow* mainEntry = nullptr;
  std::vector<Candidate> candidates;
};

// Direction, a full-width colon, the relation type, and the trimmed role in full-width parentheses
// when it is present. Example: type "ally" with role "leader" gives "关联到：ally（leader）".
std::string labelOf(const char* direction, const Json& relation, const char* roleField) {
  std::string label = std::string(direction) + "：" + field(relation, "relationType");
  const std::string role = text::jsTrim(field(relation, roleField));
  if (!role.empty()) label += "（" + role + "）";
  return label;
}

const Json& requireCollectionFolder(const CollectionTree& tree, const std::string& folderId) {
  const Json* folder = tree.folder(folderId);
  if (folder == nullptr) throw CoreError("TREE_FOLDER_NOT_FOUND");
  return *folder;
}

Plan planFor(store::Store& store, const std::string& folderId, const CollectionTree& tree,
             const CollectionEntries& entries) {
  const Json& folder = requireCollectionFolder(tree, folderId);
  Plan plan;
  plan.worldId = field(folder, "worldId");
  const std::string mainId = field(folder, "linkedEntryId");
  plan.mainEntry = mainId.empty() ? nullptr : entries.entry(mainId);
  if (plan.mainEntry == nullptr) return plan;

  // Entries already having a node in any folder tree.subtreeFolders returns for this folder are
  // never proposed again.
  std::unordered_set<std::string> inSubtree;
  for (const Json* f : tree.subtreeFolders(folderId)) {
    for (const Json* n : tree.childrenOf(field(*f, "id"))) {
      if (isEntryNode(*n)) inSubtree.insert(field(*n, "refId"));
    }
  }
  std::unordered_map<std::string, std::size_t> at;
  const auto collect = [&](const std::string& otherId, std::string label) {
    // A relation of the entry with itself can arrive by import; the main entry is never its own candidate.
    if (otherId == mainId || inSubtree.count(otherId)) return;
    const EntryListRow* other = entries.entry(otherId);
    if (other == nullptr) return;
    // An entry related in both directions, or through several relations, keeps its first position
    // and gathers all its labels there.
    auto [it, fresh] = at.emplace(otherId, plan.candidates.size());
    if (fresh) plan.candidates.push_back({other, entries.moduleNameOf(other->moduleId), {}});
    auto& labels = plan.candidates[it->second].labels;
    // Identical labels, for example from two relations of the same type and role, are kept once.
    if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(std::move(label));
  };
  store::RelationRepository relations(store);
  for (const auto& r : relations.listOutgoing(mainId)) {
    // Relations recorded under another world are skipped, in both directions.
    if (field(r, "worldId") == plan.worldId) collect(field(r, "toEntryId"), labelOf("关联到", r, "toRoleLabel"));
  }
  for (const auto& r : relations.listIncoming(mainId)) {
    if (field(r, "worldId") == plan.worldId) collect(field(r, "fromEntryId"), labelOf("关联自", r, "fromRoleLabel"));
  }
  // Sorted by module name, then title, using the Chinese collation, with the id as the last
  // tie-break. The stable sort keeps the order fully determined.
  std::stable_sort(plan.candidates.begin(), plan.candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (const int c = text::compareZh(a.moduleName, b.moduleName); c != 0) return c < 0;
    if (const int c = text::compareZh(a.entry->title, b.entry->title); c != 0) return c < 0;
    return a.entry->id < b.entry->id;
  });
  return plan;
}

}  // namespace

Json generationCandidates(store::Store& store, const std::string& folderId) {
  requireTextWithin(folderId, kMaxLabelLength, "A folder id");
  // The node must exist, be a folder, and belong to the collection tree; anything else gets the
  // same error.
  const auto folder = store::TreeNodeRepository(store).getById(folderId);
  if (!folder || !isFolder(*folder) || field(*folder, "treeType") != store::tree::kCollectionTree) {
    throw CoreError("TREE_FOLDER_NOT_FOUND");
  }
  const std::string worldId = field(*folder, "worldId");
  const CollectionTree tree = readCollectionTree(store, worldId);
  const CollectionEntries entries = readCollectionEntries(store, worldId);
  const Plan plan = planFor(store, folderId, tree, entries);
  Json candidates = Json::array();
  for (const auto& c : plan.candidates) {
    Json labels = Json::array();
    for (const auto& l : c.labels) labels.push_back(l);
    candidates.push_back(
        {{"entryId", c.entry->id}, {"title", c.entry->title}, {"moduleName", c.moduleName}, {"labels", std::move(labels)}});
  }
  return Json{{"folderId", folderId},
              {"mainEntry", plan.mainEntry != nullptr ? Json{{"id", plan.mainEntry->id}, {"title", plan.mainEntry->title}} : Json()},
              {"candidates", std::move(candidates)}};
}

Json generateFromMainEntry(store::Store& store, const std::string& folderId) {
  requireTextWithin(folderId, kMaxLabelLength, "A folder id");
  // The writable check comes first, so a read-only store fails before any lookup.
  store::Database& db = store::detail::writable(store, "generate collection");
  const auto folder = store::TreeNodeRepository(store).getById(folderId);
  if (!folder || !isFolder(*folder) || field(*folder, "treeType") != store::tree::kCollectionTree) {
    throw CoreError("TREE_FOLDER_NOT_FOUND");
  }
  const std::string worldId = field(*folder, "worldId");
  // Folders and nodes land together or not at all, so a failure never leaves half a directory behind.
  return db.transaction([&] {
    const CollectionTree tree = readCollectionTree(store, worldId);
    const CollectionEntries entries = readCollectionEntries(store, worldId);
    const Plan plan = planFor(store, folderId, tree, entries);
    store::TreeNodeRepository nodes(store);
    // Existing direct subfolders are keyed by title, so candidates of one module share a folder
    // and an existing folder of that name is reused. With duplicate titles, emplace keeps the
    // first.
    std::unordered_map<std::string, std::string> childByTitle;
    for (const Json* n : tree.childrenOf(folderId)) {
      if (isFolder(*n)) childByTitle.emplace(field(*n, "title"), field(*n, "id"));
    }
    Json created = Json::array(), added = Json::array();
    for (const auto& c : plan.candidates) {
      auto child = childByTitle.find(c.moduleName);
      if (child == childByTitle.end()) {
        // moduleNameOf never returns a blank name, so the new folder always has a storable title.
        const Json made = nodes.createWorldCollectionFolder(worldId, c.moduleName, folderId);
        created.push_back(made["id"]);
        child = childByTitle.emplace(c.moduleName, field(made, "id")).first;
      }
      const auto write = nodes.addEntryToWorldCollection(worldId, child->second, c.entry->id, c.entry->title);
      // Only nodes this call actually created are listed; other outcomes of the write add nothing.
      if (write.change == store::TreeChange::Created && write.node) added.push_back((*write.node)["id"]);
    }
    // "added" counts every candidate, including those whose node was not newly created, while
    // nodeIds lists only created nodes.
    return Json{{"folderId", folderId},
                {"worldId", worldId},
                {"hasMainEntry", plan.mainEntry != nullptr},
                {"added", static_cast<std::int64_t>(plan.candidates.size())},
                {"createdFolderIds", std::move(created)},
                {"nodeIds", std::move(added)}};
  });
}

}  // namespace lk::worlds
