// The world settings rules on a real SQLite store: the entry import's write (positions, index rows, all
// or nothing), the preview of a file against the world's modules, the feature switches with the law
// module, the basic information and the import templates.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/exchange/entry_import_confirm.h"
#include "core/store/world_repository.h"
#include "core/time/temporal_index.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/system_modules.h"
#include "core/worlds/world_library.h"
#include "core/worlds/world_settings.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// A structured world date value, with the day held as a string. An import indexes a "when" field
// holding this value with one temporalIndexes row. A free-text date string gets no row.
const Json kWhen = {{"type", "world_date"}, {"calendarSystemId", "cal_1"}, {"calendarRegimeId", "reg_1"},
                    {"absoluteDay", "1200"}, {"displaySnapshot", "王国历 3 年 1 月 1 日"}};

// Each test gets a fresh in-memory store from WorldsTest. The helpers below write rows straight
// into tables, so a test can set up states such as out-of-order positions without going through
// the repositories.
class WorldSettings : public WorldsTest {
 protected:
  // Goes through WorldLibrary, so the world gets whatever createWorld sets up (its modules,
  // feature settings and empty meta fields), and returns the "id" of the created row.
  std::string makeWorld(const std::string& name = "雾港") {
    worlds::WorldInput input;
    input.name = name;
    return worlds::WorldLibrary(store).createWorld(input)["id"];
  }
  // A user module with a world date field and a text field.
  std::string addModule(const std::string& worldId) {
    // The id is derived from the world id, so modules added to different worlds in one store never
    // share an id.
    const std::string id = "mod_events_" + worldId;
    // isSystem is false and the module has fields, so the module counts as one that takes imported
    // entries and appears in the settings view's importModules.
    db().table("modules").add(Json{{"id", id}, {"worldId", worldId}, {"name", "事件"}, {"isSystem", false}, {"sortOrder", 9000},
                                   {"fields", Json::array({Json{{"key", "when"}, {"label", "时间"}, {"type", "worldDate"}},
                                                           Json{{"key", "alias"}, {"label", "别名"}, {"type", "text"}}})}});
    return id;
  }
  // Writes the entry row directly with the given position and no timestamps. This lets a test
  // place existing entries in any order before an import.
  void addEntry(const std::string& worldId, const std::string& moduleId, const std::string& id, double sortOrder,
                const std::string& title = "旧条目") {
    db().table("entries").add(Json{{"id", id}, {"worldId", worldId}, {"moduleId", moduleId}, {"title", title},
                                   {"tags", Json::array()}, {"fieldValues", Json::object()}, {"sortOrder", sortOrder}});
  }
  // The file name is fixed, and the file goes in as raw bytes, so tests can feed invalid UTF-8, a
  // byte-order mark or an oversized text.
  exchange::EntryImportPreview previewOf(const std::string& worldId, const std::string& moduleId, const std::string& file) {
    return worlds::previewEntryImportFile(store, worldId, moduleId, "f.json", file);
  }
  // Counts rows of the table across every world in the store, not just one.
  std::size_t count(const char* table) { return rows(table).size(); }
};

