// Building the entry list's digest at start: which worlds are taken (last visited first, then the
// newest) and that the digest then holds their rows without reading them again.
#include <gtest/gtest.h>

#include "core/store/entry_repository.h"
#include "core/store/world_repository.h"
#include "core/worlds/entry_list_index.h"
#include "core/worlds/entry_list_warmup.h"
#include "core/worlds/world_library.h"
#include "worlds_fixture.h"

namespace lk::testing {
namespace {

// Adds helpers that create worlds with rising creation times and add entries to a world's first
// module.
class EntryListWarmup : public WorldsTest {
 protected:
  std::string makeWorld(const std::string& name) {
    worlds::WorldInput input;
    input.name = name;
    // Advancing the clock before each creation gives every world a later stamp than the one
    // before, which the newest-first order relies on.
    clock.advance(1000);
    return worlds::WorldLibrary(store).createWorld(input)["id"];
  }
  void addEntry(const std::string& worldId, const std::string& title) {
    // Uses the first module row found for the world, so the world must already have at least one
    // module.
    const auto moduleId = db().table("modules").where("worldId", worldId).front()["id"].get<std::string>();
    store::EntryRepository(store).create(Json{{"id", db().newId("entry")}, {"worldId", worldId}, {"moduleId", moduleId},
                                              {"title", title}, {"tags", Json::array()}});
  }
};

TEST_F(EntryListWarmup, TakesTheLastVisitedWorldsThenTheNewest) {
  const std::string older = makeWorld("旧世界");
  const std::string middle = makeWorld("中世界");
  const std::string newest = makeWorld("新世界");
  struct Case {
    const char* name;
    std::size_t count;
    std::vector<std::string> want;
  };
  // Before any visit, the two newest worlds come, newest first.
  EXPECT_EQ(worlds::worldsToWarm(store, 2), (std::vector<std::string>{newest, middle}));
  // A visit stamped after every creation puts the oldest world ahead of the rest.
  ASSERT_TRUE(store::WorldRepository(store).updateWorldVisit(older, "/world/" + older, stampAfter(60000)));
  const std::vector<Case> cases = {
      {"nothing asked", 0, {}},
      {"the visited world first", 2, {older, newest}},
      {"more than there are", 9, {older, newest, middle}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::worldsToWarm(store, c.count), c.want);
  }
}

TEST_F(EntryListWarmup, TheWarmedDigestHoldsTheRowsAndIsNotReadAgain) {
  const std::string w = makeWorld("暖世界");
  addEntry(w, "林雾");
  addEntry(w, "伊瑟拉");
  EXPECT_EQ(worlds::warmEntryListDigests(store, 1), std::vector<std::string>{w});
  const auto& warmed = worlds::entryListRows(db(), w);
  // Sums the rows of every module digest and keeps the highest generation seen.
  std::size_t rows = 0;
  std::uint64_t generation = 0;
  for (const auto& m : warmed.byModule) {
    rows += m.rows.size();
    generation = std::max(generation, m.generation);
  }
  EXPECT_EQ(rows, 2u);
  // Another world read in between leaves the warmed one as it was built.
  worlds::entryListRows(db(), makeWorld("别的世界"));
  // No generation above the recorded one shows that the warmed digest was not rebuilt.
  for (const auto& m : worlds::entryListRows(db(), w).byModule) EXPECT_LE(m.generation, generation);
}

TEST(EntryListWarmupWithoutDatabase, TakesNothing) {
  // A store with no database gives no worlds to warm and warms none.
  store::Store none(std::unique_ptr<store::Database>{});
  EXPECT_TRUE(worlds::worldsToWarm(none, 2).empty());
  EXPECT_TRUE(worlds::warmEntryListDigests(none).empty());
}

}  // namespace
}  // namespace lk::testing
