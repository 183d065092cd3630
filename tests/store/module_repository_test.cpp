// Modules: order, moves, drag reordering, renumbering, groups and the empty-module rule.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/module_repository.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

// SetUp creates the modules through the repository in a mix of explicit, tied and missing
// positions, plus one module in "w2" that no "w" operation may touch.
class ModuleRepositoryTest : public StoreTest {
 protected:
  void SetUp() override {
    for (const char* w : {"w", "w2"}) db().table("worlds").put(world(w));
    // Listed order: a (1000), b (2000, newer), c (2000, older), d (no position counts as 0 → first).
    modules.create(module("module_a", "w", {{"sortOrder", 1000}}));
    modules.create(module("module_b", "w", {{"sortOrder", 2000}, {"updatedAt", "2026-01-03T00:00:00.000Z"}}));
    modules.create(module("module_c", "w", {{"sortOrder", 2000}, {"updatedAt", "2026-01-02T00:00:00.000Z"}}));
    Json d = module("module_d", "w");
    d.erase("sortOrder");
    modules.create(d);
    modules.create(module("module_other", "w2", {{"sortOrder", 5}}));
  }

  std::vector<std::string> order() { return idsOf(modules.listByWorld("w")); }
  // Yields a null Json for a module without sortOrder, so an unpositioned module stays visible in
  // the comparison.
  std::vector<Json> positions() {
    std::vector<Json> out;
    for (const auto& m : modules.listByWorld("w")) out.push_back(m.value("sortOrder", Json()));
    return out;
  }

  store::ModuleRepository modules{store};
};

TEST_F(ModuleRepositoryTest, ListsBySortOrderThenNewestUpdate) {
  EXPECT_EQ(order(), (std::vector<std::string>{"module_d", "module_a", "module_b", "module_c"}));
  EXPECT_EQ(modules.countByWorld("w"), 4);
}

// Cases share state and run in order: after "second up" the order is a,d,b,c, and "down" on b then
// gives a,d,c,b. A refused move returns false and writes nothing. A real move renumbers the whole
// world 1000, 2000, 3000 and so on.
TEST_F(ModuleRepositoryTest, MovesRenumberWithOneSharedTimestamp) {
  struct Case {
    std::string name;
    std::string id;
    std::string direction;
    bool moved;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"first up is a no-op", "module_d", "up", false, {"module_d", "module_a", "module_b", "module_c"}},
      {"last down is a no-op", "module_c", "down", false, {"module_d", "module_a", "module_b", "module_c"}},
      {"unknown id is a no-op", "module_other", "up", false, {"module_d", "module_a", "module_b", "module_c"}},
      {"unknown direction is a no-op", "module_a", "left", false, {"module_d", "module_a", "module_b", "module_c"}},
      {"second up swaps the two", "module_a", "up", true, {"module_a", "module_d", "module_b", "module_c"}},
      {"down", "module_b", "down", true, {"module_a", "module_d", "module_c", "module_b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = modules.listByWorld("w");
    EXPECT_EQ(modules.moveWithinWorld("w", c.id, c.direction), c.moved);
    EXPECT_EQ(order(), c.want);
    if (!c.moved) {
      EXPECT_EQ(modules.listByWorld("w"), before);  // nothing written, not even updatedAt
      continue;
    }
    EXPECT_EQ(positions(), (std::vector<Json>{1000, 2000, 3000, 4000}));
    const auto listed = modules.listByWorld("w");
    // Every module in the world carries the same updatedAt after a move, so one stamp is used for
    // the whole renumbering.
    for (const auto& m : listed) EXPECT_EQ(m["updatedAt"], listed.front()["updatedAt"]);
  }
  EXPECT_EQ((*modules.getById("module_other"))["sortOrder"], 5);
}

// An empty list returns false and leaves the positions as they were. Otherwise the given ids of
// this world come first, in the given order, with foreign and unknown ids skipped and repeats kept
// at their first place. The rest follow in current listed order. Trace: the current order is
// d,a,b,c; given c,a, the result is c,a,d,b, numbered 1000 to 4000.
TEST_F(ModuleRepositoryTest, DragOrderPutsTheGivenIdsFirst) {
  EXPECT_FALSE(modules.updateSortOrders("w", {}));
  EXPECT_EQ(positions(), (std::vector<Json>{Json(), 1000, 2000, 2000}));
  EXPECT_TRUE(modules.updateSortOrders("w", {"module_c", "module_other", "nope", "module_a", "module_c"}));
  EXPECT_EQ(order(), (std::vector<std::string>{"module_c", "module_a", "module_d", "module_b"}));
  EXPECT_EQ(positions(), (std::vector<Json>{1000, 2000, 3000, 4000}));
  EXPECT_EQ((*modules.getById("module_other"))["sortOrder"], 5);
}

// Trimming removes the ideographic space and the tab as well. A blank group removes the groupName
// key from both the returned and the stored module.
TEST_F(ModuleRepositoryTest, GroupIsTrimmedOrRemoved) {
  EXPECT_EQ((*modules.updateGroup("module_a", "\u3000 人物与势力 \t"))["groupName"], "人物与势力");
  EXPECT_FALSE(modules.updateGroup("module_a", " \u3000 ")->contains("groupName"));
  EXPECT_FALSE(modules.getById("module_a")->contains("groupName"));
}

// The patch's worldId and id are ignored while the name changes, so w2 still holds one module and
// no module_z exists.
TEST_F(ModuleRepositoryTest, UpdateCannotMoveAModuleToAnotherWorld) {
  const auto m = modules.update("module_a", {{"worldId", "w2"}, {"id", "module_z"}, {"name", "改名"}});
  EXPECT_EQ((*m)["worldId"], "w");
  EXPECT_EQ((*m)["name"], "改名");
  EXPECT_EQ(modules.countByWorld("w2"), 1);
  EXPECT_FALSE(modules.getById("module_z").has_value());
}

// Removing a module that any entry references throws MODULE_HAS_ENTRIES as both code and message,
// and the module stays. An empty module is removed (true), and a second remove returns false.
TEST_F(ModuleRepositoryTest, AModuleWithEntriesCannotBeDeleted) {
  db().table("entries").add(entry("entry_1", "w", "module_a"));
  try {
    modules.remove("module_a");
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "MODULE_HAS_ENTRIES");
    EXPECT_EQ(std::string(e.what()), "MODULE_HAS_ENTRIES");
  }
  EXPECT_TRUE(modules.getById("module_a").has_value());
  EXPECT_TRUE(modules.remove("module_b"));
  EXPECT_FALSE(modules.getById("module_b").has_value());
  EXPECT_FALSE(modules.remove("module_b"));
}

}  // namespace
}  // namespace lk::testing
