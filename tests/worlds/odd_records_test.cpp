// Views over odd stored records: worlds, modules, entries, relations and tree nodes with missing
// fields, nulls and values of the wrong kind (as imports, older files or the sqlite3 shell may leave
// them) never fail a view. A missing list reads as empty, a missing text as "", a missing number as 0,
// and the records themselves stay in storage as they were.
#include <gtest/gtest.h>

#include "core/store/database.h"
#include "core/text/json.h"
#include "server/app_context.h"
#include "server/rpc_router.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

// w_bare is a world record with nothing but its id. w_odd has a field of the wrong kind wherever a
// view reads one, and modules, entries, relations and tree nodes of the same kind.
const char* kOddRecords = R"({
  "worlds": [
    {"id": "w_bare"},
    {"id": "w_odd", "name": 5, "description": ["x"], "genre": {"a": 1}, "tags": "英雄", "sourceType": 3,
     "featureSettings": "all", "lastVisitedRoute": 5, "lastVisitedAt": null, "createdAt": 1, "updatedAt": 5},
    {"id": "w_mixed", "name": null, "tags": [1, null, "龙", {"a": 1}], "featureSettings": {"relations": "yes", "law": 1},
     "lastVisitedRoute": "/world/w_mixed/timeline"}
  ],
  "modules": [
    {"id": "m_bare", "worldId": "w_bare"},
    {"id": "m_odd", "worldId": "w_odd", "name": 5, "description": null, "fields": "名字", "sortOrder": "2",
     "isSystem": "true", "colorTone": 3, "groupName": [], "capabilities": "x", "icon": 4, "updatedAt": 5},
    {"id": "m_fields", "worldId": "w_mixed", "name": "人物", "colorTone": "character",
     "fields": [1, null, "x", {"key": 5, "label": [], "type": 7, "options": "a", "optionGroups": "b", "order": "1"},
                {"key": "k", "type": "singleSelect", "options": [1, "甲"], "visibleWhen": "x", "allowedPrecisions": 3},
                {"key": "d", "type": "worldDate", "allowedPrecisions": [1, null]},
                {"key": "r", "type": "entryRef", "allowedModuleIds": "m_bare", "referenceMode": 2}]}
  ],
  "entries": [
    {"id": "e_bare", "worldId": "w_bare", "moduleId": "m_bare"},
    {"id": "e_odd", "worldId": "w_odd", "moduleId": "m_odd", "title": 5, "summary": null, "notes": "龙的来历",
     "tags": "英雄", "fieldValues": "x", "eraIds": "era", "sortOrder": "3", "updatedAt": 7, "rolePosition": 1},
    {"id": "e_loose", "worldId": "w_odd", "title": "无模块"},
    {"id": "e_mixed", "worldId": "w_mixed", "moduleId": "m_fields", "title": "龙骑", "tags": [null, 2, "龙"],
     "fieldValues": {"k": [1, {"a": null}], "d": {"type": "world_date", "year": "x", "absoluteDay": {}},
                     "r": {"ids": 5}}}
  ],
  "relations": [
    {"id": "r_odd", "worldId": "w_odd", "fromEntryId": null, "toEntryId": 5, "relationType": 5},
    {"id": "r_half", "worldId": "w_mixed", "fromEntryId": "e_mixed", "relationType": ["x"], "relationTypeCategory": 3},
    {"id": "r_self", "worldId": "w_mixed", "fromEntryId": "e_mixed", "toEntryId": "e_mixed"}
  ],
  "treeNodes": [
    {"id": "n_odd", "worldId": "w_odd", "treeType": "moduleEntryTree", "scopeType": "module", "scopeId": "m_odd",
     "nodeType": 5, "title": null, "parentId": 5, "sortOrder": "x"},
    {"id": "n_folder", "worldId": "w_mixed", "treeType": "moduleEntryTree", "scopeType": "module", "scopeId": "m_fields",
     "nodeType": "folder", "title": 7, "linkedEntryId": 3, "sortOrder": null},
    {"id": "n_entry", "worldId": "w_mixed", "treeType": "moduleEntryTree", "scopeType": "module", "scopeId": "m_fields",
     "nodeType": "entry", "refType": "entry", "refId": "e_mixed", "parentId": "n_folder", "title": ["x"]},
    {"id": "n_pack", "worldId": "w_mixed", "treeType": "worldEntryCollection", "scopeType": "world",
     "scopeId": "w_mixed", "nodeType": "folder", "description": 5}
  ]
})";

