// Relations between entries.
#include "core/store/relation_repository.h"

#include <set>

#include "core/store/record_shapes.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

constexpr const char* kTag = "RelationRepository";

// Both ends of a relation are entries of its world.
void requireEnds(Database& db, const Json& relation, const std::string& worldId) {
  // The from end is checked first, so when both ends are missing the error names fromEntryId.
  detail::requireEntry(db, detail::stringOf(relation, "fromEntryId"), worldId);
  detail::requireEntry(db, detail::stringOf(relation, "toEntryId"), worldId);
}

}  // namespace

// With no database open, the result is an empty list. failure and the empty list are handed to
// readOr as its message and fallback.
std::vector<Json> RelationRepository::lookup(const char* field, const std::string& value, const std::string& failure) {
  return detail::readOr<std::vector<Json>>(kTag, failure, {}, [&] {
    Database* db = store_.database();
    if (db == nullptr) return std::vector<Json>{};
    return db->table("relations").where(field, value);
  });
}

std::vector<Json> RelationRepository::listByWorld(const std::string& worldId) {
  return lookup("worldId", worldId, "Failed to list relations for world " + worldId + " from IndexedDB:");
}

std::vector<Json> RelationRepository::listOutgoing(const std::string& entryId) {
  return lookup("fromEntryId", entryId, "Failed to list outgoing relations of entry " + entryId + " from IndexedDB:");
}

std::vector<Json> RelationRepository::listIncoming(const std::string& entryId) {
  return lookup("toEntryId", entryId, "Failed to list incoming relations of entry " + entryId + " from IndexedDB:");
}

std::optional<Json> RelationRepository::getById(const std::string& id) {
  return detail::readOr<std::optional<Json>>(kTag, "Failed to get relation " + id + " from IndexedDB:", std::nullopt,
                                             [&]() -> std::optional<Json> {
                                               Database* db = store_.database();
                                               if (db == nullptr) return std::nullopt;
                                               return db->table("relations").get(id);
                                             });
}

Json RelationRepository::create(const Json& relation) {
  // The shape is checked before the writable database is fetched, so a field of the wrong kind
  // fails before any transaction opens.
  detail::checkRecordShape(detail::RecordKind::Relation, relation);
  Database& db = detail::writable(store_, "create relation");
  return detail::logged(kTag, "Failed to create relation:", [&] {
    return db.transaction([&] {
      // A non-object skips the world and end checks and is then refused by add's id check inside
      // the same transaction.
      if (relation.is_object()) {
        const std::string worldId = detail::stringOf(relation, "worldId");
        detail::requireWorld(db, worldId);
        requireEnds(db, relation, worldId);
      }
      db.table("relations").add(relation);
      // Returns the relation as passed in, not a re-read of the stored row.
      return relation;
    });
  });
}

std::optional<Json> RelationRepository::update(const std::string& id, const Json& patch) {
  detail::checkRecordShape(detail::RecordKind::Relation, patch);
  Database& db = detail::writable(store_, "update relation");
  return detail::logged(kTag, "Failed to update relation " + id + ":", [&] {
    // The get, merge, end checks and put run in one transaction. A missing id returns nullopt and
    // writes nothing.
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table("relations");
      auto current = table.get(id);
      if (!current) return std::nullopt;
      Json next = detail::mergePatch(std::move(*current), patch, {"id", "worldId", "createdAt"});
      // Only an end the patch moves is checked: a stored relation whose end is gone can still be edited.
      for (const char* end : {"fromEntryId", "toEntryId"}) {
        // checkRecordShape lets a non-object patch through, so contains is asked only of an
        // object.
        if (patch.is_object() && patch.contains(end)) {
          // The world comes from next, which the patch cannot change because worldId is protected
          // from merging.
          detail::requireEntry(db, detail::stringOf(next, end), detail::stringOf(next, "worldId"));
        }
      }
      table.put(next);
      return next;
    });
  });
}

bool RelationRepository::remove(const std::string& id) {
  Database& db = detail::writable(store_, "delete relation");
  return detail::logged(kTag, "Failed to delete relation " + id + ":", [&] { return db.table("relations").remove(id); });
}

std::vector<std::string> RelationRepository::deleteMany(const std::vector<std::string>& ids) {
  // For example, [" a ", "a", "", "b"] becomes ["a", "b"]. The result lists those ids even when
  // some did not exist, because remove's result is ignored.
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (const auto& raw : ids) {
    std::string id = text::jsTrim(raw);
    if (!id.empty() && seen.insert(id).second) unique.push_back(std::move(id));
  }
  // With nothing to delete, this returns before asking for a writable database.
  if (unique.empty()) return {};
  Database& db = detail::writable(store_, "delete relations");
  return detail::logged(kTag, "Failed to delete relations:", [&] {
    db.transaction([&] {
      auto table = db.table("relations");
      for (const auto& id : unique) table.remove(id);
    });
    return unique;
  });
}

std::int64_t RelationRepository::deleteByEntry(const std::string& entryId) {
  Database& db = detail::writable(store_, "delete relations by entry");
  return detail::logged(kTag, "Failed to delete relations of entry " + entryId + ":", [&] {
    return db.transaction([&] {
      auto table = db.table("relations");
      // A relation from the entry to itself is removed by the first call, so the second call does
      // not count it again.
      return table.removeWhere({{"fromEntryId", entryId}}) + table.removeWhere({{"toEntryId", entryId}});
    });
  });
}

std::int64_t RelationRepository::countByWorld(const std::string& worldId) {
  return detail::readOr<std::int64_t>(kTag, "Failed to count relations of world " + worldId + " in IndexedDB:", 0, [&] {
    Database* db = store_.database();
    return db == nullptr ? std::int64_t{0} : db->table("relations").count({{"worldId", worldId}});
  });
}

std::vector<Json> RelationRepository::replaceOutgoing(const std::string& entryId, const std::vector<Json>& relations) {
  Database& db = detail::writable(store_, "replace outgoing relations");
  return detail::logged(kTag, "Failed to replace outgoing relations of entry " + entryId + ":", [&] {
    return db.transaction([&] {
      // The entry may belong to any world; the relations take their world from it.
      const Json entry = detail::requireEntry(db, entryId);
      const std::string worldId = detail::stringOf(entry, "worldId");
      auto table = db.table("relations");
      // The old relations are deleted first, so the new ones may reuse their ids. Any later throw
      // rolls this delete back too.
      table.removeWhere({{"fromEntryId", entryId}});
      std::vector<Json> added;
      for (Json r : relations) {
        // The relations leave this entry, inside its world, whatever the caller wrote.
        if (r.is_object()) {
          // These two fields are overwritten even when the caller set them.
          r["fromEntryId"] = entryId;
          r["worldId"] = worldId;
          // The shape check runs after the overwrite, so the forced fields are checked as stored.
          detail::checkRecordShape(detail::RecordKind::Relation, r);
          detail::requireEntry(db, detail::stringOf(r, "toEntryId"), worldId);
        }
        // A non-object skips the checks above and is refused here by add, which fails the whole
        // replacement.
        table.add(r);
        added.push_back(std::move(r));
      }
      return added;
    });
  });
}

}  // namespace lk::store
