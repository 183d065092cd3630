// Tree node writes: folders, main entries, moves with cycle checks, filing, collections, manual order,
// every error code with nothing changed, the no-op rules and the entry cascade.
#include <gtest/gtest.h>

#include <functional>

#include "core/store/entry_repository.h"
#include "store/tree_fixture.h"

namespace lk::testing {
namespace {

class TreeNodeRepositoryTest : public TreeTest {
 protected:
  // World w2 and module m2 let cases cross a boundary. entry_other_module is in m2, and
  // entry_other_world is in w2 but module m. entry_1's title is padded and entry_2's is blank.
  TreeNodeRepositoryTest() {
    for (const char* w : {"w", "w2"}) db().table("worlds").put(world(w));
    for (const char* m : {"m", "m2"}) db().table("modules").put(module(m, "w"));
    auto entries = db().table("entries");
    entries.put(entry("entry_1", "w", "m", {{"title", "  林舟  "}}));
    entries.put(entry("entry_2", "w", "m", {{"title", " "}}));
    entries.put(entry("entry_other_module", "w", "m2"));
    entries.put(entry("entry_other_world", "w2", "m"));
  }
};

TEST_F(TreeNodeRepositoryTest, NewFoldersGoLastAmongAllTheirSiblings) {
  // The title is trimmed, and the first root folder of a tree gets 1000.
  const Json first = tree.createFolder("w", "m", "  人物  ");
  EXPECT_EQ(first["title"], "人物");
  EXPECT_EQ(first["sortOrder"], 1000);
  EXPECT_EQ(first["parentId"], nullptr);
  EXPECT_EQ(first["treeType"], "moduleEntryTree");
  EXPECT_EQ(first["scopeType"], "module");
  EXPECT_EQ(first["scopeId"], "m");
  EXPECT_EQ(first["nodeType"], "folder");
  // The id comes from the fake clock's counter with the tree_node prefix, and the stored node
  // equals the returned one.
  EXPECT_EQ(first["id"].get<std::string>().rfind("tree_node_", 0), 0u);
  EXPECT_EQ(node(first["id"]), first);
  // The next root folder goes after the largest sibling position: 1000 + 1000 = 2000.
  EXPECT_EQ(tree.createFolder("w", "m", "地点")["sortOrder"], 2000);
  // Another module's tree counts on its own.
  EXPECT_EQ(tree.createFolder("w", "m2", "别处")["sortOrder"], 1000);

  const std::string parent = first["id"];
  // An entry node at 4000 is placed under the parent before the child folder is made.
  put({entryNode("filed", "entry_1", {{"parentId", parent}, {"sortOrder", 4000}})});
  const Json child = tree.createFolder("w", "m", "子类", parent);
  EXPECT_EQ(child["parentId"], parent);
  EXPECT_EQ(child["sortOrder"], 5000);  // after the entry node: folders and entries share one sequence

  // The world collection tree has its own sequence, so its first folder gets 1000 despite the
  // module folders.
  const Json pack = tree.createWorldCollectionFolder("w", "设定包");
  EXPECT_EQ(pack["treeType"], "worldEntryCollection");
  EXPECT_EQ(pack["scopeType"], "world");
  EXPECT_EQ(pack["scopeId"], "w");
  EXPECT_EQ(pack["sortOrder"], 1000);
  // A collection folder may nest under another collection folder of the same world.
  EXPECT_EQ(tree.createWorldCollectionFolder("w", "子包", pack["id"])["parentId"], pack["id"]);
}

TEST_F(TreeNodeRepositoryTest, EveryRuleErrorCarriesItsCodeAndChangesNothing) {
  // foreign sits in world w2. child and grandchild chain below f, and member belongs to the
  // collection pack.
  put({folderNode("f"), folderNode("child", {{"parentId", "f"}}), folderNode("grandchild", {{"parentId", "child"}}),
       folderNode("other_module", {{"scopeId", "m2"}}), entryNode("filed", "entry_1", {{"parentId", "f"}}),
       collectionFolder("pack"), collectionEntry("member", "entry_1", {{"parentId", "pack"}}),
       folderNode("foreign", {{"worldId", "w2"}})});
  struct Case {
    std::string name;
    std::function<void()> op;
    std::string want;
  };
  // The first title mixes ASCII spaces with an ideographic space, which trimming also removes, so
  // it counts as blank.
  const std::vector<Case> cases = {
      {"blank folder title", [&] { tree.createFolder("w", "m", " \u3000 "); }, "TREE_FOLDER_TITLE_REQUIRED"},
      {"blank collection title", [&] { tree.createWorldCollectionFolder("w", ""); }, "TREE_FOLDER_TITLE_REQUIRED"},
      {"collection parent missing", [&] { tree.createWorldCollectionFolder("w", "包", "gone"); },
       "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"collection parent is a module folder", [&] { tree.createWorldCollectionFolder("w", "包", "f"); },
       "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"collection parent of another world", [&] { tree.createWorldCollectionFolder("w2", "包", "pack"); },
       "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"module parent missing", [&] { tree.createFolder("w", "m", "类", "gone"); }, "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"module parent of another module", [&] { tree.createFolder("w", "m", "类", "other_module"); },
       "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"module parent is an entry node", [&] { tree.createFolder("w", "m", "类", "filed"); },
       "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"module parent is a collection folder", [&] { tree.createFolder("w", "m", "类", "pack"); },
       "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"main entry on a missing folder", [&] { tree.updateModuleEntryFolderMeta("gone", "entry_1"); },
       "TREE_FOLDER_NOT_FOUND"},
      {"main entry on a collection folder", [&] { tree.updateModuleEntryFolderMeta("pack", "entry_1"); },
       "TREE_FOLDER_NOT_FOUND"},
      {"main entry on an entry node", [&] { tree.updateModuleEntryFolderMeta("filed", ""); }, "TREE_FOLDER_NOT_FOUND"},
      {"main entry that does not exist", [&] { tree.updateModuleEntryFolderMeta("f", "entry_gone"); },
       "TREE_LINKED_ENTRY_NOT_FOUND"},
      {"main entry of another module", [&] { tree.updateModuleEntryFolderMeta("f", "entry_other_module"); },
       "TREE_LINKED_ENTRY_NOT_FOUND"},
      {"main entry of another world", [&] { tree.updateModuleEntryFolderMeta("f", "entry_other_world"); },
       "TREE_LINKED_ENTRY_NOT_FOUND"},
      {"collection meta on a module folder", [&] { tree.updateWorldCollectionFolderMeta("f", "说明", ""); },
       "TREE_FOLDER_NOT_FOUND"},
      {"delete a folder holding an entry", [&] { tree.deleteFolder("f"); }, "TREE_FOLDER_NOT_EMPTY"},
      {"delete a folder holding a folder", [&] { tree.deleteFolder("child"); }, "TREE_FOLDER_NOT_EMPTY"},
      {"move a missing folder", [&] { tree.moveFolder("gone", ""); }, "TREE_FOLDER_NOT_FOUND"},
      {"move an entry node", [&] { tree.moveFolder("filed", ""); }, "TREE_FOLDER_NOT_FOUND"},
      {"move under itself", [&] { tree.moveFolder("f", "f"); }, "TREE_FOLDER_CANNOT_MOVE_TO_SELF"},
      {"move under a grandchild", [&] { tree.moveFolder("f", "grandchild"); }, "TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT"},
      {"move under another module's folder", [&] { tree.moveFolder("f", "other_module"); },
       "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"move under a collection folder", [&] { tree.moveFolder("f", "pack"); }, "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"move under a foreign world's folder", [&] { tree.moveFolder("f", "foreign"); }, "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"move under an entry node", [&] { tree.moveFolder("child", "filed"); }, "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"file into a missing folder", [&] { tree.setEntryFolder("w", "m", "entry_1", "", "gone"); },
       "TREE_FOLDER_NOT_FOUND"},
      {"file into another module's folder", [&] { tree.setEntryFolder("w", "m", "entry_1", "", "other_module"); },
       "TREE_FOLDER_NOT_FOUND"},
      {"file into a collection folder", [&] { tree.setEntryFolder("w", "m", "entry_1", "", "pack"); },
       "TREE_FOLDER_NOT_FOUND"},
      {"collection add without a world", [&] { tree.addEntryToWorldCollection("", "pack", "entry_1", ""); },
       "TREE_ENTRY_PARAMS_REQUIRED"},
      {"collection add without a folder", [&] { tree.addEntryToWorldCollection("w", "", "entry_1", ""); },
       "TREE_ENTRY_PARAMS_REQUIRED"},
      {"collection add without an entry", [&] { tree.addEntryToWorldCollection("w", "pack", "", ""); },
       "TREE_ENTRY_PARAMS_REQUIRED"},
      {"collection add to a module folder", [&] { tree.addEntryToWorldCollection("w", "f", "entry_1", ""); },
       "TREE_FOLDER_NOT_FOUND"},
      {"collection add to another world's folder", [&] { tree.addEntryToWorldCollection("w2", "pack", "entry_1", ""); },
       "TREE_FOLDER_NOT_FOUND"},
      {"collection remove of a missing node", [&] { tree.removeEntryFromWorldCollection("gone"); },
       "TREE_ENTRY_NODE_NOT_FOUND"},
      {"collection remove of a module filing", [&] { tree.removeEntryFromWorldCollection("filed"); },
       "TREE_ENTRY_NODE_NOT_FOUND"},
      {"collection remove of a collection folder", [&] { tree.removeEntryFromWorldCollection("pack"); },
       "TREE_ENTRY_NODE_NOT_FOUND"},
  };
  // One snapshot serves all cases. Each refused call must leave every node exactly as stored, so
  // every check has to come before any write.
  const std::string before = snapshot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op();
      ADD_FAILURE() << "no error";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), c.want);
      // The message is the code itself.
      EXPECT_EQ(std::string(e.what()), c.want);
    }
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_F(TreeNodeRepositoryTest, EmptyIdsAndBlankRenamesDoNothing) {
  put({folderNode("f", {{"title", "原名"}})});
  const std::string before = snapshot();
  // A blank rename returns nullopt rather than throwing, unlike a blank title at creation.
  EXPECT_EQ(tree.renameFolder("f", " \t"), std::nullopt);
  // Empty or unknown ids also give nullopt instead of an error.
  EXPECT_EQ(tree.renameFolder("", "新名"), std::nullopt);
  EXPECT_EQ(tree.renameFolder("gone", "新名"), std::nullopt);
  EXPECT_EQ(tree.updateModuleEntryFolderMeta("", "entry_1"), std::nullopt);
  EXPECT_EQ(tree.updateWorldCollectionFolderMeta("", "说明", ""), std::nullopt);
  EXPECT_EQ(tree.deleteFolder(""), std::nullopt);
  EXPECT_EQ(tree.deleteFolder("gone"), std::nullopt);
  EXPECT_EQ(tree.moveFolder("", "f"), std::nullopt);
  // An empty entry id reports no change, and so does an empty target folder for an entry that is
  // not filed.
  EXPECT_EQ(tree.setEntryFolder("w", "m", "", "", "f").change, store::TreeChange::None);
  EXPECT_EQ(tree.setEntryFolder("w", "m", "entry_1", "", "").change, store::TreeChange::None);
  EXPECT_EQ(tree.removeEntryFromWorldCollection(""), std::nullopt);
  // An empty reorder writes nothing and returns no rows.
  EXPECT_TRUE(tree.updateSortOrders({}).empty());
  EXPECT_EQ(snapshot(), before);

  const auto renamed = tree.renameFolder("f", "  新名 ");
  ASSERT_TRUE(renamed);
  EXPECT_EQ(node("f")["title"], "新名");
  // A rename stamps updatedAt from the clock.
  EXPECT_NE(node("f")["updatedAt"], "2026-01-01T00:00:00.000Z");
}