// Covers three items: a structured date with tags given as one comma-separated string, a free-text
// date with a null alias, and an item with no field values.
TEST_F(WorldSettings, ImportAppendsAfterTheLargestPositionWithIndexRowsForWorldDatesOnly) {
  const std::string worldId = makeWorld();
  const std::string moduleId = addModule(worldId);
  // The existing positions are added out of order, so the largest (5000) is not the last row
  // written. The import must continue after the maximum: 6000, 7000, 8000.
  addEntry(worldId, moduleId, "entry_old_a", 5000);
  addEntry(worldId, moduleId, "entry_old_b", 2000);
  const Json file = Json::array({Json{{"title", "开港"}, {"tags", "港口,商路"}, {"fieldValues", Json{{"when", kWhen}}}},
                                 Json{{"title", "长冬"}, {"fieldValues", Json{{"when", "王国历 318 年冬"}, {"alias", nullptr}}}},
                                 Json{{"title", "无日期"}, {"summary", "s"}, {"notes", "n"}}});
  const auto preview = previewOf(worldId, moduleId, file.dump());
  // A baseline, so the later check counts only the index rows this import adds.
  const std::size_t indexRowsBefore = count("temporalIndexes");

  // Preview and confirm are separate calls, and confirm takes the preview as its only description
  // of the file.
  const auto result = exchange::confirmEntryImport(store, preview);

  ASSERT_EQ(result.entryIds.size(), 3u);
  EXPECT_EQ(result.moduleName, "事件");
  const std::vector<std::string> titles = {"开港", "长冬", "无日期"};
  const std::vector<double> positions = {6000, 7000, 8000};
  std::string stamp;
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(titles[i]);
    const auto entry = db().table("entries").get(result.entryIds[i]);
    ASSERT_TRUE(entry);
    // Every new id starts with "entry". With the test clock, that gives ids such as
    // "entry_000007".
    EXPECT_EQ(result.entryIds[i].rfind("entry", 0), 0u);
    EXPECT_EQ((*entry)["title"], titles[i]);
    EXPECT_EQ((*entry)["worldId"], worldId);
    EXPECT_EQ((*entry)["moduleId"], moduleId);
    EXPECT_EQ((*entry)["sortOrder"].get<double>(), positions[i]);
    // createdAt equals updatedAt, and all three entries share the first entry's stamp. The test
    // clock moves one millisecond per reading, so this holds only if the import reads the clock
    // once for the whole batch.
    EXPECT_EQ((*entry)["createdAt"], (*entry)["updatedAt"]);
    if (i == 0) stamp = (*entry)["createdAt"];
    EXPECT_EQ((*entry)["createdAt"], stamp);
  }
  // The string "港口,商路" is split at the comma into a two-item array.
  EXPECT_EQ(db().table("entries").get(result.entryIds[0])->at("tags"), Json({"港口", "商路"}));
  // Stored unchanged: the free-text date and the null stay as the file had them.
  EXPECT_EQ(db().table("entries").get(result.entryIds[1])->at("fieldValues"),
            Json({{"when", "王国历 318 年冬"}, {"alias", nullptr}}));
  EXPECT_EQ(db().table("entries").get(result.entryIds[2])->at("summary"), "s");

  // Exactly one new row: only the first entry's structured date is indexed. The free-text date and
  // the dateless entry add none.
  EXPECT_EQ(count("temporalIndexes"), indexRowsBefore + 1);
  const auto rowsOfFirst = db().table("temporalIndexes").where("entryId", result.entryIds[0]);
  ASSERT_EQ(rowsOfFirst.size(), 1u);
  EXPECT_EQ(rowsOfFirst[0]["fieldKey"], "when");
  EXPECT_TRUE(db().table("temporalIndexes").where("entryId", result.entryIds[1]).empty());
  // The rows are those a rebuild makes: rebuilding finds nothing to change.
  const Json indexed = db().table("temporalIndexes").all();
  time::TemporalIndexRepository(store).rebuildForWorld(worldId);
  EXPECT_EQ(Json(db().table("temporalIndexes").all()), indexed);
}

// With no entries in the module, the first imported position is 1000 and the next is 1000 further
// on.
TEST_F(WorldSettings, ImportIntoAWorldWithoutEntriesStartsAtAThousand) {
  const std::string worldId = makeWorld();
  const std::string moduleId = addModule(worldId);
  const auto result = exchange::confirmEntryImport(store, previewOf(worldId, moduleId, R"([{"title":"a"},{"title":"b"}])"));
  EXPECT_EQ(db().table("entries").get(result.entryIds[0])->at("sortOrder").get<double>(), 1000);
  EXPECT_EQ(db().table("entries").get(result.entryIds[1])->at("sortOrder").get<double>(), 2000);
}

