// The entry list's query: reading it from JSON, correcting it, and the filter and sort pipeline.
#include "core/worlds/entry_list_query.h"
#include "core/worlds/entry_list_result.h"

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

// Defined here, where EntryListResult is complete, so that code holding an EntryListResultPtr can
// see the type only as incomplete.
void EntryListResultDeleter::operator()(EntryListResult* r) const { delete r; }

namespace {

using store::detail::stringOf;
using namespace entry_list_detail;

// Tree placements kept per world digest; a page usually switches between a few modules.
constexpr std::size_t kCachedTrees = 4;
// A shared empty row list for visible modules that have no digested rows. Every group therefore
// points at a valid vector.
const std::vector<const EntryListRow*> kNoRows;

// glibc's memmem skips through the long search texts of a world many times faster than a find that
// stops at every byte equal to the needle's first (a lead byte most Chinese characters share).
bool containsText(const std::string& haystack, const std::string& needle) {
  return ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

// Absent or null gives empty text, and a non-string throws. The length limit applies to the
// untrimmed text, and the trimmed text is returned.
std::string textArg(const Json& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end() || it->is_null()) return {};
  if (!it->is_string()) throw CoreError(codes::invalidArgument, std::string("The query's ") + name + " must be a string.");
  const std::string& s = it->get_ref<const std::string&>();
  requireTextWithin(s, kMaxLabelLength, std::string("The query's ") + name);
  return text::jsTrim(s);
}

// A JSON number with a fraction, such as 1.5, is rejected even when the parameter is otherwise
// valid.
std::int64_t integerArg(const Json& json, const char* name, std::int64_t fallback) {
  const auto it = json.find(name);
  if (it == json.end() || it->is_null()) return fallback;
  if (!it->is_number_integer() && !it->is_number_unsigned()) {
    throw CoreError(codes::invalidArgument, std::string("The query's ") + name + " must be a whole number.");
  }
  return it->get<std::int64_t>();
}

const Json& valueOf(const EntryListRow& row, const std::string& key) {
  // A static null stands for an absent key, so the returned reference stays valid after the call.
  static const Json absent;
  const auto it = row.fieldValues.find(key);
  return it == row.fieldValues.end() ? absent : *it;
}

// The cheap count runs first, so the repository is asked to fill sortOrder only when some entry of
// the world lacks one.
void ensureSortPositions(store::Store& store, store::Database& db, const std::string& worldId) {
  auto s = db.connection().prepare("SELECT count(*) FROM entries WHERE worldId = ?1 AND sortOrder IS NULL");
  s.bind(1, worldId);
  const bool missing = s.step() && s.integer(0) > 0;
  if (missing) store::EntryRepository(store).ensureSortOrderForWorld(worldId);
}

// Works on one result. correct() must run before filter(), because filter reads the corrected
// query and the tree that correct() builds.
class Pipeline {
 public:
  Pipeline(store::Database& db, EntryListResult& r) : db_(db), r_(r) {}

  void correct() {
    EntryListQuery& q = r_.corrected;
    // A selected module that is unknown or hidden clears the selection and every part of the query
    // tied to it.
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
    // A reference filter survives only on a visible module's entryRef field. When a module is
    // selected, the reference must also belong to that module.
    const bool refUsable = refField != nullptr && stringOf(*refField, "type") == "entryRef" &&
                           (q.moduleId.empty() || q.moduleId == q.refModule);
    if (!refUsable) {
      q.refModule.clear();
      q.refField.clear();
      q.refTarget.clear();
    }
    // A target that is not a visible entry is dropped, while the field stays.
    if (!q.refTarget.empty() && !r_.isVisibleEntry(q.refTarget)) q.refTarget.clear();
    if (q.scope != "recent" && q.scope != "favorites") q.scope = "all";
    q.sortMode = normaliseSortMode(q.sortMode);
    // The tree must exist before the folder check below reads it.
    if (!q.moduleId.empty()) buildTree();
    // A folder is kept only if it is the uncategorized one or a folder of the tree. The next line
    // drops even the uncategorized folder when there is no tree.
    if (q.treeFolderId != kUncategorizedTreeFolder && (!r_.tree || !r_.tree->hasFolder(q.treeFolderId))) {
      q.treeFolderId.clear();
    }
    if (!r_.tree) q.treeFolderId.clear();
  }

  void filter(std::size_t needed, std::size_t from) {
    const EntryListQuery& q = r_.corrected;
    const std::string needle = text::toLower(q.q);
    const std::string tagKey = text::toLower(q.tag);
    // A reference filter applies only when it has both a field and a target.
    const bool byReference = !q.refField.empty() && !q.refTarget.empty();
    // Module and reference module are whole groups: the rows of other modules are never looked at.
    for (const VisibleModule& g : r_.groups) {
      if (!q.moduleId.empty() && g.id != q.moduleId) continue;
      if (byReference && g.id != q.refModule) continue;
      for (const EntryListRow* row : *g.rows) {
        if (!needle.empty() && !matchesSearch(*row, needle, g.character)) continue;
        if (byReference && !matchesReference(*row)) continue;
        // q.tag is already trimmed, and lower-casing it here matches the trimmed, lower-cased tag
        // keys.
        if (!tagKey.empty() && std::find(row->tagKeys.begin(), row->tagKeys.end(), tagKey) == row->tagKeys.end()) continue;
        if (!q.fieldFilters.empty() && !matchesFieldFilters(*row, *g.module)) continue;
        // r_.tree is never null here, because correct() clears the folder whenever there is no
        // tree.
        if (!q.treeFolderId.empty() && !r_.tree->keeps(q.treeFolderId, row->id)) continue;
        if (q.scope == "favorites" && !row->isFavorite) continue;
        r_.displayed.push_back(row);
      }
    }
    // The recent scope ignores sortMode and the window. It keeps the kRecentScopeSize most
    // recently updated rows.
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
    // Role text counts only for character modules. It has no separators, so a plain find is used.
    return character && row.roleSearchText.find(needle) != std::string::npos;
  }

