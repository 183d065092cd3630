// Worlds: listing by last visit, updates, feature settings, and the cascade that deletes a world with
// everything it owns.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::store {

class WorldRepository {
 public:
  explicit WorldRepository(Store& store) : store_(store) {}

  // Every world, newest first by `lastVisitedAt`, or `updatedAt` for a world never visited.
  std::vector<Json> listWorlds();
  std::optional<Json> getWorldById(const std::string& id);
  // Adds the record as given; "ID_EXISTS" when the id is taken, INVALID_ARGUMENT when a field the
  // program reads (name, tags, featureSettings, …) has the wrong kind.
  Json createWorld(const Json& world);
  // Merges the patch (never its `id` or `createdAt`) and stamps `updatedAt`; nothing for a missing world.
  // INVALID_ARGUMENT as createWorld for what the patch sets.
  std::optional<Json> updateWorld(const std::string& id, const Json& patch);
  // Records the last visited route and time only; `updatedAt` stays. Never fails: problems are logged.
  // True when a world was written (false for a missing world, or a route or time past its bound).
  bool updateWorldVisit(const std::string& id, const std::string& route, const std::string& at);
  // Replaces `featureSettings`, stamps `updatedAt` and returns the world; NOT_FOUND "World {id} not found.";
  // INVALID_ARGUMENT for a setting that is not true or false.
  Json updateWorldFeatureSettings(const std::string& id, const Json& settings);
  // Deletes the world, every record of every table that carries its `worldId`, and the device
  // preferences kept for it, in one transaction.
  void deleteWorld(const std::string& id);
  // False also when there is no database or the read fails.
  bool exists(const std::string& id);

 private:
  Store& store_;
};

}  // namespace lk::store
