// The entry list page's query.
#include "core/worlds/entry_list_query.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/common/log.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_field_values.h"
#include "core/worlds/entry_list_search.h"
#include "core/worlds/entry_list_sort.h"
#include "core/worlds/entry_list_tree.h"
#include "core/worlds/module_visibility.h"

namespace lk::worlds {

// A visible module with its rows (none when it has no entries).
struct VisibleModule {
  std::string id;
  const Json* module;
  const std::vector<const EntryListRow*>* rows;
  bool character;
};

struct EntryListResult {
  Json world;
  std::vector<Json> modules;
  std::vector<Json> visibleModules;
  std::unordered_map<std::string, const Json*> moduleById;   // every module of the world
  std::vector<VisibleModule> groups;                         // in visible module order
  std::size_t visibleCount = 0;
  EntryListWorldRows* rows = nullptr;
  std::vector<const EntryListRow*> displayed;
  std::shared_ptr<const ModuleTreePlacement> tree;
  EntryListQuery corrected;

  const VisibleModule* group(const std::string& moduleId) const {
    for (const auto& g : groups) {
      if (g.id == moduleId) return &g;
    }
    return nullptr;
  }
  bool isVisibleEntry(const std::string& id) const {
    for (const auto& g : groups) {
      for (const EntryListRow* row : *g.rows) {
        if (row->id == id) return true;
      }
    }
    return false;
  }
};

void EntryListResultDeleter::operator()(EntryListResult* r) const { delete r; }

namespace {

using store::detail::stringOf;

constexpr const char* kFieldKeySeparator = "::";
// Tree placements kept per world digest; a page usually switches between a few modules.
constexpr std::size_t kCachedTrees = 4;
const std::vector<const EntryListRow*> kNoRows;

// glibc's memmem skips through the long search texts of a world many times faster than a find that
// stops at every byte equal to the needle's first (a lead byte most Chinese characters share).
bool containsText(const std::string& haystack, const std::string& needle) {
  return ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}
constexpr std::size_t kSummaryUnits = 200;

std::string textArg(const Json& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end() || it->is_null()) return {};
  if (!it->is_string()) throw CoreError(codes::invalidArgument, std::string("The query's ") + name + " must be a string.");
  const std::string& s = it->get_ref<const std::string&>();
  requireTextWithin(s, kMaxLabelLength, std::string("The query's ") + name);
  return text::jsTrim(s);
}

std::int64_t integerArg(const Json& json, const char* name, std::int64_t fallback) {
  const auto it = json.find(name);
  if (it == json.end() || it->is_null()) return fallback;
  if (!it->is_number_integer() && !it->is_number_unsigned()) {
    throw CoreError(codes::invalidArgument, std::string("The query's ") + name + " must be a whole number.");
  }
  return it->get<std::int64_t>();
}

const Json* fieldOf(const Json& module, const std::string& key) {
  const auto fields = module.find("fields");
  if (fields == module.end() || !fields->is_array()) return nullptr;
  for (const auto& f : *fields) {
    if (f.is_object() && stringOf(f, "key") == key) return &f;
  }
  return nullptr;
}

bool isFilterable(const Json* field) {
  if (field == nullptr) return false;
  const auto it = field->find("filterable");
  return it != field->end() && it->is_boolean() && it->get<bool>();
}

// The module's fields ordered by `order` (missing 0), ties in list order.
std::vector<const Json*> fieldsInOrder(const Json& module) {
  std::vector<const Json*> out;
  const auto fields = module.find("fields");
  if (fields == module.end() || !fields->is_array()) return out;
  for (const auto& f : *fields) {
    if (f.is_object() && !stringOf(f, "key").empty()) out.push_back(&f);
  }
  const auto orderOf = [](const Json* f) {
    const auto o = f->find("order");
    return o != f->end() && o->is_number() ? o->get<double>() : 0.0;
  };
  std::stable_sort(out.begin(), out.end(), [&](const Json* a, const Json* b) { return orderOf(a) < orderOf(b); });
  return out;
}

const Json& valueOf(const EntryListRow& row, const std::string& key) {
  static const Json absent;
  const auto it = row.fieldValues.find(key);
  return it == row.fieldValues.end() ? absent : *it;
}

void ensureSortPositions(store::Store& store, store::Database& db, const std::string& worldId) {
  auto s = db.connection().prepare("SELECT count(*) FROM entries WHERE worldId = ?1 AND sortOrder IS NULL");
  s.bind(1, worldId);
  const bool missing = s.step() && s.integer(0) > 0;
  if (missing) store::EntryRepository(store).ensureSortOrderForWorld(worldId);
}

class Pipeline {
 public:
  Pipeline(store::Database& db, EntryListResult& r) : db_(db), r_(r) {}

