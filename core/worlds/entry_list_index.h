// The entry list's digest of a world's entries: one compact row per entry with what the list filters,
// sorts and shows, kept beside the database connection and brought up to date from the rows SQLite
// reports as written, so that a query never parses the whole world again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/store/database.h"
#include "core/text/json.h"

namespace lk::worlds {

struct EntryListRow {
  std::string id;
  std::string moduleId;
  std::string title;
  std::string summary;
  Json tags;                  // the stored list (strings kept; other elements dropped)
  std::vector<std::string> tagKeys;  // each string tag trimmed and lower-cased
  std::string createdAt;      // "" when not a string
  std::string updatedAt;
  std::optional<double> sortOrder;
  bool isFavorite = false;
  std::string rolePosition;   // as the editor derives it
  bool roleHighlighted = false;
  Json fieldValues;           // an object (anything else reads as {})
  // Lower-cased title, summary, notes, tags and field-value search text, each followed by U+001F.
  std::string searchText;
  // The lower-cased role search text the entry has when its module holds characters.
  std::string roleSearchText;
  std::string titleKey;       // zhSortKey of the title
};

// The world's rows (any order), fresh as of this call. Reads that fail give none and log a warning.
// The rows are valid until the next call on the same database.
const std::vector<const EntryListRow*>& entryListRows(store::Database& db, const std::string& worldId);

// The row the digest makes of an entry document (exposed for tests of the text it derives).
EntryListRow makeEntryListRow(const Json& entry);

}  // namespace lk::worlds
