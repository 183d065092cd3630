// Writes that name a world, module or entry that is not stored, or hand over a field of the wrong kind
// or a text past its bound, are refused with their code and leave every table exactly as it was.
#include <gtest/gtest.h>

#include <functional>

#include "core/common/core_error.h"
#include "core/store/editor_draft_repository.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/store/schema.h"
#include "core/store/tree_node_repository.h"
#include "core/store/world_repository.h"
#include "core/worlds/visit_history.h"
#include "store/store_fixture.h"
#include "support/error_code.h"

namespace lk::testing {
namespace {

// Each unit is the one-byte letter x, so the length counts bytes and UTF-16 units alike. The cases
// use 201 and 4001, one past the bounds of 200 and 4000 that the success test below shows are
// accepted.
std::string longText(std::size_t units) { return std::string(units, 'x'); }

// w holds module m with entries e1 and e2 (e1 → e2 as r1), a module folder f and a collection pack;
// w2 holds module m2 with entry e3.
class WriteRefusalTest : public StoreTest {
 protected:
  // The seed rows go straight into the tables, bypassing the repositories, so no check under test
  // runs while the fixture is built. Entry e3 and module m2 live in w2, which is what makes the
  // cross-world cases possible.
  void SetUp() override {
    for (const char* w : {"w", "w2"}) db().table("worlds").put(world(w));
    db().table("modules").put(module("m", "w"));
    db().table("modules").put(module("m2", "w2"));
    for (const char* e : {"e1", "e2"}) db().table("entries").put(entry(e, "w", "m"));
    db().table("entries").put(entry("e3", "w2", "m2"));
    db().table("relations").put(relation("r1", "w", "e1", "e2"));
    auto nodes = db().table("treeNodes");
    nodes.put({{"id", "f"}, {"worldId", "w"}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"},
               {"scopeId", "m"}, {"nodeType", "folder"}, {"title", "类"}, {"parentId", nullptr}, {"sortOrder", 1000}});
    nodes.put({{"id", "pack"}, {"worldId", "w"}, {"treeType", "worldEntryCollection"}, {"scopeType", "world"},
               {"scopeId", "w"}, {"nodeType", "folder"}, {"title", "包"}, {"parentId", nullptr}, {"sortOrder", 1000}});
    nodes.put({{"id", "node_e1"}, {"worldId", "w"}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"},
               {"scopeId", "m"}, {"nodeType", "entry"}, {"title", "e1"}, {"parentId", "f"}, {"refType", "entry"},
               {"refId", "e1"}, {"sortOrder", 1000}});
  }

  // Every record of every table and the device preferences, as text.
  std::string everything() {
    std::string out;
    // Every table in the schema is covered, not only the seeded ones. A refused write that lands
    // anywhere shows up as a difference.
    for (const auto& t : store::tableSchemas()) out += t.name + text::jsonStringify(Json(rows(t.name.c_str())));
    auto s = db().connection().prepare("SELECT key, value FROM devicePreferences ORDER BY key");
    while (s.step()) out += std::string(s.text(0)) + std::string(s.text(1));
    return out;
  }

