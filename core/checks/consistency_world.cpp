// A world's records as the consistency rules see them.
#include "core/checks/consistency_world.h"

#include "core/checks/consistency_values.h"

namespace lk::checks {
namespace {

std::string idOf(const Json& record) { return stringMember(record, "id").value_or(""); }

template <typename Map>
void byId(const std::vector<Json>& records, Map& out) {
  out.reserve(records.size());
  for (const auto& r : records) out.emplace(idOf(r), &r);
}

void idSet(const std::vector<Json>& records, std::unordered_set<std::string>& out) {
  out.reserve(records.size());
  for (const auto& r : records) out.insert(idOf(r));
}

// Parses the documents of a table's rows of the world, in id order.
std::vector<Json> readTable(store::Database& db, const char* table, const std::string& worldId) {
  std::vector<Json> out;
  auto s = db.connection().prepare(std::string("SELECT doc FROM \"") + table + "\" WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  while (s.step()) {
    auto doc = text::parseJson(s.text(0));
    if (doc && doc->is_object()) out.push_back(std::move(*doc));
  }
  return out;
}

}  // namespace

void CheckedWorld::index() {
  byId(modules, moduleById);
  byId(entries, entryById);
  idSet(calendarSystems, calendarSystemIds);
  idSet(calendarRegimes, calendarRegimeIds);
  idSet(maps, mapIds);
  idSet(mapLayers, mapLayerIds);
  idSet(wikiFragments, wikiFragmentIds);
}

const Json* CheckedWorld::module(const std::string& id) const {
  const auto it = moduleById.find(id);
  return it == moduleById.end() ? nullptr : it->second;
}

const Json* CheckedWorld::entry(const std::string& id) const {
  const auto it = entryById.find(id);
  return it == entryById.end() ? nullptr : it->second;
}

CheckedWorld readCheckedWorld(store::Database& db, const std::string& worldId) {
  CheckedWorld w;
  w.modules = readTable(db, "modules", worldId);
  w.entries = readTable(db, "entries", worldId);
  w.relations = readTable(db, "relations", worldId);
  w.indexRows = readTable(db, "temporalIndexes", worldId);
  w.calendarSystems = readTable(db, "calendarSystems", worldId);
  w.calendarRegimes = readTable(db, "calendarRegimes", worldId);
  w.maps = readTable(db, "worldMaps", worldId);
  w.mapLayers = readTable(db, "mapLayers", worldId);
  w.mapFeatures = readTable(db, "mapFeatures", worldId);
  w.wikiEntries = readTable(db, "wikiEntries", worldId);
  w.wikiFragments = readTable(db, "wikiFragments", worldId);
  w.index();
  return w;
}

}  // namespace lk::checks
