// The record rules of an import, one case per record kind and rule: a package of known records, one
// more record of the kind under test, and the record the import builds from it (or none).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/exchange/import_plan.h"
#include "core/exchange/world_package.h"

namespace lk::exchange {
namespace {

// The clock value handed to buildImportPlan. Every "@now" placeholder must equal it exactly, so a
// time the import kept instead of renewing fails the match.
constexpr const char* kNow = "2026-05-01T08:00:00.000Z";

// Every record carries its old id under "was", so the test finds what it became.
Json rec(const std::string& id, Json fields) {
  // Each record starts in the package's old world "w_old". The fields are merged afterwards, so a
  // case could still override id or worldId.
  Json out{{"id", id}, {"worldId", "w_old"}};
  for (auto& [k, v] : fields.items()) out[k] = v;
  // Set after the fields, so "was" always follows the record's own keys in key order. Expectations
  // therefore put "was" after those keys and before any key the import appends, such as a
  // createdAt or updatedAt the record lacked.
  out["was"] = id;
  return out;
}

// These are the known records every case can point at, including deliberate orphans: regime
// cr_lost names the absent system cs_gone, layer l_lost names the absent map wm_gone, and module
// fields allow the absent module m_gone. A case adds exactly one record to this, so the added
// record's position in its table is fixed; for example, an added entry is always the third.
Json basePackage() {
  // m1's fields cover a single reference ("friend"), a multiple reference ("allies"), both date
  // kinds and a text field. Entry cases rely on these keys to test how field values are rewritten.
  Json fields = Json::array({
      {{"id", "f_a"}, {"key", "friend"}, {"type", "entryRef"}, {"allowedModuleIds", {"m1", "m_gone"}}, {"order", 9}},
      {{"id", "f_b"}, {"key", "allies"}, {"type", "entryRef"}, {"referenceMode", "multiple"}},
      {{"id", "f_c"}, {"key", "born"}, {"type", "worldDate"}},
      {{"id", "f_d"}, {"key", "life"}, {"type", "worldDateRange"}},
      {{"id", "f_e"}, {"key", "note"}, {"type", "text"}, {"allowedModuleIds", {"m_gone"}}},
  });
  return Json{
      {"version", "1.11.0"},
      {"exportedAt", "2026-01-01T00:00:00.000Z"},
      {"world", {{"id", "w_old"}, {"name", "北境"}, {"sourceType", "sample"}, {"sourceId", "sky-era-v1"},
                 {"lastVisitedRoute", "/world/w_old/map"}, {"lastVisitedAt", "x"}, {"featureSettings", {{"map", true}}},
                 {"createdAt", "old"}, {"updatedAt", "old"}}},
      {"modules", {rec("m1", {{"name", "人物"}, {"fields", fields}})}},
      {"entries", {rec("e1", {{"moduleId", "m1"}, {"sortOrder", 5}}), rec("e2", {{"moduleId", "m1"}})}},
      {"relations", {rec("r1", {{"fromEntryId", "e1"}, {"toEntryId", "e2"}})}},
      {"calendarSystems", {rec("cs1", {{"name", "新历"}})}},
      {"calendarRegimes", {rec("cr1", {{"calendarSystemId", "cs1"}}), rec("cr_lost", {{"calendarSystemId", "cs_gone"}})}},
      {"eras", {rec("era1", {{"name", "第一纪元"}})}},
      {"temporalIndexes", {rec("ti1", {{"entryId", "e1"}, {"moduleId", "m1"}})}},
      {"mapAssets", {rec("a1", {{"dataUrl", "data:image/png;base64,AA=="}})}},
      {"worldMaps", {rec("wm1", {{"baseLayer", {{"type", "image"}, {"assetId", "a1"}}}})}},
      {"mapLayers", {rec("l1", {{"mapId", "wm1"}}), rec("l_lost", {{"mapId", "wm_gone"}})}},
      {"mapFeatures", {rec("mf1", {{"mapId", "wm1"}, {"layerId", "l1"}})}},
      {"wikiFragments", {rec("wf1", {{"text", "片段"}})}},
      {"wikiEntries", {rec("wk1", {{"title", "词条"}})}},
      {"treeNodes", {rec("tn1", {{"scopeType", "world"}, {"scopeId", "w_old"}, {"refType", "folder"}})}},
  };
}

// One rule check: the record added to `table`, and the whole record expected back, with
// placeholders for the values the import makes up.
struct Case {
  // Shown through SCOPED_TRACE, so a failure names the rule that broke.
  const char* name;
  const char* table;  // the package table the record is added to
  Json record;
  Json want;  // null: the record is dropped
};

// Placeholders in expectations: "@now", "@world" (the new world), "@id:<old>" (what that record became),
// "@fresh:<prefix>" (a new id of that prefix naming no record of the package).
class Matcher {
 public:
  // Maps each old id to its new id by reading "was" from every built record of every table. The
  // world record carries no "was" and is matched through "@world" instead. Dropped records leave
  // no entry, so an "@id:" naming one can never match.
  Matcher(const ImportPlan& plan) : plan_(plan) {
    for (const auto& t : plan.tables) {
      for (const auto& r : t.records) {
        if (r.contains("was")) ids_[r["was"].get<std::string>()] = r["id"].get<std::string>();
      }
    }
  }

