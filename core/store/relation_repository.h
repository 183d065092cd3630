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
  Json create(const Json& relation);
  // Merges the patch (never `id`, `worldId` or `createdAt`); relations carry no `updatedAt`.
  std::optional<Json> update(const std::string& id, const Json& patch);
  bool remove(const std::string& id);
  // Trims the ids, drops empty and repeated ones and deletes the rest in one transaction; returns them.
  std::vector<std::string> deleteMany(const std::vector<std::string>& ids);
  // Deletes every relation from or to the entry in one transaction; returns how many.
  std::int64_t deleteByEntry(const std::string& entryId);
  std::int64_t countByWorld(const std::string& worldId);
  // In one transaction: deletes the entry's outgoing relations and adds the given ones, each with
  // `fromEntryId` set to the entry and `worldId` to the entry's world. An id that is taken fails the
  // whole replacement ("ID_EXISTS") and leaves the old relations in place.
  std::vector<Json> replaceOutgoing(const std::string& entryId, const std::vector<Json>& relations);

 private:
  std::vector<Json> lookup(const char* field, const std::string& value, const std::string& failure);

  Store& store_;
};

}  // namespace lk::store
