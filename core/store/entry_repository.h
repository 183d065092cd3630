// Entries: listings with sort-position repair, writes, the entry cascade, tag operations, pruning of
// select values and search.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::store {

struct SortPosition {
  std::string id;
  Json sortOrder;
};

class EntryRepository {
 public:
  explicit EntryRepository(Store& store) : store_(store) {}

  // The world's entries, newest `updatedAt` first (ties by id), after ensuring sort positions.
  std::vector<Json> listByWorld(const std::string& worldId);
  // The same as stored JSON texts, for callers that pass them on without looking inside.
  std::vector<std::string> listTextsByWorld(const std::string& worldId);
  // The module's entries in the same order; positions are repaired from the world's largest one.
  std::vector<Json> listByModule(const std::string& worldId, const std::string& moduleId);
  std::optional<Json> getById(const std::string& id);
  // Adds the entry; without a numeric `sortOrder` it goes last: the world's largest + 1000, or 1000.
  // WORLD_NOT_FOUND unless `worldId` names a stored world, MODULE_NOT_FOUND unless `moduleId` names a
  // module of it; INVALID_ARGUMENT when a field the program reads has the wrong kind; ID_EXISTS.
  Json create(Json entry);
  // Merges the patch (never `id`, `worldId`, `moduleId`, `createdAt`), stamps `updatedAt`; nothing when
  // missing. INVALID_ARGUMENT as create for what the patch sets.
  std::optional<Json> update(const std::string& id, const Json& patch);
  // Writes each position in one transaction; `updatedAt` untouched, unknown ids skipped. Without a
  // database nothing happens. Returns the ids written.
  std::vector<std::string> updateSortOrders(const std::vector<SortPosition>& positions);
  // Gives every entry of the world without a numeric `sortOrder` the running largest + 1000, in
  // newest-first order, and returns the world's entries as listByWorld does.
  std::vector<Json> ensureSortOrderForWorld(const std::string& worldId);
  // Deletes the entry with its relations (both ways), temporal rows, tree placements and annotations,
  // in one transaction. Other entries' references to it stay. False when it did not exist.
  bool remove(const std::string& id);

  // Tag operations; tags compare trimmed and lower-cased. Each returns the ids of the entries written.
  // A tag to add or rename to that is longer than a label is refused with INVALID_ARGUMENT.
  std::vector<std::string> addTagToEntries(const std::vector<std::string>& ids, const std::string& tag);
  std::vector<std::string> removeTagFromEntries(const std::vector<std::string>& ids, const std::string& tag);
  std::vector<std::string> renameTagInWorld(const std::string& worldId, const std::string& from, const std::string& to);
  std::vector<std::string> removeTagFromWorld(const std::string& worldId, const std::string& tag);

  // Drops select values that the fields' options no longer allow; returns the ids of entries written.
  std::vector<std::string> pruneInvalidSelectValuesForModule(const std::string& worldId, const std::string& moduleId,
                                                             const Json& fields);

  // Entries whose lower-cased title, summary, notes or a tag contains the trimmed, lower-cased query,
  // newest first; an empty query lists the world.
  std::vector<Json> searchInWorld(const std::string& worldId, const std::string& query);
  std::vector<std::string> searchTextsInWorld(const std::string& worldId, const std::string& query);

 private:
  void ensurePositions(Database& db, const std::string& worldId);
  // Rewrites the entries in one transaction when rebuild changes them; returns the ids written.
  std::vector<std::string> rewrite(Database& db, const std::vector<Json>& entries,
                                   const std::function<bool(Json&)>& rebuild);
  // The world's entries that carry a tag whose key (trimmed, lower-cased) is the given one.
  std::vector<Json> entriesWithTagKey(Database& db, const std::string& worldId, const std::string& key);

  Store& store_;
};

}  // namespace lk::store