// One application over a temp directory, with the odd records written straight into its tables and
// an RPC router to call views the way a client would.
class OddRecords : public ::testing::Test {
 protected:
  // dir is declared before app and router, so its path exists when app is built from it.
  OddRecords() : app(config(dir.path())), router(app) {
    const Json records = Json::parse(kOddRecords);
    auto& db = *app.store.database();
    // Straight into the tables: the repositories would refuse most of these.
    for (auto it = records.begin(); it != records.end(); ++it) {
      for (const auto& r : it.value()) db.table(it.key()).put(r);
    }
    // A relation type catalogue another writer left with items of the wrong kinds.
    db.connection()
        .prepare("INSERT INTO devicePreferences (key, worldId, value) VALUES (?1, ?2, ?3)")
        .bind(1, "lorekeep:relation-type-catalog:w_odd")
        .bind(2, "w_odd")
        .bind(3, R"([5, null, {"name": 7}, {"name": "守护", "sortOrder": "x", "directional": "yes", "reverseName": 5,
                     "enabled": null, "category": 7, "description": ["x"], "mood": "kept"}])")
        .run();
  }

  // Only the data directory is set, and the rest of ServerConfig keeps its defaults.
  static server::ServerConfig config(const std::filesystem::path& dataDir) {
    server::ServerConfig c;
    c.dataDir = dataDir;
    return c;
  }

  // The router takes the arguments as text, so they are stringified first.
  server::RpcResponse call(const std::string& op, const Json& args) { return router.call(op, text::jsonStringify(args)); }

  // Returns the row's raw stored text. The row must exist, because the returned optional is
  // dereferenced directly.
  std::string storedText(const char* table, const std::string& id) {
    return *app.store.database()->table(table).getText(id);
  }

  TempDir dir;
  server::AppContext app;
  server::RpcRouter router;
};

// Runs every view for each of the three worlds and expects each one to answer 200, whatever the
// records hold.
TEST_F(OddRecords, EveryViewAnswers) {
  struct Case {
    std::string op;
    Json args;
  };
  std::vector<Case> cases = {
      {"worldLibrary.libraryView", Json::object()},
      {"worldLibrary.libraryView", {{"search", "龙"}}},
      {"worldRepository.listWorlds", Json::object()},
  };
  // The three worlds: bare, with odd kinds, and with mixed kinds.
  for (const std::string w : {"w_bare", "w_odd", "w_mixed"}) {
    const Json world = {{"worldId", w}};
    cases.push_back({"worldLibrary.refreshWorld", {{"id", w}}});
    cases.push_back({"workspace.loadWorld", world});
    // The changes name e_odd, e_mixed and r_odd for every world. Each refresh therefore also meets
    // entities of other worlds, and a module change without an id.
    cases.push_back({"workspace.refresh",
                     {{"worldId", w},
                      {"changes", {{{"kind", "module"}}, {{"kind", "entry"}, {"entityId", "e_odd"}},
                                   {{"kind", "entry"}, {"entityId", "e_mixed"}}, {{"kind", "relation"}, {"entityId", "r_odd"}}}}}});
    cases.push_back({"workspace.dashboardView", world});
    cases.push_back({"workspaceSearch.search", {{"worldId", w}, {"query", "龙"}}});
    // A query of "5" meets the numeric titles and names, which views read as empty texts.
    cases.push_back({"workspaceSearch.search", {{"worldId", w}, {"query", "5"}}});
    // merge asks for the catalogue merged with the relation types found in the world's relations.
    cases.push_back({"relationTypeCatalog.read", {{"worldId", w}, {"merge", true}}});
    cases.push_back({"treeNodeRepository.listByWorld", world});
    cases.push_back({"treeNodeRepository.listWorldEntryCollections", world});
    cases.push_back({"entryRepository.listByWorld", world});
    cases.push_back({"entryRepository.searchInWorld", {{"worldId", w}, {"query", "龙"}}});
    cases.push_back({"moduleRepository.listByWorld", world});
    cases.push_back({"relationRepository.listByWorld", world});
  }
  // Each world with the module it holds, for the views scoped to one module.
  for (const auto& [w, m] : {std::pair{"w_bare", "m_bare"}, {"w_odd", "m_odd"}, {"w_mixed", "m_fields"}}) {
    cases.push_back({"moduleEntryTree.assemble", {{"worldId", w}, {"moduleId", m}}});
    cases.push_back({"moduleSchema.loadForEdit", {{"worldId", w}, {"moduleId", m}}});
    cases.push_back({"entryRepository.listByModule", {{"worldId", w}, {"moduleId", m}}});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op + " " + c.args.dump());
    const auto res = call(c.op, c.args);
    // The body is cut to 400 characters to keep a failure readable.
    EXPECT_EQ(res.status, 200) << res.body.dump().substr(0, 400);
  }
}

