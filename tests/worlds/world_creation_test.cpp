// Creating worlds: the record, the seven default modules with their fields and orders, the feature
// switches, templates, and that a failure half-way leaves nothing behind.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/module_repository.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/world_library.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

using worlds::WorldInput;
using worlds::WorldLibrary;

// An empty placeholder or empty options stands for a field that lacks the key; the comparison
// below reads both with empty defaults.
struct FieldWant {
  std::string key, label, type, placeholder;
  std::vector<std::string> options;
};

// The expected contents of one default module, including its fields in order.
struct ModuleWant {
  std::string name, tone, group;
  int sortOrder;
  std::string description;
  std::vector<FieldWant> fields;
};

// The seven modules in the order listByWorld returns them; the list is built once in a
// function-local static. 职业与身份 takes 3500, between 势力 at 3000 and 事件 at 4000.
const std::vector<ModuleWant>& defaultModules() {
  static const std::vector<ModuleWant> want = {
      {"人物", "character", "人物与势力", 1000, "用于记录角色、身份、所属势力、立场、人物备注等结构化信息。",
       {{"identity", "身份", "text", "输入角色身份", {}},
        {"affiliation", "所属势力", "entryRef", "选择或关联已有势力、职业或身份条目", {}},
        {"profile", "角色备注", "textarea", "补充角色的长期目标、创作定位或特殊说明", {}}}},
      {"地点", "location", "世界结构", 2000, "用于整理大陆、城市、区域、遗迹与地理结构。",
       {{"regionType", "地点类型", "singleSelect", "", {"大陆", "城市", "港口", "遗迹", "群岛"}},
        {"climate", "环境特征", "text", "输入环境或气候特征", {}}}},
      {"势力", "faction", "人物与势力", 3000, "用于整理组织、议会、阵营、家族与权力结构。",
       {{"factionType", "势力类型", "singleSelect", "", {"议会", "国家机构", "商会", "家族", "宗教组织"}}}},
      {"职业与身份", "faction", "人物与势力", 3500,
       "用于整理职业、职位、称号、位阶与特殊身份。默认分类只是示例，用户可在填写项里自行增删改。",
       {{"identityCategory", "分类", "singleSelect", "选择或维护自己的分类", {"职业", "职位", "身份", "称号", "位阶"}},
        {"systemName", "所属体系", "text", "例如：王国军职体系 / 七环魔法体系 / 青玄宗门", {}},
        {"rankLabel", "等级 / 位阶", "text", "例如：第三环 / 副团长 / 外门弟子", {}},
        {"requirement", "获得条件", "textarea", "记录考试、血统、授封、契约、功绩或其他条件", {}}}},
      {"事件", "event", "剧情资料", 4000, "用于串联战争、会议、灾难与关键历史节点。",
       {{"timeText", "时间", "dateText", "例如：第三纪元 214 年", {}}}},
      {"物品", "item", "剧情资料", 5000, "用于管理关键道具、遗物、法器、武器与媒介。", {}},
      {"规则", "rule", "世界结构", 6000, "用于沉淀世界法则、能力边界、社会规则与底层逻辑。", {}},
  };
  return want;
}

// Each test gets a fresh store from WorldsTest.
class WorldCreation : public WorldsTest {};

// Full-width spaces, the no-break space and the newline are all trimmed away. Tags that are blank
// after trimming are dropped, and a blank genre is left out of the record entirely. The id is the
// first id drawn, and createdAt equals updatedAt.
TEST_F(WorldCreation, TheRecordIsTrimmedAndCarriesTheNewWorldFeatureSwitches) {
  WorldInput input;
  input.name = "　林雾之境　";
  input.description = "\u00a0浮空城邦\n";
  input.genre = "   ";
  input.tags = {" 群像 ", "", "\u3000", "悬疑"};
  const Json world = WorldLibrary(store).createWorld(input);

  const std::string at = stampAfter(0);
  const Json want = {{"id", "world_000001"},
                     {"name", "林雾之境"},
                     {"description", "浮空城邦"},
                     {"tags", {"群像", "悬疑"}},
                     {"sourceType", "user"},
                     {"featureSettings",
                      {{"guide", false},
                       {"tags", true},
                       {"collections", false},
                       {"materials", false},
                       {"annotations", false},
                       {"timeline", true},
                       {"calendar", false},
                       {"relations", true},
                       {"map", true},
                       {"consistency", false},
                       {"ecology", false},
                       {"writing", false},
                       {"law", false},
                       {"lab", false}}},
                     {"createdAt", at},
                     {"updatedAt", at}};
  EXPECT_EQ(world, want);
  // The stored row equals the returned record field for field.
  EXPECT_EQ(*db().table("worlds").get("world_000001"), want);
}

