// Export of one world as a world package and import of a package as a brand-new world. The service
// keeps no state: it reads and writes the tables directly, and announces no change events (callers
// reload what they show).
#pragma once

#include <string>
#include <string_view>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::exchange {

// The package of the world as the backup file carries it: JSON with two-space indentation, keys in
// the package's order, every record exactly as stored (ascending id within each table). The world's
// temporal index is rebuilt first, so the package's index matches its entries (row ids stay as they
// were for the same entry and field). Errors: WORLD_NOT_FOUND; "IndexedDB is not available. Cannot
// export world." without a database.
std::string exportWorldText(store::Store& store, const std::string& worldId);

// The same package as a JSON document.
Json exportWorld(store::Store& store, const std::string& worldId);

inline constexpr const char* kBackupMime = "application/json;charset=utf-8";

struct BackupFile {
  std::string fileName;  // "{safe name}-backup.world", "world" standing in for an empty name
  std::string mimeType;  // kBackupMime
  std::string text;      // exportWorldText
};

BackupFile exportBackup(store::Store& store, const std::string& worldId);

// Stores the package as a new world in one transaction and returns its id: fresh ids, references
// rewritten, records without their owner dropped, then the temporal index built when the package
// carried none. The package is checked whole before anything is written. Errors:
// INVALID_WORLD_BUNDLE for a package that is not acceptable (nothing written); storage failures pass
// on with nothing of the new world stored; "IndexedDB is not available. Cannot import world.". A caller
// done with the package passes it moved: the bulk of its records then moves into the new world.
std::string importWorldAsNew(store::Store& store, Json package);
// The same from the file's text (size, nesting and JSON checked first).
std::string importWorldText(store::Store& store, std::string_view text);

}  // namespace lk::exchange
