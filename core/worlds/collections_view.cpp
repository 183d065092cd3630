// The setting packs page's view.
#include "core/worlds/collections_view.h"

#include <algorithm>
#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/common/log.h"
#include "core/store/tree_node_order.h"
#include "core/text/js_string.h"
#include "core/worlds/collection_entries.h"
#include "core/worlds/collection_tree.h"

namespace lk::worlds {
namespace {

using store::tree::field;
using store::tree::isEntryNode;
using store::tree::isFolder;

// Upper bound on how many collapsed folder ids one request may pass; it is checked before any
// reading is done.
constexpr std::size_t kMaxCollapsed = 10000;

// `direct` counts the entry nodes directly inside a folder, including nodes whose entry is gone
// and repeated nodes. `total` counts distinct existing entries in the whole subtree, so two nodes
// for one entry give direct 2 and total 1.
struct Counts {
  std::int64_t direct = 0;
  std::int64_t total = 0;
};

// The distinct existing entries of a folder's subtree, each with the node that first holds it in the
// depth-first walk.
std::vector<std::pair<const EntryListRow*, const Json*>> subtreeEntries(const CollectionTree& tree,
                                                                        const CollectionEntries& entries,
                                                                        const std::string& folderId) {
  // Entries are deduplicated by entry id; nodes whose refId names no existing entry are skipped.
  std::vector<std::pair<const EntryListRow*, const Json*>> out;
  std::unordered_set<std::string> seen;
  for (const Json* f : tree.subtreeFolders(folderId)) {
    for (const Json* n : tree.childrenOf(field(*f, "id"))) {
      if (!isEntryNode(*n)) continue;
      const EntryListRow* e = entries.entry(field(*n, "refId"));
      if (e != nullptr && seen.insert(e->id).second) out.emplace_back(e, n);
    }
  }
  return out;
}

Counts countsOf(const CollectionTree& tree, const CollectionEntries& entries, const std::string& folderId) {
  Counts c;
  for (const Json* n : tree.childrenOf(folderId)) {
    // Counted without looking up the entry, unlike `total`.
    if (isEntryNode(*n)) ++c.direct;
  }
  c.total = static_cast<std::int64_t>(subtreeEntries(tree, entries, folderId).size());
  return c;
}

// Prefers the entry's trimmed title; the node's stored title is used when the entry is gone or its
// title is blank.
std::string entryTitle(const Json& node, const EntryListRow* e) {
  if (e != nullptr) {
    const std::string t = text::jsTrim(e->title);
    if (!t.empty()) return t;
  }
  return field(node, "title");
}

Json stringArray(const std::vector<std::string>& items) {
  Json out = Json::array();
  for (const auto& s : items) out.push_back(s);
  return out;
}

// A pack of thousands of entries would otherwise answer every one of them twice on each view; the
// lists stop here and the view says how many lines there are in all.
constexpr std::size_t kListedLines = 500;

// Example: on the 501st take(), total becomes 501 and it returns false, so the line is counted but
// not listed.
struct Listed {
  Json lines = Json::array();
  std::size_t total = 0;
  // Counts one more line; true while it is still to be listed.
  bool take() { return ++total <= kListedLines; }
};

// Walks the folder and everything below it depth first, with the folder itself at level 0. Lines
// past the cap are still walked so that `total` counts them all.
Listed previewOf(const CollectionTree& tree, const CollectionEntries& entries, const Json& folder) {
  Listed out;
  std::unordered_set<std::string> seen{field(folder, "id")};
  std::vector<std::pair<const Json*, int>> stack{{&folder, 0}};
  while (!stack.empty()) {
    const auto [node, level] = stack.back();
    stack.pop_back();
    const std::string id = field(*node, "id");
    if (isFolder(*node)) {
      if (out.take()) {
        out.lines.push_back({{"key", id}, {"kind", "folder"}, {"id", id}, {"title", field(*node, "title")},
                             {"level", level}, {"moduleName", nullptr}});
      }
      const auto& kids = tree.childrenOf(id);
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        // Entry nodes are always pushed; folders only on first sight, which stops a cycle. An
        // entry line is emitted even when its entry is gone, with the node title and the module
        // name for an empty module id.
        if (!isFolder(**it) || seen.insert(field(**it, "id")).second) stack.emplace_back(*it, level + 1);
      }
    } else if (out.take()) {
      const EntryListRow* e = entries.entry(field(*node, "refId"));
      out.lines.push_back({{"key", id},
                           {"kind", "entry"},
                           {"id", field(*node, "refId")},
                           {"title", entryTitle(*node, e)},
                           {"level", level},
                           {"moduleName", entries.moduleNameOf(e != nullptr ? e->moduleId : std::string())}});
    }
  }
  return out;
}

Json detailOf(const CollectionTree& tree, const CollectionEntries& entries, const Json& folder) {
  const std::string id = field(folder, "id");
  const std::string linked = field(folder, "linkedEntryId");
  const Counts counts = countsOf(tree, entries, id);

  Json mainEntry;
  // mainEntry stays a JSON null when the folder has no linked id or the linked entry no longer
  // exists.
  if (const EntryListRow* e = linked.empty() ? nullptr : entries.entry(linked)) {
    mainEntry = {{"id", e->id}, {"title", e->title}, {"moduleName", entries.moduleNameOf(e->moduleId)}};
  }

  auto held = subtreeEntries(tree, entries, id);
  // Newest updatedAt first; equal times fall back to ascending entry id, so the order does not
  // depend on the walk.
  std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) {
    if (a.first->updatedAt != b.first->updatedAt) return a.first->updatedAt > b.first->updatedAt;
    return a.first->id < b.first->id;
  });
  Listed collected;
  for (const auto& [e, node] : held) {
    // `continue` rather than `break` keeps counting, so collectedTotal is the full number of
    // distinct entries.
    if (!collected.take()) continue;
    // The holder is the folder of the first node holding the entry in the subtree walk; the fixed
    // fallback title covers a parent that is no folder.
    const Json* holder = tree.folder(store::tree::parentOf(*node));
    collected.lines.push_back({{"entryId", e->id},
                               {"nodeId", field(*node, "id")},
                               {"title", entryTitle(*node, e)},
                               {"moduleName", entries.moduleNameOf(e->moduleId)},
                               {"folderTitle", holder != nullptr ? field(*holder, "title") : std::string("未知设定包")},
                               {"updatedAt", e->updatedAt}});
  }
  Listed preview = previewOf(tree, entries, folder);

  Json children = Json::array();
  bool pinnedOne = false;
  for (const Json* n : tree.childrenOf(id)) {
    const std::string nodeId = field(*n, "id");
    if (isFolder(*n)) {
      // Each child folder's counts come from a fresh walk of its own subtree.
      const Counts c = countsOf(tree, entries, nodeId);
      children.push_back({{"nodeId", nodeId},
                          {"kind", "folder"},
                          {"title", field(*n, "title")},
                          {"line", std::to_string(c.direct) + " 个直接条目 · " + std::to_string(c.total) + " 个总条目"},
                          {"pinned", false}});
      continue;
    }
    const EntryListRow* e = entries.entry(field(*n, "refId"));
    const std::string summary = e != nullptr ? text::jsTrim(e->summary) : std::string();
    // The listing always puts the main entry's node first, so a drag could never move it.
    const bool pinned = !pinnedOne && !linked.empty() && field(*n, "refId") == linked;
    pinnedOne = pinnedOne || pinned;
    children.push_back({{"nodeId", nodeId},
                        {"kind", "entry"},
                        {"title", entryTitle(*n, e)},
                        {"line", entries.moduleNameOf(e != nullptr ? e->moduleId : std::string()) + " · " +
                                     (summary.empty() ? std::string("暂无简介") : summary)},
                        {"pinned", pinned}});
  }

  const std::string parent = store::tree::parentOf(folder);
  const std::string description = field(folder, "description");
  return Json{{"id", id},
              {"title", field(folder, "title")},
              {"parentId", tree.folder(parent) != nullptr ? Json(parent) : Json()},
              {"path", stringArray(tree.pathOf(id))},
              {"ancestorIds", stringArray(tree.ancestorsOf(id))},
              {"description", description},
              {"mainEntry", std::move(mainEntry)},
              {"directCount", counts.direct},
              {"totalCount", counts.total},
              {"preview", std::move(preview.lines)},
              {"previewTotal", static_cast<std::int64_t>(preview.total)},
              {"collected", std::move(collected.lines)},
              {"collectedTotal", static_cast<std::int64_t>(collected.total)},
              {"children", std::move(children)}};
}

}  // namespace