// Reads one value from each view by JSON pointer and compares it with what a missing or wrong-kind
// field should read as. Worked cases: w_mixed's tags [1, null, "龙", {...}] keep only "龙". m_fields
// stores four objects among a number, a null and a text, so the draft has fields 0 to 3 only, and
// field 0's key 5 and options "a" read as missing. w_odd's usable catalogue item keeps its name
// and unknown mood, reads category 7 as custom and both directional "yes" and enabled null as
// true, and the other three items drop out.
TEST_F(OddRecords, DerivedShapesReadMissingAndWrongKindsAsEmpty) {
  struct Case {
    std::string name;
    std::string op;
    Json args;
    std::string pointer;
    Json want;
  };
  // Pointer to a field of the i-th library card. Cards follow recentIds, so 0 is w_bare, 1 is
  // w_mixed and 2 is w_odd.
  const auto card = [](int i, const std::string& field) {
    return "/result/worlds/" + std::to_string(i) + "/world/" + field;
  };
  // The library lists newest visit first, then by updatedAt: w_mixed and w_bare have neither, w_odd a
  // number, so all three compare as never touched and keep ascending id order.
  const std::vector<Case> cases = {
      {"library order", "worldLibrary.libraryView", Json::object(), "/result/recentIds",
       Json::array({"w_bare", "w_mixed", "w_odd"})},
      {"a bare world's card has no tags", "worldLibrary.libraryView", Json::object(), card(0, "tags"), Json::array()},
      {"a bare world's card has an empty name", "worldLibrary.libraryView", Json::object(), card(0, "name"), ""},
      {"a bare world's card has an empty description", "worldLibrary.libraryView", Json::object(),
       card(0, "description"), ""},
      {"a bare world's card keeps its id", "worldLibrary.libraryView", Json::object(), card(0, "id"), "w_bare"},
      {"only the texts among tags", "worldLibrary.libraryView", Json::object(), card(1, "tags"), Json::array({"龙"})},
      {"a null name", "worldLibrary.libraryView", Json::object(), card(1, "name"), ""},
      {"tags that are a text", "worldLibrary.libraryView", Json::object(), card(2, "tags"), Json::array()},
      {"a numeric name", "worldLibrary.libraryView", Json::object(), card(2, "name"), ""},
      {"a listed description", "worldLibrary.libraryView", Json::object(), card(2, "description"), ""},
      {"a genre that is no text is left out", "worldLibrary.libraryView", Json::object(), card(2, "genre"), nullptr},
      {"a resume route that is no text", "worldLibrary.libraryView", Json::object(), "/result/worlds/2/resumeUrl",
       "/world/w_odd"},
      {"search finds the tag among odd ones", "worldLibrary.libraryView", {{"search", "龙"}}, "/result/recentIds",
       Json::array({"w_mixed"})},
      {"a refreshed card is shaped the same", "worldLibrary.refreshWorld", {{"id", "w_odd"}}, "/result/world/tags",
       Json::array()},
      {"overview of a bare world", "workspace.dashboardView", {{"worldId", "w_bare"}}, "/result/worldName", ""},
      {"overview counts the entry of a bare module", "workspace.dashboardView", {{"worldId", "w_bare"}},
       "/result/stats/0/value", 1},
      {"overview entry with a text for tags", "workspace.dashboardView", {{"worldId", "w_odd"}},
       "/result/snapshot/0/entries/0/tags", Json::array()},
      {"overview entry with a numeric title", "workspace.dashboardView", {{"worldId", "w_odd"}},
       "/result/snapshot/0/entries/0/title", ""},
      {"overview module with a numeric name", "workspace.dashboardView", {{"worldId", "w_odd"}},
       "/result/snapshot/0/name", ""},
      {"overview module with a numeric tone", "workspace.dashboardView", {{"worldId", "w_odd"}},
       "/result/snapshot/0/tone", "rule"},
      {"switches that are no flags read as their defaults", "workspace.dashboardView", {{"worldId", "w_mixed"}},
       "/result/header", "1 项设定 · 2 条关系"},
      {"module summary position that is a text", "workspace.refresh",
       {{"worldId", "w_odd"}, {"changes", Json::array()}}, "/result/derived/moduleSummaries/0/sortOrder", 0},
      {"module summary flag that is a text", "workspace.refresh", {{"worldId", "w_odd"}, {"changes", Json::array()}},
       "/result/derived/moduleSummaries/0/isSystem", false},
      {"module summary group that is a list", "workspace.refresh", {{"worldId", "w_odd"}, {"changes", Json::array()}},
       "/result/derived/moduleSummaries/0/groupName", ""},
      {"editor module list names", "moduleSchema.loadForEdit", {{"worldId", "w_odd"}, {"moduleId", "m_odd"}},
       "/result/worldModules/0/name", ""},
      {"editor module list tone", "moduleSchema.loadForEdit", {{"worldId", "w_odd"}, {"moduleId", "m_odd"}},
       "/result/worldModules/0/colorTone", "rule"},
      {"editor draft without fields", "moduleSchema.loadForEdit", {{"worldId", "w_odd"}, {"moduleId", "m_odd"}},
       "/result/draft/fields", Json::array()},
      {"editor draft name", "moduleSchema.loadForEdit", {{"worldId", "w_odd"}, {"moduleId", "m_odd"}},
       "/result/draft/name", ""},
      {"the module tree titles a folder with a numeric title", "moduleEntryTree.assemble",
       {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}}, "/result/folders/0/title", ""},
      {"the module tree files the entry", "moduleEntryTree.assemble", {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}},
       "/result/folders/0/entries/0/entryId", "e_mixed"},
      {"search of a numeric title finds nothing by it", "workspaceSearch.search", {{"worldId", "w_odd"}, {"query", "5"}},
       "/result/total", 0},
      {"search shows an entry titled by a number as untitled", "workspaceSearch.search",
       {{"worldId", "w_odd"}, {"query", "龙"}}, "/result/results/0/title", "未命名设定"},
      {"a merge skips relation types that are no text", "relationTypeCatalog.read",
       {{"worldId", "w_mixed"}, {"merge", true}}, "/result/29", nullptr},
      {"a stored catalogue item of odd kinds", "relationTypeCatalog.read", {{"worldId", "w_odd"}}, "/result/29",
       Json::parse(R"({"id":"__fresh__","name":"守护","category":"custom","directional":true,"enabled":true,"mood":"kept"})")},
      {"editor draft keeps only field objects", "moduleSchema.loadForEdit",
       {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}}, "/result/draft/fields/4", nullptr},
      {"a field key of another kind reads as missing", "moduleSchema.loadForEdit",
       {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}}, "/result/draft/fields/0/key", nullptr},
      {"options that are a text read as missing", "moduleSchema.loadForEdit",
       {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}}, "/result/draft/fields/0/options", nullptr},
      {"only the texts among options", "moduleSchema.loadForEdit", {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}},
       "/result/draft/fields/1/options", Json::array({"甲"})},
      {"a property the editor does not know stays", "moduleSchema.loadForEdit",
       {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}}, "/result/draft/fields/1/visibleWhen", "x"},
      {"only the texts among precisions", "moduleSchema.loadForEdit", {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}},
       "/result/draft/fields/2/allowedPrecisions", Json::array()},
      {"allowed modules that are a text read as missing", "moduleSchema.loadForEdit",
       {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}}, "/result/draft/fields/3/allowedModuleIds", nullptr},
      {"a system flag that is a text", "moduleSchema.loadForEdit", {{"worldId", "w_odd"}, {"moduleId", "m_odd"}},
       "/result/draft/isSystem", false},
  };
  // ASSERT rather than EXPECT: a failed view has no result to point into, so the test stops there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Among the cases, w_odd's entry titled 5 is found by no search for "5", and where a search
    // for "龙" shows it, it carries the untitled label. w_mixed's header counts one entry and two
    // relations even though its feature switches are no flags.
    const auto res = call(c.op, c.args);
    ASSERT_EQ(res.status, 200) << res.body.dump().substr(0, 400);
    // value() with a pointer gives null when the path is absent, which is how a nullptr want
    // asserts that nothing is there, such as a fifth draft field when only four stored fields are
    // objects.
    Json got = res.body.value(Json::json_pointer(c.pointer), Json());
    // Fresh ids are random; that one was made is what counts.
    if (c.want.is_object() && c.want.value("id", "") == "__fresh__" && got.is_object()) {
      // rfind from position 0 returning 0 means the id starts with "reltype-".
      EXPECT_EQ(got.value("id", "").rfind("reltype-", 0), 0u);
      got["id"] = "__fresh__";
    }
    // Fields compare regardless of their order.
    EXPECT_EQ(nlohmann::json::parse(got.dump()), nlohmann::json::parse(c.want.dump())) << res.body.dump().substr(0, 600);
  }
}