TEST_F(TreeNodeRepositoryTest, MovesGoLastAtTheTargetAndTheDescendantWalkSurvivesCycles) {
  put({folderNode("a", {{"sortOrder", 1000}}), folderNode("b", {{"sortOrder", 2000}}),
       folderNode("big", {{"sortOrder", 3000}}),
       entryNode("e5000", "entry_1", {{"parentId", "big"}, {"sortOrder", 5000}}),
       folderNode("a_child", {{"parentId", "a"}, {"sortOrder", 1000}})});
  // Under big the largest child is the entry node at 5000, so b goes to 6000; folders and entries
  // share one sequence of positions.
  EXPECT_EQ(tree.moveFolder("b", "big")->at("sortOrder"), 6000);
  EXPECT_EQ(node("b")["parentId"], "big");
  // Back to the root: last there, after the root's largest position.
  EXPECT_EQ(tree.moveFolder("b", "")->at("sortOrder"), 4000);
  EXPECT_EQ(node("b")["parentId"], nullptr);
  // Moving to the parent it already has moves it to the end.
  EXPECT_EQ(tree.moveFolder("a", "")->at("sortOrder"), 5000);
  EXPECT_EQ(tree.listDescendantFolderIds("a"), (std::set<std::string>{"a_child"}));

  // Imported data with circular parent links: x -> y -> z -> x, and z also holds w.
  put({folderNode("x", {{"parentId", "z"}}), folderNode("y", {{"parentId", "x"}}), folderNode("z", {{"parentId", "y"}}),
       folderNode("w_leaf", {{"parentId", "z"}}), entryNode("en", "entry_2", {{"parentId", "y"}})});
  // The walk from x reaches y, z and w_leaf and stops when it meets x again. The entry node en
  // under y is not a folder, so it is left out.
  EXPECT_EQ(tree.listDescendantFolderIds("x"), (std::set<std::string>{"y", "z", "w_leaf"}));
  // w_leaf is found below x through the loop, so the move is refused.
  EXPECT_EQ(errorCode([&] { tree.moveFolder("x", "w_leaf"); }), "TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT");
  // Leaving the cycle for the root is allowed and ends it.
  EXPECT_EQ(tree.moveFolder("x", "")->at("parentId"), nullptr);
  // After x moves to the root, y and z still descend from it, so the set is unchanged.
  EXPECT_EQ(tree.listDescendantFolderIds("x"), (std::set<std::string>{"y", "z", "w_leaf"}));
  // A folder taken out of the loop can move under an ordinary folder.
  EXPECT_EQ(tree.moveFolder("w_leaf", "a")->at("parentId"), "a");
}

