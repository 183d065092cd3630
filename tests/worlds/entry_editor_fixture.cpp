// Test helpers for the entry editor.
#include "worlds/entry_editor_fixture.h"

#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/worlds/world_library.h"

namespace lk::testing {

// Two worlds give each test a second world whose ids must be refused. Each world's module name→id
// map lets tests pick modules by name.
void EntryEditorTest::SetUp() {
  worldId = makeWorld("雾港", moduleOf);
  otherWorldId = makeWorld("别处", otherModuleOf);
}

// The modules map is filled, not cleared, and keyed by module name, so a repeated name keeps the
// id listed last.
std::string EntryEditorTest::makeWorld(const std::string& name, std::map<std::string, std::string>& modules) {
  worlds::WorldInput input;
  input.name = name;
  const std::string id = worlds::WorldLibrary(store).createWorld(input)["id"];
  for (const auto& m : store::ModuleRepository(store).listByWorld(id)) modules[m["name"]] = m["id"];
  return id;
}

// Both timestamps come from one clock reading. Each key in extra replaces the default, for example
// {{"tags", {"x"}}} replaces the empty tags array.
std::string EntryEditorTest::addEntry(const std::string& world, const std::string& moduleId, const std::string& title,
                                      Json extra) {
  const std::string now = clock.clock().now();
  Json e = {{"id", db().newId("entry")}, {"worldId", world},     {"moduleId", moduleId},
            {"title", title},            {"summary", ""},        {"notes", ""},
            {"tags", Json::array()},     {"createdAt", now},     {"updatedAt", now}};
  for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
  return store::EntryRepository(store).create(e)["id"];
}

std::string EntryEditorTest::relate(const std::string& world, const std::string& from, const std::string& to,
                                    const std::string& type) {
  return store::RelationRepository(store).create(Json{{"id", db().newId("rel")}, {"worldId", world},
                                                      {"fromEntryId", from}, {"toEntryId", to},
                                                      {"relationType", type}})["id"];
}

// Each table is stored as an array in the order rows() returns. Two snapshots are therefore equal
// only if the rows also come back in the same order.
Json EntryEditorTest::snapshot() {
  Json out = Json::object();
  for (const char* table : {"entries", "relations", "treeNodes", "annotations", "temporalIndexes", "editorDrafts"}) {
    out[table] = Json::array();
    for (auto& r : rows(table)) out[table].push_back(std::move(r));
  }
  return out;
}

}  // namespace lk::testing