  void correct() {
    EntryListQuery& q = r_.corrected;
    if (!q.moduleId.empty() && r_.group(q.moduleId) == nullptr) {
      q.moduleId.clear();
      q.treeFolderId.clear();
      q.refModule.clear();
      q.refField.clear();
      q.refTarget.clear();
      q.fieldFilters.clear();
    }
    const Json* refModule = visibleModule(q.refModule);
    const Json* refField = refModule ? fieldOf(*refModule, q.refField) : nullptr;
    const bool refUsable = refField != nullptr && stringOf(*refField, "type") == "entryRef" &&
                           (q.moduleId.empty() || q.moduleId == q.refModule);
    if (!refUsable) {
      q.refModule.clear();
      q.refField.clear();
      q.refTarget.clear();
    }
    if (!q.refTarget.empty() && !r_.isVisibleEntry(q.refTarget)) q.refTarget.clear();
    if (q.scope != "recent" && q.scope != "favorites") q.scope = "all";
    q.sortMode = normaliseSortMode(q.sortMode);
    if (!q.moduleId.empty()) buildTree();
    if (q.treeFolderId != kUncategorizedTreeFolder && (!r_.tree || !r_.tree->hasFolder(q.treeFolderId))) {
      q.treeFolderId.clear();
    }
    if (!r_.tree) q.treeFolderId.clear();
  }

  void filter(std::size_t needed, std::size_t from) {
    const EntryListQuery& q = r_.corrected;
    const std::string needle = text::toLower(q.q);
    const std::string tagKey = text::toLower(q.tag);
    const bool byReference = !q.refField.empty() && !q.refTarget.empty();
    // Module and reference module are whole groups: the rows of other modules are never looked at.
    for (const VisibleModule& g : r_.groups) {
      if (!q.moduleId.empty() && g.id != q.moduleId) continue;
      if (byReference && g.id != q.refModule) continue;
      for (const EntryListRow* row : *g.rows) {
        if (!needle.empty() && !matchesSearch(*row, needle, g.character)) continue;
        if (byReference && !matchesReference(*row)) continue;
        if (!tagKey.empty() && std::find(row->tagKeys.begin(), row->tagKeys.end(), tagKey) == row->tagKeys.end()) continue;
        if (!q.fieldFilters.empty() && !matchesFieldFilters(*row, *g.module)) continue;
        if (!q.treeFolderId.empty() && !r_.tree->keeps(q.treeFolderId, row->id)) continue;
        if (q.scope == "favorites" && !row->isFavorite) continue;
        r_.displayed.push_back(row);
      }
    }
    if (q.scope == "recent") {
      sortEntryRows(r_.displayed, "updated", kRecentScopeSize);
      if (r_.displayed.size() > kRecentScopeSize) r_.displayed.resize(kRecentScopeSize);
    } else {
      sortEntryRows(r_.displayed, q.sortMode, needed, from);
    }
  }

 private:
  const Json* visibleModule(const std::string& id) const {
    const VisibleModule* g = id.empty() ? nullptr : r_.group(id);
    return g == nullptr ? nullptr : g->module;
  }

  static bool matchesSearch(const EntryListRow& row, const std::string& needle, bool character) {
    // The row's texts are joined by U+001F, so a needle holding one would match across two of them.
    const bool joinable = needle.find('\x1F') == std::string::npos;
    if (joinable && containsText(row.searchText, needle)) return true;
    return character && row.roleSearchText.find(needle) != std::string::npos;
  }

  bool matchesReference(const EntryListRow& row) const {
    const auto ids = readReferenceIds(valueOf(row, r_.corrected.refField));
    return std::find(ids.begin(), ids.end(), r_.corrected.refTarget) != ids.end();
  }

