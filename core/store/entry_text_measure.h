// The per-entry text measures the world statistics sum: the white-space-free length of an entry's
// texts and whether it has a summary or notes, kept beside each entry at write time so that a report
// over a large world never parses every entry document.
#pragma once

#include <cstdint>
#include <string>

#include "core/text/json.h"

namespace lk::store {

class Database;
namespace sql {
class Connection;
}

struct EntryTextMeasure {
  // UTF-16 code units of title, summary, notes and the flattened field values, ECMAScript white
  // space not counted.
  std::int64_t textLength = 0;
  // Whether the summary or the notes hold anything but white space.
  bool described = false;
};

// The measure of an entry document. A field value flattens to its text form (numbers as JavaScript
// prints them, yes/no as "true"/"false"), lists and records to the texts of their members; null and
// absent values add nothing.
EntryTextMeasure measureEntryText(const Json& entry);

// Creates the side table of measures (with the entry's worldId, moduleId, title and updatedAt as
// strings or NULL) and its delete trigger (every open; a file from before the table gets it then, and
// repairEntryTextMeasures fills it).
void createEntryTextMeasures(sql::Connection& db);

// Stores the entry's measure (after every add or put of an entry); the second form with the measure
// made beforehand.
void storeEntryTextMeasure(sql::Connection& db, const Json& entry);
void storeEntryTextMeasure(sql::Connection& db, const Json& entry, const EntryTextMeasure& m);

// Measures the entries written without one (by an older program or the sqlite3 shell), and those whose
// `updatedAt` moved since.
void repairEntryTextMeasures(Database& db);

}  // namespace lk::store
