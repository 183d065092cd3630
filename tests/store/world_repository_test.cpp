// Worlds: ordering by visit, updates that keep their identity, feature settings and the world cascade.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/schema.h"
#include "core/store/world_repository.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

class WorldRepositoryTest : public StoreTest {
 protected:
  store::WorldRepository worlds{store};
};

// Creation runs in reverse order (d, c, b, a), so the expected order cannot come from insertion
// order. world_b is placed first because its last-visit stamp is newer than every other world's
// update stamp. world_d follows on its own update stamp. world_a and world_c share an update
// stamp, so the tie is broken by id, ascending.
TEST_F(WorldRepositoryTest, ListsByLastVisitElseLastUpdateNewestFirstTiesByIdAscending) {
  Json a = world("world_a", "2026-01-05T00:00:00.000Z");
  Json b = world("world_b", "2026-01-01T00:00:00.000Z");
  b["lastVisitedAt"] = "2026-01-09T00:00:00.000Z";
  Json c = world("world_c", "2026-01-05T00:00:00.000Z");
  Json d = world("world_d", "2026-01-07T00:00:00.000Z");
  for (const Json& w : {d, c, b, a}) worlds.createWorld(w);
  EXPECT_EQ(idsOf(worlds.listWorlds()), (std::vector<std::string>{"world_b", "world_d", "world_a", "world_c"}));
}

// A visit records the route and the visit time, but updatedAt keeps the stamp the world was
// created with. Visiting a world is not treated as editing it.
TEST_F(WorldRepositoryTest, AVisitLeavesUpdatedAtAlone) {
  worlds.createWorld(world("world_a", "2026-01-05T00:00:00.000Z"));
  worlds.updateWorldVisit("world_a", "/world/world_a/entries", "2026-02-01T00:00:00.000Z");
  const Json w = *worlds.getWorldById("world_a");
  EXPECT_EQ(w["lastVisitedRoute"], "/world/world_a/entries");
  EXPECT_EQ(w["lastVisitedAt"], "2026-02-01T00:00:00.000Z");
  EXPECT_EQ(w["updatedAt"], "2026-01-05T00:00:00.000Z");
  // A missing world is not created by a visit, and nothing is raised.
  worlds.updateWorldVisit("world_missing", "/x", "2026-02-01T00:00:00.000Z");
  EXPECT_FALSE(worlds.exists("world_missing"));
}

// The patch tries to overwrite id and createdAt. The merge ignores both: the record keeps its own
// identity and creation stamp.
TEST_F(WorldRepositoryTest, UpdateMergesThePatchButNeverItsIdentity) {
  worlds.createWorld(world("world_a"));
  // The fixture clock's next stamp is read before the update without being consumed. updatedAt
  // must therefore come from the clock, not from the patch or the old record.
  const std::string stamp = clock.peekNext();
  const auto updated = worlds.updateWorld("world_a", {{"name", "新名"}, {"id", "world_other"}, {"createdAt", "x"},
                                                      {"genre", "奇幻"}});
  ASSERT_TRUE(updated);
  EXPECT_EQ((*updated)["name"], "新名");
  EXPECT_EQ((*updated)["genre"], "奇幻");
  EXPECT_EQ((*updated)["updatedAt"], stamp);
  EXPECT_EQ((*updated)["createdAt"], "2026-01-01T00:00:00.000Z");
  // Only world_a is stored, so the id in the patch neither renamed the row nor wrote a second one.
  EXPECT_EQ(idsOf(rows("worlds")), std::vector<std::string>{"world_a"});
  // A missing world is reported as an empty optional rather than an exception, and no row is
  // written for it.
  EXPECT_FALSE(worlds.updateWorld("world_missing", {{"name", "x"}}).has_value());
  EXPECT_FALSE(worlds.exists("world_missing"));
}

