// The world settings page's rules: the basic information, the feature switches with the law module's
// side effect, the modules an entry file may go to, the preview of an entry file, and the import
// templates offered for download.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/exchange/entry_import_preview.h"
#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

struct WorldMetaInput {
  std::string name;
  std::string description;
  std::string genre;
  // The tags as the form holds them: one text separated by ",".
  std::string tagsText;
};

// Writes the trimmed name and description, the trimmed genre (absent when empty) and the tags split at
// "," (trimmed, empty ones dropped), stamps updatedAt and returns the world. Errors: WORLD_NAME_REQUIRED
// for a blank name (nothing written), WORLD_NOT_FOUND, INVALID_ARGUMENT past the bounds of a world.
Json saveWorldMeta(store::Store& store, const std::string& worldId, const WorldMetaInput& input);

struct FeatureSwitch {
  Json world;
  // The law module made by switching "law" on, when it was missing.
  std::optional<Json> createdModule;
  // False when the feature already had the requested state: nothing was written.
  bool changed = false;
};

// Sets one feature: every catalogue key is written at its effective value with the one key changed;
// switching "law" on makes the law module first when the world has none, in the same transaction.
// Errors: INVALID_ARGUMENT for a key outside the catalogue, WORLD_NOT_FOUND.
FeatureSwitch setFeatureEnabled(store::Store& store, const std::string& worldId, const std::string& key, bool enabled);

// Whether the world's law module holds an entry (switching it off asks first then).
bool lawModuleHasEntries(store::Store& store, const std::string& worldId);

// The modules an entry file may go to: the visible ones (feature switches applied), without system
// modules that have no fields, in the module order.
std::vector<Json> entryImportModules(const Json& world, const std::vector<Json>& modules);

// Everything the page shows: {world, meta {name, description, genre, tagsText}, featureGroups
// [{group, label, features [{key, label, description, enabled}]}], importModules [{id, name}],
// lawModuleHasEntries}. Errors: WORLD_NOT_FOUND.
Json worldSettingsView(store::Store& store, const std::string& worldId);

// The preview of an entry file's bytes for one of entryImportModules. Errors: those of
// readEntryImportFile, MODULE_NOT_FOUND for another module, ENTRY_IMPORT_EMPTY when no item has a
// title, WORLD_NOT_FOUND.
exchange::EntryImportPreview previewEntryImportFile(store::Store& store, const std::string& worldId,
                                                    const std::string& moduleId, const std::string& fileName,
                                                    std::string_view bytes);
// The same for a file already read (readEntryImportFile), which needs no store: the server reads a
// large file before it takes the core's lock.
exchange::EntryImportPreview previewEntryImportJson(store::Store& store, const std::string& worldId,
                                                    const std::string& moduleId, const std::string& fileName, Json file);

struct ImportTemplate {
  std::string fileName;
  std::string mimeType;
  std::string text;
};

// "entry" and "timeline" give the JSON templates, anything else the Markdown guide.
ImportTemplate importTemplate(std::string_view kind);

}  // namespace lk::worlds
