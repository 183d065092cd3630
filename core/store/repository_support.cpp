// What every repository shares.
#include "core/store/repository_support.h"

#include <cmath>

#include <algorithm>

#include "core/store/database.h"
#include "core/text/json_fast_parse.h"

namespace lk::store::detail {

CoreError unavailable(std::string_view action) {
  return CoreError(codes::dbUnavailable, "IndexedDB is not available. Cannot " + std::string(action) + ".");
}

// Throws the CoreError from unavailable(action) when the store has no database, so callers get a
// usable reference or an exception, never a null pointer.
Database& writable(Store& store, std::string_view action) {
  Database* db = store.database();
  if (db == nullptr) throw unavailable(action);
  return *db;
}

// The record is taken by value and returned changed; a patch that is not an object gives it back
// untouched. Each patch key that is not in fixed is added or overwritten, a null value included,
// while fixed keys keep the record's own value.
Json mergePatch(Json record, const Json& patch, std::initializer_list<const char*> fixed) {
  if (!patch.is_object()) return record;
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    bool isFixed = false;
    for (const char* f : fixed) isFixed = isFixed || it.key() == f;
    if (!isFixed) record[it.key()] = it.value();
  }
  return record;
}

Json positionJson(double value) {
  // Whole values below 2^53 in magnitude become int64, so 3000.0 is stored as 3000. A value like
  // 2.5 stays a double, NaN fails the trunc test, and infinity fails the magnitude test, so both
  // also stay doubles.
  if (std::trunc(value) == value && std::fabs(value) < 9007199254740992.0) return static_cast<std::int64_t>(value);
  return value;
}

std::string stringOf(const Json& record, const char* field) {
  const auto it = record.find(field);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string joinArray(const std::vector<std::string>& texts) {
  // Room for both brackets plus one byte per text for its comma, which is one more than needed; an
  // empty list gives "[]".
  std::size_t size = 2;
  for (const auto& t : texts) size += t.size() + 1;
  std::string out;
  out.reserve(size);
  out += '[';
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ',';
    out += texts[i];
  }
  out += ']';
  return out;
}

std::vector<Json> parseAll(const std::vector<std::string>& texts) {
  std::vector<Json> out;
  out.reserve(texts.size());
  // Nothing here catches a parse failure, so one malformed text fails the whole call, unlike
  // worldDocuments.
  for (const auto& t : texts) out.push_back(Json::parse(t));
  return out;
}

std::vector<Json> worldDocuments(Database& db, const char* table, const std::string& worldId) {
  std::vector<Json> out;
  // The table name is spliced into the SQL text inside double quotes, while worldId is bound as a
  // parameter.
  auto s = db.connection().prepare(std::string("SELECT doc FROM \"") + table + "\" WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  while (s.step()) {
    auto doc = text::parseJsonFast(s.text(0));
    if (doc && doc->is_object()) out.push_back(std::move(*doc));
  }
  return out;
}

void sortStable(std::vector<Json>& records, const std::function<bool(const Json&, const Json&)>& less) {
  std::stable_sort(records.begin(), records.end(), less);
}

}  // namespace lk::store::detail