  bool matchesFieldFilters(const EntryListRow& row, const Json& module) const {
    for (const auto& [key, f] : r_.corrected.fieldFilters) {
      const Json* field = fieldOf(module, key);
      if (!isFilterable(field)) continue;
      if (!matchesFieldFilter(*field, valueOf(row, key), f)) return false;
    }
    return true;
  }

  // The placement is kept with the world's digest until the module's entries, the tree nodes or the
  // modules change, so that paging, sorting and searching within a module never assemble it again.
  void buildTree() {
    const std::string& moduleId = r_.corrected.moduleId;
    EntryListWorldRows& rows = *r_.rows;
    const EntryListModuleRows* moduleRows = rows.module(moduleId);
    const std::uint64_t generation = moduleRows ? moduleRows->generation : 0;
    for (const auto& cached : rows.trees) {
      if (cached.moduleId == moduleId && cached.entriesGeneration == generation &&
          cached.treeGeneration == rows.treeGeneration && cached.moduleGeneration == rows.moduleGeneration) {
        r_.tree = cached.tree;
        return;
      }
    }
    const auto nodes = db_.table("treeNodes").where(
        {{"worldId", r_.corrected.worldId}, {"treeType", store::tree::kModuleTree}, {"scopeId", moduleId}});
    std::vector<Json> entries;
    for (const EntryListRow* row : *r_.group(moduleId)->rows) {
      Json e{{"id", row->id}, {"moduleId", row->moduleId}, {"title", row->title}, {"updatedAt", row->updatedAt}};
      if (row->sortOrder) e["sortOrder"] = *row->sortOrder;
      entries.push_back(std::move(e));
    }
    r_.tree = std::make_shared<const ModuleTreePlacement>(*r_.moduleById.at(moduleId), nodes, entries);
    // Reading the nodes wrote nothing, so the generations read before still describe them.
    std::erase_if(rows.trees, [&](const CachedModuleTree& c) { return c.moduleId == moduleId; });
    rows.trees.push_back({moduleId, generation, rows.treeGeneration, rows.moduleGeneration, r_.tree});
    if (rows.trees.size() > kCachedTrees) rows.trees.erase(rows.trees.begin());
  }

