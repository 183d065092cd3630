// One record table over SQLite.
#include "core/store/record_table.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/store/database.h"
#include "core/store/entry_search.h"
#include "core/store/entry_text_measure.h"
#include "core/store/schema.h"
#include "core/text/js_string.h"
#include "core/text/json_fast_parse.h"

namespace lk::store {
namespace {

// Parses the stored texts in query order, so results keep the ascending id order of the SQL.
std::vector<Json> parseAll(const std::vector<std::string>& texts) {
  std::vector<Json> out;
  out.reserve(texts.size());
  for (const auto& t : texts) out.push_back(Json::parse(t));
  return out;
}

// From this many records on, a batch writes its side rows itself.
constexpr std::size_t kTriggerlessBatch = 32;

// The returned reference points into the record and stays valid only while the record lives
// unchanged.
const std::string& idOf(const Json& record) {
  if (!record.is_object()) throw CoreError(codes::invalidArgument, "A record must be an object.");
  const auto it = record.find("id");
  // Ids name records in links and addresses, where a blank one reads as no id at all.
  if (it == record.end() || !it->is_string() || text::isBlank(it->get_ref<const std::string&>())) {
    throw CoreError(codes::invalidArgument, "A record needs a string id that is not blank.");
  }
  // Beyond being non-blank, the id must also fit within kMaxLabelLength.
  requireTextWithin(it->get_ref<const std::string&>(), kMaxLabelLength, "A record id");
  return it->get_ref<const std::string&>();
}

}  // namespace

const std::string& RecordTable::name() const { return schema_.name; }

// Field names are spliced into the SQL text, so only "id" or a schema column is accepted; values
// always go through numbered parameters. For example, keys {worldId, moduleId} give ` WHERE
// "worldId" = ?1 AND "moduleId" = ?2`. An empty key list gives an empty string, which matches
// every row.
std::string RecordTable::conditions(const std::vector<KeyMatch>& keys) const {
  std::string out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string& field = keys[i].first;
    if (field != "id" && !schema_.hasColumn(field)) {
      throw std::invalid_argument(schema_.name + " has no index on " + field);
    }
    out += i == 0 ? " WHERE " : " AND ";
    out += "\"" + field + "\" = ?" + std::to_string(i + 1);
  }
  return out;
}

// Binds each key's value at the same position that conditions numbered it, then collects column 0
// of every row.
std::vector<std::string> RecordTable::texts(const std::string& sqlText, const std::vector<KeyMatch>& keys) {
  auto s = db_.connection().prepare(sqlText);
  for (std::size_t i = 0; i < keys.size(); ++i) s.bindScalar(static_cast<int>(i + 1), keys[i].second);
  std::vector<std::string> out;
  while (s.step()) out.emplace_back(s.text(0));
  return out;
}

// Only the entries table has a search index and stored text measures; for other tables this does
// nothing. This overload derives both from the record itself.
void RecordTable::afterWrite(const Json& record) {
  if (schema_.name == "entries") {
    indexEntryForSearch(db_.connection(), record);
    storeEntryTextMeasure(db_.connection(), record);
  }
}

// Uses the search text and measure precomputed at index i instead of deriving them again.
void RecordTable::afterWrite(const Json& record, const PreparedRecords& prepared, std::size_t i) {
  if (schema_.name == "entries") {
    indexEntryForSearch(db_.connection(), record, prepared.searchTexts[i]);
    storeEntryTextMeasure(db_.connection(), record, prepared.measures[i]);
  }
}

// texts grows for every record, but searchTexts and measures grow only for entries. Index i
// therefore lines up across the three vectors only for the entries table.
void PreparedRecords::add(std::string_view table, const Json& record) {
  texts.push_back(text::jsonStringify(record));
  if (table != "entries") return;
  // An entry that is no object is refused when written; its parts are never read.
  searchTexts.push_back(record.is_object() ? entrySearchText(record) : std::string());
  measures.push_back(measureEntryText(record));
}

PreparedRecords PreparedRecords::of(std::string_view table, const std::vector<Json>& records) {
  PreparedRecords out;
  out.texts.reserve(records.size());
  for (const auto& r : records) out.add(table, r);
  return out;
}

