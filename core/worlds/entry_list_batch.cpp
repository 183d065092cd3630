// Manual order and batch organising of the entry list.
#include "core/worlds/entry_list_batch.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/common/log.h"
#include "core/store/entry_repository.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_repository.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_editor_delete.h"

namespace lk::worlds {
namespace {

// The spacing used when orders are numbered by position, and the offset that puts a moved entry
// before the lowest or after the highest order.
constexpr double kStep = 1000;

// Refuses the whole request, before anything is written, when an id names no entry of the world.
void requireWorldEntries(store::Store& store, const std::string& worldId, const std::vector<std::string>& ids) {
  store::Database* db = store.database();
  if (db == nullptr) throw store::detail::unavailable("change entries");
  // The count is bounded before any query; each id then costs one SELECT.
  requireCountWithin(ids.size(), kMaxSelectedIds, "The entry ids");
  for (const auto& id : ids) {
    auto s = db->connection().prepare("SELECT worldId FROM entries WHERE id = ?1");
    s.bind(1, id);
    // A missing row and a row of another world both give ENTRY_NOT_FOUND, thrown before the list
    // is read, so nothing is written.
    if (!s.step() || s.text(0) != worldId) {
      throw CoreError(codes::entryNotFound, "Entry " + id + " is not an entry of world " + worldId + ".");
    }
  }
}

// The ids that the list displays, each once, in the order given.
std::vector<const EntryListRow*> displayedAmong(const EntryListResult& r, const std::vector<std::string>& ids) {
  // Ids the list does not display are dropped without error, and a repeated id is kept once at its
  // first place.
  std::unordered_map<std::string, const EntryListRow*> shown;
  for (const EntryListRow* row : displayedRows(r)) shown.emplace(row->id, row);
  std::vector<const EntryListRow*> out;
  std::unordered_set<std::string> seen;
  for (const auto& id : ids) {
    const auto it = shown.find(id);
    if (it != shown.end() && seen.insert(id).second) out.push_back(it->second);
  }
  return out;
}

// Writes the orders that differ from the stored ones, in one transaction, without touching updatedAt.
EntryListWrite writeOrders(store::Store& store, const std::vector<const EntryListRow*>& rows,
                           const std::vector<double>& orders, const std::string& announceId) {
  std::vector<store::SortPosition> changed;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Only rows whose stored order differs are written; a row without a stored order is always
    // written with its computed one.
    if (rows[i]->sortOrder && *rows[i]->sortOrder == orders[i]) continue;
    changed.push_back({rows[i]->id, store::detail::positionJson(orders[i])});
  }
  EntryListWrite out;
  // With nothing changed, announceId stays "" so the caller announces nothing.
  if (changed.empty()) return out;
  try {
    out.writtenIds = store::EntryRepository(store).updateSortOrders(changed);
  } catch (const std::exception& e) {
    log::warn("EntryList", std::string("Failed to write the entry order: ") + e.what());
    throw CoreError("ENTRY_SORT_UPDATE_FAILED", e.what());
  }
  out.announceId = announceId;
  return out;
}

std::vector<double> effectiveOrders(const std::vector<const EntryListRow*>& rows) {
  std::vector<double> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A row without a stored order takes (position + 1) × 1000, e.g. stored [none, 5, none] gives
    // [1000, 5, 3000]; such a mix need not be increasing, which moveEntry checks.
    out.push_back(rows[i]->sortOrder ? *rows[i]->sortOrder : static_cast<double>(i + 1) * kStep);
  }
  return out;
}

std::string batchTag(const std::string& tag) {
  const std::string trimmed = text::jsTrim(tag);
  requireTextWithin(trimmed, kMaxLabelLength, "A tag");
  // The length is checked first, then a blank tag is refused.
  if (trimmed.empty()) throw CoreError(codes::invalidArgument, "A tag must not be blank.");
  return trimmed;
}

template <typename F>
EntryListWrite tagWrite(store::Store& store, const EntryListQuery& query, const std::vector<std::string>& ids,
                        const std::string& tag, F&& write) {
  const std::string trimmed = batchTag(tag);
  // The tag and ids are validated before the list runs; only displayed ids reach the repository,
  // and the event is named only when the repository reports written entries.
  requireWorldEntries(store, query.worldId, ids);
  const auto r = runEntryList(store, query);
  std::vector<std::string> chosen;
  for (const EntryListRow* row : displayedAmong(*r, ids)) chosen.push_back(row->id);
  EntryListWrite out;
  if (chosen.empty()) return out;
  try {
    out.writtenIds = write(store::EntryRepository(store), chosen, trimmed);
  } catch (const std::exception& e) {
    log::warn("EntryList", std::string("Failed to change tags in a batch: ") + e.what());
    throw CoreError("ENTRY_BATCH_TAG_FAILED", e.what());
  }
  if (!out.writtenIds.empty()) out.announceId = chosen.front();
  return out;
}

}  // namespace

