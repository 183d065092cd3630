// One record table: JSON documents kept verbatim under their string id, looked up by id, by extracted
// key columns and by elements of multi-valued fields. Results come in ascending id order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/store/entry_text_measure.h"
#include "core/text/json.h"

namespace lk::store {

class Database;
struct TableSchema;

// What the writes of a batch derive from its records alone: their stored texts and, for entries,
// their search texts and text measures. It needs no database, so another thread can make it.
struct PreparedRecords {
  std::vector<std::string> texts;
  std::vector<std::string> searchTexts;
  std::vector<EntryTextMeasure> measures;

  static PreparedRecords of(std::string_view table, const std::vector<Json>& records);
  void add(std::string_view table, const Json& record);
};

// A condition on one extracted column: field = value (strings, numbers and booleans; null never matches).
using KeyMatch = std::pair<std::string, Json>;

class RecordTable {
 public:
  RecordTable(Database& db, const TableSchema& schema) : db_(db), schema_(schema) {}

  const std::string& name() const;

  // Adds a record that must not exist yet: throws CoreError "ID_EXISTS" when its id is taken.
  // add and put throw INVALID_ARGUMENT for a record that is not an object or whose id is not a string,
  // is blank or is longer than a label.
  void add(const Json& record);
  // Adds records that must not exist yet, with add's checks and errors. Outside a transaction it runs
  // in one of its own: all the records or none. Inside one it opens no savepoint, and a refused record
  // leaves those before it written until the caller's transaction rolls back (an error passing
  // through Database::transaction does that). That is what makes a batch cheap: a savepoint per record
  // copies every page the record touches into SQLite's statement journal, and one savepoint around
  // the batch lets that journal grow, which makes every later statement of the batch slower.
  void addAll(const std::vector<Json>& records);
  // The same with what the writes derive from the records alone made beforehand, say on another thread.
  void addAll(const std::vector<Json>& records, const PreparedRecords& prepared);
  // Adds or replaces the record with the same id.
  void put(const Json& record);
  // The stored document as it is, or nothing.
  std::optional<Json> get(std::string_view id);
  std::optional<std::string> getText(std::string_view id);
  bool exists(std::string_view id);
  // True when a record was removed.
  bool remove(std::string_view id);

  // Records whose extracted fields equal all of the given values (a compound lookup with several).
  std::vector<Json> where(const std::vector<KeyMatch>& keys);
  std::vector<Json> where(std::string field, Json value) { return where({{std::move(field), std::move(value)}}); }
  // The same as stored JSON texts, without parsing them.
  std::vector<std::string> whereTexts(const std::vector<KeyMatch>& keys);
  std::int64_t count(const std::vector<KeyMatch>& keys);
  // Removes every record matching; returns how many.
  std::int64_t removeWhere(const std::vector<KeyMatch>& keys);
  // Records whose array field holds an element equal to value (exact, case-sensitive).
  std::vector<Json> whereContains(std::string_view arrayField, const Json& value);
  std::vector<Json> all();

 private:
  // " WHERE a = ?1 AND b = ?2" for the given keys, checked against the schema.
  std::string conditions(const std::vector<KeyMatch>& keys) const;
  std::vector<std::string> texts(const std::string& sqlText, const std::vector<KeyMatch>& keys);
  void afterWrite(const Json& record);
  void afterWrite(const Json& record, const PreparedRecords& prepared, std::size_t i);
  // The insert of add, inside a transaction the caller holds: the record with its prepared parts.
  void insertNew(const Json& record, const PreparedRecords& prepared, std::size_t i);
  // The record's side rows, written here while the insert triggers are off.
  void addSideRows(const Json& record, const std::string& text);

  Database& db_;
  const TableSchema& schema_;
};

}  // namespace lk::store
