// Modules of a world: their order, navigation groups, renumbering and the empty-module rule on delete.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::store {

class ModuleRepository {
 public:
  explicit ModuleRepository(Store& store) : store_(store) {}

  // The world's modules by `sortOrder` (missing counts as 0), then newest `updatedAt`, then id.
  std::vector<Json> listByWorld(const std::string& worldId);
  std::optional<Json> getById(const std::string& id);
  // Adds the record as given. WORLD_NOT_FOUND unless its `worldId` names a stored world;
  // INVALID_ARGUMENT when a field the program reads has the wrong kind; ID_EXISTS.
  Json create(const Json& module);
  // Merges the patch (never `id`, `worldId` or `createdAt`) and stamps `updatedAt`; nothing when missing.
  // INVALID_ARGUMENT as create for what the patch sets.
  std::optional<Json> update(const std::string& id, const Json& patch);
  // Sets the trimmed `groupName`, or removes it when that is empty; nothing when the module is missing.
  // INVALID_ARGUMENT for a name longer than a label.
  std::optional<Json> updateGroup(const std::string& id, const std::string& name);
  // Moves one module one place "up" or "down" and renumbers the world. At either end, for an unknown
  // id or direction nothing is written and false is returned.
  bool moveWithinWorld(const std::string& worldId, const std::string& moduleId, const std::string& direction);
  // The given ids first (others ignored), then the rest in their order, renumbered. False, with nothing
  // written, for an empty list, a world that does not exist or one without modules.
  bool updateSortOrders(const std::string& worldId, const std::vector<std::string>& ids);
  // Deletes an empty module; "MODULE_HAS_ENTRIES" while any entry belongs to it. False when missing.
  bool remove(const std::string& id);
  std::int64_t countByWorld(const std::string& worldId);

 private:
  // Gives the modules 1000, 2000, ... in this order and one shared `updatedAt`, in one transaction.
  void renumber(Database& db, const std::vector<Json>& ordered);

  Store& store_;
};

}  // namespace lk::store