TEST_F(TreeNodeRepositoryTest, FilingKeepsThePlaceInTheSameFolderAndGoesLastInAnother) {
  // g already holds a child at 3000; f is empty.
  put({folderNode("f"), folderNode("g"), entryNode("g_first", "entry_x", {{"parentId", "g"}, {"sortOrder", 3000}})});
  // The first filing creates a node in f at 1000, with the trimmed title from the argument.
  const auto created = tree.setEntryFolder("w", "m", "entry_1", "  林舟 ", "f");
  ASSERT_EQ(created.change, store::TreeChange::Created);
  const std::string id = created.node->at("id");
  EXPECT_EQ(*created.node, node(id));
  EXPECT_EQ(node(id)["title"], "林舟");
  EXPECT_EQ(node(id)["refType"], "entry");
  EXPECT_EQ(node(id)["refId"], "entry_1");
  EXPECT_EQ(node(id)["parentId"], "f");
  EXPECT_EQ(node(id)["sortOrder"], 1000);

  // The node's position is rewritten straight in the table to 7000, to see whether a refile keeps
  // it.
  db().table("treeNodes").put([&] {
    Json n = node(id);
    n["sortOrder"] = 7000;
    return n;
  }());
  const auto same = tree.setEntryFolder("w", "m", "entry_1", "", "f");
  // Refiling into the same folder reports Updated but keeps position 7000.
  EXPECT_EQ(same.change, store::TreeChange::Updated);
  EXPECT_EQ(node(id)["sortOrder"], 7000);
  EXPECT_EQ(node(id)["title"], "林舟");  // a blank title keeps the copy

  EXPECT_EQ(tree.setEntryFolder("w", "m", "entry_1", "新题", "g").change, store::TreeChange::Updated);
  EXPECT_EQ(node(id)["parentId"], "g");
  // A different folder puts the node last there: g's largest is 3000, so it gets 4000. A non-blank
  // title replaces the copy.
  EXPECT_EQ(node(id)["sortOrder"], 4000);
  EXPECT_EQ(node(id)["title"], "新题");

  const auto untitled = tree.setEntryFolder("w", "m", "entry_2", "   ", "f");
  // A blank title gets the placeholder title instead of an empty one.
  EXPECT_EQ(untitled.node->at("title"), "未命名条目");

  const auto removed = tree.setEntryFolder("w", "m", "entry_1", "", "");
  // An empty folder id removes the module filing node and reports Deleted.
  EXPECT_EQ(removed.change, store::TreeChange::Deleted);
  EXPECT_FALSE(db().table("treeNodes").exists(id));
  // Only the module tree's placement goes; a collection membership is not a filing.
  put({collectionFolder("pack"), collectionEntry("member", "entry_2", {{"parentId", "pack"}})});
  // Unfiling entry_2 from the module tree must leave its collection node, member, in place.
  tree.setEntryFolder("w", "m", "entry_2", "", "");
  EXPECT_TRUE(db().table("treeNodes").exists("member"));
  EXPECT_EQ(db().table("treeNodes").count({{"refId", "entry_2"}}), 1);
}

