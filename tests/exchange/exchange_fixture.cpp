// The world-package test world.
#include "exchange_fixture.h"

#include <cstdio>
#include <stdexcept>

#include "core/exchange/world_package.h"
#include "core/store/database.h"
#include "core/store/schema.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index.h"
#include "core/worlds/world_library.h"

namespace lk::testing {
namespace {

// The clock always returns kFixedNow as the time. newId hands out prefix, an underscore and an
// eight-digit counter from ids, which is shared across all prefixes: if "entry" is the first
// request, it gets "entry_00000001". The "rel" check runs first. When forced is non-empty, that id
// is returned once and forced is emptied, so a forced "rel" id wins even when "rel" is also the
// failing prefix. Otherwise, a prefix equal to failing throws runtime_error. The state is held in
// shared pointers, so the fixture can set forced or failing after the store is built.
store::Clock countingClock(std::shared_ptr<int> ids, std::shared_ptr<std::string> forced,
                           std::shared_ptr<std::string> failing) {
  store::Clock c;
  c.now = [] { return std::string(kFixedNow); };
  c.newId = [ids, forced, failing](std::string_view prefix) {
    if (prefix == "rel" && !forced->empty()) return std::exchange(*forced, std::string());
    if (!failing->empty() && prefix == *failing) throw std::runtime_error("no id for " + std::string(prefix));
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08d", ++*ids);
    return std::string(prefix) + "_" + digits;
  };
  c.newIdBatch = nullptr;  // batches count with the fixed ids too
  return c;
}

}  // namespace

// The database file is kDatabaseFileName inside the temporary directory. The clock is built from
// the fixture's ids, forcedRelationId and failingPrefix members. Members are initialised in
// declaration order, so dir and these three must be declared before store.
ExchangeTest::ExchangeTest() : store(dir.path() / store::kDatabaseFileName, countingClock(ids, forcedRelationId, failingPrefix)) {}

// The world is filled so that records reference each other across tables. Entries point at
// modules, eras and other entries, through both plain ids and {id,title} objects. There is also a
// relation, a holiday, a wiki entry with its fragment, a map chain (asset, map, layer, feature), a
// material, a writing context pack, tree nodes and annotations. Returns the new world's id.
std::string ExchangeTest::makeFullWorld(const std::string& name) {
  worlds::WorldInput input;
  input.name = name;
  input.tags = {"北境", "群像"};
  const std::string w = worlds::WorldLibrary(store).createWorld(input)["id"];
  const auto id = [&](const char* prefix) { return store.clock().newId(prefix); };
  const auto calendar = time::CalendarRepository(store).ensureDefaultCalendar(w);
  const std::string system = calendar.system["id"], regime = calendar.regime["id"];
  // The record is taken by value. add stamps worldId, fills createdAt and updatedAt with kFixedNow
  // unless the record already has them, writes the row, and returns its id.
  auto add = [&](const char* table, Json record) {
    record["worldId"] = w;
    if (!record.contains("createdAt")) record["createdAt"] = kFixedNow;
    if (!record.contains("updatedAt")) record["updatedAt"] = kFixedNow;
    db().table(table).add(record);
    return record["id"].get<std::string>();
  };
  // This one date serves as the era's start, the hero's born value, and both ends of the reign
  // range. absoluteDay is given as text.
  const Json date = {{"type", "world_date"}, {"calendarSystemId", system}, {"calendarRegimeId", regime}, {"absoluteDay", "1200"},
                     {"precision", "exact_day"}, {"displaySnapshot", "新历 4 年"}};
  // The people id is drawn before the places id, so it takes the lower counter number even though
  // the places module is written first.
  const std::string people = id("module");
  const std::string places = id("module");
  add("modules", {{"id", places}, {"name", "地点"}, {"isSystem", false}, {"sortOrder", 8000}, {"fields", Json::array()}});
  add("modules", {{"id", people},
                  {"name", "角色档案"},
                  {"isSystem", false},
                  {"sortOrder", 9000},
                  {"fields",
                   {{{"id", id("field")}, {"key", "home"}, {"label", "故乡"}, {"type", "entryRef"}, {"allowedModuleIds", {places}}, {"order", 1}},
                    {{"id", id("field")}, {"key", "allies"}, {"label", "同伴"}, {"type", "entryRef"}, {"referenceMode", "multiple"},
                     {"allowedModuleIds", Json::array()}, {"order", 2}},
                    {{"id", id("field")}, {"key", "born"}, {"label", "出生"}, {"type", "worldDate"}, {"order", 3}},
                    {{"id", id("field")}, {"key", "reign"}, {"label", "在位"}, {"type", "worldDateRange"}, {"order", 4}}}}});
  const std::string era = add("eras", {{"id", id("era")}, {"name", "第一纪元"}, {"startDate", date}, {"sortOrder", 1000}});
  const std::string city = add("entries", {{"id", id("entry")}, {"moduleId", places}, {"title", "白塔城"}, {"summary", "城邦"},
                                            {"tags", {"首都"}}, {"fieldValues", Json::object()}, {"sortOrder", 1000}});
  // Both ids are drawn before either row is written, so the hero's allies can name the friend
  // before the friend's row exists.
  const std::string hero = id("entry");
  const std::string friendId = id("entry");
  add("entries", {{"id", hero}, {"moduleId", people}, {"title", "林雾"}, {"eraIds", {era}}, {"sortOrder", 2000},
                  {"fieldValues", {{"home", city}, {"allies", {friendId}}, {"born", date},
                                   {"reign", {{"type", "world_date_range"}, {"calendarSystemId", system}, {"start", date}, {"end", date}}}}}});
  // Here home holds an {id,title} object rather than the bare id the hero uses, so both forms of
  // entryRef value appear in the world.
  add("entries", {{"id", friendId}, {"moduleId", people}, {"title", "伊瑟拉"}, {"sortOrder", 3000},
                  {"fieldValues", {{"home", {{"id", city}, {"title", "白塔城"}}}, {"allies", Json::array()}}}});
  const std::string rel = add("relations", {{"id", id("relation")}, {"fromEntryId", hero}, {"toEntryId", friendId}, {"relationType", "同伴"}});
  time::CalendarRepository(store).saveHolidays(
      w, Json::array({{{"id", id("calendar_holiday")}, {"calendarSystemId", system}, {"calendarRegimeId", regime}, {"name", "霜月节"},
                       {"type", "festival"}, {"monthOrder", 1}, {"day", 1}, {"durationDays", 1}, {"recurrence", "yearly"},
                       {"showInTimeline", true}, {"relatedEntryIds", {hero}},
                       {"createdAt", kFixedNow}, {"updatedAt", kFixedNow}}}));
  const std::string fragment = add("wikiFragments", {{"id", id("wiki_fragment")}, {"sourceType", "entry"}, {"text", "白塔城是城邦核心"}});
  add("wikiEntries", {{"id", id("wiki")}, {"title", "白塔城"}, {"sourceFragmentIds", {fragment}}, {"relatedEntryIds", {city}}});
  const std::string asset = add("mapAssets", {{"id", id("map_asset")}, {"type", "image"}, {"mimeType", "image/png"},
                                              {"dataUrl", "data:image/png;base64,iVBORw0KGgo="}});
  const std::string map = add("worldMaps", {{"id", id("world_map")}, {"name", "大陆"}, {"baseLayer", {{"type", "image"}, {"assetId", asset}}}});
  const std::string layer = add("mapLayers", {{"id", id("map_layer")}, {"mapId", map}, {"name", "默认图层"}, {"order", 1}});
  const std::string feature =
      add("mapFeatures", {{"id", id("map_feature")}, {"mapId", map}, {"layerId", layer}, {"name", "白塔"}, {"bindEntryId", city}});
  add("settingMaterials", {{"id", id("material")}, {"status", "converted"}, {"createdEntryId", city}, {"linkedEntryIds", {city, hero}}});
  // The index is rebuilt after the entries and the holiday exist. The first row it lists becomes
  // the target of both the context pack and the timeline annotation. at(0) throws if the rebuild
  // produced no rows.
  time::TemporalIndexRepository(store).rebuildForWorld(w);
  const std::string row = time::TemporalIndexRepository(store).listByWorld(w).at(0)["id"];
  add("writingContextPacks", {{"id", id("writing_context")}, {"selectedEntryIds", {hero}}, {"selectedRelationIds", {rel}},
                              {"selectedTimelineEventIds", {row}}, {"selectedCounts", {{"entries", 1}, {"relations", 1}, {"timelineEvents", 1}}},
                              {"status", "draft"}, {"contextSnapshot", ""}, {"sourceUpdatedAtFingerprint", ""}});
  // The folder node is written first so that the ref node below can use its id as parentId.
  const std::string folder = add("treeNodes", {{"id", id("tree_node")}, {"treeType", "entry"}, {"scopeType", "module"}, {"scopeId", people},
                                               {"nodeType", "folder"}, {"parentId", nullptr}, {"name", "主角团"}});
  add("treeNodes", {{"id", id("tree_node")}, {"treeType", "entry"}, {"scopeType", "module"}, {"scopeId", people}, {"nodeType", "ref"},
                    {"parentId", folder}, {"refType", "entry"}, {"refId", hero}});
  // The four annotations target an entry, the relation, the timeline row and the map feature, one
  // of each target type.
  add("annotations", {{"id", id("annotation")}, {"targetType", "entry"}, {"targetId", hero}, {"kind", "note"}, {"status", "open"}});
  add("annotations", {{"id", id("annotation")}, {"targetType", "relation"}, {"targetId", rel}, {"kind", "note"}, {"status", "open"}});
  add("annotations", {{"id", id("annotation")}, {"targetType", "timeline"}, {"targetId", row}, {"kind", "note"}, {"status", "open"}});
  add("annotations", {{"id", id("annotation")}, {"targetType", "map"}, {"targetId", feature}, {"kind", "note"}, {"status", "open"}});
  return w;
}

// Returns every row of worlds and of each table in kPackageTables, keyed by table name, so two
// states of the database can be compared whole.
Json ExchangeTest::snapshot() {
  Json all = Json::object();
  all["worlds"] = db().table("worlds").all();
  for (const char* table : exchange::kPackageTables) all[table] = db().table(table).all();
  return all;
}

}  // namespace lk::testing