  // All repositories share one store, so they see each other's rows and the fixture's seed.
  store::WorldRepository worlds{store};
  store::ModuleRepository modules{store};
  store::EntryRepository entries{store};
  store::RelationRepository relations{store};
  store::TreeNodeRepository tree{store};
  store::EditorDraftRepository drafts{store};
};

// codeOf returns an empty string when the call does not throw. A case that wrongly succeeds
// therefore fails on its code as well as on the snapshot.
TEST_F(WriteRefusalTest, EachRefusalCarriesItsCodeAndWritesNothing) {
  struct Case {
    std::string name;
    std::function<void()> op;
    std::string want;
  };
  Json tagsNotAList = world("w_new");
  tagsNotAList["tags"] = "英雄";
  Json blankId = world("w_new");
  // The id holds only an ordinary space and an ideographic space, so it is refused as blank even
  // though the string itself is not empty.
  blankId["id"] = " \u3000 ";
  Json noWorldId = module("m_new", "w");
  // Without a worldId the module is refused as naming no stored world, not as a malformed
  // argument.
  noWorldId.erase("worldId");
  const Json draft = {{"id", "d"}, {"kind", "entryEditor"}, {"worldId", "w_gone"}, {"targetId", "e1"}, {"payload", Json::object()}};
  // Several cases name a module or entry that exists but belongs to w2. These must be refused as
  // not found, just like a missing one. The replaceOutgoing case whose second relation is bad must
  // not keep the first one: the whole list is checked before anything is written.
  const std::vector<Case> cases = {
      {"world with tags that are not a list", [&] { worlds.createWorld(tagsNotAList); }, "INVALID_ARGUMENT"},
      {"world with a blank id", [&] { worlds.createWorld(blankId); }, "INVALID_ARGUMENT"},
      {"world patch with a numeric name", [&] { worlds.updateWorld("w", {{"name", 5}}); }, "INVALID_ARGUMENT"},
      {"world patch with null tags elements", [&] { worlds.updateWorld("w", {{"tags", {nullptr}}}); }, "INVALID_ARGUMENT"},
      {"feature setting that is not a flag", [&] { worlds.updateWorldFeatureSettings("w", {{"map", "yes"}}); },
       "INVALID_ARGUMENT"},

      {"module of a world that is gone", [&] { modules.create(module("m_new", "w_gone")); }, "WORLD_NOT_FOUND"},
      {"module without a world", [&] { modules.create(noWorldId); }, "WORLD_NOT_FOUND"},
      {"module whose fields are not objects", [&] { modules.create(module("m_new", "w", {{"fields", {"名字"}}})); },
       "INVALID_ARGUMENT"},
      {"module patch with a text position", [&] { modules.update("m", {{"sortOrder", "1"}}); }, "INVALID_ARGUMENT"},
      {"module field with a numeric key",
       [&] { modules.create(module("m_new", "w", {{"fields", {{{"key", 5}, {"label", "名字"}}}}})); }, "INVALID_ARGUMENT"},
      {"module patch with option groups of numbers",
       [&] { modules.update("m", {{"fields", {{{"key", "k"}, {"optionGroups", {{{"name", "组"}, {"options", {1}}}}}}}}}); },
       "INVALID_ARGUMENT"},
      {"module field rule with a text for values",
       [&] { modules.update("m", {{"fields", {{{"key", "k"}, {"visibilityCondition", {{"values", "甲"}}}}}}}); },
       "INVALID_ARGUMENT"},
      {"module group past a label", [&] { modules.updateGroup("m", longText(201)); }, "INVALID_ARGUMENT"},

      {"entry of a world that is gone", [&] { entries.create(entry("e_new", "w_gone", "m")); }, "WORLD_NOT_FOUND"},
      {"entry of a module that is gone", [&] { entries.create(entry("e_new", "w", "m_gone")); }, "MODULE_NOT_FOUND"},
      {"entry of another world's module", [&] { entries.create(entry("e_new", "w", "m2")); }, "MODULE_NOT_FOUND"},
      {"entry whose tags are a text", [&] { entries.create(entry("e_new", "w", "m", {{"tags", "英雄"}})); },
       "INVALID_ARGUMENT"},
      {"entry patch with numeric tags", [&] { entries.update("e1", {{"tags", {1, 2}}}); }, "INVALID_ARGUMENT"},
      {"entry patch with listed field values", [&] { entries.update("e1", {{"fieldValues", Json::array()}}); },
       "INVALID_ARGUMENT"},
      {"tag past a label", [&] { entries.addTagToEntries({"e1"}, longText(201)); }, "INVALID_ARGUMENT"},
      {"tag renamed past a label", [&] { entries.renameTagInWorld("w", "英雄", longText(201)); }, "INVALID_ARGUMENT"},

      {"relation of a world that is gone", [&] { relations.create(relation("r_new", "w_gone", "e1", "e2")); },
       "WORLD_NOT_FOUND"},
      {"relation from an entry that is gone", [&] { relations.create(relation("r_new", "w", "e_gone", "e2")); },
       "ENTRY_NOT_FOUND"},
      {"relation to another world's entry", [&] { relations.create(relation("r_new", "w", "e1", "e3")); },
       "ENTRY_NOT_FOUND"},
      {"relation patch to an entry that is gone", [&] { relations.update("r1", {{"toEntryId", "e_gone"}}); },
       "ENTRY_NOT_FOUND"},
      {"relation patch with a numeric type", [&] { relations.update("r1", {{"relationType", 3}}); }, "INVALID_ARGUMENT"},
      {"outgoing relations of an entry that is gone",
       [&] { relations.replaceOutgoing("e_gone", {relation("r_new", "w", "e_gone", "e2")}); }, "ENTRY_NOT_FOUND"},
      {"outgoing relations of an entry that is gone, none given", [&] { relations.replaceOutgoing("e_gone", {}); },
       "ENTRY_NOT_FOUND"},
      {"outgoing relation to an entry that is gone",
       [&] { relations.replaceOutgoing("e1", {relation("r_new", "w", "e1", "e2"), relation("r_new2", "w", "e1", "e_gone")}); },
       "ENTRY_NOT_FOUND"},
      {"outgoing relation to another world's entry",
       [&] { relations.replaceOutgoing("e1", {relation("r_new", "w", "e1", "e3")}); }, "ENTRY_NOT_FOUND"},
      {"outgoing relation that is not an object", [&] { relations.replaceOutgoing("e1", {Json("r_new")}); },
       "INVALID_ARGUMENT"},

      {"folder of a world that is gone", [&] { tree.createFolder("w_gone", "m", "类"); }, "WORLD_NOT_FOUND"},
      {"folder of a module that is gone", [&] { tree.createFolder("w", "m_gone", "类"); }, "MODULE_NOT_FOUND"},
      {"folder of another world's module", [&] { tree.createFolder("w", "m2", "类"); }, "MODULE_NOT_FOUND"},
      {"collection of a world that is gone", [&] { tree.createWorldCollectionFolder("w_gone", "包"); },
       "WORLD_NOT_FOUND"},
      {"folder title past a label", [&] { tree.createFolder("w", "m", longText(201)); }, "INVALID_ARGUMENT"},
      {"folder renamed past a label", [&] { tree.renameFolder("f", longText(201)); }, "INVALID_ARGUMENT"},
      {"collection main entry that is gone", [&] { tree.updateWorldCollectionFolderMeta("pack", "", "e_gone"); },
       "TREE_LINKED_ENTRY_NOT_FOUND"},
      {"collection main entry of another world", [&] { tree.updateWorldCollectionFolderMeta("pack", "", "e3"); },
       "TREE_LINKED_ENTRY_NOT_FOUND"},
      {"collection description past its bound",
       [&] { tree.updateWorldCollectionFolderMeta("pack", longText(4001), ""); }, "INVALID_ARGUMENT"},
      {"filing an entry that is gone", [&] { tree.setEntryFolder("w", "m", "e_gone", "", "f"); }, "ENTRY_NOT_FOUND"},
      {"filing another module's entry", [&] { tree.setEntryFolder("w", "m", "e3", "", "f"); }, "ENTRY_NOT_FOUND"},
      {"collecting an entry that is gone", [&] { tree.addEntryToWorldCollection("w", "pack", "e_gone", ""); },
       "ENTRY_NOT_FOUND"},
      {"collecting another world's entry", [&] { tree.addEntryToWorldCollection("w", "pack", "e3", ""); },
       "ENTRY_NOT_FOUND"},

      {"draft of a world that is gone", [&] { drafts.upsert(draft); }, "WORLD_NOT_FOUND"},
  };
  // One snapshot serves every case. Since cases run in sequence, a write leaked by one case would
  // make every later comparison fail too.
  const std::string before = everything();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf(c.op), c.want);
    EXPECT_EQ(everything(), before);
  }
}

