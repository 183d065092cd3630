// The entry list's digest of a world's entries: one compact row per entry with what the list filters,
// sorts and shows, kept beside the database connection and brought up to date from the rows SQLite
// reports as written, so that a query never parses the whole world again.
#pragma once

#include <cstdint>
#include <memory>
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

// One module's rows of a world, and a number that changes whenever one of them is added, changed or
// removed (or the world was read again), so that what is derived from them can be kept until then.
struct EntryListModuleRows {
  std::string moduleId;
  std::vector<const EntryListRow*> rows;
  std::uint64_t generation = 0;
};

class ModuleTreePlacement;

// A tree placement kept for a module, valid while all three generations still match.
struct CachedModuleTree {
  std::string moduleId;
  std::uint64_t entriesGeneration = 0;
  std::uint64_t treeGeneration = 0;
  std::uint64_t moduleGeneration = 0;
  std::shared_ptr<const ModuleTreePlacement> tree;
};

struct EntryListWorldRows {
  std::vector<EntryListModuleRows> byModule;     // the world's rows by module id, modules in id order
  std::uint64_t treeGeneration = 0;              // changes with every write to tree nodes
  std::uint64_t moduleGeneration = 0;            // changes with every write to modules
  std::vector<CachedModuleTree> trees;           // a few placements, most recently made last

  const EntryListModuleRows* module(const std::string& moduleId) const;
};

// The world's rows, fresh as of this call. Reads that fail give none and log a warning. The rows stay
// valid until the next call on the same database.
EntryListWorldRows& entryListRows(store::Database& db, const std::string& worldId);

// The row the digest makes of an entry document (exposed for tests of the text it derives).
EntryListRow makeEntryListRow(const Json& entry);

}  // namespace lk::worlds
