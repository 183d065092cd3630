// What a database connection has written, told to the digests kept beside it: every row this connection
// inserts, updates or deletes, and whether another connection committed. One place owns SQLite's hooks
// (a connection has one update hook), so every digest learns of writes the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/store/database.h"

namespace lk::store {

// Something kept beside a connection that derives from stored rows.
class ChangeListener {
 public:
  virtual ~ChangeListener() = default;
  // A row of that table was written on this connection. Told when the row is written and again when
  // its transaction ends (committed or rolled back), so a listener that read the row in between reads
  // it again: listeners mark rows to read again, they never trust what they were told.
  virtual void rowWritten(std::string_view table, std::int64_t rowid) = 0;
  // Another connection committed, or too much was written to tell row by row: nothing kept holds.
  virtual void everythingChanged() = 0;
};

class StoreChanges {
 public:
  StoreChanges() = default;
  StoreChanges(const StoreChanges&) = delete;
  StoreChanges& operator=(const StoreChanges&) = delete;

  // Looks whether another connection committed since the last look (telling every listener when one
  // did). Call before reading anything kept.
  void check(Database& db);

  // A number that changes with every row written on this connection and every commit seen from another
  // one: equal numbers mean the store is as it was.
  std::uint64_t counter() const { return counter_; }

  // The listener of that name kept beside the connection, made on first use; it lives as long as the
  // connection.
  template <typename T>
  T& kept(std::string_view name) {
    for (auto& [n, l] : listeners_) {
      if (n == name) return static_cast<T&>(*l);
    }
    listeners_.emplace_back(std::string(name), std::make_unique<T>());
    return static_cast<T&>(*listeners_.back().second);
  }

  // Called from SQLite's hooks.
  void written(std::string_view table, std::int64_t rowid);
  void transactionEnded();

 private:
  void tellEverything();

  std::vector<std::pair<std::string, std::unique_ptr<ChangeListener>>> listeners_;
  std::vector<std::pair<std::string, std::int64_t>> inTransaction_;  // rows written since the last commit or rollback
  bool transactionOverflow_ = false;
  std::int64_t dataVersion_ = -1;
  std::uint64_t counter_ = 0;
};

// The change notification of the database's connection, attached on first use.
StoreChanges& storeChanges(Database& db);

}  // namespace lk::store