EntryListWrite moveEntry(store::Store& store, EntryListQuery query, const std::string& entryId,
                         const std::string& direction) {
  if (direction != "up" && direction != "down" && direction != "top" && direction != "bottom") {
    throw CoreError(codes::invalidArgument, "A move goes up, down, top or bottom.");
  }
  requireWorldEntries(store, query.worldId, {entryId});
  // Custom order is forced so that the displayed order is the one being edited; query is a copy,
  // so the caller's query is unchanged.
  query.sortMode = "custom";
  const auto r = runEntryList(store, query);
  const auto& rows = displayedRows(*r);
  const auto at = std::find_if(rows.begin(), rows.end(), [&](const EntryListRow* row) { return row->id == entryId; });
  // An entry of the world that the query's filters hide leaves everything unchanged.
  if (at == rows.end()) return {};
  const auto index = static_cast<std::size_t>(at - rows.begin());
  std::vector<double> orders = effectiveOrders(rows);
  if (direction == "top" || direction == "bottom") {
    const auto [low, high] = std::minmax_element(orders.begin(), orders.end());
    // With orders [1000, 2000, 3000], moving the last entry to the top gives it 0. Other rows keep
    // their orders, so only the moved row and rows that had no stored order are written.
    orders[index] = direction == "top" ? *low - kStep : *high + kStep;
    return writeOrders(store, rows, orders, entryId);
  }
  const bool up = direction == "up";
  // An entry already at the edge in the requested direction leaves everything unchanged.
  if ((up && index == 0) || (!up && index + 1 == rows.size())) return {};
  // adjacent_find with greater_equal finds the first pair with a ≥ b; none means strictly
  // increasing. [1000, 1000, 3000] is renumbered to [1000, 2000, 3000] first, since swapping two
  // equal orders would change nothing.
  const bool increasing = std::adjacent_find(orders.begin(), orders.end(), std::greater_equal<double>()) == orders.end();
  if (!increasing) {
    for (std::size_t i = 0; i < orders.size(); ++i) orders[i] = static_cast<double>(i + 1) * kStep;
  }
  std::swap(orders[index], orders[up ? index - 1 : index + 1]);
  return writeOrders(store, rows, orders, entryId);
}

EntryListWrite reorderEntriesByIds(store::Store& store, EntryListQuery query, const std::vector<std::string>& ids) {
  requireWorldEntries(store, query.worldId, ids);
  query.sortMode = "custom";
  const auto r = runEntryList(store, query);
  // The dragged rows come first in the order given, then the remaining displayed rows in their
  // displayed order, all numbered 1000, 2000, and so on.
  std::vector<const EntryListRow*> ordered = displayedAmong(*r, ids);
  std::unordered_set<const EntryListRow*> dragged(ordered.begin(), ordered.end());
  for (const EntryListRow* row : displayedRows(*r)) {
    if (!dragged.count(row)) ordered.push_back(row);
  }
  std::vector<double> orders;
  for (std::size_t i = 0; i < ordered.size(); ++i) orders.push_back(static_cast<double>(i + 1) * kStep);
  // The event names the first entry of the new order: the first dragged one still displayed, else the
  // first of the list (a save with nothing dragged still renumbers it).
  return writeOrders(store, ordered, orders, ordered.empty() ? std::string() : ordered.front()->id);
}

EntryListWrite batchAddTag(store::Store& store, const EntryListQuery& query, const std::vector<std::string>& ids,
                           const std::string& tag) {
  return tagWrite(store, query, ids, tag, [](store::EntryRepository repo, const auto& chosen, const std::string& t) {
    return repo.addTagToEntries(chosen, t);
  });
}

EntryListWrite batchRemoveTag(store::Store& store, const EntryListQuery& query, const std::vector<std::string>& ids,
                              const std::string& tag) {
  return tagWrite(store, query, ids, tag, [](store::EntryRepository repo, const auto& chosen, const std::string& t) {
    return repo.removeTagFromEntries(chosen, t);
  });
}