// The progress callback is the failure point. It throws once the done count reaches failAfter, and
// the whole import must roll back, leaving both tables exactly as before.
TEST_F(WorldSettings, AFailureAtAnyPointOfTheImportWritesNothing) {
  struct Case {
    std::string name;
    std::size_t items;
    std::size_t failAfter;
  };
  const std::vector<Case> cases = {
      {"after the first entry", 3, 1},
      {"after the last entry", 3, 3},
      {"past a batch of entries", 600, 401},
  };
  const std::string worldId = makeWorld();
  const std::string moduleId = addModule(worldId);
  // A pre-existing entry, so rolling back must also leave rows that were already there untouched.
  addEntry(worldId, moduleId, "entry_kept", 1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json file = Json::array();
    for (std::size_t i = 0; i < c.items; ++i) file.push_back(Json{{"title", "e" + std::to_string(i)}, {"fieldValues", Json{{"when", kWhen}}}});
    // The preview is taken before the snapshots. Another test shows a preview writes nothing.
    const auto preview = previewOf(worldId, moduleId, file.dump());
    const Json entriesBefore = db().table("entries").all();
    const Json indexBefore = db().table("temporalIndexes").all();
    std::size_t told = 0;
    try {
      // total is the item count on every call. told keeps the last done value, so after the throw
      // it must equal failAfter, showing progress was reported up to that point.
      exchange::confirmEntryImport(store, preview, [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, c.items);
        told = done;
        // A std::runtime_error rather than a CoreError, so the catch below takes std::exception.
        if (done == c.failAfter) throw std::runtime_error("disk full");
      });
      // Reaching this line means confirm returned normally although the callback threw.
      ADD_FAILURE() << "imported";
    } catch (const std::exception&) {
    }
    EXPECT_EQ(told, c.failAfter);
    EXPECT_EQ(Json(db().table("entries").all()), entriesBefore);
    EXPECT_EQ(Json(db().table("temporalIndexes").all()), indexBefore);
  }
}

// The preview holds the module id. Confirm must look the module up again at write time, so
// removing the module after the preview makes the import fail with moduleNotFound and write no
// entries.
TEST_F(WorldSettings, ImportIntoAModuleThatLeftTheWorldWritesNothing) {
  const std::string worldId = makeWorld();
  const std::string moduleId = addModule(worldId);
  const auto preview = previewOf(worldId, moduleId, R"([{"title":"a"}])");
  db().table("modules").remove(moduleId);
  try {
    exchange::confirmEntryImport(store, preview);
    ADD_FAILURE();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), codes::moduleNotFound);
  }
  EXPECT_TRUE(rows("entries").empty());
}

TEST_F(WorldSettings, PreviewRefusesBadFilesAndModulesItCannotFillAndWritesNothing) {
  const std::string worldId = makeWorld();
  const std::string moduleId = addModule(worldId);
  // The law module is created while the law switch stays off. Preview must then treat the module
  // as not found, the same as a module that does not exist.
  const auto law = worlds::ensureLawSystemModule(store, worldId).module;  // hidden: the law switch is off
  // Finds a system module without fields among the ones makeWorld created. If there is none, the
  // string stays empty and that case is not added.
  std::string emptySystem;
  for (const auto& m : rowsOf("modules", worldId)) {
    if (m.value("isSystem", false) && m.value("fields", Json::array()).empty()) emptySystem = m["id"];
  }
  struct Case {
    std::string name;
    std::string module;
    std::string bytes;
    std::string code;
  };
  // In the oversize case, the text is kMaxEntryImportBytes + 1 bytes of '[' and is not valid JSON.
  // It still expects ENTRY_FILE_TOO_LARGE, so the size check must come before parsing. A top-level
  // scalar, and items whose titles are missing or blank, count as empty rather than unreadable.
  std::vector<Case> cases = {
      {"not JSON", moduleId, "<xml/>", "ENTRY_FILE_UNREADABLE"},
      {"invalid UTF-8", moduleId, "[{\"title\":\"\xFF\"}]", "ENTRY_FILE_UNREADABLE"},
      {"over the size limit", moduleId, std::string(exchange::kMaxEntryImportBytes + 1, '['), "ENTRY_FILE_TOO_LARGE"},
      {"a top-level scalar", moduleId, "true", "ENTRY_IMPORT_EMPTY"},
      {"no usable titles", moduleId, R"([{"summary":"x"},{"title":" "}])", "ENTRY_IMPORT_EMPTY"},
      {"a hidden law module", law["id"], R"([{"title":"a"}])", codes::moduleNotFound},
      {"another world's module", "mod_elsewhere", R"([{"title":"a"}])", codes::moduleNotFound},
  };
  if (!emptySystem.empty()) {
    cases.push_back({"a system module without fields", emptySystem, R"([{"title":"a"}])", codes::moduleNotFound});
  }
  // The snapshot shows that none of the refused previews, the law-module case included, wrote an
  // entry.
  const Json before = db().table("entries").all();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      previewOf(worldId, c.module, c.bytes);
      ADD_FAILURE() << "previewed";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
  }
  EXPECT_EQ(Json(db().table("entries").all()), before);
  // A byte-order mark is no obstacle.
  EXPECT_EQ(previewOf(worldId, moduleId, "\xEF\xBB\xBF[{\"title\":\"a\"}]").entries.size(), 1u);
}