  store::Database& db_;
  EntryListResult& r_;
};

Json rowView(const EntryListResult& r, const EntryListRow& row, std::size_t position) {
  const auto m = r.moduleById.find(row.moduleId);
  const VisibleModule* g = r.group(row.moduleId);
  const bool character = g != nullptr && g->character;
  std::string summary = row.summary;
  if (text::utf16Length(summary) > kSummaryUnits) summary = text::utf16Prefix(summary, kSummaryUnits) + "…";
  return Json{{"id", row.id},
              {"title", row.title},
              {"summary", std::move(summary)},
              {"tags", row.tags},
              {"moduleId", row.moduleId},
              {"moduleName", m != r.moduleById.end() ? stringOf(*m->second, "name") : std::string()},
              {"tone", m != r.moduleById.end() ? toneOf(*m->second) : std::string("rule")},
              {"roleLabel", character ? Json(roleLabel(row.rolePosition)) : Json()},
              {"highlighted", character && row.roleHighlighted},
              {"isFavorite", row.isFavorite},
              {"updatedAt", row.updatedAt},
              {"createdAt", row.createdAt},
              {"sortOrder", row.sortOrder ? Json(store::detail::positionJson(*row.sortOrder)) : Json()},
              {"position", position}};
}

// Entries of the allowed modules as {id, label "module / title"}, by module name then title, the
// first kMaxEntryChoices of them plus the chosen one. Only the front of each module's rows is sorted.
Json entryChoices(const EntryListResult& r, const Json& field, const std::string& chosen) {
  std::set<std::string> allowed;
  if (const auto ids = field.find("allowedModuleIds"); ids != field.end() && ids->is_array()) {
    for (const auto& id : *ids) {
      if (id.is_string() && !id.get<std::string>().empty()) allowed.insert(id.get<std::string>());
    }
  }
  std::vector<std::pair<std::string, const VisibleModule*>> modules;  // name sort key, module
  for (const auto& g : r.groups) {
    if (allowed.empty() || allowed.count(g.id)) modules.emplace_back(text::zhSortKey(stringOf(*g.module, "name")), &g);
  }
  std::stable_sort(modules.begin(), modules.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto titleLess = [](const EntryListRow* a, const EntryListRow* b) {
    if (a->titleKey != b->titleKey) return a->titleKey < b->titleKey;
    return a->id < b->id;
  };
  Json out = Json::array();
  bool chosenShown = chosen.empty();
  const EntryListRow* chosenRow = nullptr;
  std::string chosenModule;
  for (const auto& [key, g] : modules) {
    const std::string name = stringOf(*g->module, "name");
    const std::size_t room = kMaxEntryChoices - std::min(kMaxEntryChoices, out.size());
    if (room > 0) {
      std::vector<const EntryListRow*> rows = *g->rows;
      const std::size_t shown = std::min(rows.size(), room);
      std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(shown), rows.end(), titleLess);
      for (std::size_t i = 0; i < shown; ++i) {
        chosenShown = chosenShown || rows[i]->id == chosen;
        out.push_back({{"id", rows[i]->id}, {"label", name + " / " + rows[i]->title}});
      }
    }
    if (!chosenShown && chosenRow == nullptr) {
      for (const EntryListRow* row : *g->rows) {
        if (row->id == chosen) {
          chosenRow = row;
          chosenModule = name;
        }
      }
    }
  }
  if (!chosenShown && chosenRow != nullptr) out.push_back({{"id", chosen}, {"label", chosenModule + " / " + chosenRow->title}});
  return out;
}

Json filterFields(const EntryListResult& r) {
  Json out = Json::array();
  const EntryListQuery& q = r.corrected;
  if (q.moduleId.empty()) return out;
  const Json& module = *r.moduleById.at(q.moduleId);
  for (const Json* field : fieldsInOrder(module)) {
    if (!isFilterable(field)) continue;
    const std::string key = stringOf(*field, "key");
    const std::string type = stringOf(*field, "type");
    Json f{{"key", key}, {"label", stringOf(*field, "label")}, {"type", type}};
    if (type == "entryRef") {
      const auto current = q.fieldFilters.find(key);
      f["control"] = "entryRef";
      f["choices"] = entryChoices(r, *field, current == q.fieldFilters.end() ? std::string() : current->second.value);
    } else if (type == "singleSelect" || type == "multiSelect" || type == "tags" || type == "dateText") {
      std::vector<const Json*> values;
      for (const EntryListRow* row : *r.group(q.moduleId)->rows) {
        const auto v = row->fieldValues.find(key);
        if (v != row->fieldValues.end()) values.push_back(&*v);
      }
      f["control"] = "select";
      f["options"] = selectFilterOptions(*field, values);
    } else {
      f["control"] = type == "number" ? "number" : "text";
    }
    out.push_back(std::move(f));
  }
  return out;
}

Json referenceFields(const EntryListResult& r) {
  Json out = Json::array();
  const std::string& active = r.corrected.moduleId;
  for (const auto& m : r.visibleModules) {
    const std::string moduleId = stringOf(m, "id");
    if (!active.empty() && moduleId != active) continue;
    for (const Json* field : fieldsInOrder(m)) {
      if (stringOf(*field, "type") != "entryRef") continue;
      const std::string label = stringOf(*field, "label");
      out.push_back({{"key", moduleId + kFieldKeySeparator + stringOf(*field, "key")},
                     {"moduleId", moduleId},
                     {"fieldKey", stringOf(*field, "key")},
                     {"label", active.empty() ? stringOf(m, "name") + " / " + label : label}});
    }
  }
  return out;
}

bool isActiveFilter(const EntryListQuery& q) {
  return !q.q.empty() || !q.moduleId.empty() || !q.refField.empty() || !q.refTarget.empty() || !q.tag.empty() ||
         !q.treeFolderId.empty() || !q.fieldFilters.empty() || q.scope != "all";
}

Json stateView(const EntryListResult& r) {
  const EntryListQuery& q = r.corrected;
  Json filters = Json::object();
  for (const auto& [key, f] : q.fieldFilters) filters[key] = {{"op", f.op}, {"value", f.value}};
  const auto orNull = [](const std::string& s) { return s.empty() ? Json() : Json(s); };
  return Json{{"moduleId", orNull(q.moduleId)},
              {"scope", q.scope},
              {"q", q.q},
              {"tag", q.tag},
              {"refModule", orNull(q.refModule)},
              {"refField", orNull(q.refField)},
              {"refTarget", orNull(q.refTarget)},
              {"treeFolderId", orNull(q.treeFolderId)},
              {"treeFolderTitle", r.tree && !q.treeFolderId.empty() ? r.tree->folderTitle(q.treeFolderId) : ""},
              {"fieldFilters", std::move(filters)},
              {"sortMode", q.sortMode}};
}

}  // namespace

