// Opening, upgrading and transactions of the database file.
#include "core/store/database.h"

#include <stdexcept>

#include "core/common/log.h"
#include "core/store/checkpointer.h"
#include "core/store/entry_search.h"
#include "core/store/entry_text_measure.h"
#include "core/store/schema.h"

namespace lk::store {
namespace {

// The log is copied into the file every 8000 pages rather than every 1000: single-entry writes keep
// touching the same index pages, so a longer log copies far fewer pages per write.
constexpr int kLogPagesBeforeCopy = 8000;

}  // namespace

std::unique_ptr<Database> Database::open(const std::filesystem::path& file, Clock clock) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    throw std::runtime_error(file.string() + " is a directory, not a database file");
  }
  auto connection = sql::Connection::open(file);
  // Another program holding the file gets a moment to finish before we give up.
  sqlite3_busy_timeout(connection->handle(), 2000);
  // Reading the header first: a file that is not a database fails here, before anything is written.
  const auto version = connection->queryInteger("PRAGMA user_version");
  if (version > kSchemaVersion) {
    throw std::runtime_error("the database is at schema version " + std::to_string(version) +
                             ", newer than this program's " + std::to_string(kSchemaVersion));
  }
  {
    auto s = connection->prepare("PRAGMA journal_mode = WAL");
    if (!s.step() || s.text(0) != "wal") throw std::runtime_error("the database cannot be switched to WAL mode");
  }
  auto db = adopt(std::move(connection), std::move(clock));
  db->checkpointer_ = Checkpointer::start(file, *db->db_, kLogPagesBeforeCopy);
  return db;
}

Database::Database(std::unique_ptr<sql::Connection> db, Clock clock) : db_(std::move(db)), clock_(std::move(clock)) {}

Database::~Database() = default;

std::unique_ptr<Database> Database::openMemory(Clock clock) {
  return adopt(sql::Connection::openMemory(), std::move(clock));
}

std::unique_ptr<Database> Database::adopt(std::unique_ptr<sql::Connection> connection, Clock clock) {
  std::unique_ptr<Database> db(new Database(std::move(connection), std::move(clock)));
  // A large world's documents and search texts stay in memory between listings (read through the
  // cache, not a memory map: each write would first copy its mapped pages). Freed pages are not zeroed
  // on disk one by one (some SQLite builds do that by default), which halves a world deletion.
  // The undo copies of a statement or savepoint inside a transaction stay in memory: an entry write
  // touches some fifteen pages, just past the size at which SQLite would otherwise create, fill and
  // delete a temporary file for them on every write.
  // Once copied, a log that a large import grew is cut back to 64 MiB.
  db->db_->exec(
      "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = OFF; PRAGMA cache_size = -131072; PRAGMA mmap_size = 0; "
      "PRAGMA secure_delete = FAST; PRAGMA temp_store = MEMORY; PRAGMA journal_size_limit = 67108864; "
      "PRAGMA wal_autocheckpoint = " + std::to_string(kLogPagesBeforeCopy) + ";");
  registerSearchFunctions(*db->db_);
  db->upgrade();
  return db;
}

void Database::upgrade() {
  foundVersion_ = static_cast<int>(db_->queryInteger("PRAGMA user_version"));
  if (foundVersion_ > kSchemaVersion) {
    throw std::runtime_error("the database is at schema version " + std::to_string(foundVersion_) +
                             ", newer than this program's " + std::to_string(kSchemaVersion));
  }
  transaction([&] {
    applyMigrations(*db_, foundVersion_, kSchemaVersion, clock_.now);
    // Every open, not only a version step: a file already at the current version may predate the table.
    createDeviceTables(*db_);
    dropRetiredIndexes(*db_);
    refreshSideTableTriggers(*db_);
    repairEntrySearch(*this);
    createEntryTextMeasures(*db_);
    repairEntryTextMeasures(*this);
  });
  if (foundVersion_ > 0 && foundVersion_ < kSchemaVersion) {
    log::warn("Database", "upgraded from schema version " + std::to_string(foundVersion_) + " to " +
                              std::to_string(kSchemaVersion));
  }
}

RecordTable Database::table(std::string_view name) {
  const TableSchema* schema = findTableSchema(name);
  if (schema == nullptr) throw std::invalid_argument("no table named " + std::string(name));
  return RecordTable(*this, *schema);
}

// The transaction statements come prepared from the connection's cache rather than parsed anew on
// every write.
Database::Scope::Scope(Database& db) : db_(db) {
  if (db_.depth_ == 0) {
    db_.db_->prepare("BEGIN IMMEDIATE").run();
  } else {
    db_.db_->prepare("SAVEPOINT nested_" + std::to_string(db_.depth_)).run();
  }
  ++db_.depth_;
}

void Database::Scope::commit() {
  --db_.depth_;
  done_ = true;
  if (db_.depth_ == 0) {
    try {
      db_.db_->prepare("COMMIT").run();
    } catch (...) {
      db_.db_->exec("ROLLBACK");
      throw;
    }
  } else {
    db_.db_->prepare("RELEASE nested_" + std::to_string(db_.depth_)).run();
  }
}

Database::Scope::~Scope() {
  if (done_) return;
  --db_.depth_;
  try {
    if (db_.depth_ == 0) {
      db_.db_->exec("ROLLBACK");
    } else {
      const std::string name = "nested_" + std::to_string(db_.depth_);
      db_.db_->exec("ROLLBACK TO " + name + "; RELEASE " + name);
    }
  } catch (const std::exception& e) {
    log::error("Database", std::string("rollback failed: ") + e.what());
  }
}

}  // namespace lk::store
