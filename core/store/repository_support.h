// What every repository shares: the no-database errors, read and write guards that log with the
// component tag, patch merging and small record accessors.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::store::detail {

// The error of a write without a database: "IndexedDB is not available. Cannot {action}.".
CoreError unavailable(std::string_view action);

// The database for a write, or the no-database error naming the action.
Database& writable(Store& store, std::string_view action);

// Runs a read; a failure is logged as "{what} {error}" and gives the fallback instead.
template <typename T, typename F>
T readOr(std::string_view tag, const std::string& what, T fallback, F&& fn) {
  try {
    return fn();
  } catch (const std::exception& e) {
    log::warn(tag, what + " " + e.what());
    return fallback;
  }
}

// Runs a write; a failure other than a rule error is logged as "{what} {error}" and passed on.
template <typename F>
decltype(auto) logged(std::string_view tag, const std::string& what, F&& fn) {
  try {
    return fn();
  } catch (const CoreError&) {
    throw;
  } catch (const std::exception& e) {
    log::warn(tag, what + " " + e.what());
    throw;
  }
}

// Object.assign(record, patch) without the keys that identify or place the record.
Json mergePatch(Json record, const Json& patch, std::initializer_list<const char*> fixed);

// A sort position as stored: whole numbers (positions are whole thousands in practice) stay integers
// in the JSON, so a record reads back as it was written.
Json positionJson(double value);

// The field as a string, or "" when it is absent or not a string.
std::string stringOf(const Json& record, const char* field);

// "[t1,t2,...]" from stored JSON texts, without parsing them.
std::string joinArray(const std::vector<std::string>& texts);
std::vector<Json> parseAll(const std::vector<std::string>& texts);

// One world's records of a table in ascending id, each parsed by the quick reader straight from the
// text SQLite hands over; a row that is not an object is skipped, so one odd row never fails a whole
// read of the world (checks, documents).
std::vector<Json> worldDocuments(Database& db, const char* table, const std::string& worldId);

// Stable ascending-id tie-break: sorts with the comparator, keeping the id order of equal records.
void sortStable(std::vector<Json>& records, const std::function<bool(const Json&, const Json&)>& less);

}  // namespace lk::store::detail
