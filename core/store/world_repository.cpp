// Worlds and the world cascade.
#include "core/store/world_repository.h"

#include "core/common/input_bounds.h"
#include "core/store/record_shapes.h"
#include "core/store/repository_support.h"
#include "core/store/schema.h"

namespace lk::store {
namespace {

// Log tag for every failure this repository reports.
constexpr const char* kTag = "WorldRepository";

// Sort key of listWorlds: lastVisitedAt, or updatedAt when no visit is stored. Keys compare as
// text, so newest-first holds only while the stamps order as text the way they do in time.
std::string visitOrUpdate(const Json& w) {
  std::string visited = detail::stringOf(w, "lastVisitedAt");
  return visited.empty() ? detail::stringOf(w, "updatedAt") : visited;
}

}  // namespace

std::vector<Json> WorldRepository::listWorlds() {
  return detail::readOr<std::vector<Json>>(kTag, "Failed to list worlds from IndexedDB:", {}, [&] {
    Database* db = store_.database();
    // With no database the list is empty rather than an error.
    if (db == nullptr) return std::vector<Json>{};
    auto worlds = db->table("worlds").all();
    // Descending by that key, so a world never visited but updated after another world's last
    // visit comes first. sortStable keeps worlds with equal keys in their stored order.
    detail::sortStable(worlds, [](const Json& a, const Json& b) { return visitOrUpdate(a) > visitOrUpdate(b); });
    return worlds;
  });
}

std::optional<Json> WorldRepository::getWorldById(const std::string& id) {
  return detail::readOr<std::optional<Json>>(kTag, "Failed to get world " + id + " from IndexedDB:", std::nullopt,
                                             [&]() -> std::optional<Json> {
                                               Database* db = store_.database();
                                               if (db == nullptr) return std::nullopt;
                                               return db->table("worlds").get(id);
                                             });
}

Json WorldRepository::createWorld(const Json& world) {
  // The shape is checked before a database is required, so a malformed record fails with
  // INVALID_ARGUMENT even when there is no database.
  detail::checkRecordShape(detail::RecordKind::World, world);
  Database& db = detail::writable(store_, "create world");
  return detail::logged(kTag, "Failed to create world:", [&] {
    // add rather than put, so an existing id is not overwritten.
    db.table("worlds").add(world);
    return world;
  });
}

std::optional<Json> WorldRepository::updateWorld(const std::string& id, const Json& patch) {
  detail::checkRecordShape(detail::RecordKind::World, patch);
  Database& db = detail::writable(store_, "update world");
  return detail::logged(kTag, "Failed to update world " + id + ":", [&] {
    // Reading and writing in one transaction makes the merge apply to the record as stored at the
    // moment of writing.
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table("worlds");
      auto current = table.get(id);
      if (!current) return std::nullopt;
      // id and createdAt always come from the stored record, whatever the patch holds.
      Json next = detail::mergePatch(std::move(*current), patch, {"id", "createdAt"});
      // Stamped after the merge, so an updatedAt in the patch never survives.
      next["updatedAt"] = db.now();
      table.put(next);
      return next;
    });
  });
}

bool WorldRepository::updateWorldVisit(const std::string& id, const std::string& route, const std::string& at) {
  // Every failure, the bound checks included, ends in the catch below, so callers get false and
  // never an exception.
  try {
    // A route is an address of this program and the time a stamp; anything longer is no visit.
    requireTextWithin(route, kMaxDescriptionLength, "A visited route");
    requireTextWithin(at, kMaxLabelLength, "A visit time");
    Database* db = store_.database();
    if (db == nullptr) throw detail::unavailable("update world");
    return db->transaction([&] {
      auto table = db->table("worlds");
      auto current = table.get(id);
      // A missing world writes nothing and reports false.
      if (!current) return false;
      (*current)["lastVisitedRoute"] = route;
      (*current)["lastVisitedAt"] = at;
      // Only the visit fields change, yet listWorlds sorts by lastVisitedAt, so a visit moves the
      // world to the top of the list.
      table.put(*current);
      return true;
    });
  } catch (const std::exception& e) {
    log::warn(kTag, "Failed to update last visited route for world " + id + ": " + e.what());
    return false;
  }
}

Json WorldRepository::updateWorldFeatureSettings(const std::string& id, const Json& settings) {
  // Only an object's values are checked. Anything that is not an object passes and is stored as an
  // empty object, clearing all settings.
  if (settings.is_object()) {
    for (auto it = settings.begin(); it != settings.end(); ++it) {
      if (!it->is_boolean()) {
        throw CoreError(codes::invalidArgument, "The feature setting " + it.key() + " must be true or false.");
      }
    }
  }
  Database& db = detail::writable(store_, "update world feature settings");
  return detail::logged(kTag, "Failed to update feature settings of world " + id + ":", [&] {
    return db.transaction([&] {
      auto table = db.table("worlds");
      auto current = table.get(id);
      // Thrown inside the transaction, so nothing is written for a missing world.
      if (!current) throw CoreError(codes::notFound, "World " + id + " not found.");
      (*current)["featureSettings"] = settings.is_object() ? settings : Json::object();
      (*current)["updatedAt"] = db.now();
      table.put(*current);
      return *current;
    });
  });
}

void WorldRepository::deleteWorld(const std::string& id) {
  Database& db = detail::writable(store_, "delete world");
  detail::logged(kTag, "Failed to delete world " + id + ":", [&] {
    db.transaction([&] {
      db.table("worlds").remove(id);
      // Every table in the schema except worlds loses the rows carrying this worldId. Everything
      // runs in one transaction, so a failure part way leaves the world and its records whole.
      for (const auto& t : tableSchemas()) {
        if (t.name != "worlds") db.table(t.name).removeWhere({{"worldId", id}});
      }
      // What this device kept for the world (its relation type catalogue) is of no use without it.
      db.connection()
          .prepare(std::string("DELETE FROM ") + kDevicePreferencesTable + " WHERE worldId = ?1")
          .bind(1, id)
          .run();
    });
  });
}

bool WorldRepository::exists(const std::string& id) {
  return detail::readOr<bool>(kTag, "Failed to check world " + id + " in IndexedDB:", false, [&] {
    Database* db = store_.database();
    // No database counts as no world.
    return db != nullptr && db->table("worlds").exists(id);
  });
}

}  // namespace lk::store