TEST_F(TreeNodeRepositoryTest, DeletingAFolderNeedsItEmpty) {
  put({folderNode("f")});
  tree.setEntryFolder("w", "m", "entry_1", "", "f");
  // f holds entry_1's node, so the delete is refused until the entry is unfiled below.
  EXPECT_EQ(errorCode([&] { tree.deleteFolder("f"); }), "TREE_FOLDER_NOT_EMPTY");
  tree.setEntryFolder("w", "m", "entry_1", "", "");
  const auto deleted = tree.deleteFolder("f");
  ASSERT_TRUE(deleted);
  // A successful delete returns the removed folder.
  EXPECT_EQ(deleted->at("id"), "f");
  EXPECT_FALSE(db().table("treeNodes").exists("f"));
}

TEST_F(TreeNodeRepositoryTest, SettingAMainEntryFilesItFirstAndClearingLeavesItInPlace) {
  // f already holds two children at 2000 and 3000; g is empty.
  put({folderNode("f"), folderNode("g"), entryNode("in_f", "entry_x", {{"parentId", "f"}, {"sortOrder", 2000}}),
       entryNode("in_f2", "entry_y", {{"parentId", "f"}, {"sortOrder", 3000}})});

  // Not filed yet: a node is made at the front.
  tree.updateModuleEntryFolderMeta("f", "  entry_2 ");
  // The padded id is trimmed before it is stored as linkedEntryId.
  EXPECT_EQ(node("f")["linkedEntryId"], "entry_2");
  const auto made = db().table("treeNodes").where({{"refId", "entry_2"}});
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]["parentId"], "f");
  EXPECT_EQ(made[0]["sortOrder"], 1000);  // smallest other child 2000, minus 1000
  // entry_2's blank title becomes the placeholder on the new node.
  EXPECT_EQ(made[0]["title"], "未命名条目");

  // Filed elsewhere: the node moves to the front of the empty folder g, with the live title.
  tree.updateModuleEntryFolderMeta("f", "");
  // Clearing removes the key rather than storing an empty value.
  EXPECT_FALSE(node("f").contains("linkedEntryId"));
  EXPECT_EQ(db().table("treeNodes").where({{"refId", "entry_2"}})[0]["parentId"], "f");  // clearing moves nothing
  put({entryNode("filed_1", "entry_1", {{"parentId", "f"}, {"sortOrder", 9000}, {"title", "旧题"}})});
  // entry_1 is filed in f at 9000 under an old title. Linking it to g moves that same node to g,
  // first at 1000, with the entry's trimmed title; no second node is made.
  const auto folder = tree.updateModuleEntryFolderMeta("g", "entry_1");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->at("linkedEntryId"), "entry_1");
  EXPECT_EQ(node("filed_1")["parentId"], "g");
  EXPECT_EQ(node("filed_1")["sortOrder"], 1000);
  EXPECT_EQ(node("filed_1")["title"], "林舟");
  EXPECT_EQ(db().table("treeNodes").count({{"refId", "entry_1"}}), 1);

  // Within its own folder it goes before every other child; the listing then numbers it first.
  tree.updateModuleEntryFolderMeta("f", "entry_1");
  EXPECT_EQ(node("filed_1")["parentId"], "f");
  // f's other children now sit at 1000, 2000 and 3000, so the front is 1000 - 1000 = 0.
  EXPECT_EQ(node("filed_1")["sortOrder"], 0);
  // The listing renumbers f's children in steps of 1000 and stores them: 0, 1000, 2000, 3000
  // become 1000, 2000, 3000, 4000, so in_f ends at 3000.
  tree.listByWorld("w");
  EXPECT_EQ(node("filed_1")["sortOrder"], 1000);
  EXPECT_EQ(node("in_f")["sortOrder"], 3000);
}

