// Relation and career targets of the entry editor.
#include "core/graph/relation_targets.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/graph/relation_drafts.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/module_tree.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/text/js_string.h"
#include "core/worlds/module_visibility.h"

namespace lk::graph {
namespace {

using store::detail::stringOf;

constexpr const char* kTag = "RelationTargets";
constexpr const char* kUnknownModule = "未知模块";
constexpr const char* kNoCareerTargets =
    " 当前世界还没有适合关联的势力、组织、职业或身份设定。可以先创建一个相关设定，或暂时在下方普通关系区记录。 ";

// The world's candidates and what they are read against.
struct Candidates {
  std::vector<Json> visibleModules;
  std::map<std::string, const Json*> visibleById;
  std::vector<Json> entries;  // newest first
};

Candidates candidatesOf(store::Store& store, store::Database& db, const std::string& worldId,
                        const std::string& entryId) {
  Candidates out;
  const auto world = db.table("worlds").get(worldId);
  if (!world) return out;
  const auto modules = store::ModuleRepository(store).listByWorld(worldId);
  out.visibleModules = worlds::filterVisibleModules(*world, modules);
  std::set<std::string> stored;
  for (const auto& m : modules) stored.insert(stringOf(m, "id"));
  for (const auto& m : out.visibleModules) out.visibleById[stringOf(m, "id")] = &m;
  for (auto& e : store::EntryRepository(store).listByWorld(worldId)) {
    const std::string moduleId = stringOf(e, "moduleId");
    // A hidden module's entries are no targets; an entry whose module is gone still is one.
    if (stringOf(e, "id") == entryId || (stored.count(moduleId) > 0 && out.visibleById.count(moduleId) == 0)) continue;
    out.entries.push_back(std::move(e));
  }
  std::stable_sort(out.entries.begin(), out.entries.end(), [](const Json& a, const Json& b) {
    const std::string ua = stringOf(a, "updatedAt"), ub = stringOf(b, "updatedAt");
    if (ua != ub) return ua > ub;
    return stringOf(a, "id") < stringOf(b, "id");
  });
  return out;
}

std::string moduleNameOf(const Candidates& c, const std::string& moduleId) {
  const auto m = c.visibleById.find(moduleId);
  return m != c.visibleById.end() ? stringOf(*m->second, "name") : std::string(kUnknownModule);
}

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

Json entryItem(const Candidates& c, const Json& e) {
  const std::string moduleId = stringOf(e, "moduleId");
  return {{"id", stringOf(e, "id")}, {"title", stringOf(e, "title")}, {"moduleId", moduleId},
          {"moduleName", moduleNameOf(c, moduleId)}};
}

std::string summaryLine(const Candidates& c, const RelationTargetQuery& q, const std::string& search, std::size_t shown) {
  const std::size_t total = c.entries.size();
  if (total == 0) return "当前世界还没有其他条目可关联。";
  if (q.moduleFilter.empty() && search.empty()) return "共 " + std::to_string(total) + " 个可关联条目，按模块分组显示。";
  std::string line = q.moduleFilter.empty()                       ? std::string("全部模块")
                     : c.visibleById.count(q.moduleFilter) > 0 ? moduleNameOf(c, q.moduleFilter)
                                                               : std::string("选中模块");
  if (!search.empty()) line += " · 搜索“" + search + "”";
  return line + "：" + std::to_string(shown) + " / " + std::to_string(total) + " 个条目";
}

std::string truncatedNotice(std::size_t listed, std::size_t shown) {
  if (listed >= shown) return "";
  return "只列出最近更新的 " + std::to_string(listed) + " 个条目，可以用搜索或模块筛选找到其余条目。";
}

// Groups in visible module order, then the entries of unknown modules; each group keeps the order given.
Json groupsOf(const Candidates& c, const std::vector<const Json*>& listed) {
  std::map<std::string, Json> byModule;
  Json unknown = Json::array();
  for (const Json* e : listed) {
    const std::string moduleId = stringOf(*e, "moduleId");
    if (c.visibleById.count(moduleId) > 0) byModule[moduleId].push_back(entryItem(c, *e));
    else unknown.push_back(entryItem(c, *e));
  }
  Json groups = Json::array();
  for (const auto& m : c.visibleModules) {
    const std::string id = stringOf(m, "id");
    const auto g = byModule.find(id);
    if (g != byModule.end()) groups.push_back({{"moduleId", id}, {"name", stringOf(m, "name")}, {"entries", g->second}});
  }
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
  const std::size_t limit = q.limit == 0 ? kDefaultTargetLimit : std::min(q.limit, kMaxTargetLimit);

  std::map<std::string, std::size_t> counts;
  std::vector<const Json*> filtered;
  Json selected = nullptr;
  bool selectedShown = false;
  for (const auto& e : c.entries) {
    const std::string moduleId = stringOf(e, "moduleId");
    ++counts[moduleId];
    const bool chosen = !q.selectedId.empty() && stringOf(e, "id") == q.selectedId;
    if (chosen) selected = entryItem(c, e);
    if (!q.moduleFilter.empty() && moduleId != q.moduleFilter) continue;
    if (!matches(e, c.visibleById.count(moduleId) ? moduleNameOf(c, moduleId) : std::string(), needle)) continue;
    filtered.push_back(&e);
    selectedShown = selectedShown || chosen;
  }

  Json options = Json::array({{{"value", ""}, {"label", "全部分类"}}});
  for (const auto& m : c.visibleModules) {
    const auto n = counts.find(stringOf(m, "id"));
    if (n == counts.end()) continue;
    options.push_back({{"value", stringOf(m, "id")}, {"label", stringOf(m, "name") + "（" + std::to_string(n->second) + "）"}});
  }
  const std::vector<const Json*> listed(filtered.begin(), filtered.begin() + std::min(limit, filtered.size()));
  return {{"moduleOptions", std::move(options)},
          {"groups", groupsOf(c, listed)},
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
  std::vector<Json> picked;
  for (const auto& e : c.entries) {
    const auto m = c.visibleById.find(stringOf(e, "moduleId"));
    if (m != c.visibleById.end() && isFactionLikeModule(*m->second)) picked.push_back(e);
  }
  const bool factionOnly = !picked.empty();
  if (!factionOnly) picked = c.entries;
  if (picked.empty()) return emptyCareerTargets();
  const std::size_t total = picked.size();
  if (picked.size() > kCareerTargetLimit) picked.resize(kCareerTargetLimit);

  const auto nodes = db.table("treeNodes").where({{"worldId", worldId}, {"treeType", store::tree::kModuleTree}});
  Json modules = Json::array();
  std::set<std::string> present;
  for (const auto& e : picked) present.insert(stringOf(e, "moduleId"));
  for (const auto& m : c.visibleModules) {
    const std::string id = stringOf(m, "id");
    if (present.count(id) == 0) continue;
    modules.push_back({{"moduleId", id}, {"name", stringOf(m, "name")}, {"tree", store::assembleModuleTree(m, nodes, picked)}});
  }
  // Unknown modules follow in the order their newest entry comes.
  std::set<std::string> seen;
  for (const auto& e : picked) {
    const std::string id = stringOf(e, "moduleId");
    if (c.visibleById.count(id) > 0 || !seen.insert(id).second) continue;
    modules.push_back({{"moduleId", id}, {"name", kUnknownModule},
                       {"tree", store::assembleModuleTree(Json{{"id", id}}, nodes, picked)}});
  }
  return {{"modules", std::move(modules)},
          {"factionOnly", factionOnly},
          {"emptyText", nullptr},
          {"truncatedNotice", total > picked.size() ? "只列出最近更新的 " + std::to_string(picked.size()) + " 个条目。" : ""}};
}

}  // namespace

Json relationTargetCandidates(store::Store& store, const RelationTargetQuery& query) {
  return store::detail::readOr<Json>(kTag, "Failed to list the relation targets of " + query.entryId + ":",
                                     emptyCandidates(), [&] {
                                       store::Database* db = store.database();
                                       return db == nullptr ? emptyCandidates() : buildCandidates(store, *db, query);
                                     });
}

Json careerTargets(store::Store& store, const std::string& worldId, const std::string& entryId) {
  return store::detail::readOr<Json>(kTag, "Failed to list the career targets of " + entryId + ":", emptyCareerTargets(), [&] {
    store::Database* db = store.database();
    return db == nullptr ? emptyCareerTargets() : buildCareerTargets(store, *db, worldId, entryId);
  });
}

}  // namespace lk::graph
