// The first-role guide: where the role goes, what the entry holds, and the refusals.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/module_repository.h"
#include "core/store/world_repository.h"
#include "core/text/js_string.h"
#include "core/worlds/first_role.h"
#include "core/worlds/world_library.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

class FirstRole : public WorldsTest {
 protected:
  // Each test gets a fresh world. The first module listed for it is taken as the character module
  // that the role entries must land in.
  void SetUp() override {
    worlds::WorldInput input;
    input.name = "首位";
    worldId = worlds::WorldLibrary(store).createWorld(input)["id"];
    characterModule = store::ModuleRepository(store).listByWorld(worldId)[0]["id"];
  }
  std::string worldId, characterModule;
};

TEST_F(FirstRole, TheEntryHoldsTheTrimmedNameTheIdentityAndTheNotes) {
  struct Case {
    std::string name, identity, notes;
    Json wantSummary, wantFields;
  };
  // The title is the trimmed name. The summary is the trimmed identity when there is one,
  // otherwise the notes with the line break turned into a blank and trimmed ("做事 严谨"). An
  // ideographic space counts as blank. Long notes are cut to 72 characters plus "…". fieldValues
  // keep identity and notes (as profile) untrimmed, and blank ones are left out.
  const std::vector<Case> cases = {
      {" 林雾 ", " 领航员 ", "找导师", "领航员",
       {{"identity", " 领航员 "}, {"profile", "找导师"}}},
      {"伊瑟拉", "", "  做事\n严谨  ", "做事 严谨", {{"profile", "  做事\n严谨  "}}},
      {"灰羽", "\u3000", "", "", Json::object()},
      {"长注", "", std::string(80, 'n'), std::string(72, 'n') + "…", {{"profile", std::string(80, 'n')}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one world, so each call adds another entry beside the previous ones.
    const auto role = worlds::createFirstRole(store, worldId, c.name, c.identity, c.notes);
    const Json& e = role.entry;
    EXPECT_EQ(e["moduleId"], characterModule);
    EXPECT_EQ(e["title"], text::jsTrim(c.name));
    EXPECT_EQ(e["summary"], c.wantSummary);
    EXPECT_EQ(e["notes"], c.notes);
    EXPECT_EQ(e["tags"], Json::array());
    EXPECT_EQ(e["fieldValues"], c.wantFields);
    EXPECT_EQ(e["rolePosition"], "main");
    // The returned entry must equal the row actually stored under its id.
    EXPECT_EQ(*db().table("entries").get(e["id"].get<std::string>()), e);
  }
  EXPECT_EQ(rowsOf("entries", worldId).size(), 4u);
}

TEST_F(FirstRole, SuggestsARelationFromTheSecondEntryWhileRelationsAreShown) {
  // No relation is suggested for the world's first entry. From the second entry on, one is
  // suggested while the relations feature is on.
  EXPECT_FALSE(worlds::createFirstRole(store, worldId, "甲", "", "").suggestRelation);
  EXPECT_TRUE(worlds::createFirstRole(store, worldId, "乙", "", "").suggestRelation);
  // The whole settings map is read, changed and written back, so the other switches keep their
  // stored values.
  Json settings = (*db().table("worlds").get(worldId))["featureSettings"];
  settings["relations"] = false;
  store::WorldRepository(store).updateWorldFeatureSettings(worldId, settings);
  EXPECT_FALSE(worlds::createFirstRole(store, worldId, "丙", "", "").suggestRelation);
  EXPECT_EQ(rowsOf("entries", worldId)[2]["sortOrder"], 3000);
}

TEST_F(FirstRole, RefusesWithoutANameAWorldOrACharacterModule) {
  struct Case {
    std::string name, world, roleName, wantCode;
  };
  worlds::WorldInput input;
  input.name = "无人物";
  const std::string bare = worlds::WorldLibrary(store).createWorld(input)["id"];
  // The second world loses every module with the character tone, leaving it without a character
  // module.
  for (const auto& m : store::ModuleRepository(store).listByWorld(bare)) {
    if (m["colorTone"] == "character") db().table("modules").remove(m["id"].get<std::string>());
  }
  // A name of ASCII and ideographic blanks counts as empty. A missing world is refused with the
  // same code as a world that has no character module.
  const std::vector<Case> cases = {
      {"blank name", worldId, " \u3000", "FIRST_ROLE_NAME_REQUIRED"},
      {"missing world", "world_gone", "林雾", "CHARACTER_MODULE_UNAVAILABLE"},
      {"no character module", bare, "林雾", "CHARACTER_MODULE_UNAVAILABLE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      worlds::createFirstRole(store, c.world, c.roleName, "", "");
      FAIL();
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), c.wantCode);
    }
  }
  // None of the refused calls may leave an entry in any world.
  EXPECT_TRUE(rows("entries").empty());
}

}  // namespace
}  // namespace lk::testing
