// A world's records as the consistency rules see them: every table read once, in id order, with the
// lookups the rules share.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/store/database.h"
#include "core/text/json.h"

namespace lk::checks {

struct CheckedWorld {
  std::vector<Json> modules;
  std::vector<Json> entries;
  std::vector<Json> relations;
  std::vector<Json> indexRows;
  std::vector<Json> calendarSystems;
  std::vector<Json> calendarRegimes;
  std::vector<Json> maps;
  std::vector<Json> mapLayers;
  std::vector<Json> mapFeatures;
  std::vector<Json> wikiEntries;
  std::vector<Json> wikiFragments;

  // Filled by index(): records by id (the first record of an id wins; ids are unique in a table).
  std::unordered_map<std::string, const Json*> moduleById;
  std::unordered_map<std::string, const Json*> entryById;
  std::unordered_set<std::string> calendarSystemIds;
  std::unordered_set<std::string> calendarRegimeIds;
  std::unordered_set<std::string> mapIds;
  std::unordered_set<std::string> mapLayerIds;
  std::unordered_set<std::string> wikiFragmentIds;

  void index();
  const Json* module(const std::string& id) const;
  const Json* entry(const std::string& id) const;
};

// Reads the world's tables (each in id order) and indexes them.
CheckedWorld readCheckedWorld(store::Database& db, const std::string& worldId);

}  // namespace lk::checks
