// The record rules of an import, kind by kind.
#include "core/exchange/import_plan.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "core/exchange/reference_remap.h"

namespace lk::exchange {
namespace {

// Stands in for an absent table or absent module fields. Loops over it do nothing, and references
// to it stay valid for the program's life.
const Json kEmpty = Json::array();

// Returns the package's member under key, or the empty array when there is none. The member's type
// is not checked here.
const Json& tableOf(const Json& package, const char* key) {
  const auto it = package.find(key);
  return it == package.end() ? kEmpty : *it;
}

const Json* member(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// Gives the string value, or an empty string when the key is absent or not a string. Checks such
// as scopeType == "world" therefore simply fail for odd values.
std::string textOf(const Json& record, const char* key) {
  const Json* v = member(record, key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

// Absent, null and "" all count as no reference. Any other value, such as a number, counts as
// present.
bool isEmptyText(const Json* v) {
  return v == nullptr || v->is_null() || (v->is_string() && v->get_ref<const std::string&>().empty());
}

// Every maps of one import. Kinds that later kinds refer to get their ids before any record is built,
// so a reference to a record that is dropped afterwards still turns into a new id (naming nothing).
struct Maps {
  // relations and wikiFragments are filled while their records are built, not up front. Only kinds
  // built after them can use those two maps.
  IdMap modules, entries, calendarSystems, calendarRegimes, temporalIndexes, eras, mapAssets, worldMaps, mapLayers,
      mapFeatures, wikiEntries, treeNodes, relations, wikiFragments;
};

// Each record with a string id gets a fresh id with the kind's prefix. Records without one are
// skipped here and later receive an id from mappedId that nothing refers to.
void assign(IdMap& map, const Json& records, const char* prefix, const NewId& newId) {
  map.reserve(records.size());
  for (const auto& r : records) {
    if (const Json* id = member(r, "id"); id != nullptr && id->is_string()) map.add(id->get<std::string>(), newId(prefix));
  }
}

// The new id of a record whose kind was mapped up front (a record without an id gets one of its own).
std::string mappedId(const IdMap& map, const Json& record, const char* prefix, const NewId& newId) {
  // The mapped id when the record's id is in the map; otherwise a freshly drawn one.
  if (const Json* id = member(record, "id")) {
    if (auto found = map.find(*id)) return *found;
  }
  return newId(prefix);
}

// A streamed table is handed on in parts of up to this many records, so its writing can start early;
// the first parts are smaller still, so that the writer waits as little as possible for the first.
constexpr std::size_t kStreamPart = 2000;
// flushPart doubles the part size up to kStreamPart, so parts grow 125, 250, 500, 1000, then 2000.
// partSize_ is not reset between tables, so a later table goes on at the size an earlier one
// reached.
constexpr std::size_t kFirstStreamPart = 125;

class Builder {
 public:
  // Holds the package, now and newId by reference, so they must outlive build. With no sink, the
  // plan collects every table. With a sink, the records go to it and the plan's tables stay empty.
  Builder(Json& package, const std::string& now, const NewId& newId, const ImportSink* sink = nullptr)
      : package_(package), now_(now), newId_(newId), sink_(sink) {}

  // The order is the writing order and the order of dependencies. All up-front maps exist before
  // any record is built. Relations and wiki fragments fill their maps while being built, so
  // wikiEntries, writingContextPacks and annotations must come after them.
  ImportPlan build() {
    plan_.worldId = newId_("world");
    assignMaps();
    // package_.at throws when the package has no world, so the worlds table always holds exactly
    // one record.
    add("worlds", {buildWorld()});
    add("modules", each("modules", [&](const Json& m, std::size_t) { return buildModule(m); }));
    add("calendarSystems", each("calendarSystems", [&](const Json& r, std::size_t) {
          return std::optional(stamped(r, mappedId(maps_.calendarSystems, r, "calendar_system", newId_)));
        }));
    add("calendarRegimes", each("calendarRegimes", [&](const Json& r, std::size_t) { return buildRegime(r); }));
    add("entries", eachTaken("entries", [&](Json& r, std::size_t i) { return buildEntry(r, i); }));
    add("relations", eachTaken("relations", [&](Json& r, std::size_t) { return buildRelation(r); }));
    add("wikiFragments", each("wikiFragments", [&](const Json& r, std::size_t) { return buildWikiFragment(r); }));
    add("wikiEntries", each("wikiEntries", [&](const Json& r, std::size_t) { return buildWikiEntry(r); }));
    add("calendarHolidays", each("calendarHolidays", [&](const Json& r, std::size_t) { return buildHoliday(r); }));
    add("eras", each("eras", [&](const Json& r, std::size_t i) { return buildEra(r, i); }));
    add("temporalIndexes", eachTaken("temporalIndexes", [&](Json& r, std::size_t) { return buildTemporalIndex(r); }));
    add("mapAssets", each("mapAssets", [&](const Json& r, std::size_t) { return buildMapAsset(r); }));
    add("worldMaps", each("worldMaps", [&](const Json& r, std::size_t) { return buildWorldMap(r); }));
    add("mapLayers", each("mapLayers", [&](const Json& r, std::size_t) { return buildMapLayer(r); }));
    add("mapFeatures", each("mapFeatures", [&](const Json& r, std::size_t) { return buildMapFeature(r); }));
    add("settingMaterials", each("settingMaterials", [&](const Json& r, std::size_t) { return buildMaterial(r); }));
    add("writingContextPacks", each("writingContextPacks", [&](const Json& r, std::size_t) { return buildWritingPack(r); }));
    add("treeNodes", each("treeNodes", [&](const Json& r, std::size_t) { return buildTreeNode(r); }));
    add("annotations", each("annotations", [&](const Json& r, std::size_t) { return buildAnnotation(r); }));
    // Moving records out of temporalIndexes leaves the array at its original length. This check
    // therefore still tells whether the package carried any.
    plan_.hadTemporalIndexes = !tableOf(package_, "temporalIndexes").empty();
    return std::move(plan_);
  }

 private:
  // moduleFields_ points into the package's own module records. Modules are copied, never moved,
  // so these pointers stay valid while the entries are built.
  void assignMaps() {
    assign(maps_.modules, tableOf(package_, "modules"), "module", newId_);
    assign(maps_.entries, tableOf(package_, "entries"), "entry", newId_);
    assign(maps_.calendarSystems, tableOf(package_, "calendarSystems"), "calendar_system", newId_);
    assign(maps_.calendarRegimes, tableOf(package_, "calendarRegimes"), "calendar_regime", newId_);
    assign(maps_.temporalIndexes, tableOf(package_, "temporalIndexes"), "temporal_index", newId_);
    assign(maps_.eras, tableOf(package_, "eras"), "era", newId_);
    assign(maps_.mapAssets, tableOf(package_, "mapAssets"), "map_asset", newId_);
    assign(maps_.worldMaps, tableOf(package_, "worldMaps"), "world_map", newId_);
    assign(maps_.mapLayers, tableOf(package_, "mapLayers"), "map_layer", newId_);
    assign(maps_.mapFeatures, tableOf(package_, "mapFeatures"), "map_feature", newId_);
    assign(maps_.wikiEntries, tableOf(package_, "wikiEntries"), "wiki", newId_);
    assign(maps_.treeNodes, tableOf(package_, "treeNodes"), "tree_node", newId_);
    maps_.relations.reserve(tableOf(package_, "relations").size());
    maps_.wikiFragments.reserve(tableOf(package_, "wikiFragments").size());
    for (const auto& m : tableOf(package_, "modules")) {
      if (const Json* id = member(m, "id")) moduleFields_.emplace(id->get<std::string>(), &m["fields"]);
    }
  }

  // Without a sink, every table is appended even when empty, giving one table per kind in writing
  // order. With a sink, empty lists are not handed on.
  void add(const char* table, std::vector<Json> records) {
    if (sink_ == nullptr) {
      plan_.tables.push_back({table, std::move(records)});
    } else if (!records.empty()) {
      (*sink_)(table, std::move(records));
    }
  }

  // Hands on the records built so far when they make a part of a streamed table.
  void flushPart(const char* table, std::vector<Json>& out) {
    // Only with a sink. The remainder of a table, below the part size, is handed on by the add
    // call in build after the loop.
    if (sink_ == nullptr || out.size() < partSize_) return;
    add(table, std::move(out));
    partSize_ = std::min(partSize_ * 2, kStreamPart);
    // Resets the moved-from vector to a known empty state before refilling it.
    out = {};
    out.reserve(partSize_);
  }

  template <typename F>
  std::vector<Json> each(const char* key, F&& build) {
    const Json& records = tableOf(package_, key);
    std::vector<Json> out;
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (auto r = build(records[i], i)) out.push_back(std::move(*r));
      flushPart(key, out);
    }
    return out;
  }

  // Like each, for a table whose records the builder may move out of the package (read once only).
  template <typename F>
  std::vector<Json> eachTaken(const char* key, F&& build) {
    // Looks up through the non-const package so that the builder may move records out. An absent
    // table yields no records, as it does in each.
    const auto it = package_.find(key);
    if (it == package_.end()) return {};
    std::vector<Json> out;
    out.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
      if (auto r = build((*it)[i], i)) out.push_back(std::move(*r));
      flushPart(key, out);
    }
    return out;
  }

  // The new id, the new world and both times "now" on a record of the new world.
  void stamp(Json& out, std::string id) const {
    out["id"] = std::move(id);
    out["worldId"] = plan_.worldId;
    out["createdAt"] = now_;
    out["updatedAt"] = now_;
  }

  // A copy with the new id, the new world and both times "now".
  Json stamped(const Json& record, std::string id) const {
    Json out = record;
    stamp(out, std::move(id));
    return out;
  }

  // The record itself, moved out of the package, stamped like a copy.
  Json taken(Json& record, std::string id) const {
    Json out = std::move(record);
    stamp(out, std::move(id));
    return out;
  }

  // The field mapped, or erased when it names nothing in the map (absent stays absent).
  static void mapOrErase(Json& record, const char* key, const IdMap& map) {
    const auto it = record.find(key);
    if (it == record.end()) return;
    if (auto id = map.find(*it)) {
      *it = *id;
    } else {
      record.erase(key);
    }
  }

  // A list of ids mapped, unmapped ones removed; a missing or odd list becomes empty.
  static Json mappedList(const Json& record, const char* key, const IdMap& map) {
    // Keeps the list's order. For example, ["a","x","b"] with only a and b mapped gives [new a,
    // new b].
    Json out = Json::array();
    const Json* list = member(record, key);
    if (list == nullptr || !list->is_array()) return out;
    for (const auto& id : *list) {
      if (auto found = map.find(id)) out.push_back(*found);
    }
    return out;
  }

  static void mapListIfPresent(Json& record, const char* key, const IdMap& map) {
    // Unlike assigning mappedList directly, a list the record lacks stays absent instead of
    // becoming [].
    if (record.contains(key)) record[key] = mappedList(record, key, map);
  }

  // A numeric sortOrder is kept. Otherwise the record's position sets it: the third record, at
  // position 2, gets 3000.
  static Json sortPosition(const Json& record, std::size_t position) {
    const Json* v = member(record, "sortOrder");
    if (v != nullptr && v->is_number()) return *v;
    return Json(static_cast<std::int64_t>((position + 1) * 1000));
  }

  // The copy keeps every other world field. It drops the source link and last-visited data, and
  // marks the world as a user world.
  Json buildWorld() const {
    const Json& world = package_.at("world");
    Json out = world;
    out["id"] = plan_.worldId;
    out["name"] = textOf(world, "name") + "（导入）";
    out["sourceType"] = "user";
    out.erase("sourceId");
    out.erase("lastVisitedRoute");
    out.erase("lastVisitedAt");
    out["createdAt"] = now_;
    out["updatedAt"] = now_;
    return out;
  }

  // Each field gets a new id and an order of 1, 2, 3… following the package's array. Only entryRef
  // fields have allowedModuleIds rewritten; other fields keep theirs as they are.
  std::optional<Json> buildModule(const Json& m) {
    Json out = stamped(m, mappedId(maps_.modules, m, "module", newId_));
    Json fields = Json::array();
    std::int64_t order = 0;
    for (const auto& f : m["fields"]) {
      Json field = f;
      field["id"] = newId_("field");
      field["order"] = ++order;
      if (textOf(f, "type") == "entryRef") field["allowedModuleIds"] = mappedList(f, "allowedModuleIds", maps_.modules);
      fields.push_back(std::move(field));
    }
    out["fields"] = std::move(fields);
    return out;
  }

  std::optional<Json> buildRegime(const Json& r) {
    // A regime whose calendar system is not in the package is dropped.
    auto system = maps_.calendarSystems.find(r.value("calendarSystemId", Json()));
    if (!system) return std::nullopt;
    Json out = stamped(r, mappedId(maps_.calendarRegimes, r, "calendar_regime", newId_));
    out["calendarSystemId"] = *system;
    mapOrErase(out, "reformEventId", maps_.entries);
    return out;
  }

  std::optional<Json> buildEntry(Json& r, std::size_t position) {
    // Everything read from the package's record is read before the record is moved into the plan.
    std::string id = mappedId(maps_.entries, r, "entry", newId_);
    std::optional<std::string> moduleId;
    const Json* fields = nullptr;
    if (const Json* oldModule = member(r, "moduleId")) {
      // Field definitions are looked up by the old module id, and only when the module maps.
      if ((moduleId = maps_.modules.find(*oldModule))) fields = moduleFields_.at(oldModule->get<std::string>());
    }
    Json sortOrder = sortPosition(r, position);
    Json out = taken(r, std::move(id));
    if (moduleId) out["moduleId"] = std::move(*moduleId);
    const Json* values = member(out, "fieldValues");
    // With no mapped module, the values are remapped against no field definitions.
    out["fieldValues"] = remapImportedEntryFieldValues(values != nullptr ? *values : Json(), fields != nullptr ? *fields : kEmpty,
                                                       {maps_.entries, maps_.calendarSystems, maps_.calendarRegimes});
    mapListIfPresent(out, "eraIds", maps_.eras);
    out["sortOrder"] = std::move(sortOrder);
    return out;
  }

  std::optional<Json> buildRelation(Json& r) {
    // A new id is drawn and recorded even for a relation that is dropped next. Writing packs and
    // annotations pointing at it still get an id, which then names nothing.
    auto from = maps_.entries.find(r.value("fromEntryId", Json()));
    auto to = maps_.entries.find(r.value("toEntryId", Json()));
    const std::string id = newId_("rel");
    if (const Json* old = member(r, "id")) maps_.relations.add(old->get<std::string>(), id);
    if (!from || !to) return std::nullopt;
    Json out = std::move(r);
    out["id"] = id;
    out["worldId"] = plan_.worldId;
    out["fromEntryId"] = *from;
    out["toEntryId"] = *to;
    // Relations and wiki fragments get only createdAt here, not updatedAt.
    out["createdAt"] = now_;
    return out;
  }

  // Fragments are never dropped. Each gets a new id recorded for wikiEntries' sourceFragmentIds,
  // which are built later.
  std::optional<Json> buildWikiFragment(const Json& r) {
    const std::string id = newId_("wiki_fragment");
    if (const Json* old = member(r, "id")) maps_.wikiFragments.add(old->get<std::string>(), id);
    Json out = r;
    out["id"] = id;
    out["worldId"] = plan_.worldId;
    out["createdAt"] = now_;
    return out;
  }

  std::optional<Json> buildWikiEntry(const Json& r) {
    Json out = stamped(r, mappedId(maps_.wikiEntries, r, "wiki", newId_));
    mapListIfPresent(out, "sourceFragmentIds", maps_.wikiFragments);
    mapListIfPresent(out, "relatedEntryIds", maps_.entries);
    return out;
  }

  // A holiday needs its calendar system. A regime that does not map is removed rather than
  // dropping the holiday.
  std::optional<Json> buildHoliday(const Json& r) {
    auto system = maps_.calendarSystems.find(r.value("calendarSystemId", Json()));
    if (!system) return std::nullopt;
    Json out = stamped(r, newId_("calendar_holiday"));
    out["calendarSystemId"] = *system;
    mapOrErase(out, "calendarRegimeId", maps_.calendarRegimes);
    mapListIfPresent(out, "relatedEntryIds", maps_.entries);
    return out;
  }

  std::optional<Json> buildEra(const Json& r, std::size_t position) {
    Json out = stamped(r, mappedId(maps_.eras, r, "era", newId_));
    for (const char* key : {"startDate", "endDate"}) {
      // The dates are read from the package's record, so they are rewritten against the new
      // calendar ids.
      if (const Json* date = member(r, key)) out[key] = remapImportedWorldDateValue(*date, maps_.calendarSystems, maps_.calendarRegimes);
    }
    out["sortOrder"] = sortPosition(r, position);
    return out;
  }

  // Both the entry and the module must map, or the index record is dropped.
  std::optional<Json> buildTemporalIndex(Json& r) {
    auto entry = maps_.entries.find(r.value("entryId", Json()));
    auto module = maps_.modules.find(r.value("moduleId", Json()));
    if (!entry || !module) return std::nullopt;
    std::string id = mappedId(maps_.temporalIndexes, r, "temporal_index", newId_);
    Json out = taken(r, std::move(id));
    out["entryId"] = *entry;
    out["moduleId"] = *module;
    mapOrErase(out, "calendarSystemId", maps_.calendarSystems);
    mapOrErase(out, "calendarRegimeId", maps_.calendarRegimes);
    return out;
  }

  std::optional<Json> buildMapAsset(const Json& r) {
    Json out = r;
    out["id"] = mappedId(maps_.mapAssets, r, "map_asset", newId_);
    out["worldId"] = plan_.worldId;
    // A map asset keeps its own createdAt when it has one and gets no updatedAt.
    if (!out.contains("createdAt")) out["createdAt"] = now_;
    return out;
  }

  std::optional<Json> buildWorldMap(const Json& r) {
    Json out = stamped(r, mappedId(maps_.worldMaps, r, "world_map", newId_));
    if (const Json* base = member(r, "baseLayer")) {
      // The base layer is removed unless it is an object whose assetId maps.
      auto asset = base->is_object() ? maps_.mapAssets.find(base->value("assetId", Json())) : std::nullopt;
      if (asset) {
        out["baseLayer"]["assetId"] = *asset;
      } else {
        out.erase("baseLayer");
      }
    }
    return out;
  }

  std::optional<Json> buildMapLayer(const Json& r) {
    auto map = maps_.worldMaps.find(r.value("mapId", Json()));
    if (!map) return std::nullopt;
    Json out = stamped(r, mappedId(maps_.mapLayers, r, "map_layer", newId_));
    out["mapId"] = *map;
    return out;
  }

  std::optional<Json> buildMapFeature(const Json& r) {
    auto map = maps_.worldMaps.find(r.value("mapId", Json()));
    auto layer = maps_.mapLayers.find(r.value("layerId", Json()));
    if (!map || !layer) return std::nullopt;
    Json out = stamped(r, mappedId(maps_.mapFeatures, r, "map_feature", newId_));
    out["mapId"] = *map;
    out["layerId"] = *layer;
    mapOrErase(out, "bindEntryId", maps_.entries);
    return out;
  }

  std::optional<Json> buildMaterial(const Json& r) {
    Json out = stamped(r, newId_("material"));
    mapOrErase(out, "createdEntryId", maps_.entries);
    mapListIfPresent(out, "linkedEntryIds", maps_.entries);
    return out;
  }

  // The pack becomes a fresh draft. Its selections are remapped, its counts are recounted from the
  // remapped lists, and earlier snapshots and check results are cleared.
  std::optional<Json> buildWritingPack(const Json& r) {
    Json out = stamped(r, newId_("writing_context"));
    out["selectedEntryIds"] = mappedList(r, "selectedEntryIds", maps_.entries);
    out["selectedRelationIds"] = mappedList(r, "selectedRelationIds", maps_.relations);
    out["selectedTimelineEventIds"] = mappedList(r, "selectedTimelineEventIds", maps_.temporalIndexes);
    out["selectedCounts"] = Json{{"entries", out["selectedEntryIds"].size()},
                                 {"relations", out["selectedRelationIds"].size()},
                                 {"timelineEvents", out["selectedTimelineEventIds"].size()}};
    out["status"] = "draft";
    out["contextSnapshot"] = "";
    out["sourceUpdatedAtFingerprint"] = "";
    out.erase("checkSummary");
    out.erase("lastDraftText");
    out.erase("lastDraftCheckSummary");
    return out;
  }

  std::optional<Json> buildTreeNode(const Json& r) {
    const std::string scopeType = textOf(r, "scopeType");
    std::optional<std::string> scope;
    if (scopeType == "world") {
      scope = plan_.worldId;
    } else {
      // Any scopeType other than world or module is looked up among the entries.
      scope = (scopeType == "module" ? maps_.modules : maps_.entries).find(r.value("scopeId", Json()));
    }
    if (!scope) return std::nullopt;
    Json out = stamped(r, mappedId(maps_.treeNodes, r, "tree_node", newId_));
    out["scopeId"] = *scope;
    const std::string refType = textOf(r, "refType");
    const IdMap* refMap = refType == "entry" ? &maps_.entries : refType == "module" ? &maps_.modules : refType == "era" ? &maps_.eras : nullptr;
    const Json* ref = member(r, "refId");
    // A node that references an entry, module or era which does not map is dropped. Other refTypes
    // keep refId unchanged.
    if (refMap != nullptr && !isEmptyText(ref)) {
      auto id = refMap->find(*ref);
      if (!id) return std::nullopt;
      out["refId"] = *id;
    }
    const Json* parent = member(r, "parentId");
    // A missing or unmapped parent makes the node a root (null parentId).
    const auto parentId = isEmptyText(parent) ? std::nullopt : maps_.treeNodes.find(*parent);
    out["parentId"] = parentId ? Json(*parentId) : Json(nullptr);
    mapOrErase(out, "linkedEntryId", maps_.entries);
    return out;
  }

  std::optional<Json> buildAnnotation(const Json& r) {
    // entry, field and career targets all resolve through the entry map. An unknown targetType
    // drops the annotation.
    const std::string type = textOf(r, "targetType");
    const Json target = r.value("targetId", Json());
    std::optional<std::string> id;
    if (type == "entry" || type == "field" || type == "career") {
      id = maps_.entries.find(target);
    } else if (type == "relation") {
      id = maps_.relations.find(target);
    } else if (type == "timeline") {
      id = maps_.temporalIndexes.find(target);
    } else if (type == "map") {
      id = maps_.worldMaps.find(target);
      // A map target is tried as a map first, then as a layer, then as a feature.
      if (!id) id = maps_.mapLayers.find(target);
      if (!id) id = maps_.mapFeatures.find(target);
    }
    if (!id) return std::nullopt;
    Json out = stamped(r, newId_("annotation"));
    out["targetId"] = *id;
    return out;
  }

  Json& package_;
  const std::string& now_;
  const NewId& newId_;
  const ImportSink* sink_;
  std::size_t partSize_ = kFirstStreamPart;
  Maps maps_;
  std::unordered_map<std::string, const Json*> moduleFields_;
  ImportPlan plan_;
};

}  // namespace

// Throws invalid_argument for a name not present. A streamed plan has no tables, so every name
// throws there.
const std::vector<Json>& ImportPlan::table(std::string_view name) const {
  for (const auto& t : tables) {
    if (name == t.name) return t.records;
  }
  throw std::invalid_argument("no table " + std::string(name) + " in an import");
}

ImportPlan buildImportPlan(Json&& package, const std::string& now, const NewId& newId) {
  return Builder(package, now, newId).build();
}

ImportPlan streamImportPlan(Json&& package, const std::string& now, const NewId& newId, const ImportSink& sink) {
  return Builder(package, now, newId, &sink).build();
}

// Works on a copy, so the caller's package is left as it was.
ImportPlan buildImportPlan(const Json& package, const std::string& now, const NewId& newId) {
  Json copy = package;
  return Builder(copy, now, newId).build();
}

}  // namespace lk::exchange
