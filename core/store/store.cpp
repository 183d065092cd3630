// The local store's database handle.
#include "core/store/store.h"

#include "core/common/log.h"

namespace lk::store {

Store::Store(std::filesystem::path file, Clock clock) : file_(std::move(file)), clock_(std::move(clock)) {}

Store::Store(std::unique_ptr<Database> db) : db_(std::move(db)), attempted_(true) {
  if (!db_) reason_ = "no database was given";
}

Database* Store::database() {
  // Opening is tried at most once: after a failure attempted_ stays set, so later calls return
  // null without retrying, and reason_ keeps the file and message for unavailableReason().
  if (!attempted_) {
    attempted_ = true;
    try {
      db_ = Database::open(file_, clock_);
    } catch (const std::exception& e) {
      reason_ = file_.string() + ": " + e.what();
      log::error("Database", "Failed to initialize IndexedDB: " + reason_);
    }
  }
  return db_.get();
}

}  // namespace lk::store
