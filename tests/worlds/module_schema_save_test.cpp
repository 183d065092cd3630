// Saving a module schema: what each kind of edit does to the values stored in the module's entries,
// the refusals that protect them (duplicate keys, keys of a used module), the save as one
// transaction, new modules, loading and deleting.
#include <gtest/gtest.h>

#include <functional>

#include "core/common/core_error.h"
#include "core/worlds/module_normalise.h"
#include "core/worlds/module_schema_service.h"
#include "worlds/module_schema_fixture.h"

namespace lk::testing {
namespace {

using worlds::ModuleSchemaService;

// Builds an edit from the extra properties, with op and fieldId set on top, so either name given
// in extra is overwritten.
Json op(const std::string& name, const std::string& fieldId, Json extra = Json::object()) {
  extra["op"] = name;
  extra["fieldId"] = fieldId;
  return extra;
}

// Runs fn and returns the code of the CoreError it throws, or "" when it throws none. Any other
// exception passes through and fails the test.
std::string errorCode(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const CoreError& e) {
    return e.code();
  }
  return "";
}

// One row of the table below: a module's fields and its entries' values are stored, the edits are
// applied to a draft of it, the draft is tampered with if set, and the save's result is checked.
struct Case {
  std::string name;
  Json fields;
  std::vector<Json> entries;
  // Applied to the draft in order by the fixture's edited.
  std::vector<Json> edits;
  std::function<void(Json& draft)> tamper;  // a change the editor would not make (a restored old draft)
  std::vector<Json> want;                   // the entries' fieldValues after the save
  std::string wantError;                    // the save's error code, when it must refuse
};

class ModuleSave : public ModuleSchemaTest {};

TEST_F(ModuleSave, SchemaEditsAndWhatTheyDoToStoredValues) {
  const Json abc = {"A", "B", "C"};
  // Worked cases: removing "B" from a multi select turns ["A","B","A"] into ["A"], drops the key
  // of an entry left with no values, and leaves a plain text "B" alone since it is no list. In a
  // single select the empty value "" stays, and a value under another field's key is untouched.
  const std::vector<Case> cases = {
      {"option removed from a single select",
       Json::array({field("rank", "singleSelect", 1, abc), field("note", "text", 2)}),
       {{{"rank", "B"}, {"note", "B"}}, {{"rank", "A"}}, {{"rank", ""}}},
       {op("removeOptions", "f_rank", {{"options", {"B"}}})},
       nullptr,
       {{{"note", "B"}}, {{"rank", "A"}}, {{"rank", ""}}},
       ""},
      {"option removed from a multi select",
       Json::array({field("tags", "multiSelect", 1, abc)}),
       {{{"tags", {"A", "B", "A"}}}, {{"tags", {"B"}}}, {{"tags", "B"}}},
       {op("removeOptions", "f_tags", {{"options", {"B"}}})},
       nullptr,
       {{{"tags", {"A"}}}, Json::object(), {{"tags", "B"}}},
       ""},
      {"option group added keeps every value",
       Json::array({field("tags", "multiSelect", 1, abc)}),
       {{{"tags", {"A", "C"}}}},
       {op("setOptionMode", "f_tags", {{"mode", "grouped"}}), op("addOptionGroup", "f_tags", {{"name", "新组"}}),
        op("addGroupedOption", "f_tags", {{"groupId", "@新组"}, {"option", "D"}})},
       nullptr,
       {{{"tags", {"A", "C"}}}},
       ""},
      {"grouped option removed",
       Json::array({field("tags", "multiSelect", 1, abc)}),
       {{{"tags", {"A", "C"}}}, {{"tags", {"C"}}}},
       {op("setOptionMode", "f_tags", {{"mode", "grouped"}}),
        op("removeGroupedOption", "f_tags", {{"groupId", "@默认分组"}, {"option", "C"}})},
       nullptr,
       {{{"tags", {"A"}}}, Json::object()},
       ""},
      {"type changed from select to text keeps the values",
       Json::array({field("rank", "singleSelect", 1, abc)}),
       {{{"rank", "B"}}},
       {op("changeFieldType", "f_rank", {{"type", "text"}})},
       nullptr,
       {{{"rank", "B"}}},
       ""},
      {"type changed from text to select prunes what is no option",
       Json::array({field("title", "text", 1)}),
       {{{"title", "X"}}, {{"title", "Y"}}},
       {op("changeFieldType", "f_title", {{"type", "singleSelect"}}), op("addOption", "f_title", {{"option", "X"}})},
       nullptr,
       {{{"title", "X"}}, Json::object()},
       ""},
      {"type changed from grouped multi to single keeps all options",
       Json::array({field("tags", "multiSelect", 1, abc)}),
       {{{"tags", "C"}}},
       {op("setOptionMode", "f_tags", {{"mode", "grouped"}}), op("changeFieldType", "f_tags", {{"type", "singleSelect"}})},
       nullptr,
       {{{"tags", "C"}}},
       ""},
      {"key edited in a used module is refused at save",
       Json::array({field("rank", "singleSelect", 1, abc), field("alias", "singleSelect", 2, {"Z"})}),
       {{{"rank", "B"}, {"alias", "B"}}},
       {},
       [](Json& d) { d["fields"][0]["key"] = "alias2"; },
       {{{"rank", "B"}, {"alias", "B"}}},
       "FIELD_KEY_LOCKED"},
      {"field removed keeps its values",
       Json::array({field("rank", "singleSelect", 1, abc), field("kind", "singleSelect", 2, {"K"})}),
       {{{"rank", "B"}, {"kind", "Q"}}},
       {op("removeField", "f_rank")},
       nullptr,
       {{{"rank", "B"}}},
       ""},
      {"field whose label was cleared is dropped and keeps its values",
       Json::array({field("rank", "singleSelect", 1, abc)}),
       {{{"rank", "Q"}}},
       {},
       [](Json& d) { d["fields"][0]["label"] = "  "; },
       {{{"rank", "Q"}}},
       ""},
      {"duplicate keys are refused before anything is written",
       Json::array({field("k", "singleSelect", 1, {"A"}), field("k2", "text", 2)}),
       {{{"k", "free text"}}},
       {},
       [](Json& d) { d["fields"][1]["key"] = " k "; },
       {{{"k", "free text"}}},
       "FIELD_KEY_DUPLICATE"},
      {"a key named __proto__ is pruned like any other",
       Json::array({field("__proto__", "singleSelect", 1, abc)}),
       {{{"__proto__", "B"}, {"constructor", "B"}}, {{"__proto__", "A"}}},
       {op("removeOptions", "f___proto__", {{"options", {"B"}}})},
       nullptr,
       {{{"constructor", "B"}}, {{"__proto__", "A"}}},
       ""},
  };
  // Each case gets a fresh in-memory store swapped into the fixture and swapped back at the end,
  // so cases share no rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store::Store fresh(store::Database::openMemory(clock.clock()));
    // entryIds is read by index against c.want below. It is cleared so that the previous case's
    // ids are not matched.
    ModuleSchemaTest::entryIds.clear();
    std::swap(store, fresh);
    storeModule(c.fields, c.entries);
    // Kept to show that a refused save wrote nothing to the module.
    const Json before = storedModule();
    Json draft = edited(worlds::moduleDraftFrom(before), c.edits);
    // The tamper runs after the edits, so it can set what no edit op allows, such as a changed key
    // in a used module.
    if (c.tamper) c.tamper(draft);
    const std::string code = errorCode([&] { ModuleSchemaService(store).save("w1", "m1", draft); });
    EXPECT_EQ(code, c.wantError);
    // A refusal must leave the module as it was. The loop below checks the entries in every case,
    // refused or not.
    if (!c.wantError.empty()) EXPECT_EQ(storedModule(), before);
    for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(entryValues(entryIds[i]), c.want[i]) << entryIds[i];
    // Swapping back leaves the case's store in fresh, which is destroyed at the end of the
    // iteration.
    std::swap(store, fresh);
  }
}