// A taken id makes the insert change no row, which is turned into ID_EXISTS. afterWrite runs only
// for a row that was actually inserted.
void RecordTable::insertNew(const Json& record, const PreparedRecords& prepared, std::size_t i) {
  const std::string& id = idOf(record);
  const std::string& text = prepared.texts[i];
  auto s = db_.connection().prepare("INSERT INTO \"" + schema_.name + "\" (id, doc) VALUES (?1, ?2) ON CONFLICT (id) DO NOTHING");
  s.bind(1, id).bind(2, text).run();
  if (db_.connection().changes() == 0) {
    throw CoreError("ID_EXISTS", "A record with id " + id + " already exists in " + schema_.name + ".");
  }
  afterWrite(record, prepared, i);
}

// Writes the rows that the disabled insert triggers would have written. It is called only after
// insertNew has stored the record.
void RecordTable::addSideRows(const Json& record, const std::string& text) {
  for (const auto& m : schema_.multiValued) {
    const auto field = record.find(m.field);
    if (field == record.end()) continue;
    // Plain texts are bound as they are, which spares SQLite reading the whole record again; numbers
    // and unusual texts take SQLite's own reading of the stored text, so the rows stay exactly the
    // triggers' rows.
    std::vector<const std::string*> values;
    bool plain = true;
    // Values that are neither strings nor numbers (booleans, null, objects) are neither collected
    // nor mark the field as plain or not, so they add no row here.
    const auto take = [&](const Json& v) {
      if (v.is_string() && text::isCleanJsonText(v.get_ref<const std::string&>())) {
        values.push_back(&v.get_ref<const std::string&>());
      } else if (v.is_string() || v.is_number()) {
        plain = false;
      }
    };
    // An array or object contributes its elements; a scalar contributes itself.
    if (field->is_structured()) {
      for (const auto& element : *field) take(element);
    } else {
      take(*field);
    }
    if (!plain) {
      // The fallback statement gets the record's id and its whole stored text and derives all of
      // this field's rows in SQLite.
      db_.connection().prepare(sideRowsInsert(m)).bind(1, idOf(record)).bind(2, text).run();
      continue;
    }
    // A few values per statement: most records carry a handful of tags.
    constexpr std::size_t kPerStatement = 8;
    // Chunks of at most 8 values share one id parameter ?1. For example, 19 values give statements
    // of 8, 8 and 3 rows, binding ?2 to ?9 at most.
    for (std::size_t from = 0; from < values.size(); from += kPerStatement) {
      const std::size_t count = std::min(kPerStatement, values.size() - from);
      // OR IGNORE skips a row that violates a constraint instead of failing the whole batch.
      std::string sqlText = "INSERT OR IGNORE INTO \"" + m.sideTable + "\" (value, id) VALUES (?2, ?1)";
      for (std::size_t k = 1; k < count; ++k) sqlText += ", (?" + std::to_string(k + 2) + ", ?1)";
      auto s = db_.connection().prepare(sqlText);
      s.bind(1, idOf(record));
      for (std::size_t k = 0; k < count; ++k) s.bind(static_cast<int>(k + 2), *values[from + k]);
      s.run();
    }
  }
}

void RecordTable::add(const Json& record) {
  // Checks the id before preparing, so a bad record throws before any stringify or transaction.
  idOf(record);
  PreparedRecords prepared;
  prepared.add(schema_.name, record);
  db_.transaction([&] { insertNew(record, prepared, 0); });
}

void RecordTable::addAll(const std::vector<Json>& records) { addAll(records, PreparedRecords::of(schema_.name, records)); }

// prepared must come from these records in the same order, since index i pairs them. A size
// mismatch throws before anything is written.
void RecordTable::addAll(const std::vector<Json>& records, const PreparedRecords& prepared) {
  const bool entries = schema_.name == "entries";
  if (prepared.texts.size() != records.size() || (entries && prepared.searchTexts.size() != records.size())) {
    throw std::invalid_argument("addAll needs every record prepared for " + schema_.name);
  }
  const auto insertAll = [&] {
    // A trigger's program costs more per row than the row itself: for a batch, the side rows are
    // written here with the triggers off (the statements made meanwhile are prepared again later).
    const bool batch = records.size() >= kTriggerlessBatch && !schema_.multiValued.empty();
    // Emplaced only for a batch, it stays alive until insertAll returns, covering every insert and
    // side-row write of the loop.
    std::optional<sql::TriggersOff> off;
    if (batch) off.emplace(db_.connection());
    for (std::size_t i = 0; i < records.size(); ++i) {
      insertNew(records[i], prepared, i);
      if (batch) addSideRows(records[i], prepared.texts[i]);
    }
  };
  // Inside the caller's transaction the loop runs as is; see the header for why no savepoint is
  // opened.
  if (db_.inTransaction()) {
    insertAll();
  } else {
    db_.transaction(insertAll);
  }
}