EntryListQuery entryListQueryFromJson(const Json& json) {
  if (!json.is_object()) throw CoreError(codes::invalidArgument, "The entry list query must be an object.");
  EntryListQuery q;
  q.worldId = textArg(json, "worldId");
  q.moduleId = textArg(json, "moduleId");
  q.scope = textArg(json, "scope");
  q.q = textArg(json, "q");
  q.tag = textArg(json, "tag");
  q.refModule = textArg(json, "refModule");
  q.refField = textArg(json, "refField");
  q.refTarget = textArg(json, "refTarget");
  q.treeFolderId = textArg(json, "treeFolderId");
  q.sortMode = textArg(json, "sortMode");
  q.offset = integerArg(json, "offset", 0);
  q.limit = integerArg(json, "limit", 50);
  if (q.offset < 0) throw CoreError(codes::invalidArgument, "The query's offset must not be negative.");
  if (q.limit < 0 || q.limit > kMaxEntryListPage) {
    throw CoreError(codes::invalidArgument,
                    "The query's limit must lie between 0 and " + std::to_string(kMaxEntryListPage) + ".");
  }
  if (const auto filters = json.find("fieldFilters"); filters != json.end() && !filters->is_null()) {
    if (!filters->is_object()) throw CoreError(codes::invalidArgument, "The query's fieldFilters must be an object.");
    requireCountWithin(filters->size(), kMaxFieldFilters, "The query's fieldFilters");
    for (auto it = filters->begin(); it != filters->end(); ++it) {
      requireTextWithin(it.key(), kMaxLabelLength, "A field filter's key");
      const std::string key = text::jsTrim(it.key());
      if (key.empty() || !it.value().is_object()) continue;
      FieldFilter f{key, textArg(it.value(), "op"), textArg(it.value(), "value")};
      if (!isFieldFilterOperator(f.op)) continue;
      // A comparing filter without a value is no filter.
      if (operatorTakesValue(f.op) && f.value.empty()) continue;
      if (!operatorTakesValue(f.op)) f.value.clear();
      q.fieldFilters[key] = std::move(f);
    }
  }
  if (const auto ids = json.find("selectedIds"); ids != json.end() && !ids->is_null()) {
    if (!ids->is_array()) throw CoreError(codes::invalidArgument, "The query's selectedIds must be a list.");
    requireCountWithin(ids->size(), kMaxSelectedIds, "The query's selectedIds");
    for (const auto& id : *ids) {
      if (!id.is_string()) throw CoreError(codes::invalidArgument, "The query's selectedIds must hold strings.");
      requireTextWithin(id.get_ref<const std::string&>(), kMaxLabelLength, "A selected id");
      q.selectedIds.push_back(id.get<std::string>());
    }
  }
  return q;
}

EntryListResultPtr runEntryList(store::Store& store, const EntryListQuery& query, std::size_t needed,
                                std::size_t from) {
  store::Database* db = store.database();
  if (db == nullptr) throw CoreError(codes::dbUnavailable, "IndexedDB is not available. Cannot load entries.");
  auto world = db->table("worlds").get(query.worldId);
  if (query.worldId.empty() || !world) throw CoreError(codes::worldNotFound, "World " + query.worldId + " not found.");
  EntryListResultPtr r(new EntryListResult());
  r->world = std::move(*world);
  r->corrected = query;
  ensureSortPositions(store, *db, query.worldId);
  r->modules = store::ModuleRepository(store).listByWorld(query.worldId);
  r->visibleModules = filterVisibleModules(r->world, r->modules);
  for (const auto& m : r->modules) r->moduleById.emplace(stringOf(m, "id"), &m);
  r->rows = &entryListRows(*db, query.worldId);
  for (const auto& m : r->visibleModules) {
    std::string id = stringOf(m, "id");
    const EntryListModuleRows* rows = r->rows->module(id);
    r->groups.push_back({std::move(id), &m, rows ? &rows->rows : &kNoRows, isCharacterModule(m)});
    r->visibleCount += r->groups.back().rows->size();
  }
  Pipeline pipeline(*db, *r);
  pipeline.correct();
  pipeline.filter(needed, from);
  return r;
}

