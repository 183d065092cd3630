// Reading and writing relation type catalogues in the device preference table.
#include "core/graph/relation_type_store.h"

#include <optional>

#include "core/graph/relation_type_builtins.h"
#include "core/graph/relation_type_input.h"
#include "core/store/database.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"

namespace lk::graph {
namespace {

// kTag labels the log lines that readOr and logged write on failure.
constexpr std::string_view kTag = "RelationTypeCatalog";
constexpr std::string_view kSaveAction = "save relation types";

Json readFrom(store::Database& db, const std::string& worldId, const NewRelationTypeId& newId) {
  auto s = db.connection().prepare("SELECT value FROM devicePreferences WHERE key = ?1");
  s.bind(1, relationTypeCatalogKey(worldId));
  std::optional<std::string> stored;
  // When no row exists or its value is NULL, stored stays empty and catalogFromStoredText decides
  // the result. The text is copied into an owned string before the statement goes away.
  if (s.step() && !s.isNull(0)) stored = std::string(s.text(0));
  return catalogFromStoredText(stored, newId);
}

void writeTo(store::Database& db, const std::string& worldId, const Json& catalog) {
  // worldId beside the key lets the world's deletion find the row without knowing our key format.
  db.connection()
      .prepare("INSERT INTO devicePreferences (key, worldId, value) VALUES (?1, ?2, ?3) "
               "ON CONFLICT (key) DO UPDATE SET worldId = excluded.worldId, value = excluded.value")
      .bind(1, relationTypeCatalogKey(worldId))
      .bind(2, worldId)
      .bind(3, text::jsonStringify(catalog))
      .run();
}

std::string failure(const std::string& worldId) { return "Failed to save relation types of world " + worldId + ":"; }

}  // namespace

std::string relationTypeCatalogKey(std::string_view worldId) {
  return "lorekeep:relation-type-catalog:" + std::string(worldId);
}

// An empty world id gives the built-ins without touching the store.
Json RelationTypeCatalogStore::read(const std::string& worldId) {
  if (worldId.empty()) return builtinRelationTypes();
  return store::detail::readOr<Json>(kTag, "Failed to read relation types of world " + worldId + ":",
                                     builtinRelationTypes(), [&] {
                                       store::Database* db = store_.database();
                                       // readOr supplies the built-ins as the fallback, so a
                                       // missing database and a failed read both end in the
                                       // built-ins.
                                       return db ? readFrom(*db, worldId, newId_) : builtinRelationTypes();
                                     });
}

Json RelationTypeCatalogStore::write(const std::string& worldId, const Json& list) {
  // The list is checked even for an empty world id, so an invalid list throws although nothing
  // would be stored.
  checkRelationTypeList(list);
  Json catalog = normalizeRelationTypeCatalog(list, newId_);
  // With no world id the normalised list is returned before writable is asked for, so no database
  // error arises.
  if (worldId.empty()) return catalog;
  store::Database& db = store::detail::writable(store_, kSaveAction);
  store::detail::logged(kTag, failure(worldId), [&] {
    db.transaction([&] {
      // The world is checked inside the same transaction as the write, so the check and the write
      // see the same state.
      store::detail::requireWorld(db, worldId);
      writeTo(db, worldId, catalog);
    });
  });
  return catalog;
}

template <typename F>
Json RelationTypeCatalogStore::update(const std::string& worldId, MissingWorld missing, F&& change) {
  // What is stored is always normalised, as a whole-list write would store it; returning exactly that
  // keeps the caller's copy equal to the next read.
  if (worldId.empty()) return normalizeRelationTypeCatalog(change(builtinRelationTypes()), newId_);
  store::Database& db = store::detail::writable(store_, kSaveAction);
  return store::detail::logged(kTag, failure(worldId), [&] {
    return db.transaction([&] {
      const bool stored = db.table("worlds").exists(worldId);
      // Refuse makes requireWorld throw for an unknown world. StoreNothing carries on, so the
      // caller still gets a changed catalogue.
      if (!stored && missing == MissingWorld::Refuse) store::detail::requireWorld(db, worldId);
      Json catalog = normalizeRelationTypeCatalog(change(readFrom(db, worldId, newId_)), newId_);
      // Only a stored world gets its row written, so a StoreNothing call on an unknown world
      // leaves the table untouched.
      if (stored) writeTo(db, worldId, catalog);
      return catalog;
    });
  });
}

Json RelationTypeCatalogStore::mergeFromRelations(const std::string& worldId, const std::vector<Json>& relations) {
  // StoreNothing lets relations of a world that is not stored yet still give a merged list.
  return update(worldId, MissingWorld::StoreNothing,
                [&](const Json& catalog) { return mergeRelationTypesFromRelations(catalog, relations, newId_); });
}

Json RelationTypeCatalogStore::ensure(const std::string& worldId, std::string_view name, std::string_view category) {
  // Arguments are checked before the store is asked for a writable database or any transaction
  // starts.
  checkRelationTypeNameAndCategory(name, category);
  return update(worldId, MissingWorld::Refuse,
                [&](const Json& catalog) { return ensureRelationType(catalog, name, category, newId_); });
}

Json RelationTypeCatalogStore::disable(const std::string& worldId, const std::vector<std::string>& names) {
  checkRelationTypeNames(names);
  return update(worldId, MissingWorld::Refuse,
                [&](const Json& catalog) { return disableRelationTypes(catalog, names); });
}

}  // namespace lk::graph