// A failure in the prune's entry write must undo the module write made by the same save.
TEST_F(ModuleSave, TheModuleUpdateAndThePruningAreOneTransaction) {
  storeModule(Json::array({field("rank", "singleSelect", 1, {"A", "B"})}), {{{"rank", "B"}}});
  // The pruning's write of the entry fails half-way through the save.
  db().connection().exec(
      "CREATE TRIGGER refuse_entries BEFORE UPDATE ON entries BEGIN SELECT RAISE(ABORT, 'disk full'); END");
  const Json before = storedModule();
  Json draft = edited(worlds::moduleDraftFrom(before), {op("removeOptions", "f_rank", {{"options", {"B"}}})});
  // The name changes too, so a module row that survived the failure would show it.
  draft["name"] = "角色";
  // The sqlite abort reaches the caller as this code, not as the trigger's message.
  EXPECT_EQ(errorCode([&] { ModuleSchemaService(store).save("w1", "m1", draft); }), "MODULE_SCHEMA_SAVE_FAILED");
  EXPECT_EQ(storedModule(), before);
  EXPECT_EQ(entryValues("e1"), Json({{"rank", "B"}}));
}

TEST_F(ModuleSave, AnUpdateWritesTheNormalisedDraftKeepsTheRestAndDropsTheDraftRecord) {
  storeModule(Json::array({field("rank", "singleSelect", 1, {"A"})}));
  // groupName and isSystem are set on the stored record so the test can see that the save keeps
  // what the draft does not decide.
  db().table("modules").put([&] {
    Json m = storedModule();
    m["groupName"] = "人物与势力";
    m["isSystem"] = true;
    return m;
  }());
  // The module's draft record is keyed "module-schema-editor:" plus the module id, and a
  // successful save removes it.
  db().table("editorDrafts").add({{"id", "module-schema-editor:m1"}, {"kind", "moduleSchemaEditor"}, {"worldId", "w1"},
                                  {"targetId", "m1"}, {"payload", Json::object()}, {"updatedAt", "x"}});
  Json draft = worlds::moduleDraftFrom(storedModule());
  // The padded name, blank icon and blank placeholder show the normalisation: the name is trimmed,
  // and blank optional texts are left out of the stored record.
  draft["name"] = "  角色 ";
  draft["icon"] = "  ";
  // The draft's isSystem is ignored on update, and the stored true stays.
  draft["isSystem"] = false;
  draft["fields"][0]["placeholder"] = "  ";
  const auto saved = ModuleSchemaService(store).save("w1", "m1", draft);
  EXPECT_FALSE(saved.created);
  const Json m = storedModule();
  EXPECT_EQ(m["name"], "角色");
  EXPECT_FALSE(m.contains("icon"));
  EXPECT_EQ(m["isSystem"], true);
  EXPECT_EQ(m["groupName"], "人物与势力");
  EXPECT_FALSE(m["fields"][0].contains("placeholder"));
  EXPECT_EQ(m["fields"][0]["filterable"], false);
  EXPECT_FALSE(db().table("editorDrafts").exists("module-schema-editor:m1"));
  // Whatever normalisation stored loads back into a draft that reads clean.
  EXPECT_FALSE(worlds::isModuleDraftDirty(m, worlds::moduleDraftFrom(m)));
}