// An upsert with no ID_EXISTS check. afterWrite rebuilds the entry's search text and measure on
// every put.
void RecordTable::put(const Json& record) {
  const std::string& id = idOf(record);
  db_.transaction([&] {
    db_.connection()
        .prepare("INSERT INTO \"" + schema_.name + "\" (id, doc) VALUES (?1, ?2) ON CONFLICT (id) DO UPDATE SET doc = excluded.doc")
        .bind(1, id)
        .bind(2, text::jsonStringify(record))
        .run();
    afterWrite(record);
  });
}

// Returns the stored text unparsed, for callers that pass it on as is.
std::optional<std::string> RecordTable::getText(std::string_view id) {
  auto s = db_.connection().prepare("SELECT doc FROM \"" + schema_.name + "\" WHERE id = ?1");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return std::string(s.text(0));
}

std::optional<Json> RecordTable::get(std::string_view id) {
  auto t = getText(id);
  if (!t) return std::nullopt;
  return Json::parse(*t);
}

bool RecordTable::exists(std::string_view id) {
  auto s = db_.connection().prepare("SELECT 1 FROM \"" + schema_.name + "\" WHERE id = ?1");
  s.bind(1, id);
  return s.step();
}

// changes() counts the rows this delete removed: 0 when the id is absent.
bool RecordTable::remove(std::string_view id) {
  db_.connection().prepare("DELETE FROM \"" + schema_.name + "\" WHERE id = ?1").bind(1, id).run();
  return db_.connection().changes() > 0;
}

std::vector<std::string> RecordTable::whereTexts(const std::vector<KeyMatch>& keys) {
  return texts("SELECT doc FROM \"" + schema_.name + "\"" + conditions(keys) + " ORDER BY id", keys);
}

std::vector<Json> RecordTable::where(const std::vector<KeyMatch>& keys) { return parseAll(whereTexts(keys)); }

// Uses the same conditions and parameter binding as texts. An empty key list counts the whole
// table.
std::int64_t RecordTable::count(const std::vector<KeyMatch>& keys) {
  auto s = db_.connection().prepare("SELECT count(*) FROM \"" + schema_.name + "\"" + conditions(keys));
  for (std::size_t i = 0; i < keys.size(); ++i) s.bindScalar(static_cast<int>(i + 1), keys[i].second);
  return s.step() ? s.integer(0) : 0;
}

// The WHERE text is built once and reused as the subquery of each side-table delete, so side rows
// and records are chosen by the same condition. run binds the keys anew for each statement.
std::int64_t RecordTable::removeWhere(const std::vector<KeyMatch>& keys) {
  const std::string where = conditions(keys);
  const auto run = [&](const std::string& sqlText) {
    auto s = db_.connection().prepare(sqlText);
    for (std::size_t i = 0; i < keys.size(); ++i) s.bindScalar(static_cast<int>(i + 1), keys[i].second);
    s.run();
    return db_.connection().changes();
  };
  return db_.transaction([&] {
    // The rows beside the records go first, set by set. Left to the delete triggers they would go one
    // record at a time in no useful order, which for a whole world costs more than the records do.
    std::vector<std::string> sideTables;
    for (const auto& m : schema_.multiValued) sideTables.push_back(m.sideTable);
    if (schema_.name == "entries") sideTables.push_back(kEntrySearchTable);
    for (const auto& side : sideTables) {
      run("DELETE FROM \"" + side + "\" WHERE id IN (SELECT id FROM \"" + schema_.name + "\"" + where + ")");
    }
    // Only the final delete's change count is returned, so the result counts records, not side
    // rows.
    return run("DELETE FROM \"" + schema_.name + "\"" + where);
  });
}

// Throws invalid_argument for a field with no multi-valued index. texts binds only the value, at
// ?1; the field name in the pair is never read there.
std::vector<Json> RecordTable::whereContains(std::string_view arrayField, const Json& value) {
  const MultiValuedIndex* m = schema_.multiValuedIndex(arrayField);
  if (m == nullptr) throw std::invalid_argument(schema_.name + " has no multi-valued index on " + std::string(arrayField));
  return parseAll(texts("SELECT t.doc FROM \"" + m->sideTable + "\" AS x JOIN \"" + schema_.name +
                            "\" AS t ON t.id = x.id WHERE x.value = ?1 ORDER BY t.id",
                        {{std::string(arrayField), value}}));
}

std::vector<Json> RecordTable::all() { return parseAll(texts("SELECT doc FROM \"" + schema_.name + "\" ORDER BY id", {})); }

}  // namespace lk::store