std::vector<std::string> displayedIds(const EntryListResult& result) {
  std::vector<std::string> out;
  out.reserve(result.displayed.size());
  for (const EntryListRow* row : result.displayed) out.push_back(row->id);
  return out;
}

const std::vector<const EntryListRow*>& displayedRows(const EntryListResult& result) { return result.displayed; }

const EntryListQuery& correctedQuery(const EntryListResult& result) { return result.corrected; }

namespace {

// Runs the query and hands the result to `answer`; the errors are those of queryEntryList.
template <typename F>
Json answerQuery(store::Store& store, const EntryListQuery& query, F&& answer) {
  try {
    // An offset far past any world still answers an empty window rather than overflowing.
    const auto end = static_cast<std::size_t>(std::min(query.offset, INT64_MAX - query.limit) + query.limit);
    const auto r = runEntryList(store, query, end, static_cast<std::size_t>(query.offset));
    Json rows = Json::array();
    for (std::size_t i = static_cast<std::size_t>(query.offset); i < std::min(end, r->displayed.size()); ++i) {
      rows.push_back(rowView(*r, *r->displayed[i], i));
    }
    return answer(*r, std::move(rows));
  } catch (const CoreError& e) {
    if (e.code() == codes::worldNotFound || e.code() == codes::invalidArgument || e.code() == codes::dbUnavailable) throw;
    log::warn("EntryList", std::string("Failed to load the entry list: ") + e.what());
    throw CoreError("ENTRY_LIST_LOAD_FAILED", e.what());
  } catch (const std::exception& e) {
    log::warn("EntryList", std::string("Failed to load the entry list: ") + e.what());
    throw CoreError("ENTRY_LIST_LOAD_FAILED", e.what());
  }
}

}  // namespace

Json queryEntryList(store::Store& store, const EntryListQuery& query) {
  return answerQuery(store, query, [&](const EntryListResult& result, Json rows) {
    const EntryListResult* r = &result;
    Json modules = Json::array();
    for (const auto& g : r->groups) {
      modules.push_back(
          {{"id", g.id}, {"name", stringOf(*g.module, "name")}, {"tone", toneOf(*g.module)}, {"count", g.rows->size()}});
    }
    const EntryListQuery& q = r->corrected;
    Json targets = Json::array();
    if (!q.refField.empty()) targets = entryChoices(*r, *fieldOf(*r->moduleById.at(q.refModule), q.refField), q.refTarget);
    std::unordered_set<std::string> shown;
    if (!q.selectedIds.empty()) {
      for (const EntryListRow* row : r->displayed) shown.insert(row->id);
    }
    Json selected = Json::array();
    std::unordered_set<std::string> seen;
    for (const auto& id : q.selectedIds) {
      if (shown.count(id) && seen.insert(id).second) selected.push_back(id);
    }
    return Json{{"worldId", q.worldId},
                {"worldName", stringOf(r->world, "name")},
                {"state", stateView(*r)},
                {"total", r->displayed.size()},
                {"offset", query.offset},
                {"rows", std::move(rows)},
                {"modules", std::move(modules)},
                {"filterFields", filterFields(*r)},
                {"referenceFields", referenceFields(*r)},
                {"referenceTargets", std::move(targets)},
                {"tree", r->tree ? r->tree->panel() : Json()},
                {"folderChoices", r->tree ? r->tree->folderChoices() : Json::array()},
                {"activeFilter", isActiveFilter(q)},
                {"hasEntries", r->visibleCount > 0},
                {"visibleModuleCount", r->visibleModules.size()},
                {"selectedIds", std::move(selected)}};
  });
}

Json queryEntryListRows(store::Store& store, const EntryListQuery& query) {
  return answerQuery(store, query, [&](const EntryListResult& r, Json rows) {
    return Json{{"worldId", r.corrected.worldId},
                {"state", stateView(r)},
                {"total", r.displayed.size()},
                {"offset", query.offset},
                {"rows", std::move(rows)}};
  });
}

}  // namespace lk::worlds
