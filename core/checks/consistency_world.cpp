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

// The members the rules read of each table's records. Reading only these keeps a large world's notes,
// tags and snapshots out of the program. Absent and null members are both left out, which the rules
// treat alike.
const char* const kEntryMembers[] = {"id", "moduleId", "title", "summary", "fieldValues"};
const char* const kRelationMembers[] = {"id", "fromEntryId", "toEntryId", "relationType"};
const char* const kRowMembers[] = {"id", "entryId", "moduleId", "fieldKey", "calendarSystemId", "calendarRegimeId",
                                   "absoluteDayStart", "absoluteDayEnd", "displaySnapshot", "fieldLabel"};
const char* const kFeatureMembers[] = {"id", "mapId", "layerId", "name", "bindEntryId"};
const char* const kWikiMembers[] = {"id", "title", "summary", "relatedEntryIds", "sourceFragmentIds", "aliases"};

// The records of the world in a table, in id order, with only the members named: SQLite reads each
// document once and hands over the members as one short JSON list, which is all that is parsed here.
template <std::size_t N>
std::vector<Json> readTable(store::Database& db, const char* table, const std::string& worldId,
                            const char* const (&members)[N]) {
  static_assert(N >= 2, "json_extract answers a list only for two paths or more");
  std::string paths;
  for (std::size_t i = 0; i < N; ++i) paths += std::string(", '$.") + members[i] + "'";
  std::vector<Json> out;
  auto s = db.connection().prepare(std::string("SELECT json_extract(doc") + paths + ") FROM \"" + table +
                                   "\" WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  while (s.step()) {
    auto values = text::parseJson(s.text(0));
    if (!values || !values->is_array() || values->size() != N) continue;
    Json record = Json::object();
    for (std::size_t i = 0; i < N; ++i) {
      if (!(*values)[i].is_null()) record[members[i]] = std::move((*values)[i]);
    }
    out.push_back(std::move(record));
  }
  return out;
}

// The ids of the world's records in a table, as records holding only their id.
std::vector<Json> readIds(store::Database& db, const char* table, const std::string& worldId) {
  std::vector<Json> out;
  auto s = db.connection().prepare(std::string("SELECT id FROM \"") + table + "\" WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  while (s.step()) out.push_back(Json{{"id", std::string(s.text(0))}});
  return out;
}

// Whole documents, for the small tables whose records the rules read in full.
std::vector<Json> readDocuments(store::Database& db, const char* table, const std::string& worldId) {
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
  w.modules = readDocuments(db, "modules", worldId);
  w.entries = readTable(db, "entries", worldId, kEntryMembers);
  w.relations = readTable(db, "relations", worldId, kRelationMembers);
  w.indexRows = readTable(db, "temporalIndexes", worldId, kRowMembers);
  w.calendarSystems = readIds(db, "calendarSystems", worldId);
  w.calendarRegimes = readIds(db, "calendarRegimes", worldId);
  w.maps = readIds(db, "worldMaps", worldId);
  w.mapLayers = readIds(db, "mapLayers", worldId);
  w.mapFeatures = readTable(db, "mapFeatures", worldId, kFeatureMembers);
  w.wikiEntries = readTable(db, "wikiEntries", worldId, kWikiMembers);
  w.wikiFragments = readIds(db, "wikiFragments", worldId);
  w.index();
  return w;
}

}  // namespace lk::checks
