// The RAII layer over the SQLite C API.
#include "core/store/sqlite.h"

#include <mutex>

#include "core/store/page_cache.h"
#include "core/store/private_file.h"

namespace lk::store::sql {

// A non-null inUse marks a statement borrowed from the connection's cache; a null one marks a
// statement this object owns.
Statement::Statement(Connection& owner, sqlite3_stmt* stmt, bool* inUse)
    : owner_(&owner), stmt_(stmt), inUse_(inUse) {}

// The source keeps no handle, so its destructor does nothing; only the new object resets or
// finalizes.
Statement::Statement(Statement&& other) noexcept
    : owner_(other.owner_), stmt_(other.stmt_), inUse_(other.inUse_) {
  other.stmt_ = nullptr;
}

// A cached statement is reset, its bindings are cleared and it is marked free for the next prepare
// of the same text; an owned one is finalized.
Statement::~Statement() {
  if (stmt_ == nullptr) return;
  if (inUse_ != nullptr) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    *inUse_ = false;
  } else {
    sqlite3_finalize(stmt_);
  }
}

Statement& Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the viewed buffer may go away right after
  // bind.
  owner_->check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
  owner_->check(sqlite3_bind_int64(stmt_, index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  owner_->check(sqlite3_bind_double(stmt_, index, value));
  return *this;
}

Statement& Statement::bindNull(int index) {
  owner_->check(sqlite3_bind_null(stmt_, index));
  return *this;
}

// Booleans bind as 0 or 1, unsigned integers as doubles, and null, arrays and objects as NULL.
Statement& Statement::bindScalar(int index, const Json& value) {
  switch (value.type()) {
    case Json::value_t::string: return bind(index, std::string_view(value.get_ref<const std::string&>()));
    case Json::value_t::boolean: return bind(index, static_cast<std::int64_t>(value.get<bool>() ? 1 : 0));
    case Json::value_t::number_integer: return bind(index, value.get<std::int64_t>());
    case Json::value_t::number_unsigned: return bind(index, static_cast<double>(value.get<std::uint64_t>()));
    case Json::value_t::number_float: return bind(index, value.get<double>());
    default: return bindNull(index);
  }
}

// Any result other than a row or the end throws through check.
bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  owner_->check(rc);
  return false;
}

// Steps to the end, discarding any rows, for statements run for their effect.
void Statement::run() {
  while (step()) {
  }
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// The view lasts only until the next step or reset of this statement; a NULL column gives an empty
// view.
std::string_view Statement::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (p == nullptr) return {};
  return std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

namespace {

// Process-wide settings, which SQLite takes only before it starts.
void configureSqlite() {
  static std::once_flag once;
  // call_once applies the settings once per process, before the first open, since SQLite accepts
  // sqlite3_config only before it initializes.
  std::call_once(once, [] {
    // Nothing reads SQLite's memory statistics, and keeping them takes a global mutex on every
    // allocation: about a tenth of a bulk import's time.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    installPageCacheLayer();
  });
}

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::filesystem::path& path) {
  configureSqlite();
  makeDatabaseFilesPrivate(path);
  sqlite3* db = nullptr;
  // NOMUTEX drops SQLite's per-connection locking, so one connection must not be used by two
  // threads at once.
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  // A failed open can still allocate a handle; its message is read first and the handle is then
  // closed.
  if (rc != SQLITE_OK) {
    const std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw Error(rc, message);
  }
  // Extended result codes make the codes carried by Error the detailed ones.
  sqlite3_extended_result_codes(db, 1);
  return std::unique_ptr<Connection>(new Connection(db));
}

// The previous trigger state is saved in before_ and triggers are then switched off; the
// destructor restores that saved state rather than forcing triggers on, so nested uses keep the
// outer setting.
TriggersOff::TriggersOff(Connection& c) : c_(c) {
  // A negative setting only reads the state.
  c_.check(sqlite3_db_config(c_.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &before_));
  c_.check(sqlite3_db_config(c_.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr));
}

// Only a bad option makes SQLite refuse the switch, and this one is known to it.
TriggersOff::~TriggersOff() { sqlite3_db_config(c_.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, before_, nullptr); }

std::unique_ptr<Connection> Connection::openMemory() { return open(":memory:"); }

Connection::~Connection() {
  // Cached statements are finalized, and then sqlite3_close_v2 closes the connection, deferring
  // the close while any statement is still unfinalized.
  for (auto& [sqlText, c] : cache_) sqlite3_finalize(c.stmt);
  sqlite3_close_v2(db_);
}

void Connection::check(int rc) const {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  throw Error(rc, std::string(sqlite3_errmsg(db_)) + " (" + sqlite3_errstr(rc) + ")");
}

void Connection::exec(std::string_view sql) {
  char* err = nullptr;
  // sqlite3_exec runs every semicolon-separated statement of the text in turn; the copy into
  // std::string supplies the terminating NUL.
  const int rc = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string message = err != nullptr ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw Error(rc, message);
  }
}

// The cache is keyed by SQL text. A free cached statement is lent out; otherwise a new one is
// prepared as persistent, and it is cached if the text is new.
Statement Connection::prepare(std::string_view sql) {
  auto it = cache_.find(sql);
  if (it != cache_.end() && !it->second.inUse) {
    it->second.inUse = true;
    return Statement(*this, it->second.stmt, &it->second.inUse);
  }
  sqlite3_stmt* stmt = nullptr;
  check(sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr));
  if (it == cache_.end()) {
    auto slot = cache_.emplace(std::string(sql), Cached{stmt, true}).first;
    return Statement(*this, stmt, &slot->second.inUse);
  }
  // The cached copy is busy (a nested query of the same text): this one lives only as long as its handle.
  return Statement(*this, stmt, nullptr);
}

std::int64_t Connection::queryInteger(std::string_view sql) {
  Statement s = prepare(sql);
  // Gives 0 when the query returns no row.
  return s.step() ? s.integer(0) : 0;
}

// Counts the rows changed by the most recent completed INSERT, UPDATE or DELETE on this
// connection.
std::int64_t Connection::changes() const { return sqlite3_changes64(db_); }

}  // namespace lk::store::sql
