// The world's entries as the setting pack operations see them: every entry of the world (hidden law
// entries included), by id, with the name of its module ("未知模块" when the module is gone).
#pragma once

#include <string>
#include <unordered_map>

#include "core/store/store.h"
#include "core/worlds/entry_list_index.h"

namespace lk::worlds {

struct CollectionEntries {
  std::unordered_map<std::string, const EntryListRow*> byId;
  std::unordered_map<std::string, std::string> moduleNames;

  const EntryListRow* entry(const std::string& id) const;
  // The module's name, or "未知模块" for a missing module or one without a name.
  std::string moduleNameOf(const std::string& moduleId) const;
};

// Valid until the next read of the entry digest on the same database.
CollectionEntries readCollectionEntries(store::Store& store, const std::string& worldId);

}  // namespace lk::worlds