TEST_F(WorldSettings, FeatureSwitchWritesEveryKeyAndMakesTheLawModuleOnlyWhenMissing) {
  const std::string worldId = makeWorld();
  // A world made before some switches existed: only two are stored.
  store::WorldRepository(store).updateWorldFeatureSettings(worldId, Json{{"map", false}, {"lab", true}});
  const auto modulesBefore = rowsOf("modules", worldId).size();
  struct Step {
    std::string name;
    std::string key;
    bool enabled;
    bool changed;
    bool lawMade;
    // The steps run in order against one world and depend on each other. "law off keeps it" and
    // "law on again finds it" rely on the module made by the step before, so the extra-module
    // count stays at 1.
    std::size_t modules;  // beyond those before
  };
  const std::vector<Step> steps = {
      {"map on", "map", true, true, false, 0},
      {"map on again is nothing", "map", true, false, false, 0},
      {"law on makes the module", "law", true, true, true, 1},
      {"law off keeps it", "law", false, true, false, 1},
      {"law on again finds it", "law", true, true, false, 1},
      {"a default-on key off", "timeline", false, true, false, 1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    // The snapshot is taken before the call. It is the expected row for a no-op step, and the
    // source of the previous values for keys not being switched.
    const Json stored = *store::WorldRepository(store).getWorldById(worldId);
    // Moves the clock so a real write's updatedAt must differ from the snapshot's.
    clock.advance(1000);
    const auto out = worlds::setFeatureEnabled(store, worldId, s.key, s.enabled);
    EXPECT_EQ(out.changed, s.changed);
    EXPECT_EQ(out.createdModule.has_value(), s.lawMade);
    EXPECT_EQ(rowsOf("modules", worldId).size(), modulesBefore + s.modules);
    const Json world = *store::WorldRepository(store).getWorldById(worldId);
    EXPECT_EQ(worlds::isWorldFeatureEnabled(world, s.key), s.enabled);
    // A step that changes nothing must leave the world row identical, updatedAt included.
    if (!s.changed) {
      EXPECT_EQ(world, stored);
      continue;
    }
    const Json& settings = world["featureSettings"];
    // The stored settings must hold every catalog key, in catalog order. The switched key holds
    // the requested value. Each other key holds what isWorldFeatureEnabled reported on the
    // previous row, so keys missing before are written with their defaults.
    ASSERT_EQ(settings.size(), worlds::worldFeatureCatalog().size());
    std::size_t i = 0;
    for (auto it = settings.begin(); it != settings.end(); ++it, ++i) {
      const auto& f = worlds::worldFeatureCatalog()[i];
      EXPECT_EQ(it.key(), f.key);
      EXPECT_EQ(it.value(), f.key == s.key ? s.enabled : worlds::isWorldFeatureEnabled(stored, f.key)) << f.key;
    }
    EXPECT_NE(world["updatedAt"], stored["updatedAt"]);
  }
  try {
    // An unknown feature key is refused with invalidArgument before any world lookup result
    // matters.
    worlds::setFeatureEnabled(store, worldId, "teleport", true);
    ADD_FAILURE();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), codes::invalidArgument);
  }
  try {
    // A missing world is reported as worldNotFound even for a valid key.
    worlds::setFeatureEnabled(store, "world_gone", "law", true);
    ADD_FAILURE();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), codes::worldNotFound);
  }
}

// The flag is false with no law module, false while the module is empty, and false when only
// another module holds entries. It turns true once an entry names the law module. The settings
// view exposes the same flag.
TEST_F(WorldSettings, TheLawModuleAsksOnlyWhenItHoldsEntries) {
  const std::string worldId = makeWorld();
  EXPECT_FALSE(worlds::lawModuleHasEntries(store, worldId));
  const auto law = worlds::setFeatureEnabled(store, worldId, "law", true).createdModule;
  ASSERT_TRUE(law);
  EXPECT_FALSE(worlds::lawModuleHasEntries(store, worldId));
  // Another module's entry is not the law module's.
  addEntry(worldId, addModule(worldId), "entry_other", 1000);
  EXPECT_FALSE(worlds::lawModuleHasEntries(store, worldId));
  addEntry(worldId, (*law)["id"], "entry_rule", 2000);
  EXPECT_TRUE(worlds::lawModuleHasEntries(store, worldId));
  EXPECT_TRUE(worlds::worldSettingsView(store, worldId)["lawModuleHasEntries"].get<bool>());
}

