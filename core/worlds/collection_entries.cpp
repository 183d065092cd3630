// The entries and module names the setting pack operations read.
#include "core/worlds/collection_entries.h"

#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::worlds {

const EntryListRow* CollectionEntries::entry(const std::string& id) const {
  const auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

std::string CollectionEntries::moduleNameOf(const std::string& moduleId) const {
  const auto it = moduleNames.find(moduleId);
  // A blank name would make a folder title that cannot be stored.
  return it == moduleNames.end() || text::jsTrim(it->second).empty() ? std::string("未知模块") : it->second;
}

CollectionEntries readCollectionEntries(store::Store& store, const std::string& worldId) {
  CollectionEntries out;
  for (const auto& m : store::ModuleRepository(store).listByWorld(worldId)) {
    out.moduleNames.emplace(store::detail::stringOf(m, "id"), store::detail::stringOf(m, "name"));
  }
  store::Database* db = store.database();
  if (db == nullptr) return out;
  const EntryListWorldRows& rows = entryListRows(*db, worldId);
  for (const auto& m : rows.byModule) {
    for (const EntryListRow* r : m.rows) out.byId.emplace(r->id, r);
  }
  return out;
}

}  // namespace lk::worlds
