// A thin RAII layer over the SQLite C API: one connection, cached prepared statements, typed errors.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::store::sql {

// A failed SQLite call: the result code and SQLite's own message.
class Error : public std::runtime_error {
 public:
  Error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const noexcept { return code_; }

 private:
  int code_;
};

class Connection;

// One statement in use. Cached statements are reset and unbound when the handle goes away.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  ~Statement();

  // Parameters are 1-based, as in SQLite.
  Statement& bind(int index, std::string_view text);
  Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bindNull(int index);
  // A JSON scalar as SQLite stores it in an extracted column: text, integer, real, 1/0 or NULL.
  Statement& bindScalar(int index, const Json& value);

  // Advances to the next row; false when there is none left.
  bool step();
  // Runs a statement that returns no rows.
  void run();

  bool isNull(int column) const;
  std::string_view text(int column) const;
  std::int64_t integer(int column) const;
  double real(int column) const;

 private:
  friend class Connection;
  // inUse is the cache slot's flag, or null for a statement that is finalised with its handle.
  Statement(Connection& owner, sqlite3_stmt* stmt, bool* inUse);

  Connection* owner_;
  sqlite3_stmt* stmt_;
  bool* inUse_;
};

class Connection {
 public:
  // Opens (and creates) the file; throws Error when SQLite refuses. Nothing is read or written yet.
  static std::unique_ptr<Connection> open(const std::filesystem::path& path);
  // A private in-memory database, for tests and fixtures.
  static std::unique_ptr<Connection> openMemory();

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs one or more statements that return no rows.
  void exec(std::string_view sql);
  // A prepared statement; the same SQL text reuses the cached one when it is not in use.
  Statement prepare(std::string_view sql);
  // The single integer of a one-row, one-column query.
  std::int64_t queryInteger(std::string_view sql);

  std::int64_t changes() const;
  sqlite3* handle() const { return db_; }


  // Throws Error for a result code other than the accepted ones.
  void check(int rc) const;

 private:
  explicit Connection(sqlite3* db) : db_(db) {}
  friend class Statement;

  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };

  sqlite3* db_;
  std::map<std::string, Cached, std::less<>> cache_;
};

// Statements prepared while it lives run none of the schema's triggers; at its end they run as they
// did before it. Switching expires the cached statements, so each is prepared again at its next use.
class TriggersOff {
 public:
  explicit TriggersOff(Connection& c);
  ~TriggersOff();
  TriggersOff(const TriggersOff&) = delete;
  TriggersOff& operator=(const TriggersOff&) = delete;

 private:
  Connection& c_;
  int before_ = 1;
};

}  // namespace lk::store::sql
