// Feature switches against the catalogue, the law module (its record, idempotence and how it hides
// with its switch) and the character module predicate.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/world_repository.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/module_visibility.h"
#include "core/worlds/system_modules.h"
#include "core/worlds/world_library.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

TEST(FeatureCatalog, HasTheFourteenFeaturesWithTheirDefaultsInOrder) {
  struct Row {
    std::string key;
    bool defaultEnabled, newWorld;
    std::string group, segment;
  };
  // Each row gives key, default, the value a new world gets, group and route segment. Only law has
  // an empty segment. Only law and lab default to off. Only tags, timeline, relations and map are
  // switched on for new worlds.
  const std::vector<Row> want = {
      {"guide", true, false, "guide", "guide"},          {"tags", true, true, "organize", "tags"},
      {"collections", true, false, "organize", "collections"}, {"materials", true, false, "organize", "materials"},
      {"annotations", true, false, "organize", "annotations"}, {"timeline", true, true, "time", "timeline"},
      {"calendar", true, false, "time", "calendar"},     {"relations", true, true, "view", "relations"},
      {"map", true, true, "view", "map"},                {"consistency", true, false, "advanced", "consistency"},
      {"ecology", true, false, "advanced", "ecology"},   {"writing", true, false, "advanced", "writing"},
      {"law", false, false, "advanced", ""},             {"lab", false, false, "lab", "lab"},
  };
  // The catalogue is checked by position, so its order is part of what the test fixes.
  const auto& catalog = worlds::worldFeatureCatalog();
  // Checking the size first keeps the loop from indexing past the end of the catalogue.
  ASSERT_EQ(catalog.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].key);
    EXPECT_EQ(catalog[i].key, want[i].key);
    EXPECT_EQ(catalog[i].defaultEnabled, want[i].defaultEnabled);
    EXPECT_EQ(catalog[i].newWorldValue, want[i].newWorld);
    EXPECT_EQ(catalog[i].group, want[i].group);
    EXPECT_EQ(catalog[i].routeSegment, want[i].segment);
    EXPECT_FALSE(catalog[i].label.empty());
    EXPECT_FALSE(catalog[i].description.empty());
  }
  // Index 12 is law. Its empty route segment is left out of the JSON form instead of being written
  // as an empty string.
  EXPECT_FALSE(worlds::worldFeatureCatalogJson()[12].contains("routeSegment"));
}

TEST(FeatureCatalog, AStoredBooleanWinsOverTheDefaultAndUnknownKeysAreOn) {
  struct Case {
    std::string name;
    Json settings;
    std::string key;
    bool want;
  };
  // A stored boolean overrides the catalogue default in both directions. Keys missing from the
  // catalogue always count as on, even when stored false. A string "true" is ignored, so law keeps
  // its default off. A featureSettings that is not an object is ignored, and timeline keeps its
  // default on.
  const std::vector<Case> cases = {
      {"unknown key", Json::object(), "weather", true},
      {"unknown key stored off", {{"weather", false}}, "weather", true},
      {"default on", Json::object(), "guide", true},
      {"default off", Json::object(), "law", false},
      {"stored off wins", {{"guide", false}}, "guide", false},
      {"stored on wins", {{"law", true}}, "law", true},
      {"non-boolean ignored", {{"law", "true"}}, "law", false},
      {"settings not a map", Json::array({1}), "timeline", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json world = {{"id", "w"}, {"featureSettings", c.settings}};
    EXPECT_EQ(worlds::isWorldFeatureEnabled(world, c.key), c.want);
  }
  // Resolution yields one entry per catalogue feature (14). Lab's stored true beats its default
  // off, and law keeps its default false. Keys follow catalogue order, so the first key is
  // "guide".
  const Json resolved = worlds::resolveWorldFeatures(Json{{"featureSettings", {{"lab", true}}}});
  EXPECT_EQ(resolved.size(), 14u);
  EXPECT_EQ(resolved["lab"], true);
  EXPECT_EQ(resolved["law"], false);
  EXPECT_EQ(resolved.begin().key(), "guide");
}

class LawModule : public WorldsTest {
 protected:
  // Creates a world through the library, the same path the app uses, and returns its id.
  std::string makeWorld() {
    worlds::WorldInput input;
    input.name = "律法世界";
    return worlds::WorldLibrary(store).createWorld(input)["id"];
  }
};

TEST_F(LawModule, IsCreatedOnceWithItsFieldsAndFound) {
  const std::string worldId = makeWorld();
  // The first call on a fresh world must create the module and report that it did.
  const auto first = worlds::ensureLawSystemModule(store, worldId);
  EXPECT_TRUE(first.created);
  const Json& m = first.module;
  EXPECT_EQ(m["name"], "律法与制度");
  EXPECT_EQ(m["sortOrder"], 6500);
  EXPECT_EQ(m["colorTone"], "rule");
  EXPECT_EQ(m["groupName"], "世界结构");
  EXPECT_EQ(m["isSystem"], true);
  std::vector<std::string> keys;
  for (const auto& f : m["fields"]) keys.push_back(f["key"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"ruleType", "scope", "content", "consequence", "notes"}));
  // The first field, ruleType, offers nine options, the last of which is "其他".
  EXPECT_EQ(m["fields"][0]["options"].size(), 9u);
  EXPECT_EQ(m["fields"][0]["options"][8], "其他");

  // A second call finds the existing module and returns it unchanged, with created false.
  const auto second = worlds::ensureLawSystemModule(store, worldId);
  EXPECT_FALSE(second.created);
  EXPECT_EQ(second.module, first.module);
  // A new world holds seven modules (see the library deletion test), so eight means the law module
  // was added exactly once.
  EXPECT_EQ(rowsOf("modules", worldId).size(), 8u);
  // The module the ensure call builds must satisfy the same predicate used to find it later.
  EXPECT_TRUE(worlds::isLawSystemModule(m));
}

