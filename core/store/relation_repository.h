// Relations between entries: lookups both ways, batch deletes and the atomic replacement of an entry's
// outgoing relations.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::store {

class RelationRepository {
 public:
  explicit RelationRepository(Store& store) : store_(store) {}

  // The world's relations in ascending id order.
  std::vector<Json> listByWorld(const std::string& worldId);
  std::vector<Json> listOutgoing(const std::string& entryId);
  std::vector<Json> listIncoming(const std::string& entryId);
  std::optional<Json> getById(const std::string& id);
  // Adds the record as given. WORLD_NOT_FOUND unless `worldId` names a stored world, ENTRY_NOT_FOUND
  // unless both ends are entries of it; INVALID_ARGUMENT for a known field of the wrong kind; ID_EXISTS.
  Json create(const Json& relation);
  // Merges the patch (never `id`, `worldId` or `createdAt`); relations carry no `updatedAt`. An end
  // the patch sets must be an entry of the relation's world (ENTRY_NOT_FOUND).
  std::optional<Json> update(const std::string& id, const Json& patch);
  bool remove(const std::string& id);
  // Trims the ids, drops empty and repeated ones and deletes the rest in one transaction; returns them.
  std::vector<std::string> deleteMany(const std::vector<std::string>& ids);
  // Deletes every relation from or to the entry in one transaction; returns how many.
  std::int64_t deleteByEntry(const std::string& entryId);
  std::int64_t countByWorld(const std::string& worldId);
  // In one transaction: deletes the entry's outgoing relations and adds the given ones, each with
  // `fromEntryId` set to the entry and `worldId` to the entry's world. Any refusal fails the whole
  // replacement and leaves the old relations in place: ENTRY_NOT_FOUND when the entry does not exist
  // or a relation's `toEntryId` is no entry of its world, ID_EXISTS for an id that is taken,
  // INVALID_ARGUMENT for a relation that is not an object or has a known field of the wrong kind.
  std::vector<Json> replaceOutgoing(const std::string& entryId, const std::vector<Json>& relations);

 private:
  std::vector<Json> lookup(const char* field, const std::string& value, const std::string& failure);

  Store& store_;
};

}  // namespace lk::store