// The genre is trimmed, while a sample source type and its sourceId are stored as given.
TEST_F(WorldCreation, AGivenGenreSourceAndIdAreKept) {
  WorldInput input;
  input.name = "星海";
  input.genre = " 科幻 ";
  input.sourceType = "sample";
  input.sourceId = "sky-era-v1";
  const Json world = WorldLibrary(store).createWorld(input);
  EXPECT_EQ(world["genre"], "科幻");
  EXPECT_EQ(world["sourceType"], "sample");
  EXPECT_EQ(world["sourceId"], "sky-era-v1");
}

// Each module is checked field by field against defaultModules(), including field order and each
// field's order number, which starts at 1.
TEST_F(WorldCreation, EveryWorldGetsTheSevenDefaultModulesWithTheirFields) {
  WorldInput input;
  input.name = "七模块";
  const std::string worldId = WorldLibrary(store).createWorld(input)["id"];
  const auto modules = store::ModuleRepository(store).listByWorld(worldId);
  const auto& want = defaultModules();
  ASSERT_EQ(modules.size(), want.size());
  const std::string at = stampAfter(0);
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(want[i].name);
    const Json& m = modules[i];
    EXPECT_EQ(m["worldId"], worldId);
    EXPECT_EQ(m["name"], want[i].name);
    EXPECT_EQ(m["colorTone"], want[i].tone);
    EXPECT_EQ(m["groupName"], want[i].group);
    EXPECT_EQ(m["sortOrder"], want[i].sortOrder);
    EXPECT_EQ(m["description"], want[i].description);
    EXPECT_EQ(m["isSystem"], true);
    EXPECT_EQ(m["createdAt"], at);
    EXPECT_EQ(m["updatedAt"], at);
    ASSERT_EQ(m["fields"].size(), want[i].fields.size());
    for (std::size_t k = 0; k < want[i].fields.size(); ++k) {
      const Json& f = m["fields"][k];
      const FieldWant& fw = want[i].fields[k];
      SCOPED_TRACE(fw.key);
      EXPECT_EQ(f["key"], fw.key);
      EXPECT_EQ(f["label"], fw.label);
      EXPECT_EQ(f["type"], fw.type);
      EXPECT_EQ(f["required"], false);
      EXPECT_EQ(f["order"], k + 1);
      // rfind with position 0 only matches at the start, so this checks that the id begins with
      // "field_".
      EXPECT_EQ(f["id"].get<std::string>().rfind("field_", 0), 0u);
      EXPECT_EQ(f.value("placeholder", ""), fw.placeholder);
      EXPECT_EQ(f.value("options", std::vector<std::string>{}), fw.options);
    }
  }
  // The character module's affiliation names the faction and the profession modules.
  EXPECT_EQ(modules[0]["fields"][1]["allowedModuleIds"], Json::array({modules[2]["id"], modules[3]["id"]}));
  // Only the entryRef field carries allowedModuleIds.
  EXPECT_FALSE(modules[0]["fields"][0].contains("allowedModuleIds"));
  // Module ids are drawn before any field id.
  EXPECT_EQ(modules[0]["id"], "module_000002");
  EXPECT_EQ(modules[6]["id"], "module_000008");
  EXPECT_EQ(modules[0]["fields"][0]["id"], "field_000009");
}

// Empty, space-only, and full-width-space plus BOM names are all refused with WORLD_NAME_REQUIRED.
TEST_F(WorldCreation, ABlankNameCreatesNothing) {
  for (const char* name : {"", "   ", "\u3000\ufeff"}) {
    SCOPED_TRACE(name);
    WorldInput input;
    input.name = name;
    try {
      WorldLibrary(store).createWorld(input);
      FAIL() << "created a world without a name";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), "WORLD_NAME_REQUIRED");
    }
  }
  // No world row is left behind by any of the refused names.
  EXPECT_TRUE(rows("worlds").empty());
}