  ::testing::AssertionResult matches(const Json& actual, const Json& want, const std::string& path = "$") const {
    // Only strings that begin with "@" are placeholders. A string such as "@other" that fits none
    // of the four forms falls through to the plain equality at the end.
    if (want.is_string()) {
      const std::string w = want.get<std::string>();
      // rfind with position 0 only tests whether the string starts with the given text.
      if (w.rfind("@", 0) == 0) {
        if (!actual.is_string()) return fail(path, "not a string: " + actual.dump());
        const std::string a = actual.get<std::string>();
        if (w == "@now") return a == kNow ? ok() : fail(path, a);
        // "@world" compares against the id the plan gave the new world record.
        if (w == "@world") return a == plan_.worldId ? ok() : fail(path, a);
        if (w.rfind("@id:", 0) == 0) {
          // substr(4) strips "@id:", so "@id:e1" looks up e1. It passes only if e1 was built and
          // its new id equals the actual value exactly.
          const auto it = ids_.find(w.substr(4));
          return it != ids_.end() && it->second == a ? ok() : fail(path, a + " is not the new id of " + w.substr(4));
        }
        if (w.rfind("@fresh:", 0) == 0) {
          // "@fresh:field" becomes the prefix "field_", which matches the "<prefix>_<n>" ids that
          // plan() hands out. The value also fails if some packaged record was given that same id.
          const std::string prefix = w.substr(7) + "_";
          bool named = false;
          // Only the new ids of records carrying "was" are checked, so two fresh placeholders may
          // still both match one value.
          for (const auto& [old, now] : ids_) named = named || now == a;
          return a.rfind(prefix, 0) == 0 && !named ? ok() : fail(path, a + " is not a fresh " + prefix);
        }
      }
    }
    if (want.is_object()) {
      // Objects must be the same size, and their keys must line up position by position. The
      // expectation therefore pins the order of keys in the built record, not only their values.
      if (!actual.is_object() || actual.size() != want.size()) return fail(path, actual.dump() + " vs " + want.dump());
      auto a = actual.begin();
      for (auto w = want.begin(); w != want.end(); ++w, ++a) {
        if (a.key() != w.key()) return fail(path, "key " + a.key() + " where " + w.key() + " was expected");
        if (auto r = matches(a.value(), w.value(), path + "." + w.key()); !r) return r;
      }
      return ok();
    }
    if (want.is_array()) {
      // Arrays are compared element by element and must be the same length. An array with one
      // reference dropped is one element shorter and fails here before any element is compared.
      if (!actual.is_array() || actual.size() != want.size()) return fail(path, actual.dump() + " vs " + want.dump());
      for (std::size_t i = 0; i < want.size(); ++i) {
        if (auto r = matches(actual[i], want[i], path + "[" + std::to_string(i) + "]"); !r) return r;
      }
      return ok();
    }
    // Numbers, booleans, null and non-placeholder strings compare by equality; for example,
    // sortOrder 1.5 must come back as 1.5.
    return actual == want ? ok() : fail(path, actual.dump() + " vs " + want.dump());
  }

