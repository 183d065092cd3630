// The module schema editor's stored side: loading a module (or a blank one) for editing, answering
// draft edits with the stored module and its entry count at hand, saving a draft (update and pruning
// of stored select values in one transaction) and deleting an empty, non-system module.
#pragma once

#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

inline constexpr const char* kNewModuleTarget = "new";

// "module-schema-editor:{moduleId}" and "module-schema-editor:new:{worldId}".
std::string moduleDraftId(const std::string& moduleId);
std::string newModuleDraftId(const std::string& worldId);

struct SavedModule {
  Json module;
  bool created = false;
  std::vector<std::string> prunedEntryIds;  // entries whose select values the save removed
};

class ModuleSchemaService {
 public:
  explicit ModuleSchemaService(store::Store& store) : store_(store) {}

  // {module (null for "new"), draft, entryCount, worldModules: [{id, name, colorTone}]}. The draft of
  // a stored module is its copy with the fields sorted by order. Errors: MODULE_NOT_FOUND when the
  // module is missing or belongs to another world; MODULE_SCHEMA_LOAD_FAILED when it cannot be read.
  Json loadForEdit(const std::string& worldId, const std::string& moduleId);

  // One edit of the draft (see editModuleDraft), with the stored module, its entry count and the
  // world's modules read here; the answer carries the derived view of the resulting draft.
  Json edit(const std::string& worldId, const std::string& moduleId, const Json& draft, const Json& edit,
            bool confirmed);

  // The derived view of a draft (dirty flag, problems, per-field settings, preview).
  Json view(const std::string& moduleId, const Json& draft);

  // Saves the draft. A stored module gets its name, description, tone, icon, capabilities and
  // normalised fields (isSystem untouched); its entries lose select values that are no longer options;
  // its entries' temporal index rows are rebuilt from the new fields; its draft record goes; all in one
  // transaction. moduleId "new" (or empty) adds a module: new id,
  // isSystem false, sortOrder = the world's largest + 1000 (1000 for the first), createdAt = updatedAt,
  // and removes the world's new-module draft record. Errors: MODULE_NAME_REQUIRED,
  // FIELD_KEY_DUPLICATE, FIELD_KEY_LOCKED (a stored field's key changed while entries exist),
  // MODULE_NOT_FOUND, WORLD_NOT_FOUND; anything else MODULE_SCHEMA_SAVE_FAILED with the cause.
  // The caller announces "module" "created"/"updated" and "entry" "updated" for pruned entries.
  SavedModule save(const std::string& worldId, const std::string& moduleId, const Json& draft);

  // Deletes the module with its draft record, its new-entry draft record and its folder tree, in one
  // transaction; returns its world id. Errors: MODULE_NOT_FOUND, SYSTEM_MODULE_DELETE_FORBIDDEN,
  // MODULE_HAS_ENTRIES; anything else MODULE_SCHEMA_DELETE_FAILED. The caller announces "module" "deleted".
  std::string remove(const std::string& moduleId);

 private:
  store::Store& store_;
};

}  // namespace lk::worlds
