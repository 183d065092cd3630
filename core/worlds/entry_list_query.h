// The entry list page: one query that applies the list's filters to a world's visible entries and
// answers what the page shows — the corrected filter state, one window of the displayed rows with
// their total, the module buttons with counts, the data of the filter controls, the tree panel of the
// active module — and the displayed list that the list's reorder and batch operations work on.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"
#include "core/worlds/entry_list_field_filters.h"
#include "core/worlds/entry_list_index.h"

namespace lk::worlds {

inline constexpr const char* kUncategorizedTreeFolder = "__uncategorized__";
inline constexpr std::size_t kRecentScopeSize = 8;
inline constexpr std::int64_t kMaxEntryListPage = 200;
inline constexpr std::size_t kMaxFieldFilters = 64;
inline constexpr std::size_t kMaxSelectedIds = 20000;
// The most entries a reference-target or reference-filter choice lists (the chosen one always shows).
inline constexpr std::size_t kMaxEntryChoices = 200;

struct EntryListQuery {
  std::string worldId;
  std::string moduleId;
  std::string scope;  // all, recent, favorites; anything else reads as all
  std::string q;
  std::string tag;
  std::string refModule;
  std::string refField;
  std::string refTarget;
  std::string treeFolderId;
  std::map<std::string, FieldFilter> fieldFilters;
  std::string sortMode;  // custom, updated, created, title; anything else reads as updated
  std::int64_t offset = 0;
  std::int64_t limit = 50;
  std::vector<std::string> selectedIds;  // the page's selection, answered with those still displayed
};

// The query from its JSON form {worldId, moduleId?, scope?, q?, tag?, refModule?, refField?,
// refTarget?, treeFolderId?, fieldFilters?: {key: {op, value?}}, sortMode?, offset?, limit?,
// selectedIds?}. Texts past a label's length, more than kMaxFieldFilters filters or kMaxSelectedIds
// ids, a negative offset or a limit outside 0..kMaxEntryListPage are refused with INVALID_ARGUMENT.
EntryListQuery entryListQueryFromJson(const Json& json);

// What the filters leave, in display order, with the state they were corrected to.
struct EntryListResult;
struct EntryListResultDeleter {
  void operator()(EntryListResult* r) const;
};
using EntryListResultPtr = std::unique_ptr<EntryListResult, EntryListResultDeleter>;

// Runs the pipeline: visible modules and entries → module → search → reference → tag → field filters
// → tree folder → favorites → recent (newest 8) or the sort mode. The displayed rows from `from` up to
// `needed` are in their final order (all by default; those before `from` are the right ones in any
// order). WORLD_NOT_FOUND when the world is not stored.
EntryListResultPtr runEntryList(store::Store& store, const EntryListQuery& query, std::size_t needed = SIZE_MAX,
                                std::size_t from = 0);

// The displayed ids, in order.
std::vector<std::string> displayedIds(const EntryListResult& result);
// The displayed rows, in order.
const std::vector<const EntryListRow*>& displayedRows(const EntryListResult& result);
// The query as corrected (module, reference filter and tree folder checked).
const EntryListQuery& correctedQuery(const EntryListResult& result);

// The page: {worldId, worldName, state: {moduleId, scope, q, tag, refModule, refField, refTarget,
// treeFolderId, treeFolderTitle, fieldFilters, sortMode}, total, offset, rows: [{id, title, summary,
// tags, moduleId, moduleName, tone, roleLabel, highlighted, isFavorite, updatedAt, createdAt,
// sortOrder, position}], modules: [{id, name, tone, count}], filterFields: [{key, label, type,
// control, options, choices}], referenceFields: [{key, moduleId, fieldKey, label}], referenceTargets:
// [{id, label}], tree: panel | null, folderChoices, activeFilter, hasEntries, visibleModuleCount,
// selectedIds}. Reads; the only write is giving entries without a sort position one. Errors:
// WORLD_NOT_FOUND; INVALID_ARGUMENT for a query past its bounds; ENTRY_LIST_LOAD_FAILED otherwise.
Json queryEntryList(store::Store& store, const EntryListQuery& query);

// Only the window of rows: {worldId, state, total, offset, rows}, for the windows a page fetches while
// it scrolls, after the first one brought everything else. Errors as queryEntryList.
Json queryEntryListRows(store::Store& store, const EntryListQuery& query);

}  // namespace lk::worlds