// Loads each odd module into a draft and hands it straight back to moduleSchema.view, which looks
// the module up by id alone, with no edit in between.
TEST_F(OddRecords, AnOddModuleLoadsIntoTheEditorUnchanged) {
  for (const auto& [w, m] : {std::pair{"w_odd", "m_odd"}, {"w_mixed", "m_fields"}, {"w_bare", "m_bare"}}) {
    SCOPED_TRACE(m);
    const auto loaded = call("moduleSchema.loadForEdit", {{"worldId", w}, {"moduleId", m}});
    ASSERT_EQ(loaded.status, 200);
    const auto view = call("moduleSchema.view", {{"moduleId", m}, {"draft", loaded.body["result"]["draft"]}});
    ASSERT_EQ(view.status, 200) << view.body.dump().substr(0, 400);
    EXPECT_EQ(view.body["result"]["dirty"], false) << "what the editor reads tolerantly is what is stored";
  }
}

// Saves m_fields with an extra field of odd kinds. The raw stored text is then checked, not a view
// of it, so a reader's own tolerance cannot hide what the save wrote.
TEST_F(OddRecords, SavingAnOddModuleStoresTheKindsReadersRelyOn) {
  const auto loaded = call("moduleSchema.loadForEdit", {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}});
  ASSERT_EQ(loaded.status, 200);
  Json draft = loaded.body["result"]["draft"];
  // A field an older draft may still carry, with its known properties of other kinds.
  draft["fields"].push_back(Json::parse(R"({"id": "f_old", "key": "旧", "label": "旧项", "type": "singleSelect",
      "options": "甲", "optionGroups": [1, {"name": 2, "options": ["乙", 3]}], "order": "9", "required": "yes",
      "visibilityCondition": {"enabled": true, "mode": "byTag", "tags": "龙"}})"));
  const auto saved = call("moduleSchema.save", {{"worldId", "w_mixed"}, {"moduleId", "m_fields"}, {"draft", draft}});
  ASSERT_EQ(saved.status, 200) << saved.body.dump().substr(0, 400);
  const Json module = Json::parse(storedText("modules", "m_fields"));
  // Points into module, which outlives the loop below, so the pointer stays valid.
  const Json* old = nullptr;
  for (const auto& f : module["fields"]) {
    if (f.value("id", "") == "f_old") old = &f;
  }
  ASSERT_NE(old, nullptr);
  struct Case {
    std::string pointer;
    Json want;
  };
  // Worked: options "甲" is no list and goes. Of optionGroups [1, {...}] only the object stays,
  // with its numeric name replaced by a placeholder name and its options filtered to texts.
  // required "yes" becomes false, and a visibilityCondition whose tags are a text goes.
  const std::vector<Case> cases = {
      {"/options", nullptr},
      {"/optionGroups", Json::parse(R"([{"name": "未命名分组", "options": ["乙"]}])")},
      {"/required", false},
      {"/visibilityCondition", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    EXPECT_EQ(nlohmann::json::parse(old->value(Json::json_pointer(c.pointer), Json()).dump()),
              nlohmann::json::parse(c.want.dump()))
        << old->dump();
  }
  // order "9" is stored as a number.
  EXPECT_TRUE(old->at("order").is_number());
}

