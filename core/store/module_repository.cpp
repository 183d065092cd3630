// Modules of a world.
#include "core/store/module_repository.h"

#include <set>

#include "core/common/input_bounds.h"
#include "core/store/record_shapes.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

// The tag given with every logged failure of this repository.
constexpr const char* kTag = "ModuleRepository";

// A missing or non-numeric `sortOrder` reads as 0, so such modules sort together with those that
// store 0.
double sortOrderOf(const Json& m) {
  const auto it = m.find("sortOrder");
  return it != m.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

// Returns an empty list when no database is open, and logs and returns an empty list when the read
// fails.
std::vector<Json> ModuleRepository::listByWorld(const std::string& worldId) {
  return detail::readOr<std::vector<Json>>(
      kTag, "Failed to list modules for world " + worldId + " from IndexedDB:", {}, [&] {
        Database* db = store_.database();
        if (db == nullptr) return std::vector<Json>{};
        auto modules = db->table("modules").where("worldId", worldId);
        // Ascending `sortOrder`, then the larger `updatedAt` string first. The stable sort keeps
        // the order `where` returned for full ties.
        detail::sortStable(modules, [](const Json& a, const Json& b) {
          const double sa = sortOrderOf(a), sb = sortOrderOf(b);
          if (sa != sb) return sa < sb;
          return detail::stringOf(a, "updatedAt") > detail::stringOf(b, "updatedAt");
        });
        return modules;
      });
}

// Gives nothing when no database is open, when the id is missing, or when the read fails.
std::optional<Json> ModuleRepository::getById(const std::string& id) {
  return detail::readOr<std::optional<Json>>(kTag, "Failed to get module " + id + " from IndexedDB:", std::nullopt,
                                             [&]() -> std::optional<Json> {
                                               Database* db = store_.database();
                                               if (db == nullptr) return std::nullopt;
                                               return db->table("modules").get(id);
                                             });
}

// The shape is checked before the store must be writable, so a malformed record throws without
// touching the database.
Json ModuleRepository::create(const Json& module) {
  detail::checkRecordShape(detail::RecordKind::Module, module);
  Database& db = detail::writable(store_, "create module");
  return detail::logged(kTag, "Failed to create module:", [&] {
    return db.transaction([&] {
      // The world check runs inside the same transaction as the add, so the world cannot vanish
      // between the check and the write.
      detail::requireWorld(db, detail::stringOf(module, "worldId"));
      db.table("modules").add(module);
      return module;
    });
  });
}

std::optional<Json> ModuleRepository::update(const std::string& id, const Json& patch) {
  detail::checkRecordShape(detail::RecordKind::Module, patch);
  Database& db = detail::writable(store_, "update module");
  return detail::logged(kTag, "Failed to update module " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table("modules");
      auto current = table.get(id);
      if (!current) return std::nullopt;
      // `updatedAt` is stamped after the merge, so a patch that sets it is overwritten.
      Json next = detail::mergePatch(std::move(*current), patch, {"id", "worldId", "createdAt"});
      next["updatedAt"] = db.now();
      table.put(next);
      return next;
    });
  });
}

std::optional<Json> ModuleRepository::updateGroup(const std::string& id, const std::string& name) {
  // The trimmed length is checked before anything is opened for writing.
  requireTextWithin(text::jsTrim(name), kMaxLabelLength, "A module group name");
  Database& db = detail::writable(store_, "update module");
  return detail::logged(kTag, "Failed to update the group of module " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table("modules");
      auto current = table.get(id);
      if (!current) return std::nullopt;
      const std::string trimmed = text::jsTrim(name);
      if (trimmed.empty()) {
        current->erase("groupName");
      } else {
        (*current)["groupName"] = trimmed;
      }
      (*current)["updatedAt"] = db.now();
      table.put(*current);
      return current;
    });
  });
}

// Every module is written again, even one whose position did not change. For example, three
// modules get 1000, 2000 and 3000. Each record is copied because `ordered` is const.
void ModuleRepository::renumber(Database& db, const std::vector<Json>& ordered) {
  db.transaction([&] {
    auto table = db.table("modules");
    const std::string now = db.now();
    for (std::size_t i = 0; i < ordered.size(); ++i) {
      Json m = ordered[i];
      m["sortOrder"] = static_cast<std::int64_t>((i + 1) * 1000);
      m["updatedAt"] = now;
      table.put(m);
    }
  });
}

bool ModuleRepository::moveWithinWorld(const std::string& worldId, const std::string& moduleId,
                                       const std::string& direction) {
  Database& db = detail::writable(store_, "reorder modules");
  return detail::logged(kTag, "Failed to move module " + moduleId + ":", [&] {
    return db.transaction([&] {
      // The list is read inside the transaction, so the swap works on the order as stored at this
      // moment.
      auto modules = listByWorld(worldId);
      std::size_t index = modules.size();
      for (std::size_t i = 0; i < modules.size(); ++i) {
        if (detail::stringOf(modules[i], "id") == moduleId) index = i;
      }
      if (index == modules.size()) return false;
      std::size_t target;
      // For example, index 0 with "up" returns false. With three modules, index 1 with "down"
      // targets index 2.
      if (direction == "up" && index > 0) {
        target = index - 1;
      } else if (direction == "down" && index + 1 < modules.size()) {
        target = index + 1;
      } else {
        return false;
      }
      std::swap(modules[index], modules[target]);
      renumber(db, modules);
      return true;
    });
  });
}

bool ModuleRepository::updateSortOrders(const std::string& worldId, const std::vector<std::string>& ids) {
  // An empty list returns before the store must be writable.
  if (ids.empty()) return false;
  Database& db = detail::writable(store_, "reorder modules");
  return detail::logged(kTag, "Failed to reorder modules of world " + worldId + ":", [&] {
    return db.transaction([&] {
      // A world that is gone has nothing to put in order; saying so keeps the caller from announcing.
      if (!db.table("worlds").exists(worldId)) return false;
      auto modules = listByWorld(worldId);
      if (modules.empty()) return false;
      std::vector<Json> ordered;
      std::set<std::string> placed;
      // `placed` skips repeated ids, and an id that names no module of the world never matches.
      // For example, modules A, B, C with ids [C, X, C] become C, A, B.
      for (const auto& id : ids) {
        if (placed.count(id)) continue;
        for (const auto& m : modules) {
          if (detail::stringOf(m, "id") == id) {
            ordered.push_back(m);
            placed.insert(id);
            break;
          }
        }
      }
      // The modules not named keep the order `listByWorld` gave them.
      for (const auto& m : modules) {
        if (!placed.count(detail::stringOf(m, "id"))) ordered.push_back(m);
      }
      renumber(db, ordered);
      return true;
    });
  });
}

bool ModuleRepository::remove(const std::string& id) {
  Database& db = detail::writable(store_, "delete module");
  return detail::logged(kTag, "Failed to delete module " + id + ":", [&] {
    return db.transaction([&] {
      // The count and the delete share one transaction, so no entry can be filed into the module
      // between them.
      if (db.table("entries").count({{"moduleId", id}}) > 0) throw CoreError("MODULE_HAS_ENTRIES");
      return db.table("modules").remove(id);
    });
  });
}

// Gives 0 when no database is open or when the count fails.
std::int64_t ModuleRepository::countByWorld(const std::string& worldId) {
  return detail::readOr<std::int64_t>(kTag, "Failed to count modules of world " + worldId + " in IndexedDB:", 0, [&] {
    Database* db = store_.database();
    return db == nullptr ? std::int64_t{0} : db->table("modules").count({{"worldId", worldId}});
  });
}

}  // namespace lk::store