TEST_F(TreeNodeRepositoryTest, CollectionsHoldAnEntryOncePerFolderAndKeepMetaWithoutFiling) {
  put({collectionFolder("pack"), collectionFolder("pack2")});
  // The first member of pack gets 1000 and the trimmed title.
  const auto added = tree.addEntryToWorldCollection("w", "pack", "entry_1", " 林舟 ");
  ASSERT_EQ(added.change, store::TreeChange::Created);
  EXPECT_EQ(added.node->at("treeType"), "worldEntryCollection");
  EXPECT_EQ(added.node->at("scopeId"), "w");
  EXPECT_EQ(added.node->at("title"), "林舟");
  EXPECT_EQ(added.node->at("sortOrder"), 1000);

  const std::string before = snapshot();
  // Adding the same entry to the same folder again returns the existing node with None and writes
  // nothing, even with another title.
  const auto again = tree.addEntryToWorldCollection("w", "pack", "entry_1", "别的标题");
  EXPECT_EQ(again.change, store::TreeChange::None);
  EXPECT_EQ(*again.node, *added.node);
  EXPECT_EQ(snapshot(), before);

  // Another folder is a separate membership, so a node is created there.
  EXPECT_EQ(tree.addEntryToWorldCollection("w", "pack2", "entry_1", "").change, store::TreeChange::Created);
  // This is the second member of pack: 1000 + 1000.
  EXPECT_EQ(tree.addEntryToWorldCollection("w", "pack", "entry_2", "").node->at("sortOrder"), 2000);

  // Both values are trimmed. A collection may link an entry of another module, and no node is made
  // for it.
  const auto meta = tree.updateWorldCollectionFolderMeta("pack", "  简介 ", " entry_other_module ");
  EXPECT_EQ(meta->at("description"), "简介");
  EXPECT_EQ(meta->at("linkedEntryId"), "entry_other_module");
  EXPECT_EQ(db().table("treeNodes").count({{"refId", "entry_other_module"}}), 0);
  // Blank values remove description and linkedEntryId instead of storing empty strings.
  tree.updateWorldCollectionFolderMeta("pack", " ", "");
  EXPECT_FALSE(node("pack").contains("description"));
  EXPECT_FALSE(node("pack").contains("linkedEntryId"));

  const auto removed = tree.removeEntryFromWorldCollection(added.node->at("id"));
  ASSERT_TRUE(removed);
  // Only the node in pack is removed, and the entry itself stays.
  EXPECT_EQ(db().table("treeNodes").count({{"refId", "entry_1"}}), 1);  // the other folder keeps it
  EXPECT_TRUE(db().table("entries").exists("entry_1"));
}

