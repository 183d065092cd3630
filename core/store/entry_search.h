// The lower-cased search text of entries: title, summary, notes and tags, kept beside each entry so
// that a search scans short text instead of parsing every document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::store {

class Database;
namespace sql {
class Connection;
}

// The lower-cased fields joined by U+001F, which never occurs in a search query's match.
std::string entrySearchText(const Json& entry);

// Registers lk_contains(haystack, needle) on the connection: a byte substring test far quicker than
// instr(), which counts characters as it goes. Only queries use it, never the schema, so the file
// stays usable by the sqlite3 shell.
void registerSearchFunctions(sql::Connection& db);

// Stores the entry's search row (after every add or put of an entry); the second form with its
// entrySearchText made beforehand.
void indexEntryForSearch(sql::Connection& db, const Json& entry);
void indexEntryForSearch(sql::Connection& db, const Json& entry, const std::string& searchText);

// Rebuilds the rows of entries written without them (by an older program or the sqlite3 shell), and
// of entries whose `updatedAt` moved since.
void repairEntrySearch(Database& db);

// Stored texts of the world's entries whose lower-cased title, summary, notes or any tag contains the
// (already trimmed and lower-cased, non-empty) needle, newest `updatedAt` first, ties by ascending id.
std::vector<std::string> searchEntryTexts(Database& db, std::string_view worldId, std::string_view needle);

}  // namespace lk::store
