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

// Receives the records as they are built, table by table in the writing order; a large table comes
// in several parts, in order. Empty parts are never handed on.
using ImportSink = std::function<void(const char* table, std::vector<Json>&& records)>;
// The same records handed to `sink` while they are built, so that writing them can start before the
// last is built; the plan returned holds the world's id and no tables.
ImportPlan streamImportPlan(Json&& package, const std::string& now, const NewId& newId, const ImportSink& sink);

}  // namespace lk::exchange
