// The records of an imported world, built from a checked package before anything is written: fresh
// ids for every record, every reference rewritten by its kind's rule, records whose owner is missing
// dropped.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::exchange {

struct ImportTable {
  const char* name;  // the store's table
  std::vector<Json> records;
};

struct ImportPlan {
  std::string worldId;
  // Every table in the order the import writes them: worlds, modules, calendarSystems,
  // calendarRegimes, entries, relations, wikiFragments, wikiEntries, calendarHolidays, eras,
  // temporalIndexes, mapAssets, worldMaps, mapLayers, mapFeatures, settingMaterials,
  // writingContextPacks, treeNodes, annotations.
  std::vector<ImportTable> tables;
  // The package carried temporal index records (otherwise the new world's index is built afresh).
  bool hadTemporalIndexes = false;

  const std::vector<Json>& table(std::string_view name) const;
};

using NewId = std::function<std::string(std::string_view prefix)>;

// The new world from a package that passed checkWorldPackage; `now` stamps every new record. The
// package's entries, relations and index records are moved into the plan (they are the bulk of a
// large world and are read once); the const form works on a copy.
ImportPlan buildImportPlan(Json&& package, const std::string& now, const NewId& newId);
ImportPlan buildImportPlan(const Json& package, const std::string& now, const NewId& newId);

}  // namespace lk::exchange