TEST_F(WorldCreation, AFailureWhileAddingTheModulesLeavesNoWorldBehind) {
  // The first module id drawn is already taken, so adding the modules fails after the world was written.
  db().table("modules").add(Json{{"id", "module_taken"}, {"worldId", "elsewhere"}, {"name", "占位"}});
  *clock.forced = {"module", "module_taken"};
  WorldInput input;
  input.name = "半途";
  try {
    WorldLibrary(store).createWorld(input);
    FAIL() << "the clash went unnoticed";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_CREATE_FAILED");
  }
  // No world row remains and only the placeholder module is left, so the world written before the
  // clash was rolled back.
  EXPECT_TRUE(rows("worlds").empty());
  EXPECT_EQ(rows("modules").size(), 1u);
}

// A store without a database fails with the create code and passes on the store's message.
TEST(WorldCreationWithoutDatabase, FailsWithTheCreateCodeAndTheStoreMessage) {
  store::Store none{std::unique_ptr<store::Database>()};
  WorldInput input;
  input.name = "无库";
  try {
    WorldLibrary(none).createWorld(input);
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_CREATE_FAILED");
    EXPECT_STREQ(e.what(), "IndexedDB is not available. Cannot create world.");
  }
}

// Each template names the world "<genre>模板 - 新世界" and creates the seven default modules. An
// unknown template id throws and creates nothing, so exactly three worlds exist at the end.
TEST_F(WorldCreation, TemplatesNameTheWorldAndDeriveTheGenre) {
  struct Case {
    std::string templateId, name, genre, description;
    std::vector<std::string> tags;
  };
  const std::vector<Case> cases = {
      {"fantasy", "西幻模板 - 新世界", "西幻", "适合从国家、种族、神系、势力、历史事件开始搭建。", {"国家", "种族", "神系", "事件"}},
      {"scifi", "科幻模板 - 新世界", "科幻", "适合从星区、组织、技术体系、舰队和规则设定展开。", {"星区", "组织", "科技", "规则"}},
      {"xianxia", "修仙模板 - 新世界", "修仙", "适合从宗门、境界、法器、秘境、世界法则开始整理。", {"宗门", "境界", "法器", "秘境"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateId);
    const Json world = WorldLibrary(store).createWorldFromTemplate(c.templateId);
    EXPECT_EQ(world["name"], c.name);
    EXPECT_EQ(world["genre"], c.genre);
    EXPECT_EQ(world["description"], c.description);
    EXPECT_EQ(world["tags"], c.tags);
    EXPECT_EQ(store::ModuleRepository(store).countByWorld(world["id"]), 7);
  }
  EXPECT_THROW(WorldLibrary(store).createWorldFromTemplate("steampunk"), CoreError);
  EXPECT_EQ(rows("worlds").size(), 3u);
}

// Null counts as absent. Names, genres and tags are bounded at 200 characters, measured after
// trimming; descriptions at 4000 characters; and a tag list at 200 tags. Each case sits just
// inside or just past one of these bounds.
TEST(WorldInputReading, WrongTypesAreRefused) {
  struct Case {
    std::string name;
    Json input;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"minimal", {{"name", "甲"}}, true},
      {"nulls are absent", {{"name", "甲"}, {"genre", nullptr}, {"tags", nullptr}}, true},
      {"number name", {{"name", 3}}, false},
      {"tags not a list", {{"name", "甲"}, {"tags", "a,b"}}, false},
      {"tag not a string", {{"name", "甲"}, {"tags", {"a", 1}}}, false},
      {"unknown source", {{"name", "甲"}, {"sourceType", "import"}}, false},
      {"not an object", Json::array(), false},
      {"a name of a label's length, blanks around it not counted", {{"name", "  " + std::string(200, 'n') + "  "}}, true},
      {"a name past a label", {{"name", std::string(201, 'n')}}, false},
      {"a genre past a label", {{"name", "甲"}, {"genre", std::string(201, 'g')}}, false},
      {"a tag past a label", {{"name", "甲"}, {"tags", {"a", std::string(201, 't')}}}, false},
      {"a description at its bound", {{"name", "甲"}, {"description", std::string(4000, 'd')}}, true},
      {"a description past its bound", {{"name", "甲"}, {"description", std::string(4001, 'd')}}, false},
      {"more tags than the bound", {{"name", "甲"}, {"tags", std::vector<std::string>(201, "t")}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.ok) {
      EXPECT_NO_THROW(worlds::worldInputFromJson(c.input));
    } else {
      EXPECT_THROW(worlds::worldInputFromJson(c.input), CoreError);
    }
  }
}

}  // namespace
}  // namespace lk::testing
