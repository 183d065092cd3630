// The one database file: opening, the upgrade to the current schema version, and transactions.
#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/store/clock.h"
#include "core/store/record_table.h"
#include "core/store/sqlite.h"

namespace lk::store {

class Checkpointer;

class Database {
 public:
  // Opens or creates the file, switches it to WAL and brings it to the current schema version in one
  // transaction. Throws sql::Error or std::runtime_error saying why the file cannot be used; a file
  // that is not a database, or one from a newer version of the program, is left exactly as it was.
  static std::unique_ptr<Database> open(const std::filesystem::path& file, Clock clock = {});
  // A private in-memory database at the current version.
  static std::unique_ptr<Database> openMemory(Clock clock = {});
  // Takes over a connection (a fixture built at an older version) and upgrades it.
  static std::unique_ptr<Database> adopt(std::unique_ptr<sql::Connection> connection, Clock clock = {});
  ~Database();

  // The version the file had before this program upgraded it (0 for a new file).
  int foundVersion() const { return foundVersion_; }

  sql::Connection& connection() { return *db_; }
  const Clock& clock() const { return clock_; }
  std::string now() const { return clock_.now(); }
  std::string newId(std::string_view prefix) const { return clock_.newId(prefix); }
  // A maker of ids for one batch of new records (see createIdBatch).
  IdMaker newIdBatch() const { return clock_.newIdBatch ? clock_.newIdBatch() : clock_.newId; }

  // The record table of that name; throws std::invalid_argument for a name that is not one.
  RecordTable table(std::string_view name);

  // Runs fn in one read-write transaction (a savepoint when one is already open): everything it wrote
  // lands, or, when it throws, nothing does and the exception passes on.
  template <typename F>
  decltype(auto) transaction(F&& fn) {
    Scope scope(*this);
    if constexpr (std::is_void_v<decltype(fn())>) {
      fn();
      scope.commit();
    } else {
      decltype(auto) result = fn();
      scope.commit();
      return result;
    }
  }

  bool inTransaction() const { return depth_ > 0; }

 private:
  Database(std::unique_ptr<sql::Connection> db, Clock clock);
  void upgrade();

  class Scope {
   public:
    explicit Scope(Database& db);
    ~Scope();
    void commit();

   private:
    Database& db_;
    bool done_ = false;
  };

  std::unique_ptr<sql::Connection> db_;
  // Declared after the writer, so that it stops before the writer closes.
  std::unique_ptr<Checkpointer> checkpointer_;
  Clock clock_;
  int foundVersion_ = 0;
  int depth_ = 0;
};

}  // namespace lk::store
