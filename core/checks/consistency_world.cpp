// A world's records as the consistency rules see them.
#include "core/checks/consistency_world.h"

#include <optional>

#include "core/checks/consistency_values.h"
#include "core/store/repository_support.h"
#include "core/text/json_fast_parse.h"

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

// The world's rows of the table in id order: `columns` after the id, each row made into a record by
// `make` (nothing drops the row).
template <typename Make>
std::vector<Json> readInIdOrder(store::Database& db, const char* table, const std::string& worldId,
                                const std::string& columns, Make make) {
  auto s = db.connection().prepare("SELECT id, " + columns + " FROM \"" + table + "\" WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  std::vector<Json> out;
  while (s.step()) {
    if (std::optional<Json> record = make(s)) out.push_back(std::move(*record));
  }
  return out;
}

// The records of the world in a table, in id order, with only the members named: SQLite reads each
// document once and hands over the members as one short JSON list, which is all that is parsed here.
template <std::size_t N>
std::vector<Json> readTable(store::Database& db, const char* table, const std::string& worldId,
                            const char* const (&members)[N]) {
  static_assert(N >= 2, "json_extract answers a list only for two paths or more");
  std::string paths;
  for (std::size_t i = 0; i < N; ++i) paths += std::string(", '$.") + members[i] + "'";
  return readInIdOrder(db, table, worldId, "json_extract(doc" + paths + ")",
                       [&](store::sql::Statement& s) -> std::optional<Json> {
                         auto values = text::parseJsonFast(s.text(1));
                         if (!values || !values->is_array() || values->size() != N) return std::nullopt;
                         Json record = Json::object();
                         auto& kept = record.get_ref<Json::object_t&>();
                         kept.reserve(N);
                         for (std::size_t i = 0; i < N; ++i) {
                           if (!(*values)[i].is_null()) kept.emplace_back(members[i], std::move((*values)[i]));
                         }
                         return record;
                       });
}

// The relations, the largest table, from their own columns: the table keeps each of the four members
// as a generated column (json_extract of the document, the very reading readTable asks SQLite for), so
// most rows need no JSON at all. A column's text is taken as the member's string only when parsing the
// member could not give anything else: SQL text that does not open like a list or a map, in clean
// UTF-8 (which is all a parser returns), from a document holding no escaped U+0000 (where SQLite's
// reading stops short). A row with a number, a list, a map or any of those doubts is read from its
// document like every other table.
std::vector<Json> readRelations(store::Database& db, const std::string& worldId) {
  static_assert(std::size(kRelationMembers) == 4);
  std::string paths;
  for (const char* member : kRelationMembers) paths += std::string(", '$.") + member + "'";
  const std::string fromDocument = "SELECT json_extract(doc" + paths + ") FROM relations WHERE id = ?1";
  return readInIdOrder(
      db, "relations", worldId,
      "fromEntryId, toEntryId, relationType, typeof(fromEntryId) IN ('text', 'null') AND "
      "typeof(toEntryId) IN ('text', 'null') AND typeof(relationType) IN ('text', 'null') AND "
      "instr(doc, '\\u0000') = 0",
      [&](store::sql::Statement& s) -> std::optional<Json> {
        bool plain = s.integer(4) == 1;
        for (int column = 1; plain && column <= 3; ++column) {
          if (s.isNull(column)) continue;
          const std::string_view value = s.text(column);
          plain = (value.empty() || (value.front() != '[' && value.front() != '{')) && text::isCleanJsonText(value);
        }
        Json record = Json::object();
        if (plain) {
          auto& kept = record.get_ref<Json::object_t&>();
          kept.reserve(4);
          for (int column = 0; column <= 3; ++column) {
            if (!s.isNull(column)) kept.emplace_back(kRelationMembers[column], std::string(s.text(column)));
          }
          return record;
        }
        auto one = db.connection().prepare(fromDocument);
        one.bind(1, s.text(0));
        if (!one.step()) return std::nullopt;
        auto values = text::parseJsonFast(one.text(0));
        if (!values || !values->is_array() || values->size() != 4) return std::nullopt;
        for (std::size_t i = 0; i < 4; ++i) {
          if (!(*values)[i].is_null()) record[kRelationMembers[i]] = std::move((*values)[i]);
        }
        return record;
      });
}

// The ids of the world's records in a table, as records holding only their id.
std::vector<Json> readIds(store::Database& db, const char* table, const std::string& worldId) {
  std::vector<Json> out;
  auto s = db.connection().prepare(std::string("SELECT id FROM \"") + table + "\" WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  while (s.step()) out.push_back(Json{{"id", std::string(s.text(0))}});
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
  w.modules = store::detail::worldDocuments(db, "modules", worldId);
  w.entries = readTable(db, "entries", worldId, kEntryMembers);
  w.relations = readRelations(db, worldId);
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