// A new module's sortOrder is the world's highest plus 1000. Here 6500 gives 7500, and a world
// with no modules gets 1000.
TEST_F(ModuleSave, ANewModuleGoesLastAndTakesTheNewModuleDraftWithIt) {
  storeModule(Json::array());
  db().table("modules").put([&] {
    Json m = storedModule();
    m["sortOrder"] = 6500;
    return m;
  }());
  // The new-module draft record is keyed by "new" and the world id, and the create removes it.
  db().table("editorDrafts").add({{"id", "module-schema-editor:new:w1"}, {"kind", "moduleSchemaEditor"}, {"worldId", "w1"},
                                  {"targetId", "new"}, {"payload", Json::object()}, {"updatedAt", "x"}});
  Json draft = worlds::newModuleDraft("w1");
  draft["name"] = "种族";
  const auto saved = ModuleSchemaService(store).save("w1", "new", draft);
  EXPECT_TRUE(saved.created);
  EXPECT_EQ(saved.module["sortOrder"], 7500);
  EXPECT_EQ(saved.module["isSystem"], false);
  // A created module carries one timestamp for both fields.
  EXPECT_EQ(saved.module["createdAt"], saved.module["updatedAt"]);
  EXPECT_TRUE(db().table("modules").exists(saved.module["id"].get<std::string>()));
  EXPECT_FALSE(db().table("editorDrafts").exists("module-schema-editor:new:w1"));

  // A second store is swapped in so that the fixture's helpers work on it. It holds a world whose
  // only module is removed.
  store::Store other(store::Database::openMemory(clock.clock()));
  std::swap(store, other);
  storeModule(Json::array());
  db().table("modules").remove("m1");
  EXPECT_EQ(ModuleSchemaService(store).save("w1", "new", draft).module["sortOrder"], 1000);
  std::swap(store, other);
}

