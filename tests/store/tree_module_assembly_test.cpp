// Assembly of a module tree for display: folder order, main entries, filed entries, the 未归类 group
// and its order, paths and damaged parent links.
#include <gtest/gtest.h>

#include "core/store/module_tree.h"
#include "store/tree_fixture.h"

namespace lk::testing {
namespace {

// Module m of world w. Only nodes of this module's tree and entries of this module are expected in
// the assembled tree.
const Json kModule = module("m", "w");

std::vector<std::string> folderIds(const Json& folders) {
  std::vector<std::string> out;
  for (const auto& f : folders) out.push_back(f["id"]);
  return out;
}

std::vector<std::string> entryIds(const Json& entries) {
  std::vector<std::string> out;
  // Entries in the assembled tree carry entryId, not id.
  for (const auto& e : entries) out.push_back(e["entryId"]);
  return out;
}

TEST(ModuleTreeAssembly, FoldersNestInTreeRecordOrderWithPathsAndDepths) {
  // late and early share sortOrder 1000 and are expected in createdAt order, earlier first. first,
  // at 500, precedes both. orphan's parent is missing, so it shows at the root, last at 9000.
  // other_module and the collection folder pack are left out.
  const std::vector<Json> nodes = {
      folderNode("late", {{"sortOrder", 1000}, {"createdAt", "2026-01-03T00:00:00.000Z"}, {"title", "后"}}),
      folderNode("early", {{"sortOrder", 1000}, {"createdAt", "2026-01-02T00:00:00.000Z"}, {"title", "前"}}),
      folderNode("first", {{"sortOrder", 500}, {"title", "首"}}),
      folderNode("child", {{"parentId", "early"}, {"title", "子"}}),
      folderNode("grandchild", {{"parentId", "child"}, {"title", "孙"}}),
      folderNode("orphan", {{"parentId", "deleted_folder"}, {"sortOrder", 9000}, {"title", "孤"}}),
      folderNode("other_module", {{"scopeId", "m2"}}),
      collectionFolder("pack"),
  };
  const Json tree = store::assembleModuleTree(kModule, nodes, {});
  EXPECT_EQ(tree["moduleId"], "m");
  EXPECT_EQ(folderIds(tree["folders"]), (std::vector<std::string>{"first", "early", "late", "orphan"}));
  const Json& early = tree["folders"][1];
  EXPECT_EQ(early["path"], "前");
  EXPECT_EQ(early["depth"], 0);
  EXPECT_EQ(early["parentId"], nullptr);
  const Json& grandchild = early["folders"][0]["folders"][0];
  EXPECT_EQ(grandchild["id"], "grandchild");
  // The path joins ancestor titles from the top with " / ", and depth counts the ancestors: early,
  // child, grandchild gives depth 2.
  EXPECT_EQ(grandchild["path"], "前 / 子 / 孙");
  EXPECT_EQ(grandchild["depth"], 2);
  const Json& orphan = tree["folders"][3];
  // The orphan keeps its dangling parentId even though it is displayed at the root.
  EXPECT_EQ(orphan["parentId"], "deleted_folder");
  EXPECT_EQ(orphan["path"], "孤");
  // With no entries passed there is no uncategorized group at all, only null.
  EXPECT_EQ(tree["uncategorized"], nullptr);
}

TEST(ModuleTreeAssembly, CircularParentLinksShowEachFolderOnceAndPathsStop) {
  // a, b and c point at each other in a loop with no root, and self names itself as its parent.
  const std::vector<Json> nodes = {
      folderNode("a", {{"parentId", "c"}, {"sortOrder", 1000}, {"title", "甲"}}),
      folderNode("b", {{"parentId", "a"}, {"sortOrder", 2000}, {"title", "乙"}}),
      folderNode("c", {{"parentId", "b"}, {"sortOrder", 3000}, {"title", "丙"}}),
      folderNode("self", {{"parentId", "self"}, {"sortOrder", 4000}, {"title", "己"}}),
  };
  const Json tree = store::assembleModuleTree(kModule, nodes, {});
  // Both loops still reach the root: self first, then a, with b and c below a.
  EXPECT_EQ(folderIds(tree["folders"]), (std::vector<std::string>{"self", "a"}));
  EXPECT_EQ(tree["folders"][1]["folders"][0]["id"], "b");
  EXPECT_EQ(tree["folders"][1]["folders"][0]["folders"][0]["id"], "c");
  // c lists no child folders, so a is not shown a second time inside its own subtree.
  EXPECT_TRUE(tree["folders"][1]["folders"][0]["folders"][0]["folders"].empty());
  // A path follows parent links upward until a folder repeats: a, c, b, then a again. Read from
  // the top, it gives b, c, a.
  EXPECT_EQ(tree["folders"][1]["path"], "乙 / 丙 / 甲");
  EXPECT_EQ(tree["folders"][0]["path"], "己");
}

TEST(ModuleTreeAssembly, EntriesAreFiledOnceAndMainEntriesStayWithTheirFolder) {
  const std::vector<Json> entries = {
      entry("e_main", "w", "m", {{"title", "代表"}}), entry("e_filed", "w", "m", {{"title", "已归档"}}),
      entry("e_twice", "w", "m"),  entry("e_lost", "w", "m"),
      entry("e_loose", "w", "m"),  entry("e_other_module", "w", "m2"),
  };
  // f and g both name e_main as their main entry, and h names an entry that no longer exists.
  const std::vector<Json> nodes = {
      folderNode("f", {{"sortOrder", 1000}, {"linkedEntryId", "e_main"}}),
      folderNode("g", {{"sortOrder", 2000}, {"linkedEntryId", "e_main"}}),
      folderNode("h", {{"sortOrder", 3000}, {"linkedEntryId", "entry_deleted"}}),
      // The main entry's own node lies in g: it is still shown with f only.
      entryNode("n_main", "e_main", {{"parentId", "g"}}),
      entryNode("n_filed", "e_filed", {{"parentId", "g"}, {"sortOrder", 2000}, {"title", "旧副本"}}),
      entryNode("n_twice_b", "e_twice", {{"parentId", "h"}, {"sortOrder", 2000}}),
      entryNode("n_twice_a", "e_twice", {{"parentId", "g"}, {"sortOrder", 1000}}),
      entryNode("n_lost", "e_lost", {{"parentId", "deleted_folder"}}),
      entryNode("n_ghost", "entry_deleted", {{"parentId", "h"}}),
      entryNode("n_other", "e_other_module", {{"parentId", "f"}}),
  };
  const Json tree = store::assembleModuleTree(kModule, nodes, entries);
  const Json& f = tree["folders"][0];
  const Json& g = tree["folders"][1];
  const Json& h = tree["folders"][2];
  // Only f, the first folder linking e_main, shows it. Its node lies in g, so nodeId is null and
  // the title comes from the entry.
  EXPECT_EQ(f["mainEntry"], (Json{{"entryId", "e_main"}, {"nodeId", nullptr}, {"title", "代表"}}));
  // n_other lies in f but files an entry of module m2, so f shows no entries.
  EXPECT_TRUE(f["entries"].empty());
  EXPECT_EQ(g["mainEntry"], nullptr);
  EXPECT_EQ(g["linkedEntryId"], "e_main");
  // e_main's node is not listed in g because e_main is a main entry. e_twice has nodes in both g
  // and h but is listed once, here at 1000, before e_filed at 2000.
  EXPECT_EQ(entryIds(g["entries"]), (std::vector<std::string>{"e_twice", "e_filed"}));
  // The title is the entry's, not the node's stale copy.
  EXPECT_EQ(g["entries"][1], (Json{{"entryId", "e_filed"}, {"nodeId", "n_filed"}, {"title", "已归档"}}));
  // A deleted main entry is no main entry; the folder keeps the link for the editor to name it.
  EXPECT_EQ(h["mainEntry"], nullptr);
  EXPECT_EQ(h["linkedEntryId"], "entry_deleted");
  EXPECT_TRUE(h["entries"].empty());
  // e_loose has no node, and e_lost's node hangs from a missing folder, so both go to 未归类.
  EXPECT_EQ(entryIds(tree["uncategorized"]["entries"]), (std::vector<std::string>{"e_loose", "e_lost"}));
  EXPECT_EQ(tree["uncategorized"]["id"], "__uncategorized__");
  EXPECT_EQ(tree["uncategorized"]["title"], "未归类");

  // Filed in its own folder, the main entry names its node there.
  const std::vector<Json> own = {folderNode("f", {{"linkedEntryId", "e_main"}}),
                                 entryNode("n_main", "e_main", {{"parentId", "f"}})};
  const Json ownTree = store::assembleModuleTree(kModule, own, entries);
  // Here n_main lies in f itself, so the main entry names that node.
  EXPECT_EQ(ownTree["folders"][0]["mainEntry"]["nodeId"], "n_main");
}

TEST(ModuleTreeAssembly, UncategorisedEntriesFollowTheirOwnOrder) {
  struct Case {
    std::string name;
    std::vector<Json> entries;
    std::vector<std::string> want;
  };
  // A string sortOrder such as "1" is not taken as a position, so e_text lands with e_none after
  // the numbered entries. When title and time are equal, id decides: e_b before e_old.
  const std::vector<Case> cases = {
      {"by position, missing last",
       {entry("e_none", "w", "m"), entry("e_2", "w", "m", {{"sortOrder", 2000}}),
        entry("e_1", "w", "m", {{"sortOrder", 1000}}), entry("e_text", "w", "m", {{"sortOrder", "1"}})},
       {"e_1", "e_2", "e_none", "e_text"}},
      {"then title in Chinese collation",
       {entry("e_z", "w", "m", {{"sortOrder", 1000}, {"title", "张"}}),
        entry("e_a", "w", "m", {{"sortOrder", 1000}, {"title", "阿"}})},
       {"e_a", "e_z"}},
      {"then newest first, then id",
       {entry("e_old", "w", "m", {{"title", "同"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}}),
        entry("e_new", "w", "m", {{"title", "同"}, {"updatedAt", "2026-02-01T00:00:00.000Z"}}),
        entry("e_b", "w", "m", {{"title", "同"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}})},
       {"e_new", "e_b", "e_old"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With no nodes, every entry of module m is uncategorized, so the group shows each case's
    // order directly.
    const Json tree = store::assembleModuleTree(kModule, {}, c.entries);
    EXPECT_EQ(entryIds(tree["uncategorized"]["entries"]), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
