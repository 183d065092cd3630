// The change notification of a connection. SQLite reports every row this connection writes to the
// update hook, and the end of every transaction to the commit and rollback hooks; commits of other
// connections show as a new PRAGMA data_version. The notification lives as long as the connection: it
// is the user data of a function whose destructor SQLite runs when the connection closes, so a later
// connection at the same address never finds stale digests.
//
// Rows are told again when their transaction ends because a digest may read a row inside a transaction
// that is then rolled back (SQLite reports no rows on rollback), or rolled back to a savepoint (no hook
// at all); the second telling makes it read the row again once the outcome is known.
//
// What this relies on: nothing else sets the update, commit or rollback hook on our connections; rows
// are not renumbered under a digest, which only a plain VACUUM of the open file would do (copies are
// made with VACUUM INTO); and no table a digest follows is emptied with a bare DELETE (SQLite's
// truncate optimisation reports no rows).
#include "core/store/store_changes.h"

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace lk::store {
namespace {

// Past this many rows in one transaction, telling them again costs more than starting over.
constexpr std::size_t kMaxTransactionRows = 20000;

// Recursive: SQLite runs the destructor at once when attaching fails, while the registry is held.
std::recursive_mutex registryMutex;
std::unordered_map<sqlite3*, StoreChanges*>& registry() {
  static auto* map = new std::unordered_map<sqlite3*, StoreChanges*>();
  return *map;
}

void onUpdate(void* arg, int, const char*, const char* table, sqlite3_int64 rowid) {
  static_cast<StoreChanges*>(arg)->written(table, rowid);
}

int onCommit(void* arg) {
  static_cast<StoreChanges*>(arg)->transactionEnded();
  return 0;
}

void onRollback(void* arg) { static_cast<StoreChanges*>(arg)->transactionEnded(); }

void unusedFunction(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

void forget(void* p) {
  {
    std::lock_guard lock(registryMutex);
    auto& map = registry();
    for (auto it = map.begin(); it != map.end(); ++it) {
      if (it->second == p) {
        map.erase(it);
        break;
      }
    }
  }
  delete static_cast<StoreChanges*>(p);
}

}  // namespace

void StoreChanges::written(std::string_view table, std::int64_t rowid) {
  ++counter_;
  for (auto& [name, listener] : listeners_) listener->rowWritten(table, rowid);
  if (transactionOverflow_) return;
  inTransaction_.emplace_back(std::string(table), rowid);
  if (inTransaction_.size() > kMaxTransactionRows) {
    transactionOverflow_ = true;
    inTransaction_.clear();
  }
}

void StoreChanges::transactionEnded() {
  if (transactionOverflow_) {
    tellEverything();
  } else {
    for (const auto& [table, rowid] : inTransaction_) {
      for (auto& [name, listener] : listeners_) listener->rowWritten(table, rowid);
    }
  }
  inTransaction_.clear();
  transactionOverflow_ = false;
}

void StoreChanges::tellEverything() {
  ++counter_;
  for (auto& [name, listener] : listeners_) listener->everythingChanged();
}

void StoreChanges::check(Database& db) {
  auto s = db.connection().prepare("PRAGMA data_version");
  const std::int64_t version = s.step() ? s.integer(0) : 0;
  if (version == dataVersion_) return;
  // The first look finds nothing kept yet; telling the listeners then is harmless.
  dataVersion_ = version;
  tellEverything();
}

StoreChanges& storeChanges(Database& db) {
  sqlite3* handle = db.connection().handle();
  std::lock_guard lock(registryMutex);
  auto& map = registry();
  if (const auto it = map.find(handle); it != map.end()) return *it->second;
  auto* changes = new StoreChanges();
  const int rc = sqlite3_create_function_v2(handle, "lk_store_changes", 0, SQLITE_UTF8, changes, &unusedFunction,
                                            nullptr, nullptr, &forget);
  if (rc != SQLITE_OK) {
    // SQLite has already run the destructor on the failed attachment.
    throw std::runtime_error("The store's change notification cannot be attached to the database.");
  }
  sqlite3_update_hook(handle, &onUpdate, changes);
  sqlite3_commit_hook(handle, &onCommit, changes);
  sqlite3_rollback_hook(handle, &onRollback, changes);
  map.emplace(handle, changes);
  return *changes;
}

}  // namespace lk::store