Json collectionsView(store::Store& store, const std::string& worldId, const std::string& selectedFolderId,
                     const std::vector<std::string>& collapsed) {
  // Input bounds are checked before the store is touched, outside the try, so their errors pass
  // through unwrapped.
  requireTextWithin(selectedFolderId, kMaxLabelLength, "A folder id");
  requireCountWithin(collapsed.size(), kMaxCollapsed, "The collapsed folders");
  for (const auto& id : collapsed) requireTextWithin(id, kMaxLabelLength, "A folder id");
  store::Database* db = store.database();
  // A missing database is reported the same way as a missing world.
  if (db == nullptr || !db->table("worlds").get(worldId)) {
    throw CoreError("WORLD_NOT_FOUND", "World " + worldId + " not found.");
  }
  try {
    const CollectionTree tree = readCollectionTree(store, worldId);
    const CollectionEntries entries = readCollectionEntries(store, worldId);
    const std::unordered_set<std::string> closed(collapsed.begin(), collapsed.end());

    // Counts entries that have at least one node directly inside some folder; entry nodes at the
    // root or under a missing parent are left out, and an entry filed twice counts once.
    std::unordered_set<std::string> inAnyFolder;
    for (const auto& n : tree.nodes) {
      if (!isEntryNode(n) || tree.folder(store::tree::parentOf(n)) == nullptr) continue;
      if (const EntryListRow* e = entries.entry(field(n, "refId"))) inAnyFolder.insert(e->id);
    }

    const auto ordered = tree.foldersDepthFirst();
    Json rows = Json::array();
    Json choices = Json::array();
    for (const auto& [folder, level] : ordered) {
      const std::string id = field(*folder, "id");
      const auto ancestors = tree.ancestorsOf(id);
      std::string prefix;
      // Parent-chooser labels indent one ideographic space per level, capped at 8.
      for (int i = 0; i < std::min(level, 8); ++i) prefix += "\u3000";
      choices.push_back({{"id", id}, {"label", prefix + field(*folder, "title")}});
      // A folder is hidden when a folder above it in this walk is collapsed; the walk's own levels say
      // which ancestors count, so a cycle's members never hide each other.
      bool hidden = false;
      // Only the first `level` ancestors are checked. For a folder at level 2 under B under A,
      // ancestors [B, A] are both checked; a level-0 folder from an orphan or cycle walk checks
      // none, even though ancestorsOf may list some.
      for (std::size_t i = 0; i < ancestors.size() && static_cast<int>(i) < level; ++i) {
        if (closed.count(ancestors[i])) hidden = true;
      }
      // A hidden folder still appears in the parent chooser, which was filled above.
      if (hidden) continue;
      bool hasChildren = false;
      for (const Json* n : tree.childrenOf(id)) {
        // Only child folders count here; entry children do not make a folder expandable.
        if (isFolder(*n)) hasChildren = true;
      }
      const Counts c = countsOf(tree, entries, id);
      Json ancestorIds = Json::array();
      for (std::size_t i = 0; i < ancestors.size() && static_cast<int>(i) < level; ++i) ancestorIds.push_back(ancestors[i]);
      rows.push_back({{"id", id},
                      {"title", field(*folder, "title")},
                      {"level", level},
                      {"indent", std::min(level, 6) * 18},
                      {"directCount", c.direct},
                      {"totalCount", c.total},
                      {"hasChildren", hasChildren},
                      {"collapsed", closed.count(id) > 0},
                      {"ancestorIds", std::move(ancestorIds)}});
    }

    const Json* selected = tree.folder(selectedFolderId);
    // An unknown or empty selection falls back to the first folder in walk order; with no folders
    // at all, selectedId and detail are null.
    if (selected == nullptr && !ordered.empty()) selected = ordered.front().first;
    return Json{{"entryCount", static_cast<std::int64_t>(inAnyFolder.size())},
                {"folderCount", static_cast<std::int64_t>(tree.folders.size())},
                {"rows", std::move(rows)},
                {"parentChoices", std::move(choices)},
                {"selectedId", selected != nullptr ? Json(field(*selected, "id")) : Json()},
                {"detail", selected != nullptr ? detailOf(tree, entries, *selected) : Json()}};
  } catch (const CoreError&) {
    // Core errors from inside keep their own code; any other exception is logged and wrapped with
    // its message.
    throw;
  } catch (const std::exception& e) {
    log::warn("EntryCollections", "Failed to read the setting packs of world " + worldId + ": " + e.what());
    throw CoreError("ENTRY_COLLECTIONS_LOAD_FAILED", e.what());
  }
}

}  // namespace lk::worlds
