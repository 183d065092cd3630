// The relation graph test world.
#include "graph/relation_graph_fixture.h"

#include <cstdio>

#include "core/graph/relation_graph_view.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/store/world_repository.h"

namespace lk::testing {
namespace {

// stamp turns minutes after 10:00 on a fixed day into an ISO time. For example, 75 gives 11:15 and
// 20 gives 10:20.
std::string stamp(int minute) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "2026-03-01T%02d:%02d:00.000Z", 10 + minute / 60, minute % 60);
  return buf;
}

}  // namespace

// The default world lives in an in-memory database. The other constructor takes a store, for
// example one on a file.
RelationGraphTest::RelationGraphTest() : RelationGraphTest(std::make_unique<store::Store>(store::Database::openMemory())) {}

// Only 人物 has the faction entryRef field, so only its entries can hold field references. Module
// ids come from the tone, such as module_character, and moduleOf maps each name to its id.
RelationGraphTest::RelationGraphTest(std::unique_ptr<store::Store> given) : store(std::move(given)) {
  const std::string created = "2026-01-01T00:00:00.000Z";
  store::WorldRepository(*store).createWorld({{"id", worldId}, {"name", "雾港"}, {"description", ""},
                                              {"tags", Json::array()}, {"sourceType", "user"},
                                              {"featureSettings", Json::object()}, {"createdAt", created},
                                              {"updatedAt", created}});
  struct ModuleShape {
    const char* name;
    const char* tone;
    int order;
    Json fields;
  };
  const Json factionRef = {{"id", "field_faction"}, {"key", "faction"}, {"label", "所属势力"}, {"type", "entryRef"},
                           {"required", false}, {"order", 1}};
  const std::vector<ModuleShape> shapes = {{"人物", "character", 1000, Json::array({factionRef})},
                                           {"势力", "faction", 2000, Json::array()},
                                           {"地点", "location", 3000, Json::array()}};
  for (const auto& m : shapes) {
    const std::string id = std::string("module_") + m.tone;
    store::ModuleRepository(*store).create({{"id", id}, {"worldId", worldId}, {"name", m.name}, {"colorTone", m.tone},
                                            {"sortOrder", m.order}, {"fields", m.fields}, {"createdAt", created},
                                            {"updatedAt", created}});
    moduleOf[m.name] = id;
  }
}

// Entries and relations share the ids_ counter, so ids never repeat across both. For example,
// entry_0001 is followed by rel_0002. Both times come from minute.
std::string RelationGraphTest::entry(const std::string& module, const std::string& title, int minute, Json extra) {
  char id[32];
  std::snprintf(id, sizeof id, "entry_%04d", ++ids_);
  Json e = {{"id", id},          {"worldId", worldId}, {"moduleId", moduleOf.at(module)},
            {"title", title},    {"summary", ""},      {"notes", ""},
            {"tags", Json::array()}, {"createdAt", stamp(minute)}, {"updatedAt", stamp(minute)}};
  // Keys in extra replace the defaults, which is how the tests set summary, tags or fieldValues.
  for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
  store::EntryRepository(*store).create(e);
  // titles_ remembers the title given to each created entry id.
  titles_[id] = title;
  return id;
}

std::string RelationGraphTest::relate(const std::string& from, const std::string& to, const std::string& type, Json extra) {
  char id[32];
  std::snprintf(id, sizeof id, "rel_%04d", ++ids_);
  Json r = {{"id", id}, {"worldId", worldId}, {"fromEntryId", from}, {"toEntryId", to}, {"relationType", type},
            {"createdAt", "2026-01-01T00:00:00.000Z"}};
  // Keys in extra such as note or fromRoleLabel replace or add to the defaults.
  for (auto it = extra.begin(); it != extra.end(); ++it) r[it.key()] = it.value();
  store::RelationRepository(*store).create(r);
  return id;
}

graph::RelationGraphQuery RelationGraphTest::query(const Json& q) const {
  // The JSON query is bound to this fixture's world.
  return graph::relationGraphQueryFromJson(worldId, q);
}

// The view is read through this fixture's own store, and so through its kept rows.
Json RelationGraphTest::view(const Json& q) { return graph::relationGraphView(*store, query(q)); }

std::vector<std::string> RelationGraphTest::nodeTitles(const Json& v) const {
  std::vector<std::string> out;
  // The titles are listed in the order the view gives its nodes.
  for (const auto& n : v["nodes"]) out.push_back(n["title"]);
  return out;
}

std::vector<std::string> RelationGraphTest::edgeTexts(const Json& v) const {
  std::vector<std::string> out;
  for (const auto& e : v["edges"]) {
    // Each edge is written as "from→to type", which makes expectations short to state.
    out.push_back(e["fromTitle"].get<std::string>() + "→" + e["toTitle"].get<std::string>() + " " +
                  e["relationType"].get<std::string>());
  }
  return out;
}

std::string RelationGraphTest::stored(const char* sql) {
  auto s = store->database()->connection().prepare(sql);
  // The result is the first column of the first row, or "" when there is no row or the value is
  // NULL.
  return s.step() && !s.isNull(0) ? std::string(s.text(0)) : std::string();
}

}  // namespace lk::testing
