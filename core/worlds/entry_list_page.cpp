// The entry list's page answer: one window of rows with everything the page shows around them.
#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/repository_support.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_list_field_filters.h"
#include "core/worlds/entry_list_query.h"
#include "core/worlds/entry_list_result.h"
#include "core/worlds/entry_list_search.h"
#include "core/worlds/module_visibility.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;
using namespace entry_list_detail;

// Joins a module id and a field key into one reference key. For example, module "m1" and field
// "owner" give "m1::owner".
constexpr const char* kFieldKeySeparator = "::";
// The summary limit is counted in UTF-16 code units, not bytes.
constexpr std::size_t kSummaryUnits = 200;

// position is the row's index in the whole displayed list, not in the page window. A page at
// offset 50 therefore starts at position 50.
Json rowView(const EntryListResult& r, const EntryListRow& row, std::size_t position) {
  const auto m = r.moduleById.find(row.moduleId);
  const VisibleModule* g = r.group(row.moduleId);
  // The role label and highlight are shown only for rows of visible character modules. Elsewhere
  // the label is null and highlighted is false.
  const bool character = g != nullptr && g->character;
  std::string summary = row.summary;
  // For example, a 250-unit summary becomes its first 200 units plus "…". One of exactly 200 units
  // is left whole.
  if (text::utf16Length(summary) > kSummaryUnits) summary = text::utf16Prefix(summary, kSummaryUnits) + "…";
  // An unknown module gives an empty name and the "rule" tone. A row without a sortOrder shows
  // null.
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
  // Non-string and empty ids are ignored. An empty set later means every visible module is
  // allowed.
  std::set<std::string> allowed;
  if (const auto ids = field.find("allowedModuleIds"); ids != field.end() && ids->is_array()) {
    for (const auto& id : *ids) {
      if (id.is_string() && !id.get<std::string>().empty()) allowed.insert(id.get<std::string>());
    }
  }
  std::vector<std::pair<std::string, const VisibleModule*>> modules;  // name sort key, module
  for (const auto& g : r.groups) {
    // Only visible modules are candidates, because r.groups holds just those.
    if (allowed.empty() || allowed.count(g.id)) modules.emplace_back(text::zhSortKey(stringOf(*g.module, "name")), &g);
  }
  // The sort is stable, so modules with equal name keys keep their group order.
  std::stable_sort(modules.begin(), modules.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // The id breaks title ties, so the choices come out in the same order on every call.
  const auto titleLess = [](const EntryListRow* a, const EntryListRow* b) {
    if (a->titleKey != b->titleKey) return a->titleKey < b->titleKey;
    return a->id < b->id;
  };
  Json out = Json::array();
  // With nothing chosen, the chosen entry counts as shown, so the extra search below never runs.
  bool chosenShown = chosen.empty();
  const EntryListRow* chosenRow = nullptr;
  std::string chosenModule;
  for (const auto& [key, g] : modules) {
    const std::string name = stringOf(*g->module, "name");
    // room is the number of choice slots still free. std::min keeps the unsigned subtraction from
    // wrapping.
    const std::size_t room = kMaxEntryChoices - std::min(kMaxEntryChoices, out.size());
    if (room > 0) {
      // The pointers are copied so that partial_sort never reorders the digest's shared row
      // vectors.
      std::vector<const EntryListRow*> rows = *g->rows;
      const std::size_t shown = std::min(rows.size(), room);
      // Only the front is sorted. A module with 500 rows and 20 slots left has just its 20
      // smallest titles put in order.
      std::partial_sort(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(shown), rows.end(), titleLess);
      for (std::size_t i = 0; i < shown; ++i) {
        chosenShown = chosenShown || rows[i]->id == chosen;
        out.push_back({{"id", rows[i]->id}, {"label", name + " / " + rows[i]->title}});
      }
    }
    // The chosen entry is looked for among all of a module's rows, including those past the cap.
    // The search stops once a row is found.
    if (!chosenShown && chosenRow == nullptr) {
      for (const EntryListRow* row : *g->rows) {
        if (row->id == chosen) {
          chosenRow = row;
          chosenModule = name;
        }
      }
    }
  }
  // The chosen entry is appended last and outside the cap, so the list can hold one more than
  // kMaxEntryChoices. An id found in no allowed module is left out.
  if (!chosenShown && chosenRow != nullptr) out.push_back({{"id", chosen}, {"label", chosenModule + " / " + chosenRow->title}});
  return out;
}

// Filter controls exist only while a module is selected. correct() guarantees that module is
// visible, so the at() lookup finds it.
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
    // A reference filter's choices include the current filter value, so that value stays
    // selectable even when it falls past the cap.
    if (type == "entryRef") {
      const auto current = q.fieldFilters.find(key);
      f["control"] = "entryRef";
      f["choices"] = entryChoices(r, *field, current == q.fieldFilters.end() ? std::string() : current->second.value);
    } else if (type == "singleSelect" || type == "multiSelect" || type == "tags" || type == "dateText") {
      // Only rows that hold the key contribute. The raw values, lists included, go to
      // selectFilterOptions to collect distinct texts.
      std::vector<const Json*> values;
      for (const EntryListRow* row : *r.group(q.moduleId)->rows) {
        const auto v = row->fieldValues.find(key);
        if (v != row->fieldValues.end()) values.push_back(&*v);
      }
      f["control"] = "select";
      f["options"] = selectFilterOptions(*field, values);
    } else {
      // Every other type gets a number or a free-text control.
      f["control"] = type == "number" ? "number" : "text";
    }
    out.push_back(std::move(f));
  }
  return out;
}

