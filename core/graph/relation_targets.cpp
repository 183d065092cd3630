// Relation and career targets of the entry editor.
#include "core/graph/relation_targets.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/graph/relation_drafts.h"
#include "core/store/database.h"
#include "core/store/module_repository.h"
#include "core/store/module_tree.h"
#include "core/store/record_table.h"
#include "core/store/repository_support.h"
#include "core/store/sqlite.h"
#include "core/store/tree_node_order.h"
#include "core/text/js_string.h"
#include "core/worlds/module_visibility.h"

namespace lk::graph {
namespace {

using store::detail::stringOf;

// The tag that readOr logs both lists' failures under.
constexpr const char* kTag = "RelationTargets";
constexpr const char* kUnknownModule = "未知模块";
// The empty text of the career chooser when the world has no candidate entry at all.
constexpr const char* kNoCareerTargets =
    " 当前世界还没有适合关联的势力、组织、职业或身份设定。可以先创建一个相关设定，或暂时在下方普通关系区记录。 ";

// One candidate as its extracted columns give it; the document is read only for the entries listed.
struct Row {
  // The entry's id, read from the index column rather than from the document.
  std::string id;
  // The module id column, or "" when the stored value is not text.
  std::string moduleId;
};

// The world's candidates and what they are read against.
struct Candidates {
  // In the world's visible-module order; groups, filter options and career modules follow this
  // order.
  std::vector<Json> visibleModules;
  // Points into visibleModules. Moving the Candidates keeps these pointers valid, because a moved
  // vector keeps its elements in place; a copy would leave them pointing into the source.
  std::map<std::string, const Json*> visibleById;
  std::vector<Row> entries;  // newest first
};

// Candidates come from the entries' columns, never from their documents: the chooser is asked again
// while the user types, in worlds of tens of thousands of entries.
Candidates candidatesOf(store::Store& store, store::Database& db, const std::string& worldId,
                        const std::string& entryId) {
  Candidates out;
  const auto world = db.table("worlds").get(worldId);
  // A world that is not stored has no candidates, which makes both choosers answer with their
  // empty texts.
  if (!world) return out;
  const auto modules = store::ModuleRepository(store).listByWorld(worldId);
  out.visibleModules = worlds::filterVisibleModules(*world, modules);
  std::set<std::string> stored;
  // All stored module ids, visible or not, so that a hidden module can be told apart from a
  // deleted one.
  for (const auto& m : modules) stored.insert(stringOf(m, "id"));
  for (const auto& m : out.visibleModules) out.visibleById[stringOf(m, "id")] = &m;
  // Two scans of the (worldId, moduleId) and (worldId, updatedAt) indexes, which hold every column
  // asked for: the rows themselves carry the documents and are never read. A value that is no text
  // counts as "", as it does everywhere a record is read.
  std::unordered_map<std::string, std::string> moduleOf;
  auto modulesOfEntries = db.connection().prepare(
      "SELECT id, CASE WHEN typeof(moduleId) = 'text' THEN moduleId ELSE '' END FROM entries WHERE worldId = ?1");
  modulesOfEntries.bind(1, worldId);
  while (modulesOfEntries.step()) moduleOf.emplace(modulesOfEntries.text(0), modulesOfEntries.text(1));
  // The current entry is never its own target. Entries with equal update times are ordered by id.
  auto newest = db.connection().prepare(
      "SELECT id FROM entries WHERE worldId = ?1 AND id <> ?2 "
      "ORDER BY CASE WHEN typeof(updatedAt) = 'text' THEN updatedAt ELSE '' END DESC, id");
  newest.bind(1, worldId).bind(2, entryId);
  while (newest.step()) {
    Row row{std::string(newest.text(0)), moduleOf[std::string(newest.text(0))]};
    // A hidden module's entries are no targets; an entry whose module is gone still is one.
    if (stored.count(row.moduleId) > 0 && out.visibleById.count(row.moduleId) == 0) continue;
    out.entries.push_back(std::move(row));
  }
  return out;
}

// Hidden and unknown modules alike read as "未知模块".
std::string moduleNameOf(const Candidates& c, const std::string& moduleId) {
  const auto m = c.visibleById.find(moduleId);
  return m != c.visibleById.end() ? stringOf(*m->second, "name") : std::string(kUnknownModule);
}

// The needle is already lower-cased, so each field is lower-cased before the substring test. Only
// string tags are searched.
bool matches(const Json& entry, const std::string& moduleName, const std::string& needle) {
  if (needle.empty()) return true;
  const auto has = [&](const std::string& s) { return text::toLower(s).find(needle) != std::string::npos; };
  if (has(stringOf(entry, "title")) || has(stringOf(entry, "summary")) || has(stringOf(entry, "notes")) || has(moduleName)) {
    return true;
  }
  const auto tags = entry.find("tags");
  if (tags == entry.end() || !tags->is_array()) return false;
  return std::any_of(tags->begin(), tags->end(), [&](const Json& t) { return t.is_string() && has(t.get<std::string>()); });
}

// Which candidates the (lower-cased, non-empty) needle finds: their title, summary, notes or a tag
// holds it (through the store's search texts), or the name of their visible module does.
std::set<std::string> searchHits(store::Database& db, const Candidates& c, const std::string& worldId,
                                 const std::string& needle) {
  std::set<std::string> hits;
  std::set<std::string> namedModules;
  for (const auto& [id, m] : c.visibleById) {
    if (text::toLower(stringOf(*m, "name")).find(needle) != std::string::npos) namedModules.insert(id);
  }
  // Fast path: one pass over the search texts plus the module-name hits. The search table may also
  // return entries that are not candidates; buildCandidates looks up only candidate ids, so those
  // hits never show.
  if (needle.find('\x1F') == std::string::npos) {
    auto s = db.connection().prepare(
        "SELECT id FROM entries__search NOT INDEXED WHERE worldId = ?1 AND lk_contains(text, ?2)");
    s.bind(1, worldId).bind(2, needle);
    while (s.step()) hits.emplace(s.text(0));
    for (const auto& row : c.entries) {
      // Every candidate in a visible module whose name holds the needle is a hit, whatever its own
      // fields say.
      if (namedModules.count(row.moduleId) > 0) hits.insert(row.id);
    }
    return hits;
  }
  // The search texts join the fields with that character; such a needle is matched field by field.
  auto entries = db.table("entries");
  for (const auto& row : c.entries) {
    const auto e = entries.get(row.id);
    const bool visible = c.visibleById.count(row.moduleId) > 0;
    // An entry of a hidden or unknown module is matched against an empty module name, so the
    // "未知模块" label never matches a search.
    if (e && matches(*e, visible ? moduleNameOf(c, row.moduleId) : std::string(), needle)) hits.insert(row.id);
  }
  return hits;
}

// The title is "" when the entry vanished between the column scan and this read.
Json entryItem(const Candidates& c, store::RecordTable& entries, const Row& row) {
  const auto e = entries.get(row.id);
  return {{"id", row.id}, {"title", e ? stringOf(*e, "title") : std::string()}, {"moduleId", row.moduleId},
          {"moduleName", moduleNameOf(c, row.moduleId)}};
}

std::string summaryLine(const Candidates& c, const RelationTargetQuery& q, const std::string& search, std::size_t shown) {
  const std::size_t total = c.entries.size();
  if (total == 0) return "当前世界还没有其他条目可关联。";
  // With candidates and neither a filter nor a search, the line is, for example, "共 12
  // 个可关联条目，按模块分组显示。".
  if (q.moduleFilter.empty() && search.empty()) return "共 " + std::to_string(total) + " 个可关联条目，按模块分组显示。";
  // A filter on a module that is not visible reads "选中模块". For example: "选中模块 · 搜索“王”：3 / 12 个条目".
  std::string line = q.moduleFilter.empty()                       ? std::string("全部模块")
                     : c.visibleById.count(q.moduleFilter) > 0 ? moduleNameOf(c, q.moduleFilter)
                                                               : std::string("选中模块");
  if (!search.empty()) line += " · 搜索“" + search + "”";
  return line + "：" + std::to_string(shown) + " / " + std::to_string(total) + " 个条目";
}

std::string truncatedNotice(std::size_t listed, std::size_t shown) {
  // Empty unless the limit cut the filtered list.
  if (listed >= shown) return "";
  return "只列出最近更新的 " + std::to_string(listed) + " 个条目，可以用搜索或模块筛选找到其余条目。";
}

// Groups in visible module order, then the entries of unknown modules; each group keeps the order given.
Json groupsOf(const Candidates& c, store::RecordTable& entries, const std::vector<const Row*>& listed) {
  std::map<std::string, Json> byModule;
  Json unknown = Json::array();
  for (const Row* row : listed) {
    if (c.visibleById.count(row->moduleId) > 0) byModule[row->moduleId].push_back(entryItem(c, entries, *row));
    else unknown.push_back(entryItem(c, entries, *row));
  }
  Json groups = Json::array();
  for (const auto& m : c.visibleModules) {
    const std::string id = stringOf(m, "id");
    const auto g = byModule.find(id);
    if (g != byModule.end()) groups.push_back({{"moduleId", id}, {"name", stringOf(m, "name")}, {"entries", g->second}});
  }
  // Entries of unknown modules form one final group with moduleId "".
  if (!unknown.empty()) groups.push_back({{"moduleId", ""}, {"name", kUnknownModule}, {"entries", std::move(unknown)}});
  return groups;
}

Json emptyCandidates() {
  return {{"moduleOptions", Json::array({{{"value", ""}, {"label", "全部分类"}}})},
          {"groups", Json::array()},
          {"total", 0},
          {"shown", 0},
          {"listed", 0},
          {"summary", "当前世界还没有其他条目可关联。"},
          {"truncatedNotice", ""},
          {"selected", nullptr},
          {"selectedShown", false}};
}

Json buildCandidates(store::Store& store, store::Database& db, const RelationTargetQuery& q) {
  const Candidates c = candidatesOf(store, db, q.worldId, q.entryId);
  const std::string search = text::jsTrim(q.search);
  const std::string needle = text::toLower(search);
  // A limit of 0 means kDefaultTargetLimit. Any other limit is capped at kMaxTargetLimit.
  const std::size_t limit = q.limit == 0 ? kDefaultTargetLimit : std::min(q.limit, kMaxTargetLimit);
  const std::set<std::string> hits = needle.empty() ? std::set<std::string>() : searchHits(db, c, q.worldId, needle);
  auto entries = db.table("entries");

  std::map<std::string, std::size_t> counts;
  std::vector<const Row*> filtered;
  Json selected = nullptr;
  bool selectedShown = false;
  for (const auto& row : c.entries) {
    // Counted before the module filter and the search, so the option labels always give each
    // module's full count.
    ++counts[row.moduleId];
    const bool chosen = !q.selectedId.empty() && row.id == q.selectedId;
    // The selected entry is reported even when the filters hide it. selectedShown is true only
    // when it passes them, even if the limit then cuts it from the groups.
    if (chosen) selected = entryItem(c, entries, row);
    if (!q.moduleFilter.empty() && row.moduleId != q.moduleFilter) continue;
    if (!needle.empty() && hits.count(row.id) == 0) continue;
    filtered.push_back(&row);
    selectedShown = selectedShown || chosen;
  }

  Json options = Json::array({{{"value", ""}, {"label", "全部分类"}}});
  // Only visible modules that hold at least one candidate become options; unknown modules get
  // none.
  for (const auto& m : c.visibleModules) {
    const auto n = counts.find(stringOf(m, "id"));
    if (n == counts.end()) continue;
    options.push_back({{"value", stringOf(m, "id")}, {"label", stringOf(m, "name") + "（" + std::to_string(n->second) + "）"}});
  }
  // The listed rows are the first `limit` filtered rows, which are the most recently updated.
  const std::vector<const Row*> listed(filtered.begin(), filtered.begin() + std::min(limit, filtered.size()));
  return {{"moduleOptions", std::move(options)},
          {"groups", groupsOf(c, entries, listed)},
          {"total", c.entries.size()},
          {"shown", filtered.size()},
          {"listed", listed.size()},
          {"summary", summaryLine(c, q, search, filtered.size())},
          {"truncatedNotice", truncatedNotice(listed.size(), filtered.size())},
          {"selected", std::move(selected)},
          {"selectedShown", selectedShown}};
}

Json emptyCareerTargets() {
  return {{"modules", Json::array()}, {"factionOnly", false}, {"emptyText", kNoCareerTargets}, {"truncatedNotice", ""}};
}

Json buildCareerTargets(store::Store& store, store::Database& db, const std::string& worldId, const std::string& entryId) {
  const Candidates c = candidatesOf(store, db, worldId, entryId);
  std::vector<const Row*> rows;
  for (const auto& row : c.entries) {
    const auto m = c.visibleById.find(row.moduleId);
    // The first pass keeps only the entries of visible faction-like modules.
    if (m != c.visibleById.end() && isFactionLikeModule(*m->second)) rows.push_back(&row);
  }
  const bool factionOnly = !rows.empty();
  // When no such entry exists, every candidate is offered instead, including entries of unknown
  // modules. factionOnly tells the two cases apart.
  if (!factionOnly) {
    for (const auto& row : c.entries) rows.push_back(&row);
  }
  if (rows.empty()) return emptyCareerTargets();
  const std::size_t total = rows.size();
  // Keeps the kCareerTargetLimit most recently updated entries; total keeps the count from before
  // the cut.
  if (rows.size() > kCareerTargetLimit) rows.resize(kCareerTargetLimit);
  std::vector<Json> picked;
  auto entries = db.table("entries");
  for (const Row* row : rows) {
    // An entry that vanished since the column scan is left out of the trees.
    if (auto e = entries.get(row->id)) picked.push_back(std::move(*e));
  }

  const auto nodes = db.table("treeNodes").where({{"worldId", worldId}, {"treeType", store::tree::kModuleTree}});
  Json modules = Json::array();
  std::set<std::string> present;
  // Only modules that hold a kept entry get a tree.
  for (const Row* row : rows) present.insert(row->moduleId);
  for (const auto& m : c.visibleModules) {
    const std::string id = stringOf(m, "id");
    if (present.count(id) == 0) continue;
    modules.push_back({{"moduleId", id}, {"name", stringOf(m, "name")}, {"tree", store::assembleModuleTree(m, nodes, picked)}});
  }
  // Unknown modules follow in the order their newest entry comes.
  std::set<std::string> seen;
  for (const Row* row : rows) {
    const std::string& id = row->moduleId;
    if (c.visibleById.count(id) > 0 || !seen.insert(id).second) continue;
    // Each unknown module is listed once, as "未知模块", with a tree assembled from a bare object
    // carrying only its id.
    modules.push_back({{"moduleId", id}, {"name", kUnknownModule},
                       {"tree", store::assembleModuleTree(Json{{"id", id}}, nodes, picked)}});
  }
  return {{"modules", std::move(modules)},
          {"factionOnly", factionOnly},
          {"emptyText", nullptr},
          {"truncatedNotice", total > rows.size() ? "只列出最近更新的 " + std::to_string(rows.size()) + " 个条目。" : ""}};
}

}  // namespace

// A failure is logged under kTag and answered with the empty candidate list; so is a missing
// database.
Json relationTargetCandidates(store::Store& store, const RelationTargetQuery& query) {
  return store::detail::readOr<Json>(kTag, "Failed to list the relation targets of " + query.entryId + ":",
                                     emptyCandidates(), [&] {
                                       store::Database* db = store.database();
                                       return db == nullptr ? emptyCandidates() : buildCandidates(store, *db, query);
                                     });
}

// A failure is logged and answered with the empty career answer, as is a missing database.
Json careerTargets(store::Store& store, const std::string& worldId, const std::string& entryId) {
  return store::detail::readOr<Json>(kTag, "Failed to list the career targets of " + entryId + ":", emptyCareerTargets(), [&] {
    store::Database* db = store.database();
    return db == nullptr ? emptyCareerTargets() : buildCareerTargets(store, *db, worldId, entryId);
  });
}

}  // namespace lk::graph
