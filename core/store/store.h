// The local store: the database handle (opened on first use, or absent) and the repositories over it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/store/clock.h"
#include "core/store/database.h"

namespace lk::store {

class Store {
 public:
  // A store over the file, opened on first use. When it cannot be opened the store runs without a
  // database: reads are empty and writes fail with "IndexedDB is not available. Cannot {action}.".
  Store(std::filesystem::path file, Clock clock = {});
  // A store over an open database (tests, benchmarks), or over none at all.
  explicit Store(std::unique_ptr<Database> db);

  // The database, or null when there is none. The first call opens the file and logs why it failed.
  Database* database();
  // Why there is no database (empty while there is one or before the first attempt).
  const std::string& unavailableReason() const { return reason_; }
  const std::filesystem::path& file() const { return file_; }
  // The time and identifiers of new records (the database's own once it is open).
  const Clock& clock() const { return db_ ? db_->clock() : clock_; }

 private:
  std::filesystem::path file_;
  Clock clock_;
  std::unique_ptr<Database> db_;
  bool attempted_ = false;
  std::string reason_;
};

}  // namespace lk::store