TEST_F(WorldSettings, MetaSaveTrimsSplitsTagsAndRefusesABlankName) {
  const std::string worldId = makeWorld("旧名");
  // The genre is set directly so the first, refused case can show that it stays.
  store::WorldRepository(store).updateWorld(worldId, Json{{"genre", "奇幻"}});
  struct Case {
    std::string name;
    worlds::WorldMetaInput input;
    std::string code;
    Json want;  // name, description, genre (null: absent), tags
  };
  // The cases run in order against the same world. Each want is the state after that case, so the
  // refused cases expect the values left by the case before them.
  const std::vector<Case> cases = {
      {"a blank name is refused", {"   ", "d", "g", "a"}, "WORLD_NAME_REQUIRED",
       {{"name", "旧名"}, {"description", ""}, {"genre", "奇幻"}, {"tags", Json::array()}}},
      {"trimmed, tags split at commas", {" 新名 ", " 描述 ", " 科幻 ", " a, b ,, c "}, "",
       {{"name", "新名"}, {"description", "描述"}, {"genre", "科幻"}, {"tags", {"a", "b", "c"}}}},
      {"an empty genre is removed", {"新名", "", "  ", ""}, "",
       {{"name", "新名"}, {"description", ""}, {"genre", nullptr}, {"tags", Json::array()}}},
      {"a name past a label is refused", {std::string(201, 'x'), "", "", ""}, codes::invalidArgument,
       {{"name", "新名"}, {"description", ""}, {"genre", nullptr}, {"tags", Json::array()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      worlds::saveWorldMeta(store, worldId, c.input);
      // An empty expected code marks a case that must succeed.
      EXPECT_EQ(c.code, "");
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    const Json world = *store::WorldRepository(store).getWorldById(worldId);
    EXPECT_EQ(world["name"], c.want["name"]);
    EXPECT_EQ(world["description"], c.want["description"]);
    EXPECT_EQ(world.value("genre", Json()), c.want["genre"]);
    EXPECT_EQ(world["tags"], c.want["tags"]);
  }
  // Empty tags give empty tagsText. Tags saved as "甲,乙" come back joined with ", ".
  EXPECT_EQ(worlds::worldSettingsView(store, worldId)["meta"]["tagsText"], "");
  worlds::saveWorldMeta(store, worldId, {"n", "", "", "甲,乙"});
  EXPECT_EQ(worlds::worldSettingsView(store, worldId)["meta"]["tagsText"], "甲, 乙");
}

TEST_F(WorldSettings, ViewGroupsTheFeaturesAndOffersTheModulesThatTakeEntries) {
  const std::string worldId = makeWorld();
  const std::string moduleId = addModule(worldId);
  Json view = worlds::worldSettingsView(store, worldId);
  std::vector<std::string> groups;
  std::size_t features = 0;
  for (const auto& g : view["featureGroups"]) {
    groups.push_back(g["group"]);
    features += g["features"].size();
  }
  // There are six groups in this fixed order, and the total number of features across them equals
  // the catalog size.
  EXPECT_EQ(groups, (std::vector<std::string>{"guide", "organize", "time", "view", "advanced", "lab"}));
  EXPECT_EQ(view["featureGroups"][1]["label"], "整理方式");
  EXPECT_EQ(features, worlds::worldFeatureCatalog().size());
  // Looks a module up by name in the view's importModules list.
  const auto hasModule = [&](const Json& v, const std::string& name) {
    for (const auto& m : v["importModules"]) {
      if (m["name"] == name) return true;
    }
    return false;
  };
  EXPECT_TRUE(hasModule(view, "事件"));
  // The law module is not offered while its switch is off. Enabling the switch makes it offerable
  // in a freshly built view.
  EXPECT_FALSE(hasModule(view, worlds::kLawModuleName));
  worlds::setFeatureEnabled(store, worldId, "law", true);
  EXPECT_TRUE(hasModule(worlds::worldSettingsView(store, worldId), worlds::kLawModuleName));
  // No system module without fields is offered. This uses the view built before the law switch
  // changed.
  for (const auto& m : rowsOf("modules", worldId)) {
    if (m.value("isSystem", false) && m.value("fields", Json::array()).empty()) {
      EXPECT_FALSE(hasModule(view, m["name"])) << m["name"];
    }
  }
  (void)moduleId;
}

// Each template is compared with its raw literal byte for byte. Any change of indentation, spacing
// or the guide's final newline fails this test.
TEST(ImportTemplates, AreTheirFilesByteForByte) {
  struct Case {
    std::string kind;
    std::string fileName;
    std::string mimeType;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"entry", "tidemark-entry-import-template.json", "application/json;charset=utf-8", R"({
  "version": "tidemark-import-v1",
  "type": "entries",
  "description": "把 items 里的示例改成自己的条目；title/name 必填，其余字段可按需删除。fieldValues 里的 key 需要和当前模块字段 key 对应。",
  "items": [
    {
      "title": "雾港城",
      "summary": "建在常年海雾里的港口城市，北方商路的终点。",
      "notes": "城中每晚点起灯塔为归船引路。",
      "tags": [
        "港口",
        "城市",
        "商路"
      ],
      "fieldValues": {
        "alias": "灯塔之城",
        "importance": "核心",
        "status": "繁荣"
      }
    }
  ]
})"},
      {"timeline", "tidemark-timeline-event-import-template.json", "application/json;charset=utf-8", R"({
  "version": "tidemark-import-v1",
  "type": "timeline_events",
  "description": "适合批量导入事件。location 可留空；如果当前事件模块没有对应字段，导入预览会提示并跳过无法匹配的字段。",
  "items": [
    {
      "title": "雾港开港",
      "summary": "雾港第一次向外来商船开放。",
      "notes": "",
      "tags": [
        "港口",
        "商路"
      ],
      "fieldValues": {
        "date": "王国历 312 年春",
        "location": "雾港城",
        "related_entries": [
          "雾港城",
          "海雾商会"
        ]
      }
    },
    {
      "title": "北境商路中断",
      "summary": "一场长冬让北方商路断了整整一季。",
      "notes": "",
      "tags": [
        "商路"
      ],
      "fieldValues": {
        "date": "王国历 318 年冬",
        "location": "",
        "related_entries": [
          "北方商路"
        ]
      }
    }
  ]
})"},
      {"guide", "tidemark-import-guide.md", "text/markdown;charset=utf-8", R"(# 批量导入填写说明

## 使用方式

1. 在“功能与数据”里先选择要导入的目标模块。
2. 下载条目 JSON 模板或事件 JSON 模板。
3. 在外部编辑器里按模板整理内容，保存为 UTF-8 编码的 JSON 文件。
4. 点击“选择 JSON 文件并预览”，选择整理好的文件。
5. 导入前先检查预览里的识别数量、跳过数量和提示。

## 基础结构

```json
{
  "version": "tidemark-import-v1",
  "type": "entries",
  "description": "填写说明",
  "items": [
    {
      "title": "条目标题",
      "summary": "一句话简介",
      "notes": "详细备注",
      "tags": [
        "标签一",
        "标签二"
      ],
      "fieldValues": {
        "字段 key": "字段内容"
      }
    }
  ]
}
```

## 注意

- 标题可以写在 title、name 或 label 里。
- tags 可以是列表，也可以是用逗号分隔的文字。
- 与当前模块字段 key 不匹配的填写项会在预览里提示，导入时跳过。
- 导入只会新增条目，不会覆盖或删除已有条目。
- 事件的 location 可以留空。
)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const auto t = worlds::importTemplate(c.kind);
    EXPECT_EQ(t.fileName, c.fileName);
    EXPECT_EQ(t.mimeType, c.mimeType);
    EXPECT_EQ(t.text, c.text);
  }
  // A kind that matches none of the three falls back to the guide file.
  EXPECT_EQ(worlds::importTemplate("anything").fileName, "tidemark-import-guide.md");
}

}  // namespace
}  // namespace lk::testing
