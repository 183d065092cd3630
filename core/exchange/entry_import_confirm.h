// Entry import, the write: the previewed entries added to their module after the world's last sort
// position, each with its temporal index rows, all in one transaction.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/exchange/entry_import_preview.h"
#include "core/store/store.h"

namespace lk::exchange {

// Told after each entry is written with its index rows. A throw from it undoes the whole import.
using EntryImportProgress = std::function<void(std::size_t done, std::size_t total)>;

struct EntryImportResult {
  std::string worldId;
  std::string moduleId;
  std::string moduleName;
  std::vector<std::string> entryIds;
};

// Adds every previewed entry in order: a new `entry` id, the module, title, summary, notes, tags and
// field values as previewed, sortOrder = the world's largest + (position + 1) × 1000 (largest 0 when
// the world has none), createdAt = updatedAt = now, then its temporal index rows from the module's
// current fields. All or nothing. Errors: WORLD_NOT_FOUND, MODULE_NOT_FOUND (the module left the world
// since the preview), ENTRY_IMPORT_EMPTY for a preview without entries, storage errors.
EntryImportResult confirmEntryImport(store::Store& store, const EntryImportPreview& preview,
                                     const EntryImportProgress& progress = {});

}  // namespace lk::exchange
