// The lower-cased search text of entries.
#include "core/store/entry_search.h"

#include <cstring>

#include "core/store/database.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

constexpr char kSeparator = '\x1F';

// A missing or non-string field gives an empty string.
std::string lowerString(const Json& record, const char* field) {
  const auto it = record.find(field);
  return it != record.end() && it->is_string() ? text::toLower(it->get_ref<const std::string&>()) : std::string();
}

// Always starts with title, summary and notes, even when they are empty, so every search text
// holds at least three separators. Non-string tags are skipped.
std::vector<std::string> searchFields(const Json& entry) {
  std::vector<std::string> out{lowerString(entry, "title"), lowerString(entry, "summary"), lowerString(entry, "notes")};
  const auto tags = entry.find("tags");
  if (tags != entry.end() && tags->is_array()) {
    for (const auto& t : *tags) {
      if (t.is_string()) out.push_back(text::toLower(t.get_ref<const std::string&>()));
    }
  }
  return out;
}

const Json& stringOrNull(const Json& record, const char* field) {
  // A static null lets the function return a reference in both cases; the caller binds it as SQL
  // NULL.
  static const Json null;
  const auto it = record.find(field);
  return it != record.end() && it->is_string() ? *it : null;
}

void containsFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // The text is fetched before its byte count, so the count measures the UTF-8 text just returned.
  const void* haystack = sqlite3_value_text(argv[0]);
  const int haystackBytes = sqlite3_value_bytes(argv[0]);
  const void* needle = sqlite3_value_text(argv[1]);
  const int needleBytes = sqlite3_value_bytes(argv[1]);
  // A NULL argument yields no text pointer and counts as no match.
  if (haystack == nullptr || needle == nullptr) {
    sqlite3_result_int(ctx, 0);
    return;
  }
  sqlite3_result_int(ctx, memmem(haystack, static_cast<std::size_t>(haystackBytes), needle,
                                 static_cast<std::size_t>(needleBytes)) != nullptr);
}

}  // namespace

void registerSearchFunctions(sql::Connection& db) {
  // Declared deterministic and innocuous so queries may call it freely; the return code goes
  // through db.check.
  db.check(sqlite3_create_function_v2(db.handle(), "lk_contains", 2,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      &containsFunction, nullptr, nullptr, nullptr));
}

// Every field, the last included, is followed by the separator. A title "Ab", an empty summary,
// notes "x" and a tag "T" give "ab", separator, separator, "x", separator, "t", separator.
std::string entrySearchText(const Json& entry) {
  std::string out;
  for (const auto& f : searchFields(entry)) {
    out += f;
    out += kSeparator;
  }
  return out;
}

void indexEntryForSearch(sql::Connection& db, const Json& entry) { indexEntryForSearch(db, entry, entrySearchText(entry)); }

// Upserts on id; at and get_ref throw when the entry has no string id. A worldId or updatedAt that
// is not a string is stored as NULL.
void indexEntryForSearch(sql::Connection& db, const Json& entry, const std::string& searchText) {
  db.prepare(
        "INSERT INTO entries__search (id, worldId, updatedAt, text) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (id) DO UPDATE SET worldId = excluded.worldId, updatedAt = excluded.updatedAt, text = excluded.text")
      .bind(1, entry.at("id").get_ref<const std::string&>())
      .bindScalar(2, stringOrNull(entry, "worldId"))
      .bindScalar(3, stringOrNull(entry, "updatedAt"))
      .bind(4, searchText)
      .run();
}

void repairEntrySearch(Database& db) {
  std::vector<std::string> stale;
  {
    // A row is stale when it is missing or its updatedAt or worldId differs; IS NOT also compares
    // NULLs. A text change without a new updatedAt goes unnoticed. The statement sits in its own
    // block, so it is finished before the writes below.
    auto s = db.connection().prepare(
        "SELECT e.id FROM entries AS e LEFT JOIN entries__search AS s ON s.id = e.id "
        "WHERE s.id IS NULL OR s.updatedAt IS NOT e.updatedAt OR s.worldId IS NOT e.worldId");
    while (s.step()) stale.emplace_back(s.text(0));
  }
  auto entries = db.table("entries");
  for (const auto& id : stale) {
    // An entry that is gone by now is skipped.
    if (auto doc = entries.get(id)) indexEntryForSearch(db.connection(), *doc);
  }
}

std::vector<std::string> searchEntryTexts(Database& db, std::string_view worldId, std::string_view needle) {
  std::vector<std::string> out;
  const std::string order = " ORDER BY s.updatedAt DESC, s.id";
  // A needle holding the separator could match across two fields; such rare queries are checked
  // field by field.
  if (needle.find(kSeparator) == std::string_view::npos) {
    // One sequential pass over the search texts, then only the hits are sorted and fetched: walking
    // the newest-first index instead would cost a table seek per entry of the world.
    auto s = db.connection().prepare(
        "SELECT e.doc FROM (SELECT id, updatedAt FROM entries__search NOT INDEXED "
        "WHERE worldId = ?1 AND lk_contains(text, ?2)) AS s JOIN entries AS e ON e.id = s.id" + order);
    // NOT INDEXED forces the sequential scan described above, and lk_contains tests the joined
    // text.
    s.bind(1, worldId).bind(2, needle);
    while (s.step()) out.emplace_back(s.text(0));
    return out;
  }
  // Slow path: every entry of the world is fetched and parsed in newest-first order.
  auto s = db.connection().prepare(
      "SELECT e.doc FROM entries__search AS s JOIN entries AS e ON e.id = s.id WHERE s.worldId = ?1" + order);
  s.bind(1, worldId);
  while (s.step()) {
    const std::string_view docText = s.text(0);
    // Each field is tested on its own, so a match cannot span two fields, and break adds each
    // entry only once.
    for (const auto& f : searchFields(Json::parse(docText))) {
      if (f.find(needle) != std::string::npos) {
        out.emplace_back(docText);
        break;
      }
    }
  }
  return out;
}

}  // namespace lk::store