// The maps flag is absent from the result, which shows that the settings object is replaced whole
// rather than merged key by key.
TEST_F(WorldRepositoryTest, FeatureSettingsAreReplacedOrTheWorldIsReportedMissing) {
  Json w = world("world_a");
  w["featureSettings"] = {{"maps", true}, {"law", true}};
  worlds.createWorld(w);
  const Json back = worlds.updateWorldFeatureSettings("world_a", {{"law", false}});
  EXPECT_EQ(back["featureSettings"], (Json{{"law", false}}));
  // The returned record is exactly what a fresh read gives back, so nothing is changed after the
  // value is returned.
  EXPECT_EQ(*worlds.getWorldById("world_a"), back);
  // FAIL() is reached only if the call returns normally. A missing world must raise CoreError
  // carrying this message.
  try {
    worlds.updateWorldFeatureSettings("world_zz", Json::object());
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(std::string(e.what()), "World world_zz not found.");
  }
}

// Each record also carries tags and linkedEntryIds. Any table that stores list fields in side
// tables therefore gets side rows for both worlds, and the cascade has to clear those too.
TEST_F(WorldRepositoryTest, DeletingAWorldEmptiesEveryTableOfItAndTouchesNoOtherWorld) {
  for (const auto& id : {"world_gone", "world_kept"}) worlds.createWorld(world(id));
  for (const auto& t : store::tableSchemas()) {
    if (t.name == "worlds") continue;
    // Record ids take the form "<table>_<world>", so every id ends with its world's id. The check
    // further down relies on that suffix.
    for (const std::string w : {"world_gone", "world_kept"}) {
      Json record{{"id", t.name + "_" + w}, {"worldId", w}, {"tags", {"t"}}, {"linkedEntryIds", {"e"}}};
      db().table(t.name).add(record);
    }
  }
  worlds.deleteWorld("world_gone");
  EXPECT_FALSE(worlds.exists("world_gone"));
  EXPECT_TRUE(worlds.exists("world_kept"));
  for (const auto& t : store::tableSchemas()) {
    SCOPED_TRACE(t.name);
    if (t.name == "worlds") continue;
    EXPECT_EQ(idsOf(db().table(t.name).all()), std::vector<std::string>{t.name + "_world_kept"});
    for (const auto& m : t.multiValued) {
      // Side rows are matched by the suffix of their id. A nonzero count would mean list values of
      // the deleted world's records were left behind.
      EXPECT_EQ(db().connection().queryInteger("SELECT count(*) FROM \"" + m.sideTable + "\" WHERE id LIKE '%world_gone'"), 0);
    }
  }
}

// A preference with a null worldId belongs to no world and must survive; the kept world's
// preference must survive as well.
TEST_F(WorldRepositoryTest, DeletingAWorldRemovesOnlyItsDevicePreferences) {
  for (const auto& id : {"world_gone", "world_kept"}) worlds.createWorld(world(id));
  struct Row {
    const char* key;
    const char* worldId;  // null: a preference of no world
  };
  const Row rowsToAdd[] = {{"a:world_gone", "world_gone"}, {"b:world_gone", "world_gone"},
                           {"a:world_kept", "world_kept"}, {"device", nullptr}};
  for (const auto& r : rowsToAdd) {
    // The rows are inserted with plain SQL, so this test depends only on the table's columns and
    // not on any preferences API.
    auto s = db().connection().prepare("INSERT INTO devicePreferences (key, worldId, value) VALUES (?1, ?2, '[]')");
    s.bind(1, r.key);
    if (r.worldId) {
      s.bind(2, r.worldId);
    } else {
      s.bindNull(2);
    }
    s.run();
  }
  worlds.deleteWorld("world_gone");
  std::vector<std::string> left;
  // Sorting by key makes the comparison independent of the order in which rows are stored.
  auto s = db().connection().prepare("SELECT key FROM devicePreferences ORDER BY key");
  while (s.step()) left.emplace_back(s.text(0));
  EXPECT_EQ(left, (std::vector<std::string>{"a:world_kept", "device"}));
}

}  // namespace
}  // namespace lk::testing
