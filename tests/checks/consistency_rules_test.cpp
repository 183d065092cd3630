// Each consistency rule on a small world that triggers exactly it: the one issue found, its category,
// severity, texts and pinned signature.
#include <gtest/gtest.h>

#include <functional>

#include "checks/consistency_fixture.h"
#include "core/checks/consistency_checker.h"
#include "core/checks/consistency_rule_texts.h"

namespace lk::testing {
namespace {

using Setup = std::function<void(CheckWorld&)>;

// The expected issue of one rule case; description stays null when a case does not compare it.
struct RuleCase {
  const char* name;
  // The setup runs on top of the base world, so it can refer to mod_a, e1 (艾琳) and e2 (北境).
  Setup setup;
  const char* ruleId;
  const char* category;
  const char* severity;
  // The pieces read as rule id, category, source kind and id, then target kind and id (none::none
  // when there is no target); grouped rules add their sorted extra parts after them.
  const char* signature;
  const char* title;
  const char* description = nullptr;
};

// A module 档案 with the one field and an entry e3 of it holding the values.
Setup fieldCase(Json field, Json values) {
  // The lambda keeps copies of field and values, so the Setup can run long after fieldCase has
  // returned; e3 has a title and a summary, so only the field rule fires.
  return [field, values](CheckWorld& w) {
    // Json::array keeps the single field object as the one element of the fields list.
    w.put("modules", {{"id", "mod_f"}, {"name", "档案"}, {"fields", Json::array({field})}});
    w.put("entries", {{"id", "e3"}, {"moduleId", "mod_f"}, {"title", "档案甲"}, {"summary", "x"}, {"fieldValues", values}});
  };
}

Setup records(std::vector<std::pair<const char*, Json>> rows) {
  return [rows](CheckWorld& w) {
    // Rows go in in the given order, so a module or map can be laid down before the rows that
    // point at it.
    for (const auto& [table, record] : rows) w.put(table, record);
  };
}

// The type is Json so cases can pass blank or padded text: " 盟友 " still duplicates "盟友", so
// relation types are compared trimmed.
Json relation(const char* id, const char* from, const char* to, Json type) {
  return {{"id", id}, {"fromEntryId", from}, {"toEntryId", to}, {"relationType", type}};
}

Json row(const char* id, Json extra) {
  // By default a temporal index row for e1 in mod_a under the battle field; object extras replace
  // or add keys, anything else leaves the defaults.
  Json r = {{"id", id}, {"entryId", "e1"}, {"moduleId", "mod_a"}, {"fieldKey", "battle"}};
  if (extra.is_object()) r.update(extra);
  return r;
}

// mod_a with a birth, a death and an event field.
Json lifeModule() {
  // Only birth and death carry a calendarRole; battle rows are the events compared with them. A
  // birth row at day 500 and a battle row at day 300 raise TIMELINE_BIRTH_AFTER_EVENT against the
  // battle row, t2.
  return {{"id", "mod_a"},
          {"name", "人物"},
          {"fields",
           {{{"key", "birth"}, {"label", "出生"}, {"type", "worldDate"}, {"calendarRole", "birth"}},
            {{"key", "death"}, {"label", "死亡"}, {"type", "worldDate"}, {"calendarRole", "death"}},
            {{"key", "battle"}, {"label", "战役"}, {"type", "worldDate"}}}}};
}

Json feature(const char* id, Json extra) {
  // Features default to map_1 and layer_1; cases leave kMap or kLayer out, or override an id, to
  // make one parent missing while the other exists.
  Json f = {{"id", id}, {"mapId", "map_1"}, {"layerId", "layer_1"}, {"name", "港口"}};
  if (extra.is_object()) f.update(extra);
  return f;
}

// The map and layer rows that the feature defaults point at.
const std::pair<const char*, Json> kMap = {"worldMaps", {{"id", "map_1"}, {"name", "大陆"}}};
const std::pair<const char*, Json> kLayer = {"mapLayers", {{"id", "layer_1"}, {"mapId", "map_1"}, {"name", "默认"}}};

Json wiki(const char* id, Json extra) {
  // A default wiki entry with a title and a summary, so it triggers nothing until its extras
  // change a field, e.g. an empty summary with a null title shown as 未命名词条.
  Json r = {{"id", id}, {"title", "星图"}, {"summary", "航海图"}};
  if (extra.is_object()) r.update(extra);
  return r;
}

// In "dead before a battle" the death ends at day 200 and the events sit at day 100 and " 300 ",
// so only t3 comes after the death and is named; padded text days are read as numbers. In
// "reference to nothing", ghost appears twice but is counted and signed once. The alias case
// matches Star, star and STAR as one key "star", which, sorted with the ids, lands before wk1,
// while 星图 in the title case lands after wk2.
const std::vector<RuleCase> kCases = {
    {"title of spaces", records({{"entries", {{"id", "e3"}, {"moduleId", "mod_a"}, {"title", "  "}, {"summary", "x"}}}}),
     "ENTRY_TITLE_EMPTY", "entry", "error", "ENTRY_TITLE_EMPTY::entry::entry::e3::none::none", "条目名称为空"},
    {"module gone", records({{"entries", {{"id", "e3"}, {"moduleId", "gone"}, {"title", "孤岛"}, {"summary", "x"}}}}),
     "ENTRY_MODULE_MISSING", "entry", "error", "ENTRY_MODULE_MISSING::entry::entry::e3::module::gone",
     "条目「孤岛」归属的模块不存在"},
    {"null summary", records({{"entries", {{"id", "e3"}, {"moduleId", "mod_a"}, {"title", "南港"}, {"summary", nullptr}}}}),
     "ENTRY_SUMMARY_EMPTY", "entry", "suggestion", "ENTRY_SUMMARY_EMPTY::entry::entry::e3::none::none",
     "条目「南港」缺少简介"},
    {"same name in one module",
     records({{"entries", {{"id", "e3"}, {"moduleId", "mod_a"}, {"title", "艾琳 "}, {"summary", "x"}}}}),
     "ENTRY_DUPLICATE_NAME_IN_MODULE", "entry", "warning",
     "ENTRY_DUPLICATE_NAME_IN_MODULE::entry::entry::e1::none::none::e1::e3", "同一模块下存在重复条目「艾琳」",
     "系统发现 2 个同名条目，容易造成关系绑定、地图绑定和时间线引用混乱。"},
    {"same name in two modules",
     records({{"modules", {{"id", "mod_b"}, {"name", "物品"}}},
              {"entries", {{"id", "e3"}, {"moduleId", "mod_b"}, {"title", "艾琳"}, {"summary", "x"}}}}),
     "ENTRY_DUPLICATE_NAME_ACROSS_MODULES", "entry", "suggestion",
     "ENTRY_DUPLICATE_NAME_ACROSS_MODULES::entry::entry::e1::none::none::e1::e3", "不同模块中存在同名条目「艾琳」"},
    {"required of spaces",
     fieldCase({{"key", "rank"}, {"label", "军衔"}, {"type", "number"}, {"required", true}}, {{"rank", "  "}}),
     "FIELD_REQUIRED_EMPTY", "field", "warning", "FIELD_REQUIRED_EMPTY::field::entry::e3::field::rank",
     "条目「档案甲」缺少必填字段「军衔」", "模块「档案」将「军衔」设置为必填，但当前条目没有填写。"},
    {"number in words", fieldCase({{"key", "age"}, {"label", "年龄"}, {"type", "number"}}, {{"age", "十二"}}),
     "FIELD_NUMBER_INVALID", "field", "warning", "FIELD_NUMBER_INVALID::field::entry::e3::field::age",
     "字段「年龄」不是有效数字", "条目「档案甲」的字段值无法按数字理解。"},
    {"option not offered",
     fieldCase({{"key", "side"}, {"label", "阵营"}, {"type", "singleSelect"}, {"options", {"甲", "乙"}}}, {{"side", "丙"}}),
     "FIELD_SINGLE_SELECT_INVALID", "field", "warning", "FIELD_SINGLE_SELECT_INVALID::field::entry::e3::field::side",
     "字段「阵营」的选项值不在当前模块选项中", "条目「档案甲」保存的值是「丙」，但模块选项中找不到这个值。"},
    {"one option not offered",
     fieldCase({{"key", "arts"}, {"label", "技艺"}, {"type", "multiSelect"}, {"options", {"甲"}}}, {{"arts", {"甲", "丁"}}}),
     "FIELD_MULTI_SELECT_INVALID", "field", "warning", "FIELD_MULTI_SELECT_INVALID::field::entry::e3::field::arts",
     "字段「技艺」包含无效多选值"},
    {"tags as text", fieldCase({{"key", "marks"}, {"label", "标记"}, {"type", "tags"}}, {{"marks", "a,b"}}),
     "FIELD_TAGS_INVALID", "field", "warning", "FIELD_TAGS_INVALID::field::entry::e3::field::marks",
     "字段「标记」不是有效标签列表"},
    {"reference to nothing",
     fieldCase({{"key", "lord"}, {"label", "领主"}, {"type", "entryRef"}}, {{"lord", {"ghost", "e1", "ghost"}}}),
     "FIELD_ENTRY_REF_MISSING", "field", "error", "FIELD_ENTRY_REF_MISSING::field::entry::e3::entry::ghost::ghost",
     "字段「领主」引用了不存在的条目", "条目「档案甲」中有 1 个引用目标已经不存在。"},
    {"reference outside the allowed modules",
     fieldCase({{"key", "lord"}, {"label", "领主"}, {"type", "entryRef"}, {"allowedModuleIds", {"mod_f"}}},
               {{"lord", {{"id", " e1 "}}}}),
     "FIELD_ENTRY_REF_MODULE_INVALID", "field", "warning",
     "FIELD_ENTRY_REF_MODULE_INVALID::field::entry::e3::entry::e1::e1", "字段「领主」引用了不符合模块限制的条目"},
    {"date without a day",
     fieldCase({{"key", "born"}, {"label", "生辰"}, {"type", "worldDate"}}, {{"born", {{"type", "world_date"}, {"absoluteDay", "abc"}}}}),
     "FIELD_WORLD_DATE_INVALID", "field", "warning", "FIELD_WORLD_DATE_INVALID::field::entry::e3::field::born",
     "字段「生辰」不是有效世界日期"},
    {"range of another type",
     fieldCase({{"key", "reign"}, {"label", "在位"}, {"type", "worldDateRange"}}, {{"reign", {{"type", "world_date"}}}}),
     "FIELD_WORLD_DATE_RANGE_INVALID", "field", "warning",
     "FIELD_WORLD_DATE_RANGE_INVALID::field::entry::e3::field::reign", "字段「在位」不是有效世界日期范围"},
    {"range backwards",
     fieldCase({{"key", "reign"}, {"label", "在位"}, {"type", "worldDateRange"}},
               {{"reign", {{"type", "world_date_range"}, {"start", {{"absoluteDay", "100"}}}, {"end", {{"absoluteDay", 50}}}}}}),
     "FIELD_WORLD_DATE_RANGE_REVERSED", "timeline", "error",
     "FIELD_WORLD_DATE_RANGE_REVERSED::timeline::entry::e3::field::reign", "字段「在位」的开始时间晚于结束时间"},
    {"relation from nothing", records({{"relations", relation("r1", "ghost", "e1", "同盟")}}),
     "RELATION_FROM_ENTRY_MISSING", "relation", "error", "RELATION_FROM_ENTRY_MISSING::relation::relation::r1::entry::ghost",
     "关系起点条目不存在"},
    {"relation to nothing", records({{"relations", relation("r1", "e1", "ghost", "同盟")}}),
     "RELATION_TO_ENTRY_MISSING", "relation", "error", "RELATION_TO_ENTRY_MISSING::relation::relation::r1::entry::ghost",
     "关系终点条目不存在"},
    {"relation without type", records({{"relations", relation("r1", "e1", "e2", " ")}}), "RELATION_TYPE_EMPTY",
     "relation", "warning", "RELATION_TYPE_EMPTY::relation::relation::r1::none::none", "关系「艾琳 → 北境」缺少关系类型"},
    {"relation to itself", records({{"relations", relation("r1", "e1", "e1", "自省")}}), "RELATION_SELF_LINK",
     "relation", "suggestion", "RELATION_SELF_LINK::relation::relation::r1::entry::e1", "条目「艾琳」存在自关联"},
    {"relation twice",
     records({{"relations", relation("r1", "e1", "e2", "盟友")}, {"relations", relation("r2", "e1", "e2", " 盟友 ")}}),
     "RELATION_DUPLICATE", "relation", "warning", "RELATION_DUPLICATE::relation::relation::r1::none::none::r1::r2",
     "存在重复关系「艾琳 → 北境」", "系统发现 2 条起点、终点和关系类型都相同的关系。"},
    {"index row of no entry", records({{"temporalIndexes", row("t1", {{"entryId", "ghost"}})}}),
     "TIMELINE_ENTRY_MISSING", "timeline", "error", "TIMELINE_ENTRY_MISSING::timeline::temporalIndex::t1::entry::ghost",
     "时间线索引引用了不存在的条目"},
    {"index row of no module", records({{"temporalIndexes", row("t1", {{"moduleId", "gone"}, {"displaySnapshot", "元年"}})}}),
     "TIMELINE_MODULE_MISSING", "timeline", "error", "TIMELINE_MODULE_MISSING::timeline::temporalIndex::t1::module::gone",
     "时间线索引「元年」归属模块不存在"},
    {"calendar gone", records({{"temporalIndexes", row("t1", {{"calendarSystemId", "cal_x"}, {"fieldLabel", "战役"}})}}),
     "TIMELINE_CALENDAR_SYSTEM_MISSING", "timeline", "error",
     "TIMELINE_CALENDAR_SYSTEM_MISSING::timeline::temporalIndex::t1::calendarSystem::cal_x", "时间「战役」引用的历法不存在"},
    {"regime gone", records({{"temporalIndexes", row("t1", {{"calendarRegimeId", "reg_x"}})}}),
     "TIMELINE_CALENDAR_REGIME_MISSING", "timeline", "warning",
     "TIMELINE_CALENDAR_REGIME_MISSING::timeline::temporalIndex::t1::calendarRegime::reg_x",
     "时间「未命名时间」引用的纪年规则不存在"},
    {"index range backwards",
     records({{"temporalIndexes", row("t1", {{"absoluteDayStart", "100"}, {"absoluteDayEnd", "50"}, {"displaySnapshot", ""}})}}),
     "TIMELINE_RANGE_REVERSED", "timeline", "error", "TIMELINE_RANGE_REVERSED::timeline::temporalIndex::t1::entry::e1",
     "时间「」开始时间晚于结束时间"},
    {"born after a battle",
     records({{"modules", lifeModule()},
              {"temporalIndexes", row("t1", {{"fieldKey", "birth"}, {"absoluteDayStart", "500"}})},
              {"temporalIndexes", row("t2", {{"absoluteDayStart", "300"}, {"fieldLabel", "战役"}})}}),
     "TIMELINE_BIRTH_AFTER_EVENT", "timeline", "error",
     "TIMELINE_BIRTH_AFTER_EVENT::timeline::entry::e1::temporalIndex::t2", "角色「艾琳」出生时间晚于其参与时间",
     "该条目的出生时间在「战役」之后，可能存在年龄或事件顺序冲突。"},
    {"dead before a battle",
     records({{"modules", lifeModule()},
              {"temporalIndexes", row("t1", {{"fieldKey", "death"}, {"absoluteDayEnd", "200"}})},
              {"temporalIndexes", row("t2", {{"absoluteDayStart", 100}, {"displaySnapshot", "百年"}})},
              {"temporalIndexes", row("t3", {{"absoluteDayStart", " 300 "}, {"displaySnapshot", "三百年"}})}}),
     "TIMELINE_DEATH_BEFORE_EVENT", "timeline", "error",
     "TIMELINE_DEATH_BEFORE_EVENT::timeline::entry::e1::temporalIndex::t3", "角色「艾琳」死亡时间早于其参与时间",
     "该条目的死亡时间早于「三百年」，可能存在人物状态或事件顺序冲突。"},
    {"feature of no map", records({kLayer, {"mapFeatures", feature("f1", {{"mapId", "map_x"}})}}),
     "MAP_FEATURE_MAP_MISSING", "map", "error", "MAP_FEATURE_MAP_MISSING::map::mapFeature::f1::map::map_x",
     "地图对象「港口」归属的地图不存在"},
    {"feature of no layer", records({kMap, {"mapFeatures", feature("f1", {{"layerId", "layer_x"}})}}),
     "MAP_FEATURE_LAYER_MISSING", "map", "error", "MAP_FEATURE_LAYER_MISSING::map::mapFeature::f1::mapLayer::layer_x",
     "地图对象「港口」归属的图层不存在"},
    {"feature without name", records({kMap, kLayer, {"mapFeatures", feature("f1", {{"name", " "}})}}),
     "MAP_FEATURE_NAME_EMPTY", "map", "warning", "MAP_FEATURE_NAME_EMPTY::map::mapFeature::f1::none::none",
     "地图对象缺少名称"},
    {"feature bound to nothing", records({kMap, kLayer, {"mapFeatures", feature("f1", {{"bindEntryId", "ghost"}})}}),
     "MAP_FEATURE_ENTRY_MISSING", "map", "error", "MAP_FEATURE_ENTRY_MISSING::map::mapFeature::f1::entry::ghost",
     "地图对象「港口」绑定的条目不存在"},
    {"place on no map",
     records({{"modules", {{"id", "mod_p"}, {"name", "城市与港口"}}},
              {"entries", {{"id", "e3"}, {"moduleId", "mod_p"}, {"title", "南港"}, {"summary", "x"}}},
              {"entries", {{"id", "e4"}, {"moduleId", "mod_p"}, {"title", "东港"}, {"summary", "x"}}},
              kMap, kLayer, {"mapFeatures", feature("f1", {{"bindEntryId", "e4"}})}}),
     "LOCATION_ENTRY_NOT_ON_MAP", "map", "suggestion", "LOCATION_ENTRY_NOT_ON_MAP::map::entry::e3::mapFeature::none",
     "地点条目「南港」尚未绑定地图位置", "该条目属于「城市与港口」，但当前没有任何地图对象绑定它。"},
    {"wiki without summary", records({{"wikiEntries", wiki("wk1", {{"summary", ""}, {"title", nullptr}})}}),
     "WIKI_SUMMARY_EMPTY", "wiki", "suggestion", "WIKI_SUMMARY_EMPTY::wiki::wikiEntry::wk1::none::none",
     "百科词条「未命名词条」缺少摘要"},
    {"wiki linked to nothing twice",
     records({{"wikiEntries", wiki("wk1", {{"relatedEntryIds", {"ghost", "e1", "ghost"}}})}}),
     "WIKI_RELATED_ENTRY_MISSING", "wiki", "error", "WIKI_RELATED_ENTRY_MISSING::wiki::wikiEntry::wk1::entry::ghost",
     "百科词条「星图」关联了不存在的条目"},
    {"wiki fragment gone",
     records({{"wikiFragments", {{"id", "frag_1"}, {"text", "片段"}}},
              {"wikiEntries", wiki("wk1", {{"sourceFragmentIds", {"frag_1", "frag_x"}}})}}),
     "WIKI_SOURCE_FRAGMENT_MISSING", "wiki", "warning",
     "WIKI_SOURCE_FRAGMENT_MISSING::wiki::wikiEntry::wk1::wikiFragment::frag_x", "百科词条「星图」来源片段不存在"},
    {"wiki named as an entry", records({{"wikiEntries", wiki("wk1", {{"title", " 艾琳"}})}}),
     "WIKI_TITLE_DUPLICATE_ENTRY", "wiki", "warning", "WIKI_TITLE_DUPLICATE_ENTRY::wiki::wikiEntry::wk1::entry::e1",
     "百科词条「 艾琳」与已有条目同名"},
    {"two wiki entries of one title",
     records({{"wikiEntries", wiki("wk1", {})}, {"wikiEntries", wiki("wk2", {{"title", "星图 "}})}}),
     "WIKI_DUPLICATE_TITLE", "wiki", "warning", "WIKI_DUPLICATE_TITLE::wiki::wikiEntry::wk1::none::none::wk1::wk2::星图",
     "存在重复百科词条「星图」", "系统发现 2 个同名百科词条，可能是候选整理或重复创建造成的。"},
    {"alias shared by two wiki entries",
     records({{"wikiEntries", wiki("wk1", {{"aliases", {"Star", "star"}}})},
              {"wikiEntries", wiki("wk2", {{"title", "航图"}, {"aliases", {"STAR"}}})}}),
     "WIKI_ALIAS_DUPLICATE", "wiki", "suggestion", "WIKI_ALIAS_DUPLICATE::wiki::wikiEntry::wk1::none::none::star::wk1::wk2",
     "多个百科词条共享别名「Star」"},
};

// Each case runs every default scope, so exactly one issue also shows that no other rule fires on
// that world.
TEST(ConsistencyRules, EachRuleAloneOnASmallWorld) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so records from one case never reach the next.
    CheckWorld w;
    w.base();
    c.setup(w);
    const Json result = checks::ConsistencyChecker(w.store()).run("w");
    ASSERT_EQ(result["issues"].size(), 1u) << result["issues"].dump(2);
    const Json& issue = result["issues"][0];
    EXPECT_EQ(issue["ruleId"], c.ruleId);
    EXPECT_EQ(issue["category"], c.category);
    EXPECT_EQ(issue["severity"], c.severity);
    EXPECT_EQ(issue["signature"], c.signature);
    // The issue id is its signature, so a stable signature also gives a stable id.
    EXPECT_EQ(issue["id"], c.signature);
    EXPECT_EQ(issue["title"], c.title);
    if (c.description) {
      EXPECT_EQ(issue["description"], c.description);
    }
    // The suggestion text comes from the rule text table, so cases do not repeat it.
    EXPECT_EQ(issue["suggestion"], checks::ruleText(c.ruleId).suggestion);
    // A freshly found issue is never marked ignored.
    EXPECT_EQ(issue["ignored"], false);
  }
}

TEST(ConsistencyRules, EveryRuleHasACase) {
  for (const auto& rule : checks::allRuleTexts()) {
    SCOPED_TRACE(rule.ruleId);
    bool covered = false;
    // A rule counts as covered as soon as any case names its id.
    for (const auto& c : kCases) covered = covered || std::string(c.ruleId) == rule.ruleId;
    EXPECT_TRUE(covered);
  }
  // The count is pinned, so adding a rule text fails here until the count and a case for it are
  // added too.
  EXPECT_EQ(checks::allRuleTexts().size(), 38u);
}

TEST(ConsistencyRules, TheCleanBaseRaisesNothing) {
  CheckWorld w;
  w.base();
  // Every case above relies on this: the base alone raises nothing, so the one issue found comes
  // from the case's own setup.
  EXPECT_EQ(checks::ConsistencyChecker(w.store()).run("w")["issues"], Json::array());
}

}  // namespace
}  // namespace lk::testing