// Lists the reference fields of every visible module, or only those of the selected one. Without a
// selection the label is prefixed with the module name to tell modules apart.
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

// refModule and sortMode alone do not make the filter active. A scope other than "all" does.
bool isActiveFilter(const EntryListQuery& q) {
  return !q.q.empty() || !q.moduleId.empty() || !q.refField.empty() || !q.refTarget.empty() || !q.tag.empty() ||
         !q.treeFolderId.empty() || !q.fieldFilters.empty() || q.scope != "all";
}

// Reports the corrected query, not the request, so the page sees which parts were dropped. Empty
// ids become null, while q and tag stay strings.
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

// Runs the query and hands the result to `answer`; the errors are those of queryEntryList.
template <typename F>
Json answerQuery(store::Store& store, const EntryListQuery& query, F&& answer) {
  try {
    // An offset far past any world still answers an empty window rather than overflowing.
    const auto end = static_cast<std::size_t>(std::min(query.offset, INT64_MAX - query.limit) + query.limit);
    // end and offset bound the sort, so only the rows up to the window's end need to be in order.
    const auto r = runEntryList(store, query, end, static_cast<std::size_t>(query.offset));
    Json rows = Json::array();
    // When the offset lies past the total, the loop never runs and the page gets an empty rows
    // list.
    for (std::size_t i = static_cast<std::size_t>(query.offset); i < std::min(end, r->displayed.size()); ++i) {
      rows.push_back(rowView(*r, *r->displayed[i], i));
    }
    return answer(*r, std::move(rows));
  } catch (const CoreError& e) {
    // These three codes reach the caller unchanged. Any other CoreError is logged and rethrown as
    // ENTRY_LIST_LOAD_FAILED.
    if (e.code() == codes::worldNotFound || e.code() == codes::invalidArgument || e.code() == codes::dbUnavailable) throw;
    log::warn("EntryList", std::string("Failed to load the entry list: ") + e.what());
    throw CoreError("ENTRY_LIST_LOAD_FAILED", e.what());
  } catch (const std::exception& e) {
    log::warn("EntryList", std::string("Failed to load the entry list: ") + e.what());
    throw CoreError("ENTRY_LIST_LOAD_FAILED", e.what());
  }
}

}  // namespace

// Builds the full page answer: the window, the module counts, filter controls, reference choices,
// the tree panel and the surviving selection.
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
    // Runs only when a reference field survived correction. correct() then guarantees refModule is
    // visible and the field exists.
    if (!q.refField.empty()) targets = entryChoices(*r, *fieldOf(*r->moduleById.at(q.refModule), q.refField), q.refTarget);
    std::unordered_set<std::string> shown;
    // The displayed-id set is built only when something is selected.
    if (!q.selectedIds.empty()) {
      for (const EntryListRow* row : r->displayed) shown.insert(row->id);
    }
    Json selected = Json::array();
    std::unordered_set<std::string> seen;
    // Keeps the selected ids found anywhere in the filtered result, not just in this window. They
    // stay in request order, with duplicates dropped.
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

// The lighter answer for paging: the same window and state, without module, filter or tree data.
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

