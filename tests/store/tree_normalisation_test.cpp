// Sibling normalisation of tree listings: main entry first, the repair of legacy split queues, plain
// renumbering, lost parents, idempotence, one transaction, and the listing order.
#include <gtest/gtest.h>

#include "core/store/tree_node_order.h"
#include "store/tree_fixture.h"

namespace lk::testing {
namespace {

// Checks how listing a world's tree renumbers each sibling group and in what order it returns
// nodes. The expected sort puts a main entry first, then orders by position, creation time, title
// and id. In a legacy split queue, creation time comes ahead of position. Positions are then
// rewritten as 1000, 2000, 3000 and so on. Patches share one updatedAt and roll back together on
// failure, and the listing still answers. The three timestamps are one day apart, so kT1 < kT2 <
// kT3.
constexpr const char* kT1 = "2026-01-01T00:00:00.000Z";
constexpr const char* kT2 = "2026-01-02T00:00:00.000Z";
constexpr const char* kT3 = "2026-01-03T00:00:00.000Z";

class TreeNormalisationTest : public TreeTest {};

TEST_F(TreeNormalisationTest, ListingNumbersEachSiblingGroupInNormalisationOrder) {
  // Each case holds nodes and wanted positions. In the lost-parent case, x hangs under e, an entry
  // node, so like lost it is numbered among the root nodes. In the last case, w2 belongs to
  // another world, is never listed and keeps 5000.
  struct Case {
    std::string name;
    std::vector<Json> nodes;
    std::map<std::string, Json> want;  // sortOrder after the listing, per node
  };
  const Json underP = {{"parentId", "p"}};
  // at sets a node's position and creation time on top of any extra fields. under adds parentId
  // "p", so the node joins p's child group instead of the root.
  const auto at = [](int order, const char* createdAt, Json extra = Json::object()) {
    extra["sortOrder"] = order;
    extra["createdAt"] = createdAt;
    return extra;
  };
  const auto under = [&](int order, const char* createdAt) { return at(order, createdAt, underP); };
  // First case: 1000, 3500 and 9000 already follow creation order and become 1000, 2000 and 3000.
  // Second case: f and e share 1000 under p, which makes the group legacy, so creation time wins.
  // g (kT1) moves ahead despite its 2000, then f (kT2), then e (kT3). In the missing-position
  // case, b (null) and c (the string "9") both count as 0 and land between d (-100) and a (500).
  const std::vector<Case> cases = {
      {"orders that follow creation are only renumbered",
       {folderNode("a", at(1000, kT1)), folderNode("b", at(3500, kT2)), folderNode("c", at(9000, kT3))},
       {{"a", 1000}, {"b", 2000}, {"c", 3000}}},
      {"a folder and an entry node sharing a position are laid out by creation time",
       {folderNode("p", at(1000, kT1)), folderNode("f", under(1000, kT2)), entryNode("e", "entry_e", under(1000, kT3)),
        entryNode("g", "entry_g", under(2000, kT1))},
       {{"p", 1000}, {"g", 1000}, {"f", 2000}, {"e", 3000}}},
      {"in a legacy group equal creation times put the entry node first",
       {folderNode("p", at(1000, kT1)), folderNode("f", under(1000, kT2)), entryNode("e", "entry_e", under(1000, kT2))},
       {{"p", 1000}, {"e", 1000}, {"f", 2000}}},
      // A newer entry deliberately placed above an older folder is a saved order, not legacy data.
      {"a newer entry above an older folder keeps its place",
       {folderNode("p", at(1000, kT1)), folderNode("f", under(2000, kT1)), entryNode("e", "entry_e", under(1000, kT3))},
       {{"p", 1000}, {"e", 1000}, {"f", 2000}}},
      {"a main entry node goes first whatever its position",
       {folderNode("p", at(1000, kT1, {{"linkedEntryId", "entry_main"}})), entryNode("e1", "entry_1", under(1000, kT1)),
        folderNode("f", under(2000, kT1)), entryNode("em", "entry_main", under(9000, kT3))},
       {{"p", 1000}, {"em", 1000}, {"e1", 2000}, {"f", 3000}}},
      {"two folders on one position fall back to creation time",
       {folderNode("a", at(1000, kT2)), folderNode("b", at(1000, kT1))},
       {{"b", 1000}, {"a", 2000}}},
      {"then titles in Chinese collation",
       {folderNode("z", at(1000, kT1, {{"title", "张"}})), folderNode("a", at(1000, kT1, {{"title", "阿"}}))},
       {{"a", 1000}, {"z", 2000}}},
      {"then ids",
       {folderNode("b", at(1000, kT1, {{"title", "同"}})), folderNode("a", at(1000, kT1, {{"title", "同"}}))},
       {{"a", 1000}, {"b", 2000}}},
      {"a missing or non-numeric position counts as 0",
       {folderNode("a", at(500, kT1)), folderNode("b", {{"sortOrder", nullptr}}), folderNode("c", {{"sortOrder", "9"}}),
        folderNode("d", at(-100, kT1))},
       {{"d", 1000}, {"b", 2000}, {"c", 3000}, {"a", 4000}}},
      {"a folder whose parent was lost is numbered with the root",
       {folderNode("r", at(1000, kT1)), folderNode("lost", at(1000, kT2, {{"parentId", "gone"}})),
        folderNode("x", at(2000, kT1, {{"parentId", "e"}})), entryNode("e", "entry_e", at(500, kT3))},
       {{"e", 1000}, {"r", 2000}, {"lost", 3000}, {"x", 4000}}},
      {"groups are per module, per tree and per world",
       {folderNode("m1", at(5000, kT1)), folderNode("m2", at(5000, kT1, {{"scopeId", "m2"}})),
        collectionFolder("c1", at(5000, kT1)), folderNode("w2", at(5000, kT1, {{"worldId", "w2"}}))},
       {{"m1", 1000}, {"m2", 1000}, {"c1", 1000}, {"w2", 5000}}},
  };
  // Each case starts from an empty table, so nodes left by earlier cases cannot join its groups.
  // positions() reads back the stored sortOrder of each id.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().table("treeNodes").removeWhere({});
    put(c.nodes);
    tree.listByWorld("w");
    EXPECT_EQ(positions(), c.want);

    // A second listing finds everything in place: it writes nothing and answers the same.
    const std::string before = snapshot();
    // The clock's tick count shows whether the second listing drew a timestamp, which any patch
    // would need.
    const int ticks = *clock.ticks;
    const auto first = tree.listByWorld("w");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(*clock.ticks, ticks);
    // A third listing is compared with the second, so once nothing moves the answer stays
    // identical.
    EXPECT_EQ(tree.listByWorld("w"), first);
  }
}

TEST_F(TreeNormalisationTest, PatchesShareOneUpdatedAtAndNodesInPlaceKeepTheirs) {
  put({folderNode("a", {{"sortOrder", 1000}}), folderNode("b", {{"sortOrder", 1500}, {"createdAt", kT2}}),
       folderNode("c", {{"sortOrder", 7000}, {"createdAt", kT3}})});
  // peekNext shows the next clock value without taking it, so it names the one stamp every patch
  // of this listing must carry.
  const std::string stamp = clock.peekNext();
  const auto listed = tree.listByWorld("w");
  // a already sits at 1000 and is not patched, so it keeps kT1. b (1500) and c (7000) become 2000
  // and 3000 and both get the same stamp.
  EXPECT_EQ(node("a")["updatedAt"], kT1);
  EXPECT_EQ(node("b")["updatedAt"], stamp);
  EXPECT_EQ(node("c")["updatedAt"], stamp);
  // The listing returns what it wrote.
  ASSERT_EQ(listed.size(), 3u);
  // The returned c must equal the stored row, including its new position and stamp.
  EXPECT_EQ(listed[2], node("c"));
}

TEST_F(TreeNormalisationTest, AFailedNormalisationWriteChangesNothingAndTheListingStillAnswers) {
  put({folderNode("a", {{"sortOrder", 3000}}), folderNode("b", {{"sortOrder", 7000}, {"createdAt", kT2}})});
  // The second patch fails: the first must be rolled back with it.
  db().connection().exec(
      "CREATE TEMP TRIGGER fail_b BEFORE UPDATE ON treeNodes WHEN NEW.id = 'b' BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  LogCapture log;
  // The listing still returns both nodes in order with their stored positions and logs the error
  // text raised by the trigger.
  const auto listed = tree.listByWorld("w");
  EXPECT_EQ(idsOf(listed), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(listed[0]["sortOrder"], 3000);
  EXPECT_EQ(positions(), (std::map<std::string, Json>{{"a", 3000}, {"b", 7000}}));
  EXPECT_TRUE(log.contains("[TreeNodeRepository] Failed to normalise tree node order: disk full"));

  // With the trigger gone, the next listing completes the same renumbering.
  db().connection().exec("DROP TRIGGER fail_b;");
  tree.listByWorld("w");
  EXPECT_EQ(positions(), (std::map<std::string, Json>{{"a", 1000}, {"b", 2000}}));
}

TEST_F(TreeNormalisationTest, ListingsComeInNodeOrderAndCollectionsListOnlyTheirTree) {
  put({folderNode("root2", {{"sortOrder", 2000}, {"title", "乙"}}),
       folderNode("root1", {{"sortOrder", 1000}, {"title", "甲"}}),
       entryNode("child", "entry_c", {{"parentId", "root2"}, {"sortOrder", 1000}, {"title", "阿"}}),
       collectionFolder("pack", {{"sortOrder", 1000}, {"title", "包"}}),
       collectionEntry("member", "entry_c", {{"parentId", "pack"}, {"sortOrder", 1000}, {"title", "成员"}}),
       collectionFolder("elsewhere", {{"worldId", "w2"}, {"scopeId", "w2"}})});
  // Position first; equal positions across groups by title in Chinese collation (a, bao, cheng, jia).
  EXPECT_EQ(idsOf(tree.listByWorld("w")),
            (std::vector<std::string>{"child", "pack", "member", "root1", "root2"}));
  // The collection listing keeps only world w's collection tree, leaving out module nodes and the
  // w2 collection. An unknown world gives an empty list.
  EXPECT_EQ(idsOf(tree.listWorldEntryCollections("w")), (std::vector<std::string>{"pack", "member"}));
  EXPECT_TRUE(tree.listWorldEntryCollections("nowhere").empty());
}

TEST(TreeNodeOrder, LegacySplitQueueNeedsAFolderAndAnEntryOnOnePosition) {
  struct Case {
    std::string name;
    std::vector<Json> group;
    bool want;
  };
  const std::vector<Case> cases = {
      {"folder and entry share a position", {folderNode("f"), entryNode("e", "x")}, true},
      {"a missing position equals 0", {folderNode("f", {{"sortOrder", 0}}), entryNode("e", "x", {{"sortOrder", nullptr}})}, true},
      {"two folders on one position", {folderNode("f"), folderNode("g")}, false},
      {"two entries on one position", {entryNode("e", "x"), entryNode("d", "y")}, false},
      {"distinct positions, whatever their creation times",
       {folderNode("f", {{"sortOrder", 2000}}), entryNode("e", "x", {{"sortOrder", 1000}, {"createdAt", kT3}})},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // isLegacySplitQueue takes pointers, here into c.group, which outlives the call.
    std::vector<const Json*> group;
    for (const auto& n : c.group) group.push_back(&n);
    EXPECT_EQ(store::tree::isLegacySplitQueue(group), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
