// What the workspace derives from an open world without reading entry documents: the feature
// switches, which modules show, the counts, the recent entries, the four stat cards, the module
// summaries, and the fingerprints a client checks its partly reloaded copy against.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/database.h"
#include "core/text/json.h"

namespace lk::worlds {

// The keys of one entry that listings order by and fingerprints cover, read from the index columns.
struct EntryHead {
  std::string id;
  std::string moduleId;
  std::string updatedAt;  // "" when the entry has no string updatedAt
  std::string sortOrder;  // the number as JavaScript prints it, "" when it has none
};

// The world's entries in listing order (newest updatedAt first, then id).
std::vector<EntryHead> loadEntryHeads(store::Database& db, const std::string& worldId);
// The world's relation ids in listing order (ascending id).
std::vector<std::string> loadRelationIds(store::Database& db, const std::string& worldId);

// FNV-1a (32 bit) of the UTF-8 text.
std::uint32_t fnv1a32(std::string_view text);
// Sum (mod 2^32) over the entries of fnv1a32(id + "\n" + updatedAt + "\n" + sortOrder): any entry
// added, removed, re-stamped or moved changes it.
std::uint32_t entryFingerprint(const std::vector<EntryHead>& heads);
// Sum (mod 2^32) of fnv1a32(id) over the relations.
std::uint32_t relationFingerprint(const std::vector<std::string>& ids);

// The four stat cards, the summaries of the visible modules and the rest of the derived data:
// {features, visibleModuleIds, lawModuleId?, characterModuleId?, entryCount, moduleCount,
//  relationCount, recentEntryIds, stats, moduleSummaries, hasCharacterEntry}. `modules` in listing order, `heads` in
// listing order; `now` dates the age text of the newest edit.
Json workspaceDerived(const Json& world, const std::vector<Json>& modules, const std::vector<EntryHead>& heads,
                      std::int64_t relationCount, const std::string& now);

}  // namespace lk::worlds