// Views over the odd records must not write back to them, so the raw text of each listed row is
// compared before and after a round of views.
TEST_F(OddRecords, TheRecordsStayAsStored) {
  const std::vector<std::pair<const char*, std::string>> records = {
      {"worlds", "w_bare"}, {"worlds", "w_odd"}, {"worlds", "w_mixed"}, {"modules", "m_odd"}, {"modules", "m_fields"},
      {"relations", "r_odd"}, {"treeNodes", "n_pack"}};
  std::vector<std::string> before;
  for (const auto& [table, id] : records) before.push_back(storedText(table, id));
  for (const std::string w : {"w_bare", "w_odd", "w_mixed"}) {
    // The results are ignored, since only the storage after the calls matters here.
    for (const char* op : {"workspace.loadWorld", "workspace.dashboardView"}) call(op, {{"worldId", w}});
  }
  call("worldLibrary.libraryView", Json::object());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].second);
    EXPECT_EQ(storedText(records[i].first, records[i].second), before[i]);
  }
  // The snapshot hands the world over as stored: it is the record, not a view of it.
  const auto loaded = call("workspace.loadWorld", {{"worldId", "w_odd"}});
  ASSERT_EQ(loaded.status, 200);
  // loaded.text() is the raw response, parsed here so that the world is compared with the stored
  // JSON, odd kinds included.
  EXPECT_EQ(Json::parse(loaded.text())["result"]["world"], Json::parse(before[1]));
}

}  // namespace
}  // namespace lk::testing
