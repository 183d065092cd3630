// The world package: one world with every record of its eighteen tables as a single JSON document,
// its fixed key order, and the reader that checks a package text whole before anything uses it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/text/json.h"

namespace lk::exchange {

inline constexpr const char* kPackageVersion = "1.11.0";
inline constexpr const char* kInvalidWorldBundle = "INVALID_WORLD_BUNDLE";

// The record arrays of a package, in the order the file carries them.
inline constexpr std::array<const char*, 18> kPackageTables = {
    "modules",          "entries",         "relations",       "wikiEntries",      "wikiFragments",
    "calendarSystems",  "calendarRegimes", "calendarHolidays", "temporalIndexes", "eras",
    "worldMaps",        "mapLayers",       "mapFeatures",     "mapAssets",        "settingMaterials",
    "writingContextPacks", "treeNodes",    "annotations"};

// Bounds on a package file. Map images travel inline, so a package may be far larger than any request
// of the interface; the record counts leave room for worlds many times the largest we measure.
inline constexpr std::size_t kMaxPackageBytes = 128u * 1024u * 1024u;
inline constexpr std::size_t kMaxPackageDepth = 64;
inline constexpr std::size_t kMaxRecordsPerTable = 500000;
inline constexpr std::size_t kMaxFieldsPerModule = 2000;

// Parses and checks a package text. Accepted: an object with a `world` object and `modules`,
// `entries` and `relations` arrays; every other table key, when present, an array; every record an
// object whose `id`, when present, is a string; every module with a `fields` array of objects. Keys
// that are not the package's are ignored and `version` is never compared. Anything else, a text past
// its size or nesting bound, or a table past its count bound throws CoreError INVALID_WORLD_BUNDLE.
Json readWorldPackage(std::string_view text);

// The same checks on an already parsed package (the sample copy hands one over in memory).
void checkWorldPackage(const Json& package);

}  // namespace lk::exchange
