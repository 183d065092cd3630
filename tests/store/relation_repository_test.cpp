// Relations: lookups both ways, batch deletes and the atomic replacement of outgoing relations.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/relation_repository.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

// Exercises RelationRepository on a fixture of two worlds. World w holds entry_a, entry_b and
// entry_c with rel_3 from a to b, rel_1 from a to c and rel_2 from b to a. World w2 holds rel_9
// from q to r, which lets the tests show that lookups and counts by world or entry stay inside
// their scope. The tests cover id-ordered listing, batch deletes that trim and collapse ids,
// deletion by entry in both directions, and replaceOutgoing. replaceOutgoing is checked for
// forcing the source entry and its world onto every new relation, and for failing as a whole
// rather than overwriting an existing id. A final test covers update's merge rules and the boolean
// result of remove.
class RelationRepositoryTest : public StoreTest {
 protected:
  // Worlds and entries are put first and relations are created afterwards, in the order 3, 1, 2,
  // 9, so any id order in the results comes from the repository rather than from insertion.
  void SetUp() override {
    for (const char* w : {"w", "w2"}) db().table("worlds").put(world(w));
    for (const char* e : {"entry_a", "entry_b", "entry_c"}) db().table("entries").put(entry(e, "w", "m"));
    for (const char* e : {"entry_q", "entry_r"}) db().table("entries").put(entry(e, "w2", "m"));
    for (const Json& r : {relation("rel_3", "w", "entry_a", "entry_b"), relation("rel_1", "w", "entry_a", "entry_c"),
                          relation("rel_2", "w", "entry_b", "entry_a"), relation("rel_9", "w2", "entry_q", "entry_r")}) {
      relations.create(r);
    }
  }

  // This member initialiser runs during construction, before SetUp, so the repository is already
  // bound to the fixture's store when SetUp creates the relations.
  store::RelationRepository relations{store};
};

TEST_F(RelationRepositoryTest, ListsInIdOrder) {
  struct Case {
    std::string name;
    std::vector<Json> got;
    std::vector<std::string> want;
  };
  // From entry_a, outgoing gives rel_1 (a to c) and rel_3 (a to b), and incoming gives only rel_2
  // (b to a); rel_9 in w2 never appears.
  const std::vector<Case> cases = {
      {"world", relations.listByWorld("w"), {"rel_1", "rel_2", "rel_3"}},
      {"outgoing", relations.listOutgoing("entry_a"), {"rel_1", "rel_3"}},
      {"incoming", relations.listIncoming("entry_a"), {"rel_2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(idsOf(c.got), c.want);
  }
  EXPECT_EQ(relations.countByWorld("w"), 3);
}

TEST_F(RelationRepositoryTest, DeleteManyTrimsAndDropsRepeats) {
  // Ids that trim to nothing are dropped, so a list made only of blanks deletes nothing and
  // reports nothing.
  EXPECT_TRUE(relations.deleteMany({" ", ""}).empty());
  // " rel_1 " and "rel_1" collapse to one id. rel_missing is still reported although no row had
  // it, so the result lists the distinct trimmed ids requested, not the rows removed.
  EXPECT_EQ(relations.deleteMany({" rel_1 ", "rel_1", "", "rel_9", "rel_missing"}),
            (std::vector<std::string>{"rel_1", "rel_9", "rel_missing"}));
  EXPECT_EQ(idsOf(rows("relations")), (std::vector<std::string>{"rel_2", "rel_3"}));
}

TEST_F(RelationRepositoryTest, DeleteByEntryTakesBothDirections) {
  // entry_b is the target of rel_3 and the source of rel_2, so both go and the count is 2.
  EXPECT_EQ(relations.deleteByEntry("entry_b"), 2);
  EXPECT_EQ(idsOf(rows("relations")), (std::vector<std::string>{"rel_1", "rel_9"}));
}

TEST_F(RelationRepositoryTest, ReplaceOutgoingAddsTheListInsideTheEntrysWorld) {
  // This relation names another source entry and another world; replaceOutgoing must override both
  // with entry_a's values.
  Json stray = relation("rel_new", "w2", "entry_someone_else", "entry_b");
  const auto added = relations.replaceOutgoing("entry_a", {stray, relation("rel_new2", "w", "entry_a", "entry_c")});
  EXPECT_EQ(idsOf(added), (std::vector<std::string>{"rel_new", "rel_new2"}));
  EXPECT_EQ(idsOf(relations.listOutgoing("entry_a")), (std::vector<std::string>{"rel_new", "rel_new2"}));
  const Json stored = *relations.getById("rel_new");
  EXPECT_EQ(stored["fromEntryId"], "entry_a");
  EXPECT_EQ(stored["worldId"], "w");
  // Replacing entry_a's outgoing relations must leave entry_b's outgoing rel_2 in place.
  EXPECT_EQ(idsOf(relations.listOutgoing("entry_b")), std::vector<std::string>{"rel_2"});
  // An empty list clears every outgoing relation of the entry and returns an empty result.
  EXPECT_TRUE(relations.replaceOutgoing("entry_a", {}).empty());
  EXPECT_TRUE(relations.listOutgoing("entry_a").empty());
}

TEST_F(RelationRepositoryTest, ReplaceOutgoingNeverOverwritesAndFailsWhole) {
  // rel_2 belongs to another entry: adding it again must fail, and entry_a keeps its old relations.
  try {
    // rel_fresh alone would be valid, but rel_2 already belongs to entry_b, so the whole call must
    // fail with nothing added or removed.
    relations.replaceOutgoing("entry_a", {relation("rel_fresh", "w", "entry_a", "entry_b"),
                                          relation("rel_2", "w", "entry_a", "entry_b")});
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "ID_EXISTS");
  }
  EXPECT_EQ(idsOf(relations.listOutgoing("entry_a")), (std::vector<std::string>{"rel_1", "rel_3"}));
  EXPECT_EQ((*relations.getById("rel_2"))["fromEntryId"], "entry_b");
  EXPECT_FALSE(relations.getById("rel_fresh").has_value());
}

TEST_F(RelationRepositoryTest, UpdateMergesWithoutTimestamps) {
  // The new relationType is merged in, while the attempted changes to worldId and id are ignored,
  // as the checks below show.
  const auto r = relations.update("rel_1", {{"relationType", "宿敌"}, {"worldId", "w2"}, {"id", "rel_x"}});
  EXPECT_EQ((*r)["relationType"], "宿敌");
  EXPECT_EQ((*r)["worldId"], "w");
  EXPECT_FALSE(r->contains("updatedAt"));
  // remove returns true when a row was deleted and false on the second call, when none is left.
  EXPECT_TRUE(relations.remove("rel_1"));
  EXPECT_FALSE(relations.remove("rel_1"));
}

}  // namespace
}  // namespace lk::testing