TEST_F(LawModule, IsNeverMadeForAMissingWorld) {
  try {
    // A missing world ends in notFound with the world id in the message.
    worlds::ensureLawSystemModule(store, "world_gone");
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), codes::notFound);
    EXPECT_STREQ(e.what(), "World world_gone not found.");
  }
  // rows() looks at the whole table, which confirms that no module was written for any world.
  EXPECT_TRUE(rows("modules").empty());
}

TEST(LawModulePredicate, NeedsTheSystemFlagAndTheExactName) {
  struct Case {
    std::string name;
    Json module;
    bool want;
  };
  // Both conditions must hold exactly: isSystem true and the exact name. A missing flag counts as
  // false, and the name is not trimmed, so a leading blank fails.
  const std::vector<Case> cases = {
      {"system law", {{"isSystem", true}, {"name", "律法与制度"}}, true},
      {"user module of that name", {{"isSystem", false}, {"name", "律法与制度"}}, false},
      {"no flag", {{"name", "律法与制度"}}, false},
      {"other system module", {{"isSystem", true}, {"name", "规则"}}, false},
      {"name with blanks", {{"isSystem", true}, {"name", " 律法与制度"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::isLawSystemModule(c.module), c.want);
  }
}

TEST(Visibility, TheLawModuleAndItsEntriesHideWhileTheSwitchIsOff) {
  const Json law = {{"id", "m_law"}, {"isSystem", true}, {"name", "律法与制度"}};
  const Json person = {{"id", "m_person"}, {"isSystem", true}, {"name", "人物"}};
  // Person comes first, so the filters must keep the input order when law is included.
  const std::vector<Json> modules = {person, law};
  const std::vector<Json> entries = {{{"id", "e1"}, {"moduleId", "m_law"}},
                                     {{"id", "e2"}, {"moduleId", "m_person"}},
                                     {{"id", "e3"}, {"moduleId", "m_gone"}}};
  const Json off = {{"featureSettings", {{"law", false}}}};
  const Json on = {{"featureSettings", {{"law", true}}}};
  // With the switch off only the law module is dropped; with it on the list passes through
  // unchanged.
  EXPECT_EQ(worlds::filterVisibleModules(off, modules), std::vector<Json>{person});
  EXPECT_EQ(worlds::filterVisibleModules(on, modules), modules);
  // An entry is kept only if its module is in the list and visible. e3 points to an unknown module
  // and is dropped in both states. e1 belongs to law and appears only when the switch is on.
  EXPECT_EQ(worlds::filterVisibleEntries(off, modules, entries), std::vector<Json>{entries[1]});
  EXPECT_EQ(worlds::filterVisibleEntries(on, modules, entries), (std::vector<Json>{entries[0], entries[1]}));
}

TEST(CharacterModule, IsFoundByToneOrNameAmongVisibleModulesFirst) {
  struct Case {
    std::string name;
    Json module;
    bool want;
  };
  // Any one sign suffices: the "character" tone, or a name containing 人物, 角色 or latin "character"
  // in any letter case ("Main CHARACTERS").
  const std::vector<Case> cases = {
      {"tone", {{"colorTone", "character"}, {"name", "伙伴"}}, true},
      {"人物 in the name", {{"colorTone", "rule"}, {"name", "主要人物"}}, true},
      {"角色 in the name", {{"name", "角色卡"}}, true},
      {"latin in any case", {{"name", "Main CHARACTERS"}}, true},
      {"neither", {{"colorTone", "faction"}, {"name", "势力"}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::isCharacterModule(c.module), c.want);
  }
  const Json hidden = {{"id", "hidden"}, {"name", "人物"}};
  const Json shown = {{"id", "shown"}, {"colorTone", "character"}};
  // The first argument is the visible modules, the second all modules. A match among the visible
  // ones wins even though "hidden" comes first in the full list. With no visible match the full
  // list is searched, and its first match is "hidden". With no modules at all the result is empty.
  EXPECT_EQ(worlds::findCharacterModule({shown}, {hidden, shown})->at("id"), "shown");
  EXPECT_EQ(worlds::findCharacterModule({}, {hidden, shown})->at("id"), "hidden");
  EXPECT_FALSE(worlds::findCharacterModule({}, {}).has_value());
}

}  // namespace
}  // namespace lk::testing