  bool matchesReference(const EntryListRow& row) const {
    const auto ids = readReferenceIds(valueOf(row, r_.corrected.refField));
    return std::find(ids.begin(), ids.end(), r_.corrected.refTarget) != ids.end();
  }

  // A filter on a field that no longer exists, or is no longer filterable, is skipped rather than
  // failing every row.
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
    // A module with no digested rows uses generation 0.
    const std::uint64_t generation = moduleRows ? moduleRows->generation : 0;
    // A kept placement is reused only when the entries, tree node and module generations all still
    // match.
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
    // group(moduleId) is non-null here, because correct() has already cleared a module without a
    // visible group.
    for (const EntryListRow* row : *r_.group(moduleId)->rows) {
      Json e{{"id", row->id}, {"moduleId", row->moduleId}, {"title", row->title}, {"updatedAt", row->updatedAt}};
      if (row->sortOrder) e["sortOrder"] = *row->sortOrder;
      entries.push_back(std::move(e));
    }
    r_.tree = std::make_shared<const ModuleTreePlacement>(*r_.moduleById.at(moduleId), nodes, entries);
    // Reading the nodes wrote nothing, so the generations read before still describe them.
    std::erase_if(rows.trees, [&](const CachedModuleTree& c) { return c.moduleId == moduleId; });
    rows.trees.push_back({moduleId, generation, rows.treeGeneration, rows.moduleGeneration, r_.tree});
    // The oldest placement goes first. A fifth module's placement pushes out the earliest one
    // still kept.
    if (rows.trees.size() > kCachedTrees) rows.trees.erase(rows.trees.begin());
  }

  store::Database& db_;
  EntryListResult& r_;
};

}  // namespace

// Parses and checks a query. Malformed top-level parts throw invalidArgument, while unusable field
// filters are skipped silently.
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
  // A missing limit means 50. A limit of 0 is accepted and gives an empty window.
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
      // The key's length is checked before trimming. If two keys trim to the same text, the one
      // iterated last wins.
      requireTextWithin(it.key(), kMaxLabelLength, "A field filter's key");
      const std::string key = text::jsTrim(it.key());
      if (key.empty() || !it.value().is_object()) continue;
      FieldFilter f{key, textArg(it.value(), "op"), textArg(it.value(), "value")};
      // Unknown operators are dropped, not rejected.
      if (!isFieldFilterOperator(f.op)) continue;
      // A comparing filter without a value is no filter.
      if (operatorTakesValue(f.op) && f.value.empty()) continue;
      // The emptiness tests keep no value, even when the request gave one.
      if (!operatorTakesValue(f.op)) f.value.clear();
      q.fieldFilters[key] = std::move(f);
    }
  }
  // Unlike field filters, selectedIds are strict: any non-string element fails the whole query.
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
  // An empty world id is reported as not found, like an unknown one.
  if (query.worldId.empty() || !world) throw CoreError(codes::worldNotFound, "World " + query.worldId + " not found.");
  EntryListResultPtr r(new EntryListResult());
  r->world = std::move(*world);
  r->corrected = query;
  // Runs before the digest is read, so any positions it writes are seen by that read.
  ensureSortPositions(store, *db, query.worldId);
  r->modules = store::ModuleRepository(store).listByWorld(query.worldId);
  r->visibleModules = filterVisibleModules(r->world, r->modules);
  // moduleById covers hidden modules too, so rows and choices can still name them. The pointers
  // are valid while r->modules is left unchanged.
  for (const auto& m : r->modules) r->moduleById.emplace(stringOf(m, "id"), &m);
  // This reference stays valid only until the next entryListRows call on the same database.
  r->rows = &entryListRows(*db, query.worldId);
  for (const auto& m : r->visibleModules) {
    std::string id = stringOf(m, "id");
    const EntryListModuleRows* rows = r->rows->module(id);
    r->groups.push_back({std::move(id), &m, rows ? &rows->rows : &kNoRows, isCharacterModule(m)});
    // visibleCount counts every row of the visible modules before filtering. It decides
    // hasEntries.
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

namespace entry_list_detail {

// Returns the first object field whose key matches, or null when the module has no fields array.
const Json* fieldOf(const Json& module, const std::string& key) {
  const auto fields = module.find("fields");
  if (fields == module.end() || !fields->is_array()) return nullptr;
  for (const auto& f : *fields) {
    if (f.is_object() && stringOf(f, "key") == key) return &f;
  }
  return nullptr;
}

// Only a literal boolean true makes a field filterable.
bool isFilterable(const Json* field) {
  if (field == nullptr) return false;
  const auto it = field->find("filterable");
  return it != field->end() && it->is_boolean() && it->get<bool>();
}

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
  // A missing or non-numeric order counts as 0, and the sort is stable. Orders 2, none and 1 thus
  // come out as none, 1, 2.
  std::stable_sort(out.begin(), out.end(), [&](const Json* a, const Json* b) { return orderOf(a) < orderOf(b); });
  return out;
}

}  // namespace entry_list_detail

}  // namespace lk::worlds