TEST_F(TreeNodeRepositoryTest, ManualOrderIsOneWriteWithOneUpdatedAt) {
  put({collectionFolder("pack"), collectionEntry("a", "entry_1", {{"parentId", "pack"}, {"sortOrder", 1000}}),
       collectionEntry("b", "entry_2", {{"parentId", "pack"}, {"sortOrder", 2000}})});
  // The stamp is read before the call. Both rows must carry this one stamp, so the whole batch
  // takes a single now() call.
  const std::string stamp = clock.peekNext();
  // The unknown id is skipped, and written rows come back in request order.
  const auto written = tree.updateSortOrders({{"b", 1000}, {"gone", 5}, {"a", 2000}});
  EXPECT_EQ(idsOf(written), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(node("a")["sortOrder"], 2000);
  EXPECT_EQ(node("b")["sortOrder"], 1000);
  EXPECT_EQ(node("a")["updatedAt"], stamp);
  EXPECT_EQ(node("b")["updatedAt"], stamp);
  // A newer entry saved above an older folder stays where the user put it.
  put({collectionFolder("old_folder", {{"parentId", "pack"}, {"sortOrder", 3000}, {"createdAt", "2025-01-01T00:00:00.000Z"}})});
  // old_folder is older than the entries, yet it is saved between them. The listing afterwards
  // must leave these positions as saved.
  tree.updateSortOrders({{"b", 1000}, {"old_folder", 2000}, {"a", 3000}});
  const std::string saved = snapshot();
  tree.listWorldEntryCollections("w");
  EXPECT_EQ(snapshot(), saved);
}

TEST_F(TreeNodeRepositoryTest, DeletingAnEntryRemovesItsNodesInBothTreesButNotMainEntryLinks) {
  // f and pack both name entry_1 as their main entry. entry_1 is filed in f and is a member of
  // pack, and other is entry_2's filing.
  put({folderNode("f", {{"linkedEntryId", "entry_1"}}), entryNode("filed", "entry_1", {{"parentId", "f"}}),
       collectionFolder("pack", {{"linkedEntryId", "entry_1"}}),
       collectionEntry("member", "entry_1", {{"parentId", "pack"}}), entryNode("other", "entry_2", {{"parentId", "f"}})});
  // Removing entry_1 through the entry repository deletes its filing node in f and its member node
  // in pack.
  store::EntryRepository(store).remove("entry_1");
  EXPECT_EQ(idsOf(rows("treeNodes")), (std::vector<std::string>{"f", "other", "pack"}));
  // The main-entry links on f and pack still name the deleted entry.
  EXPECT_EQ(node("f")["linkedEntryId"], "entry_1");
  EXPECT_EQ(node("pack")["linkedEntryId"], "entry_1");
}

TEST(TreeNodeRepositoryWithoutDatabase, ReadsAreEmptyAndWritesNameTheirAction) {
  // A store built without a database.
  store::Store none(std::unique_ptr<store::Database>{});
  store::TreeNodeRepository tree(none);
  // Reads with no database answer empty or nullopt rather than throwing.
  EXPECT_TRUE(tree.listByWorld("w").empty());
  EXPECT_TRUE(tree.listWorldEntryCollections("w").empty());
  EXPECT_EQ(tree.getById("x"), std::nullopt);
  struct Case {
    std::string name;
    std::function<void()> op;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"create", [&] { tree.createFolder("w", "m", "类"); }, "IndexedDB is not available. Cannot create folder."},
      {"move", [&] { tree.moveFolder("f", ""); }, "IndexedDB is not available. Cannot move folder."},
      {"file", [&] { tree.setEntryFolder("w", "m", "e", "", "f"); }, "IndexedDB is not available. Cannot file entry."},
      {"reorder", [&] { tree.updateSortOrders({{"a", 1000}}); },
       "IndexedDB is not available. Cannot reorder tree nodes."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op();
      ADD_FAILURE() << "no error";
    } catch (const CoreError& e) {
      // Every write fails with DB_UNAVAILABLE and a message naming its action.
      EXPECT_EQ(e.code(), "DB_UNAVAILABLE");
      EXPECT_EQ(std::string(e.what()), c.want);
    }
  }
}

}  // namespace
}  // namespace lk::testing
