// The per-entry text measures of the world statistics.
#include "core/store/entry_text_measure.h"

#include "core/store/database.h"
#include "core/text/js_number.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

// Counts UTF-16 code units: `decodeUtf8` reads one code point and moves `i` past it, a code point
// above 0xFFFF counts 2 (a surrogate pair) and any other counts 1, and JavaScript white space
// counts 0. For example "a 😀" gives 1 + 0 + 2 = 3.
std::int64_t unitsWithoutWhiteSpace(std::string_view s) {
  std::int64_t units = 0;
  for (std::size_t i = 0; i < s.size();) {
    const char32_t c = text::decodeUtf8(s, i);
    if (!text::isJsWhitespace(c)) units += c > 0xFFFF ? 2 : 1;
  }
  return units;
}

// Joining by spaces and removing all white space afterwards leaves exactly the non-white-space units of
// every part, so the parts are counted one by one. Depth is bounded by the JSON reader at every way a
// record enters.
std::int64_t flattenedUnits(const Json& value) {
  switch (value.type()) {
    case Json::value_t::string:
      return unitsWithoutWhiteSpace(value.get_ref<const std::string&>());
    case Json::value_t::boolean:
      // These are the lengths of "true" and "false".
      return value.get<bool>() ? 4 : 5;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      // The number's length as JavaScript prints it, so 1.5 counts 3 and 100 counts 3.
      return static_cast<std::int64_t>(text::formatJsNumber(value.get<double>()).size());
    case Json::value_t::array:
    case Json::value_t::object: {
      std::int64_t units = 0;
      // Only the members' values are summed; the keys of an object add nothing. For example {"a":
      // "xy", "b": [true]} gives 2 + 4 = 6.
      for (const auto& member : value) units += flattenedUnits(member);
      return units;
    }
    // Null, and any kind not listed above, adds nothing.
    default:
      return 0;
  }
}

// Gives an empty view when the field is missing or is not a string. The view points into `entry`,
// so it is valid only while `entry` lives.
std::string_view stringField(const Json& entry, const char* field) {
  const auto it = entry.find(field);
  return it != entry.end() && it->is_string() ? std::string_view(it->get_ref<const std::string&>())
                                              : std::string_view();
}

// The static null lets a reference be returned in every case. A missing or non-string field gives
// JSON null, which is stored as SQL NULL.
const Json& stringOrNull(const Json& record, const char* field) {
  static const Json null;
  const auto it = record.find(field);
  return it != record.end() && it->is_string() ? *it : null;
}

}  // namespace

EntryTextMeasure measureEntryText(const Json& entry) {
  EntryTextMeasure m;
  // Anything but an object measures 0 and counts as not described.
  if (!entry.is_object()) return m;
  const std::string_view summary = stringField(entry, "summary");
  const std::string_view notes = stringField(entry, "notes");
  // A missing or non-string title, summary or notes adds 0 through the empty view.
  m.textLength = unitsWithoutWhiteSpace(stringField(entry, "title")) + unitsWithoutWhiteSpace(summary) +
                 unitsWithoutWhiteSpace(notes);
  // `fieldValues` counts only when it is an object; an array or a scalar there is ignored.
  if (const auto values = entry.find("fieldValues"); values != entry.end() && values->is_object()) {
    m.textLength += flattenedUnits(*values);
  }
  // The title is not considered here: an entry with only a title stays undescribed.
  m.described = !text::isBlank(summary) || !text::isBlank(notes);
  return m;
}

// The drops remove the older `entries__textMeasure` table and its trigger. Because of the IF NOT
// EXISTS clauses, running this again keeps the measures already stored.
void createEntryTextMeasures(sql::Connection& db) {
  // The row carries the entry's module, title and time stamp too, so that a report over a world reads
  // these short rows alone and never steps over the entry documents to reach their columns.
  db.exec(
      "DROP TRIGGER IF EXISTS entries__textMeasure__delete;\nDROP TABLE IF EXISTS entries__textMeasure;\n"
      "CREATE TABLE IF NOT EXISTS entries__measure (id TEXT PRIMARY KEY NOT NULL, worldId TEXT, moduleId TEXT, "
      "title TEXT, updatedAt TEXT, textLength INTEGER NOT NULL, described INTEGER NOT NULL);\n"
      "CREATE TRIGGER IF NOT EXISTS entries__measure__delete AFTER DELETE ON entries BEGIN "
      "DELETE FROM entries__measure WHERE id = old.id; END;");
}

// Measures the entry, then stores the result through the second form.
void storeEntryTextMeasure(sql::Connection& db, const Json& entry) { storeEntryTextMeasure(db, entry, measureEntryText(entry)); }

void storeEntryTextMeasure(sql::Connection& db, const Json& entry, const EntryTextMeasure& m) {
  // Inserts the row, or replaces every column of the row with the same id. `entry.at("id")` must
  // be a string: a missing or non-string id throws before any row is written.
  db.prepare(
        "INSERT INTO entries__measure (id, worldId, moduleId, title, updatedAt, textLength, described) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (id) DO UPDATE SET worldId = excluded.worldId, "
        "moduleId = excluded.moduleId, title = excluded.title, updatedAt = excluded.updatedAt, "
        "textLength = excluded.textLength, described = excluded.described")
      .bind(1, entry.at("id").get_ref<const std::string&>())
      .bindScalar(2, stringOrNull(entry, "worldId"))
      .bindScalar(3, stringOrNull(entry, "moduleId"))
      .bindScalar(4, stringOrNull(entry, "title"))
      .bindScalar(5, stringOrNull(entry, "updatedAt"))
      .bind(6, m.textLength)
      .bind(7, m.described ? 1 : 0)
      .run();
}

// A row is stale when it is missing, or when its `updatedAt` or `worldId` differs. IS NOT treats
// two NULLs as equal, so an entry with no `updatedAt` and a row with none count as matching.
void repairEntryTextMeasures(Database& db) {
  std::vector<std::string> stale;
  {
    // The ids are collected inside this block, so the statement ends before the writes below
    // begin.
    auto s = db.connection().prepare(
        "SELECT e.id FROM entries AS e LEFT JOIN entries__measure AS m ON m.id = e.id "
        "WHERE m.id IS NULL OR m.updatedAt IS NOT e.updatedAt OR m.worldId IS NOT e.worldId");
    while (s.step()) stale.emplace_back(s.text(0));
  }
  auto entries = db.table("entries");
  for (const auto& id : stale) {
    // An id whose entry is gone by the time it is read is skipped.
    if (auto doc = entries.get(id)) storeEntryTextMeasure(db.connection(), *doc);
  }
}

}  // namespace lk::store
