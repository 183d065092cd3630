// The database layout: the 22 record tables, their extracted key columns, indexes and multi-valued
// side tables, and the schema versions 1..14 that introduce them.
//
// The file is plain SQLite, so fixtures can be written with the sqlite3 shell:
// - `PRAGMA user_version` is the schema version.
// - Each record table is `<name>(id TEXT PRIMARY KEY, doc TEXT)`: doc is the record's JSON, kept as it
//   came. The key fields are generated columns named like the field (`worldId`, `updatedAt`, ...),
//   filled by SQLite from doc, so `INSERT INTO entries (id, doc) VALUES (...)` is a complete write.
//   Every index ends with id, so equal keys come back in ascending id order. A declared lookup on the
//   leading fields of a longer index (`worldId` beside `[worldId+moduleId]`) has no index of its own.
// - An array field with a multi-valued index has a side table `<name>__<field>(value, id)` that
//   triggers keep in step with doc.
// - `entries__search(id, worldId, updatedAt, text)` holds the lower-cased search text; the program
//   rebuilds missing or outdated rows when it opens the file.
// - `devicePreferences(key, worldId, value)` holds what this device keeps beside the worlds (a world's
//   relation type catalogue, say). It is none of the record tables: world packages never carry it, and
//   the program creates it when it opens the file, whatever the schema version.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lk::store {

namespace sql {
class Connection;
}

inline constexpr int kSchemaVersion = 14;
inline constexpr const char* kDatabaseFileName = "lorekeep-db.sqlite3";

// A multi-valued index: one side-table row per distinct element of an array field.
struct MultiValuedIndex {
  std::string field;
  int since;
  // "<table>__<field>": (value, id), kept by triggers, so rows written with the sqlite3 shell count too.
  std::string sideTable;
};

struct TableSchema {
  std::string name;
  int since;
  // Scalar fields extracted from the document into generated columns named like the field.
  std::vector<std::string> columns;
  // Index column lists, as written in the index definition (every index ends with the id).
  std::vector<std::vector<std::string>> indexes;
  // Declared lookups whose fields lead a longer index of `indexes`: that index answers them.
  std::vector<std::vector<std::string>> servedByLonger;
  std::vector<MultiValuedIndex> multiValued;

  bool hasColumn(std::string_view field) const;
  const MultiValuedIndex* multiValuedIndex(std::string_view field) const;
};

// The statement that writes the side rows of one record as its insert trigger would: ?1 the record's
// id, ?2 its stored text. For writers that run with triggers off.
std::string sideRowsInsert(const MultiValuedIndex& m);

// Every table, in the order of the schema's history.
const std::vector<TableSchema>& tableSchemas();
// The table's schema, or nothing for a name that is not a record table.
const TableSchema* findTableSchema(std::string_view name);

// Lower-cased search text of entries, kept by the entry table layer (it needs Unicode lower-casing).
inline constexpr const char* kEntrySearchTable = "entries__search";

// This device's own preferences, keyed by text: `devicePreferences(key TEXT PRIMARY KEY, worldId TEXT,
// value TEXT)`, indexed by worldId so that a world's rows go with it. Not a record table.
inline constexpr const char* kDevicePreferencesTable = "devicePreferences";

// Creates the device tables when they are missing, inside the caller's transaction. They stand outside
// the versioned migrations: the schema version counts only the record tables that packages carry.
void createDeviceTables(sql::Connection& db);

// Drops the indexes that files written by earlier builds hold and no lookup needs any more (those a
// longer index answers, and the search texts' former order index), inside the caller's transaction;
// nothing happens when there are none.
void dropRetiredIndexes(sql::Connection& db);

// Gives the update triggers of side tables written by earlier builds the check that skips writes
// which leave the array unchanged, inside the caller's transaction.
void refreshSideTableTriggers(sql::Connection& db);

// Applies the migrations after `from` up to `to` on an open connection, inside the caller's
// transaction. Migration 6 rewrites faction references and stamps changed modules with now().
void applyMigrations(sql::Connection& db, int from, int to, const std::function<std::string()>& now);

// The faction-reference rewrite of version 6, on its own (the upgrade calls it; tests may too).
// Returns how many modules it changed.
int migrateFactionReferences(sql::Connection& db, const std::function<std::string()>& now);

}  // namespace lk::store