// Each case returns whether the write reported a change. Each one must report none, and the stored
// data must match the snapshot.
TEST_F(WriteRefusalTest, WritesThatFindNothingToChangeSaySoAndWriteNothing) {
  struct Case {
    std::string name;
    std::function<bool()> op;  // true when the write reports a change
  };
  const std::vector<Case> cases = {
      {"reordering the modules of a world that is gone", [&] { return modules.updateSortOrders("w_gone", {"m"}); }},
      {"reordering a world without modules", [&] {
         // The empty world is added and removed inside the case, so the snapshot matches again
         // afterwards. Module m belongs to w, so reordering "m" under w_empty changes nothing.
         db().table("worlds").put(world("w_empty"));
         const bool changed = modules.updateSortOrders("w_empty", {"m"});
         db().table("worlds").remove("w_empty");
         return changed;
       }},
      {"renaming an entry node as if it were a folder", [&] { return tree.renameFolder("node_e1", "新名").has_value(); }},
      {"remembering a visit to a world that is gone",
       [&] { return worlds::recordVisit(store, "/world/w_gone/timeline"); }},
      {"remembering a route past its bound",
       [&] { return worlds::recordVisit(store, "/world/w/timeline?q=" + longText(4000)); }},
      {"a visit time past its bound", [&] { return worlds.updateWorldVisit("w", "/world/w/timeline", longText(201)); }},
      {"uncategorising an entry that is gone", [&] {
         // An empty target folder means uncategorise. For a missing entry it must report
         // TreeChange::None rather than a removal.
         return tree.setEntryFolder("w", "m", "e_gone", "", "").change != store::TreeChange::None;
       }},
  };
  const std::string before = everything();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.op());
    EXPECT_EQ(everything(), before);
  }
}

