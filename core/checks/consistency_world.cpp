// A world's records as the consistency rules see them.
#include "core/checks/consistency_world.h"

#include <optional>

#include "core/checks/consistency_values.h"
#include "core/store/sqlite.h"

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
const char* const kIdOnly[] = {"id"};
const char* const kFeatureMembers[] = {"id", "mapId", "layerId", "name", "bindEntryId"};
const char* const kWikiMembers[] = {"id", "title", "summary", "relatedEntryIds", "sourceFragmentIds", "aliases"};

// One member as json_type names it and as ->> gives it.
std::optional<Json> memberValue(const store::sql::Statement& s, int column) {
  if (s.isNull(column)) return std::nullopt;
  const std::string_view type = s.text(column);
  if (type == "text") return Json(std::string(s.text(column + 1)));
  if (type == "integer") return Json(s.integer(column + 1));
  if (type == "real") return Json(s.real(column + 1));
  if (type == "true") return Json(true);
  if (type == "false") return Json(false);
  if (type == "array" || type == "object") return text::parseJson(s.text(column + 1));
  return std::nullopt;
}

// The records of the world in a table, in id order, with only the members named; a member that is a
// list or a map is the only part parsed here.
template <std::size_t N>
std::vector<Json> readTable(store::Database& db, const char* table, const std::string& worldId,
                            const char* const (&members)[N]) {
  std::string columns;
  for (std::size_t i = 0; i < N; ++i) {
    if (i) columns += ", ";
    const std::string path = std::string("'$.") + members[i] + "'";
    columns += "json_type(doc, " + path + "), doc ->> " + path;
  }
  std::vector<Json> out;
  auto s = db.connection().prepare("SELECT " + columns + " FROM \"" + table + "\" WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  while (s.step()) {
    Json record = Json::object();
    for (std::size_t i = 0; i < N; ++i) {
      if (auto value = memberValue(s, static_cast<int>(2 * i))) record[members[i]] = std::move(*value);
    }
    out.push_back(std::move(record));
  }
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
  w.calendarSystems = readTable(db, "calendarSystems", worldId, kIdOnly);
  w.calendarRegimes = readTable(db, "calendarRegimes", worldId, kIdOnly);
  w.maps = readTable(db, "worldMaps", worldId, kIdOnly);
  w.mapLayers = readTable(db, "mapLayers", worldId, kIdOnly);
  w.mapFeatures = readTable(db, "mapFeatures", worldId, kFeatureMembers);
  w.wikiEntries = readTable(db, "wikiEntries", worldId, kWikiMembers);
  w.wikiFragments = readTable(db, "wikiFragments", worldId, kIdOnly);
  w.index();
  return w;
}

}  // namespace lk::checks