// Each refusal comes before any write, as the single module left at the end shows.
TEST_F(ModuleSave, RefusalsBeforeAnyWrite) {
  storeModule(Json::array());
  Json draft = worlds::newModuleDraft("w1");
  const struct {
    std::string name, worldId, moduleId, newName, want;
  } cases[] = {
      {"blank name", "w1", "new", " 　", "MODULE_NAME_REQUIRED"},
      {"missing world", "w9", "new", "种族", "WORLD_NOT_FOUND"},
      {"missing module", "w1", "m9", "种族", "MODULE_NOT_FOUND"},
      {"module of another world", "w9", "m1", "种族", "MODULE_NOT_FOUND"},
  };
  // The blank name mixes an ASCII space with an ideographic space, and both trim away. With w9 and
  // m1 the module lookup decides, so a module asked for under the wrong world reads as missing
  // rather than as a missing world.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same draft is reused, and only its name changes between cases.
    draft["name"] = c.newName;
    EXPECT_EQ(errorCode([&] { ModuleSchemaService(store).save(c.worldId, c.moduleId, draft); }), c.want);
  }
  EXPECT_EQ(rows("modules").size(), 1u);
}

TEST_F(ModuleSave, DeletingAModule) {
  // One empty entry makes m1 a used module.
  storeModule(Json::array(), {Json::object()});
  const std::string now = clock.clock().now();
  auto addModule = [&](const std::string& id, bool system) {
    db().table("modules").add({{"id", id}, {"worldId", "w1"}, {"name", id}, {"isSystem", system}, {"sortOrder", 2000},
                               {"fields", Json::array()}, {"createdAt", now}, {"updatedAt", now}});
  };
  addModule("sys", true);
  addModule("empty", false);
  // Two draft records belong to "empty" and one to m1. They differ only in id, and after "empty"
  // is deleted only m1's is left.
  for (const std::string id : {"module-schema-editor:empty", "entry-editor:new:w1:empty", "module-schema-editor:m1"}) {
    db().table("editorDrafts").add({{"id", id}, {"kind", "moduleSchemaEditor"}, {"worldId", "w1"}, {"targetId", "x"},
                                    {"payload", Json::object()}, {"updatedAt", now}});
  }
  // A tree node scoped to module "empty" goes with the module.
  db().table("treeNodes").add({{"id", "tree_node_1"}, {"worldId", "w1"}, {"treeType", "moduleEntryTree"},
                               {"scopeType", "module"}, {"scopeId", "empty"}, {"nodeType", "folder"}, {"title", "卷一"},
                               {"parentId", nullptr}, {"sortOrder", 1000}, {"createdAt", now}, {"updatedAt", now}});
  ModuleSchemaService service(store);
  // Each refusal leaves m1 and its draft record in place.
  EXPECT_EQ(errorCode([&] { service.remove("sys"); }), "SYSTEM_MODULE_DELETE_FORBIDDEN");
  EXPECT_EQ(errorCode([&] { service.remove("m1"); }), "MODULE_HAS_ENTRIES");
  EXPECT_EQ(errorCode([&] { service.remove("gone"); }), "MODULE_NOT_FOUND");
  EXPECT_TRUE(db().table("modules").exists("m1"));
  EXPECT_TRUE(db().table("editorDrafts").exists("module-schema-editor:m1"));

  // A successful remove returns the deleted module's world id.
  EXPECT_EQ(service.remove("empty"), "w1");
  EXPECT_FALSE(db().table("modules").exists("empty"));
  EXPECT_EQ(rows("editorDrafts").size(), 1u);
  EXPECT_TRUE(rows("treeNodes").empty());
}

TEST_F(ModuleSave, LoadingForEditSortsTheFieldsAndCountsTheEntries) {
  // The fields are stored with orders 2 then 1. The draft lists them by order, so "a" comes first.
  storeModule(Json::array({field("b", "text", 2), field("a", "text", 1)}), {Json::object(), Json::object()});
  ModuleSchemaService service(store);
  const Json loaded = service.loadForEdit("w1", "m1");
  EXPECT_EQ(loaded["entryCount"], 2);
  EXPECT_EQ(loaded["draft"]["fields"][0]["key"], "a");
  // worldModules lists each module of the world as id, name and colorTone only.
  EXPECT_EQ(loaded["worldModules"], Json::parse(R"([{"id":"m1","name":"人物","colorTone":"character"}])"));
  EXPECT_EQ(errorCode([&] { service.loadForEdit("w2", "m1"); }), "MODULE_NOT_FOUND");
  // "new" gives no module, a draft with the default tone "rule" and a zero count.
  const Json fresh = service.loadForEdit("w1", "new");
  EXPECT_TRUE(fresh["module"].is_null());
  EXPECT_EQ(fresh["draft"]["colorTone"], "rule");
  EXPECT_EQ(fresh["entryCount"], 0);
}

}  // namespace
}  // namespace lk::testing