// Each call below mirrors a refusal above with valid names and values.
TEST_F(WriteRefusalTest, TheSameWritesSucceedWhenWhatTheyNameIsStored) {
  // The counterparts of the refusals above, so that a check refusing everything cannot pass.
  EXPECT_EQ(modules.create(module("m_new", "w"))["worldId"], "w");
  // The field carries a mood key that the program does not interpret. The next check shows it is
  // stored and returned as given.
  const Json field = {{"id", "field_1"}, {"key", "k"}, {"label", "甲"}, {"type", "singleSelect"}, {"order", 1},
                      {"optionGroups", {{{"id", "g"}, {"name", "组"}, {"options", {"一"}}}}},
                      {"visibilityCondition", {{"enabled", true}, {"mode", "byTag"}, {"tags", {"龙"}}}},
                      {"mood", {1, "kept"}}};
  EXPECT_EQ(modules.update("m", {{"fields", {field}}})->at("fields"), Json::array({field}));
  EXPECT_EQ(entries.create(entry("e_new", "w", "m"))["moduleId"], "m");
  EXPECT_EQ(relations.create(relation("r_new", "w", "e1", "e_new"))["toEntryId"], "e_new");
  EXPECT_EQ(relations.update("r_new", {{"toEntryId", "e2"}})->at("toEntryId"), "e2");
  // The relation claims world w2 and a source entry x. It is stored under e2's world w, so the
  // world comes from the entry whose outgoing relations are replaced, not from the given record.
  EXPECT_EQ(idsOf(relations.replaceOutgoing("e2", {relation("r_back", "w2", "x", "e1")})),
            std::vector<std::string>{"r_back"});
  EXPECT_EQ(relations.getById("r_back")->at("worldId"), "w");
  // 200 units is the largest accepted title, one less than the refused 201.
  EXPECT_EQ(tree.createFolder("w", "m", longText(200))["title"], longText(200));
  EXPECT_EQ(tree.updateWorldCollectionFolderMeta("pack", "说明", "e2")->at("linkedEntryId"), "e2");
  EXPECT_EQ(tree.setEntryFolder("w", "m", "e2", "", "f").change, store::TreeChange::Created);
  EXPECT_EQ(tree.addEntryToWorldCollection("w", "pack", "e1", "").change, store::TreeChange::Created);
  // After the reorder, listByWorld returns modules in the new order, m_new before m.
  EXPECT_TRUE(modules.updateSortOrders("w", {"m_new", "m"}));
  EXPECT_EQ(idsOf(modules.listByWorld("w")), (std::vector<std::string>{"m_new", "m"}));
  EXPECT_EQ(entries.addTagToEntries({"e1"}, longText(200)), std::vector<std::string>{"e1"});
  EXPECT_EQ(worlds.updateWorldFeatureSettings("w", {{"map", false}})["featureSettings"], (Json{{"map", false}}));
  EXPECT_TRUE(worlds::recordVisit(store, "/world/w/timeline"));
  // A field this program does not read keeps whatever kind it came with.
  EXPECT_EQ(worlds.updateWorld("w", {{"mood", {1, "two"}}, {"genre", nullptr}})->at("mood"), Json({1, "two"}));
}

}  // namespace
}  // namespace lk::testing
