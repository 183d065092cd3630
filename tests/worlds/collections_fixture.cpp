// The setting pack test world.
#include "worlds/collections_fixture.h"

#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/worlds/world_library.h"

namespace lk::testing {

// The world is made through WorldLibrary, so it already has its default modules. moduleOf maps
// each module name to its id, so tests can name modules instead of ids.
void CollectionsTest::SetUp() {
  worlds::WorldInput input;
  input.name = "设定包群岛";
  worldId = worlds::WorldLibrary(store).createWorld(input)["id"];
  for (const auto& m : store::ModuleRepository(store).listByWorld(worldId)) moduleOf[m["name"]] = m["id"];
}

std::string CollectionsTest::entry(const std::string& id, const std::string& module, const std::string& title,
                                   int minutes, const Json& extra) {
  // Minutes become a millisecond offset on the test clock. For example, 3 gives 180000, so an
  // entry made with more minutes is stamped later.
  const std::string at = stampAfter(static_cast<std::int64_t>(minutes) * 60000);
  Json e = {{"id", id}, {"worldId", worldId}, {"moduleId", moduleOf.at(module)}, {"title", title}, {"summary", ""},
            {"notes", ""}, {"tags", Json::array()}, {"fieldValues", Json::object()}, {"createdAt", at}, {"updatedAt", at}};
  // Keys in extra overwrite the defaults, for example to give an entry a summary.
  for (const auto& [k, v] : extra.items()) e[k] = v;
  return store::EntryRepository(store).create(e)["id"];
}

void CollectionsTest::relate(const std::string& from, const std::string& to, const std::string& type,
                             const std::string& fromRole, const std::string& toRole) {
  Json r = {{"id", db().newId("rel")}, {"worldId", worldId}, {"fromEntryId", from}, {"toEntryId", to},
            {"relationType", type}, {"createdAt", stampAfter(0)}};
  // A role label is written only when one is given, so an empty role leaves the key absent instead
  // of storing an empty string.
  if (!fromRole.empty()) r["fromRoleLabel"] = fromRole;
  if (!toRole.empty()) r["toRoleLabel"] = toRole;
  store::RelationRepository(store).create(r);
}

std::string CollectionsTest::folder(const std::string& title, const std::string& parentId) {
  return tree().createWorldCollectionFolder(worldId, title, parentId)["id"];
}

std::string CollectionsTest::add(const std::string& folderId, const std::string& entryId) {
  return (*tree().addEntryToWorldCollection(worldId, folderId, entryId, "").node)["id"];
}

// Passes an empty description together with the entry to link as the folder's main entry.
void CollectionsTest::setMainEntry(const std::string& folderId, const std::string& entryId) {
  tree().updateWorldCollectionFolderMeta(folderId, "", entryId);
}

// The record goes straight into the table without the repository's checks. This lets tests store
// orphan modules, overlong names or cyclic parents.
void CollectionsTest::rawPut(const char* table, Json record) { db().table(table).put(record); }

}  // namespace lk::testing