 private:
  static ::testing::AssertionResult ok() { return ::testing::AssertionSuccess(); }
  // The path, such as "$.fields[1].order", locates the first mismatch; matching stops there.
  static ::testing::AssertionResult fail(const std::string& path, const std::string& why) {
    return ::testing::AssertionFailure() << path << ": " << why;
  }
  // Held by reference, so a Matcher must not outlive the plan it was built from. The tests create
  // it as a temporary inside the check itself.
  const ImportPlan& plan_;
  std::map<std::string, std::string> ids_;
};

// Ids come out as "<prefix>_<n>", with one counter shared by every prefix and counting from 1 in
// call order. For example, if the third id requested has prefix "field", it is "field_3". The
// shared_ptr keeps a single count even when the callback is copied.
ImportPlan plan(const Json& package) {
  auto counter = std::make_shared<int>(0);
  return buildImportPlan(package, kNow, [counter](std::string_view prefix) {
    return std::string(prefix) + "_" + std::to_string(++*counter);
  });
}

TEST(ImportRules, EachKindRewritesItsReferencesAndDropsOrphans) {
  // wd is a world date naming cs1 and cr1. wdNew is what every such value must become: both
  // calendar ids replaced, the day left unchanged.
  const Json wd = {{"type", "world_date"}, {"calendarSystemId", "cs1"}, {"calendarRegimeId", "cr1"}, {"day", "12"}};
  const Json wdNew = {{"type", "world_date"}, {"calendarSystemId", "@id:cs1"}, {"calendarRegimeId", "@id:cr1"}, {"day", "12"}};
  // Worked traces: m2's field orders 4, none, none become 1, 2, 3 by position. Its entryRef scope
  // keeps m1 (remapped) and drops the unknown m9, while the text field's scope stays ["m9"]. The
  // era is second in its table and gets sortOrder 2000. The added entry is third and gets 3000
  // when its sortOrder is the string "7" or missing, while a numeric 1.5 is kept. The era's end
  // regime cr_lost, dropped along with its system, gets a fresh id. The writing pack's counts
  // become 1, 1, 1, taken from the selections that survive.
  const Case cases[] = {
      {"module: fields get new ids and orders, entryRef scopes mapped", "modules",
       rec("m2", {{"name", "势力"}, {"fields", {{{"id", "f1"}, {"key", "a"}, {"type", "entryRef"}, {"allowedModuleIds", {"m1", "m9"}}, {"order", 4}},
                                                 {{"key", "b"}, {"type", "entryRef"}},
                                                 {{"id", "f3"}, {"key", "c"}, {"type", "text"}, {"allowedModuleIds", {"m9"}}}}}}),
       {{"id", "@id:m2"}, {"worldId", "@world"}, {"name", "势力"},
        {"fields", {{{"id", "@fresh:field"}, {"key", "a"}, {"type", "entryRef"}, {"allowedModuleIds", {"@id:m1"}}, {"order", 1}},
                    {{"key", "b"}, {"type", "entryRef"}, {"id", "@fresh:field"}, {"order", 2}, {"allowedModuleIds", Json::array()}},
                    {{"id", "@fresh:field"}, {"key", "c"}, {"type", "text"}, {"allowedModuleIds", {"m9"}}, {"order", 3}}}},
        {"was", "m2"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"calendar system: new id and times", "calendarSystems", rec("cs2", {{"name", "旧历"}, {"createdAt", "old"}}),
       {{"id", "@id:cs2"}, {"worldId", "@world"}, {"name", "旧历"}, {"createdAt", "@now"}, {"was", "cs2"}, {"updatedAt", "@now"}}},
      {"regime: system and reform event mapped", "calendarRegimes",
       rec("cr2", {{"calendarSystemId", "cs1"}, {"reformEventId", "e1"}}),
       {{"id", "@id:cr2"}, {"worldId", "@world"}, {"calendarSystemId", "@id:cs1"}, {"reformEventId", "@id:e1"}, {"was", "cr2"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"regime: unknown reform event removed", "calendarRegimes", rec("cr3", {{"calendarSystemId", "cs1"}, {"reformEventId", "e_gone"}}),
       {{"id", "@id:cr3"}, {"worldId", "@world"}, {"calendarSystemId", "@id:cs1"}, {"was", "cr3"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"regime: dropped without its system", "calendarRegimes", rec("cr4", {{"calendarSystemId", "cs_gone"}}), nullptr},
      {"era: dates rewritten, position sort order", "eras",
       rec("era2", {{"startDate", wd}, {"endDate", {{"type", "world_date"}, {"calendarSystemId", "cs_gone"}, {"calendarRegimeId", "cr_lost"}}}}),
       {{"id", "@id:era2"}, {"worldId", "@world"}, {"startDate", wdNew},
        {"endDate", {{"type", "world_date"}, {"calendarSystemId", "cs_gone"}, {"calendarRegimeId", "@fresh:calendar_regime"}}},
        {"was", "era2"}, {"createdAt", "@now"}, {"updatedAt", "@now"}, {"sortOrder", 2000}}},
      {"entry: field values, eras and module rewritten", "entries",
       rec("e3", {{"moduleId", "m1"}, {"eraIds", {"era1", "era_gone"}}, {"sortOrder", "7"},
                  {"fieldValues", {{"friend", " e1 "}, {"allies", {"e2", "e_gone", {{"entryId", "e1"}, {"label", "x"}}}}, {"born", wd},
                                   {"life", {{"type", "world_date_range"}, {"calendarSystemId", "cs1"}, {"start", wd}}},
                                   {"note", "e1"}, {"extra", "e2"}}}}),
       {{"id", "@id:e3"}, {"worldId", "@world"}, {"moduleId", "@id:m1"}, {"eraIds", {"@id:era1"}}, {"sortOrder", 3000},
        {"fieldValues", {{"friend", "@id:e1"}, {"allies", {"@id:e2", {{"entryId", "@id:e1"}, {"label", "x"}}}}, {"born", wdNew},
                         {"life", {{"type", "world_date_range"}, {"calendarSystemId", "@id:cs1"}, {"start", wdNew}}},
                         {"note", "e1"}, {"extra", "e2"}}},
        {"was", "e3"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"entry: unresolved single ref empties, unknown module kept", "entries",
       rec("e4", {{"moduleId", "m_gone"}, {"fieldValues", {{"friend", "e_gone"}}}}),
       {{"id", "@id:e4"}, {"worldId", "@world"}, {"moduleId", "m_gone"}, {"fieldValues", {{"friend", "e_gone"}}}, {"was", "e4"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}, {"sortOrder", 3000}}},
      {"entry: single and multiple refs that resolve to nothing", "entries",
       rec("e5", {{"moduleId", "m1"}, {"sortOrder", 1.5}, {"fieldValues", {{"friend", {{"id", "e_gone"}}}, {"allies", "e_gone"}, {"born", nullptr}}}}),
       {{"id", "@id:e5"}, {"worldId", "@world"}, {"moduleId", "@id:m1"}, {"sortOrder", 1.5},
        {"fieldValues", {{"friend", ""}, {"allies", Json::array()}, {"born", nullptr}}}, {"was", "e5"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"relation: ends mapped, only createdAt renewed", "relations",
       rec("r2", {{"fromEntryId", "e2"}, {"toEntryId", "e1"}, {"updatedAt", "kept"}, {"createdAt", "old"}}),
       {{"id", "@id:r2"}, {"worldId", "@world"}, {"fromEntryId", "@id:e2"}, {"toEntryId", "@id:e1"}, {"updatedAt", "kept"},
        {"createdAt", "@now"}, {"was", "r2"}}},
      {"relation: dropped when an end is missing", "relations", rec("r3", {{"fromEntryId", "e1"}, {"toEntryId", "e_gone"}}), nullptr},
      {"holiday: system, regime and related entries", "calendarHolidays",
       rec("h1", {{"calendarSystemId", "cs1"}, {"calendarRegimeId", "cr_gone"}, {"relatedEntryIds", {"e1", "e_gone"}}}),
       {{"id", "@id:h1"}, {"worldId", "@world"}, {"calendarSystemId", "@id:cs1"}, {"relatedEntryIds", {"@id:e1"}},
        {"was", "h1"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"holiday: dropped without its system", "calendarHolidays", rec("h2", {{"calendarSystemId", "cs_gone"}}), nullptr},
      {"wiki fragment: only createdAt renewed", "wikiFragments", rec("wf2", {{"updatedAt", "kept"}}),
       {{"id", "@id:wf2"}, {"worldId", "@world"}, {"updatedAt", "kept"}, {"was", "wf2"}, {"createdAt", "@now"}}},
      {"wiki entry: fragments and entries mapped", "wikiEntries",
       rec("wk2", {{"sourceFragmentIds", {"wf1", "wf_gone"}}, {"relatedEntryIds", {"e_gone", "e2"}}}),
       {{"id", "@id:wk2"}, {"worldId", "@world"}, {"sourceFragmentIds", {"@id:wf1"}}, {"relatedEntryIds", {"@id:e2"}}, {"was", "wk2"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"material: created and linked entries", "settingMaterials",
       rec("mat1", {{"createdEntryId", "e_gone"}, {"linkedEntryIds", {"e1"}}, {"status", "pending"}}),
       {{"id", "@id:mat1"}, {"worldId", "@world"}, {"linkedEntryIds", {"@id:e1"}}, {"status", "pending"}, {"was", "mat1"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"writing pack: selections mapped, becomes a draft", "writingContextPacks",
       rec("wp1", {{"selectedEntryIds", {"e1", "e_gone"}}, {"selectedRelationIds", {"r1", "r_gone"}}, {"selectedTimelineEventIds", {"ti1"}},
                   {"selectedCounts", {{"entries", 9}}}, {"status", "ready"}, {"contextSnapshot", "旧"}, {"sourceUpdatedAtFingerprint", "fp"},
                   {"checkSummary", "x"}, {"lastDraftText", "y"}, {"lastDraftCheckSummary", "z"}}),
       {{"id", "@id:wp1"}, {"worldId", "@world"}, {"selectedEntryIds", {"@id:e1"}}, {"selectedRelationIds", {"@id:r1"}},
        {"selectedTimelineEventIds", {"@id:ti1"}}, {"selectedCounts", {{"entries", 1}, {"relations", 1}, {"timelineEvents", 1}}},
        {"status", "draft"}, {"contextSnapshot", ""}, {"sourceUpdatedAtFingerprint", ""}, {"was", "wp1"}, {"createdAt", "@now"},
        {"updatedAt", "@now"}}},
      {"tree node: module scope, entry ref, parent and link", "treeNodes",
       rec("tn2", {{"scopeType", "module"}, {"scopeId", "m1"}, {"refType", "entry"}, {"refId", "e1"}, {"parentId", "tn1"},
                   {"linkedEntryId", "e_gone"}}),
       {{"id", "@id:tn2"}, {"worldId", "@world"}, {"scopeType", "module"}, {"scopeId", "@id:m1"}, {"refType", "entry"}, {"refId", "@id:e1"},
        {"parentId", "@id:tn1"}, {"was", "tn2"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"tree node: other ref kept, unknown parent null", "treeNodes",
       rec("tn3", {{"scopeType", "entry"}, {"scopeId", "e2"}, {"refType", "collection"}, {"refId", "zz"}, {"parentId", "tn_gone"}}),
       {{"id", "@id:tn3"}, {"worldId", "@world"}, {"scopeType", "entry"}, {"scopeId", "@id:e2"}, {"refType", "collection"}, {"refId", "zz"},
        {"parentId", nullptr}, {"was", "tn3"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"tree node: dropped when its scope is missing", "treeNodes", rec("tn4", {{"scopeType", "module"}, {"scopeId", "m_gone"}}), nullptr},
      {"tree node: dropped when its era ref is missing", "treeNodes",
       rec("tn5", {{"scopeType", "world"}, {"refType", "era"}, {"refId", "era_gone"}}), nullptr},
      {"map asset: createdAt kept, updatedAt untouched", "mapAssets", rec("a2", {{"createdAt", "old"}, {"updatedAt", "older"}}),
       {{"id", "@id:a2"}, {"worldId", "@world"}, {"createdAt", "old"}, {"updatedAt", "older"}, {"was", "a2"}}},
      {"map asset: createdAt set when missing", "mapAssets", rec("a3", {}),
       {{"id", "@id:a3"}, {"worldId", "@world"}, {"was", "a3"}, {"createdAt", "@now"}}},
      {"world map: base layer on a packaged asset", "worldMaps", rec("wm2", {{"baseLayer", {{"assetId", "a1"}, {"width", 10}}}}),
       {{"id", "@id:wm2"}, {"worldId", "@world"}, {"baseLayer", {{"assetId", "@id:a1"}, {"width", 10}}}, {"was", "wm2"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"world map: base layer of a missing asset removed", "worldMaps", rec("wm3", {{"baseLayer", {{"assetId", "a_gone"}}}, {"name", "图"}}),
       {{"id", "@id:wm3"}, {"worldId", "@world"}, {"name", "图"}, {"was", "wm3"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"map layer: map mapped", "mapLayers", rec("l2", {{"mapId", "wm1"}}),
       {{"id", "@id:l2"}, {"worldId", "@world"}, {"mapId", "@id:wm1"}, {"was", "l2"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"map layer: dropped without its map", "mapLayers", rec("l3", {{"mapId", "wm_gone"}}), nullptr},
      {"map feature: map, layer and bound entry", "mapFeatures", rec("mf2", {{"mapId", "wm1"}, {"layerId", "l1"}, {"bindEntryId", "e2"}}),
       {{"id", "@id:mf2"}, {"worldId", "@world"}, {"mapId", "@id:wm1"}, {"layerId", "@id:l1"}, {"bindEntryId", "@id:e2"}, {"was", "mf2"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"map feature: unknown bound entry removed", "mapFeatures", rec("mf3", {{"mapId", "wm1"}, {"layerId", "l1"}, {"bindEntryId", "e_gone"}}),
       {{"id", "@id:mf3"}, {"worldId", "@world"}, {"mapId", "@id:wm1"}, {"layerId", "@id:l1"}, {"was", "mf3"}, {"createdAt", "@now"},
        {"updatedAt", "@now"}}},
      {"map feature: dropped when its layer was dropped", "mapFeatures", rec("mf4", {{"mapId", "wm1"}, {"layerId", "l_gone"}}), nullptr},
      {"temporal index: entry, module, calendar mapped", "temporalIndexes",
       rec("ti2", {{"entryId", "e2"}, {"moduleId", "m1"}, {"calendarSystemId", "cs1"}, {"calendarRegimeId", "cr_gone"}}),
       {{"id", "@id:ti2"}, {"worldId", "@world"}, {"entryId", "@id:e2"}, {"moduleId", "@id:m1"}, {"calendarSystemId", "@id:cs1"},
        {"was", "ti2"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"temporal index: dropped without its module", "temporalIndexes", rec("ti3", {{"entryId", "e2"}, {"moduleId", "m_gone"}}), nullptr},
      {"annotation: on an entry field", "annotations", rec("an1", {{"targetType", "field"}, {"targetId", "e1"}, {"fieldKey", "friend"}}),
       {{"id", "@id:an1"}, {"worldId", "@world"}, {"targetType", "field"}, {"targetId", "@id:e1"}, {"fieldKey", "friend"},
        {"was", "an1"}, {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"annotation: on a relation", "annotations", rec("an2", {{"targetType", "relation"}, {"targetId", "r1"}}),
       {{"id", "@id:an2"}, {"worldId", "@world"}, {"targetType", "relation"}, {"targetId", "@id:r1"}, {"was", "an2"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"annotation: on a timeline row", "annotations", rec("an3", {{"targetType", "timeline"}, {"targetId", "ti1"}}),
       {{"id", "@id:an3"}, {"worldId", "@world"}, {"targetType", "timeline"}, {"targetId", "@id:ti1"}, {"was", "an3"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"annotation: on a map layer", "annotations", rec("an4", {{"targetType", "map"}, {"targetId", "l1"}}),
       {{"id", "@id:an4"}, {"worldId", "@world"}, {"targetType", "map"}, {"targetId", "@id:l1"}, {"was", "an4"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"annotation: on a map feature", "annotations", rec("an5", {{"targetType", "map"}, {"targetId", "mf1"}}),
       {{"id", "@id:an5"}, {"worldId", "@world"}, {"targetType", "map"}, {"targetId", "@id:mf1"}, {"was", "an5"},
        {"createdAt", "@now"}, {"updatedAt", "@now"}}},
      {"annotation: dropped for a missing relation", "annotations", rec("an6", {{"targetType", "relation"}, {"targetId", "r_gone"}}), nullptr},
      {"annotation: dropped for another target type", "annotations", rec("an7", {{"targetType", "module"}, {"targetId", "m1"}}), nullptr},
  };
  // Each case starts from a fresh basePackage, so no case sees another case's added record.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json package = basePackage();
    // calendarHolidays, settingMaterials, writingContextPacks and annotations are absent from
    // basePackage, so they are created empty before the record is pushed.
    if (!package.contains(c.table)) package[c.table] = Json::array();
    package[c.table].push_back(c.record);
    // If checkWorldPackage throws on a case's package, the whole test fails rather than that case
    // alone.
    checkWorldPackage(package);
    const ImportPlan built = plan(package);
    // The old id, used to find the built record again through its "was".
    const std::string was = c.record["was"];
    const Json* found = nullptr;
    // Scans the named table of the plan. If several records carried the same "was", the last one
    // found is the one checked.
    for (const auto& r : built.table(c.table)) {
      if (r.value("was", "") == was) found = &r;
    }
    // A null expectation means the rule drops the record: nothing built may carry its old id.
    if (c.want.is_null()) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    // ASSERT ends the whole test, so one missing record hides the results of every later case.
    ASSERT_NE(found, nullptr);
    // A new Matcher per case, because each case's plan hands out its own new ids.
    EXPECT_TRUE(Matcher(built).matches(*found, c.want));
  }
}

TEST(ImportRules, TheWorldBecomesAUserWorldNamedAsImported) {
  // The package world becomes the single record of "worlds" in the plan.
  const ImportPlan built = plan(basePackage());
  ASSERT_EQ(built.table("worlds").size(), 1u);
  // The name gains the imported suffix, sourceType becomes "user" and featureSettings survives.
  // Because the object must have exactly these six keys, sourceId, lastVisitedRoute and
  // lastVisitedAt must be gone. Both times are renewed.
  const Json want = {{"id", "@world"}, {"name", "北境（导入）"}, {"sourceType", "user"}, {"featureSettings", {{"map", true}}},
                     {"createdAt", "@now"}, {"updatedAt", "@now"}};
  EXPECT_TRUE(Matcher(built).matches(built.table("worlds")[0], want));
  // True because the package carries a temporalIndexes table (ti1).
  EXPECT_TRUE(built.hadTemporalIndexes);
  // The plan lists all nineteen tables in this fixed order, including the four that basePackage
  // lacks, so a table with no records still has its place.
  std::vector<std::string> order;
  for (const auto& t : built.tables) order.push_back(t.name);
  EXPECT_EQ(order, (std::vector<std::string>{"worlds", "modules", "calendarSystems", "calendarRegimes", "entries", "relations",
                                             "wikiFragments", "wikiEntries", "calendarHolidays", "eras", "temporalIndexes", "mapAssets",
                                             "worldMaps", "mapLayers", "mapFeatures", "settingMaterials", "writingContextPacks",
                                             "treeNodes", "annotations"}));
}

}  // namespace
}  // namespace lk::exchange
