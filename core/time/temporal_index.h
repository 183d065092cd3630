// The temporal index in the store: one derived row per dated field value of an entry, kept in step
// with entries and modules and rebuilt for a whole world, read in numeric day order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"
#include "core/time/month_name_resolver.h"

namespace lk::time {

class TemporalIndexRepository {
 public:
  explicit TemporalIndexRepository(store::Store& store) : store_(store) {}

  // The world's rows by numeric `absoluteDayStart` ascending (missing counts as 0), ties by id.
  std::vector<Json> listByWorld(const std::string& worldId);
  // The same as stored JSON texts, for callers that pass them on.
  std::vector<std::string> listTextsByWorld(const std::string& worldId);
  // The entry's rows in the same order.
  std::vector<Json> listByEntry(const std::string& entryId);

  // Builds the entry's rows from the fields and values (see buildIndexRows) and swaps them in, in one
  // transaction (a savepoint inside the caller's). Rows for a field the entry had keep their ids.
  // Without a database: "IndexedDB is not available. Cannot update temporal indexes.".
  std::vector<Json> replaceForEntry(const std::string& worldId, const std::string& moduleId, const std::string& entryId,
                                    const Json& fields, const Json& fieldValues);
  // Re-indexes the stored entry from its module; deletes its rows when the entry or the module is
  // gone. Returns the number of rows now held for it. Without a database nothing happens.
  std::size_t rebuildForEntry(const std::string& entryId);
  // Re-indexes every entry of the module in one transaction; deletes the module's rows when it is gone.
  std::size_t rebuildForModule(const std::string& moduleId);
  // Replaces all rows of the world in one transaction: every entry whose module is one of the world's
  // is indexed. Row ids are kept per (entry, field key).
  std::size_t rebuildForWorld(const std::string& worldId);
  void deleteForEntry(const std::string& entryId);
  void deleteForModule(const std::string& moduleId);
  void deleteForWorld(const std::string& worldId);

  // The month-name resolver over the given regime records (read leniently).
  static MonthNameResolver createMonthNameResolver(const Json& regimes);

 private:
  store::Store& store_;
};

// The same writes inside a caller's transaction.
namespace temporalIndexStore {
std::vector<Json> replaceForEntry(store::Database& db, const std::string& worldId, const std::string& moduleId,
                                  const std::string& entryId, const Json& fields, const Json& fieldValues);
std::size_t rebuildForModule(store::Database& db, const std::string& moduleId);
// Indexes entries of the module just added in the caller's transaction, which hold no rows yet: the
// world's calendars are read once for all of them. Call the answer with each entry's id and field
// values; it returns how many rows the entry got. Without the per-entry lookups and savepoints of
// replaceForEntry, a bulk import's rows cost only their inserts.
std::function<std::size_t(const std::string& entryId, const Json& fieldValues)> newEntryIndexer(
    store::Database& db, const std::string& worldId, const std::string& moduleId, const Json& fields);
std::size_t rebuildForWorld(store::Database& db, const std::string& worldId);
}  // namespace temporalIndexStore

}  // namespace lk::time