EntryListWrite batchSetTreeFolder(store::Store& store, const EntryListQuery& query, const std::string& moduleId,
                                  const std::vector<std::string>& ids, const std::string& folderId) {
  requireWorldEntries(store, query.worldId, ids);
  const auto r = runEntryList(store, query);
  // correctedQuery gives the module the list actually shows; an empty moduleId or any other module
  // is refused before anything is written.
  if (moduleId.empty() || correctedQuery(*r).moduleId != moduleId) {
    throw CoreError(codes::moduleNotFound, "Folders are filed within the list's active module only.");
  }
  std::vector<const EntryListRow*> chosen;
  for (const EntryListRow* row : displayedAmong(*r, ids)) {
    // Chosen rows of other modules are dropped without error.
    if (row->moduleId == moduleId) chosen.push_back(row);
  }
  EntryListWrite out;
  if (chosen.empty()) return out;
  // The uncategorized sentinel becomes the empty folder id, which files the entry in no folder.
  const std::string target = folderId == kUncategorizedTreeFolder ? std::string() : folderId;
  store::Database& db = store::detail::writable(store, "file entries");
  try {
    // All filings share one transaction, so an exception in any of them rethrows as
    // ENTRY_BATCH_TREE_FOLDER_FAILED and the ids pushed so far are discarded with out.
    db.transaction([&] {
      store::TreeNodeRepository nodes(store);
      for (const EntryListRow* row : chosen) {
        nodes.setEntryFolder(query.worldId, moduleId, row->id, row->title, target);
        out.writtenIds.push_back(row->id);
      }
    });
  } catch (const CoreError& e) {
    log::warn("EntryList", "Failed to file entries in a batch: " + e.code() + " " + e.what());
    throw CoreError("ENTRY_BATCH_TREE_FOLDER_FAILED", e.code() + ": " + e.what());
  } catch (const std::exception& e) {
    log::warn("EntryList", std::string("Failed to file entries in a batch: ") + e.what());
    throw CoreError("ENTRY_BATCH_TREE_FOLDER_FAILED", e.what());
  }
  // The event names the module because the change is to that module's tree.
  out.announceId = moduleId;
  return out;
}

EntryListWrite batchDeleteEntries(store::Store& store, const EntryListQuery& query, const std::vector<std::string>& ids) {
  requireWorldEntries(store, query.worldId, ids);
  const auto r = runEntryList(store, query);
  std::vector<std::string> chosen;
  for (const EntryListRow* row : displayedAmong(*r, ids)) chosen.push_back(row->id);
  EntryListWrite out;
  if (chosen.empty()) return out;
  store::Database& db = store::detail::writable(store, "delete entries");
  try {
    // Every cascade runs inside one transaction, so a failure on any id rethrows as
    // ENTRY_BATCH_DELETE_FAILED.
    db.transaction([&] {
      for (const auto& id : chosen) deleteEntry(store, query.worldId, id);
    });
  } catch (const std::exception& e) {
    log::warn("EntryList", std::string("Failed to delete entries in a batch: ") + e.what());
    throw CoreError("ENTRY_BATCH_DELETE_FAILED", e.what());
  }
  out.writtenIds = std::move(chosen);
  // chosen is non-empty here, so front() names the first deleted entry.
  out.announceId = out.writtenIds.front();
  return out;
}

EntryListWrite setEntryFavorite(store::Store& store, const std::string& worldId, const std::string& entryId,
                                bool favorite) {
  store::Database& db = store::detail::writable(store, "mark a favourite");
  // The check and the write happen in one transaction; the entry is put back with isFavorite
  // changed and updatedAt left as it was.
  return db.transaction([&] {
    auto table = db.table("entries");
    auto entry = table.get(entryId);
    if (!entry || store::detail::stringOf(*entry, "worldId") != worldId) {
      throw CoreError(codes::entryNotFound, "Entry " + entryId + " is not an entry of world " + worldId + ".");
    }
    EntryListWrite out;
    const auto current = entry->find("isFavorite");
    // Only a stored boolean true counts as a favourite, so clearing the flag on an entry with a
    // missing or non-boolean value writes nothing.
    const bool was = current != entry->end() && current->is_boolean() && current->get<bool>();
    if (was == favorite) return out;
    (*entry)["isFavorite"] = favorite;
    table.put(*entry);
    out.writtenIds.push_back(entryId);
    out.announceId = entryId;
    return out;
  });
}

}  // namespace lk::worlds
