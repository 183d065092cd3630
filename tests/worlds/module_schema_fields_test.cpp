// Field definitions: building a new field, converting its type, date precisions, option editing
// (flat, grouped, groups), ordering, copies, templates, the normal form and the dirty test, the
// preview samples and the module list's group tree.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "core/worlds/field_builder.h"
#include "core/worlds/field_options.h"
#include "core/worlds/module_editor_view.h"
#include "core/worlds/module_groups.h"
#include "core/worlds/module_normalise.h"
#include "core/worlds/module_schema_service.h"
#include "core/worlds/module_templates.h"
#include "worlds/module_schema_fixture.h"

namespace lk::testing {
namespace {

// The five date precisions in the order the tests expect them back, both as the default for a new
// or converted date field and as what readPrecisions returns when every precision is allowed.
const Json kFive = {"exact_day", "month", "year", "century", "unknown"};

// Each case builds a field from a partial description against two existing fields and checks only
// the members listed in want. A null in want means the member must be absent from the built field.
TEST(BuildField, TrimsTextsAndTakesTheTypesSettings) {
  TestClock clock;
  // With these two fields already present, the text case expects the new field to get order 3.
  const Json existing = Json::array({field("a", "text", 1), field("b", "text", 2)});
  struct Case {
    std::string name;
    Json partial;
    Json want;  // the members the built field must have (null: absent)
  };
  // Expected by these cases: a blank placeholder is dropped and other texts are trimmed, and an
  // unknown type such as colour falls back to text. A select keeps its options and becomes
  // filterable but loses allowedModuleIds. A date loses options and gains timeline, calendarRole
  // and all five precisions unless the partial sets them. A reference keeps only the non-empty
  // string module ids, so {"m1", "", 3} becomes {"m1"}. A non-boolean advanced value such as "yes"
  // becomes false.
  const std::vector<Case> cases = {
      {"text", {{"label", " 身份 "}, {"key", " id "}, {"placeholder", " "}, {"helpText", " 说明 "}},
       {{"label", "身份"}, {"key", "id"}, {"type", "text"}, {"placeholder", nullptr}, {"helpText", "说明"},
        {"required", false}, {"advanced", false}, {"filterable", false}, {"conditionable", true}, {"order", 3},
        {"options", nullptr}, {"timeline", nullptr}, {"allowedModuleIds", nullptr}}},
      {"unknown type", {{"label", "x"}, {"type", "colour"}}, {{"type", "text"}}},
      {"select", {{"label", "x"}, {"type", "singleSelect"}, {"options", {"A", "B"}}, {"allowedModuleIds", {"m"}}},
       {{"options", {"A", "B"}}, {"filterable", true}, {"allowedModuleIds", nullptr}}},
      {"date", {{"label", "x"}, {"type", "worldDate"}, {"options", {"A"}}},
       {{"timeline", true}, {"calendarRole", "custom"}, {"allowedPrecisions", kFive}, {"options", nullptr},
        {"filterable", false}, {"conditionable", false}}},
      {"date with settings", {{"label", "x"}, {"type", "worldDateRange"}, {"timeline", false}, {"calendarRole", "birth"}},
       {{"timeline", false}, {"calendarRole", "birth"}}},
      {"reference", {{"label", "x"}, {"type", "entryRef"}, {"allowedModuleIds", {"m1", "", 3}}},
       {{"allowedModuleIds", {"m1"}}, {"referenceMode", "single"}, {"filterable", true}}},
      {"flags", {{"label", "x"}, {"required", true}, {"advanced", "yes"}}, {{"required", true}, {"advanced", false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json built = worlds::buildField(c.partial, existing, clock.clock());
    // rfind with position 0 only matches at the start, so this checks that every generated id
    // begins with field_.
    EXPECT_EQ(built["id"].get<std::string>().rfind("field_", 0), 0u);
    // value(k, Json()) yields null for a missing member, so a wanted non-null value also fails
    // when the member was never written.
    for (const auto& [k, v] : c.want.items()) {
      if (v.is_null()) {
        EXPECT_FALSE(built.contains(k)) << k;
      } else {
        EXPECT_EQ(built.value(k, Json()), v) << k;
      }
    }
  }
}

TEST(ChangeFieldType, ConvertsTheSettings) {
  Json grouped = field("g", "multiSelect", 1);
  // The two groups share option B, so flattening is expected to give A, B, C: group order is kept
  // and the repeated B appears once.
  grouped["optionGroups"] = {{{"id", "og1"}, {"name", "甲"}, {"options", {"A", "B"}}},
                             {{"id", "og2"}, {"name", "乙"}, {"options", {"B", "C"}}}};
  grouped["filterable"] = true;
  Json date = field("d", "worldDate", 1);
  date["timeline"] = false;
  date["allowedPrecisions"] = {"year"};
  Json ref = field("r", "entryRef", 1);
  ref["allowedModuleIds"] = {"m2"};
  ref["referenceMode"] = "multiple";
  struct Case {
    std::string name;
    Json field;
    std::string type;
    Json want;
  };
  // Options survive only between select types and stay grouped only for multiSelect. Date and
  // reference settings are kept when the new type is of the same kind, take defaults when they are
  // not yet present, and are removed when the new type has no use for them. A field turned into a
  // select starts with an empty option list.
  const std::vector<Case> cases = {
      {"grouped multi to single flattens", grouped, "singleSelect",
       {{"options", {"A", "B", "C"}}, {"optionGroups", nullptr}, {"filterable", true}}},
      {"grouped multi stays grouped as multi", grouped, "multiSelect", {{"optionGroups", grouped["optionGroups"]}}},
      {"select to text drops options and the filter", grouped, "text",
       {{"options", nullptr}, {"optionGroups", nullptr}, {"filterable", false}}},
      {"text to date defaults", field("t", "text", 1), "worldDateRange",
       {{"timeline", true}, {"calendarRole", "custom"}, {"allowedPrecisions", kFive}, {"conditionable", false}}},
      {"date to date keeps", date, "worldDateRange", {{"timeline", false}, {"allowedPrecisions", {"year"}}}},
      {"date to text removes", date, "text", {{"timeline", nullptr}, {"calendarRole", nullptr}, {"allowedPrecisions", nullptr}}},
      {"text to reference defaults", field("t", "text", 1), "entryRef",
       {{"allowedModuleIds", Json::array()}, {"referenceMode", "single"}}},
      {"reference keeps", ref, "entryRef", {{"allowedModuleIds", {"m2"}}, {"referenceMode", "multiple"}}},
      {"reference to tags removes", ref, "tags", {{"allowedModuleIds", nullptr}, {"referenceMode", nullptr}}},
      {"text to select starts empty", field("t", "text", 1), "singleSelect", {{"options", Json::array()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json out = worlds::convertFieldType(c.field, c.type);
    // Whatever the case, the converted field must carry the requested type.
    EXPECT_EQ(out["type"], c.type);
    for (const auto& [k, v] : c.want.items()) {
      if (v.is_null()) {
        EXPECT_FALSE(out.contains(k)) << k;
      } else {
        EXPECT_EQ(out.value(k, Json()), v) << k;
      }
    }
  }
}

TEST(Precisions, AreReadWithTheOlderFourAsAllAndTheLastOneStays) {
  struct Case {
    std::string name;
    Json stored;
    Json want;
  };
  // Any order of the four older values reads as all five. A subset comes back in kFive order, so
  // year, exact_day becomes exact_day, year. Values outside kFive, such as eon, are dropped.
  const std::vector<Case> cases = {
      {"missing", nullptr, kFive},
      {"empty", Json::array(), kFive},
      {"the older four", {"unknown", "year", "month", "exact_day"}, kFive},
      {"a subset in offered order", {"year", "exact_day"}, {"exact_day", "year"}},
      {"unknown values ignored", {"year", "eon"}, {"year"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json f = field("d", "worldDate", 1);
    // A null stored value leaves the member out entirely, which is what the missing case needs.
    if (!c.stored.is_null()) f["allowedPrecisions"] = c.stored;
    // readPrecisions returns a list that is wrapped in Json here so it can be compared with the
    // expected array.
    EXPECT_EQ(Json(worlds::readPrecisions(f)), c.want);
  }
  Json f = field("d", "worldDate", 1);
  f["allowedPrecisions"] = {"year", "month"};
  // togglePrecision reports whether it changed the field. Removing month from {year, month}
  // succeeds.
  EXPECT_TRUE(worlds::togglePrecision(f, "month", false));
  // Removing the only remaining precision is refused, so a date field always keeps at least one.
  EXPECT_FALSE(worlds::togglePrecision(f, "year", false));
  EXPECT_EQ(f["allowedPrecisions"], Json({"year"}));
  // An added precision is placed in kFive order, so exact_day lands before year.
  EXPECT_TRUE(worlds::togglePrecision(f, "exact_day", true));
  EXPECT_EQ(f["allowedPrecisions"], Json({"exact_day", "year"}));
}

TEST(Options, FlatGroupedAndGroups) {
  int n = 0;
  // Counting ids og1, og2 and so on make the generated group ids predictable, so the expected
  // groups can be written out literally.
  const worlds::GroupIdMaker ids = [&n] { return "og" + std::to_string(++n); };
  Json f = field("s", "multiSelect", 1, {"Alpha"});
  EXPECT_FALSE(worlds::addOption(f, "alpha", true).changed);  // the new-field form compares case-insensitively
  // With the flag off, the trimmed alpha is accepted beside Alpha, so that path compares
  // case-sensitively.
  EXPECT_TRUE(worlds::addOption(f, " alpha ", false).changed);
  // A label that trims to nothing is never added.
  EXPECT_FALSE(worlds::addOption(f, "  ", false).changed);
  EXPECT_EQ(f["options"], Json({"Alpha", "alpha"}));

  // Switching to grouped moves every flat option into one default group, og1, and removes the flat
  // options member.
  worlds::setOptionMode(f, "grouped", ids);
  EXPECT_FALSE(f.contains("options"));
  EXPECT_EQ(f["optionGroups"], Json::parse(R"([{"id":"og1","name":"默认分组","options":["Alpha","alpha"]}])"));
  // The name is trimmed before comparison, and the refusal carries a message instead of a change.
  EXPECT_EQ(worlds::addOptionGroup(f, " 默认分组 ", ids).refusal, "已有同名分组“默认分组”。");
  EXPECT_TRUE(worlds::addOptionGroup(f, "Beasts", ids).changed);
  // Group names are also compared case-insensitively.
  EXPECT_FALSE(worlds::addOptionGroup(f, "beasts", ids).changed);
  EXPECT_FALSE(worlds::addGroupedOption(f, "og2", "ALPHA").changed);  // unique across groups, case-insensitively
  EXPECT_TRUE(worlds::addGroupedOption(f, "og2", "Wolf").changed);
  // A rename onto an existing group name is refused.
  EXPECT_FALSE(worlds::renameOptionGroup(f, "og2", "默认分组").changed);
  EXPECT_TRUE(worlds::renameOptionGroup(f, "og2", "野兽").changed);
  // The removal reports which options it took out, and only alpha goes, not Alpha.
  EXPECT_EQ(worlds::removeGroupedOption(f, "og1", "alpha").removed, std::vector<std::string>{"alpha"});

  // Back to flat, the options of og1 then og2 are joined in group order.
  worlds::setOptionMode(f, "flat", ids);
  EXPECT_EQ(f["options"], Json({"Alpha", "Wolf"}));
  EXPECT_FALSE(f.contains("optionGroups"));

  // Grouping again builds a single group holding Alpha and Wolf.
  worlds::setOptionMode(f, "grouped", ids);
  const std::string only = f["optionGroups"][0]["id"];
  // Removing the only group reports all its options as removed, and the next checks show that an
  // empty default group takes its place, so a grouped field never ends with zero groups.
  EXPECT_EQ(worlds::removeOptionGroup(f, only, ids).removed, (std::vector<std::string>{"Alpha", "Wolf"}));
  ASSERT_EQ(f["optionGroups"].size(), 1u);
  EXPECT_EQ(f["optionGroups"][0]["name"], "默认分组");
  EXPECT_EQ(f["optionGroups"][0]["options"], Json::array());

  // An empty option list still produces one default group when switching to grouped.
  Json empty = field("e", "multiSelect", 1, Json::array());
  worlds::setOptionMode(empty, "grouped", ids);
  EXPECT_EQ(empty["optionGroups"][0]["options"], Json::array());
}

class FieldListEdits : public ModuleSchemaTest {};

// Every case starts from the same draft of fields a, b and c, so one edit's result never leaks
// into the next.
TEST_F(FieldListEdits, OrderCopiesAndTemplates) {
  storeModule(Json::array({field("a", "text", 1), field("b", "singleSelect", 2, {"X"}), field("c", "text", 3)}));
  const Json draft = worlds::moduleDraftFrom(storedModule());
  auto keys = [](const Json& d) {
    std::vector<std::string> out;
    for (const auto& f : d["fields"]) out.push_back(f["key"]);
    return out;
  };
  struct Case {
    std::string name;
    Json edit;
    std::vector<std::string> want;
  };
  // Moves past either end change nothing. reorderFields ignores the unknown id zz and the second
  // f_c, then appends f_a, which the list left out, giving c, b, a. A copy is inserted right after
  // its source.
  const std::vector<Case> cases = {
      {"up", {{"op", "moveFieldUp"}, {"fieldId", "f_b"}}, {"b", "a", "c"}},
      {"up at the top", {{"op", "moveFieldUp"}, {"fieldId", "f_a"}}, {"a", "b", "c"}},
      {"down at the end", {{"op", "moveFieldDown"}, {"fieldId", "f_c"}}, {"a", "b", "c"}},
      {"down", {{"op", "moveFieldDown"}, {"fieldId", "f_a"}}, {"b", "a", "c"}},
      {"reorder with unknown and repeated ids", {{"op", "reorderFields"}, {"ids", {"f_c", "zz", "f_c", "f_b"}}}, {"c", "b", "a"}},
      {"copy goes after its source", {{"op", "duplicateField"}, {"fieldId", "f_b"}}, {"a", "b", "b_copy", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json a = worlds::ModuleSchemaService(store).edit("w1", "m1", draft, c.edit, false);
    EXPECT_EQ(keys(a["draft"]), c.want);
    int n = 0;
    // After any edit the orders are renumbered 1, 2, 3 and so on, following list position.
    for (const auto& f : a["draft"]["fields"]) EXPECT_EQ(f["order"], ++n);
  }
  // The duplicate edit is repeated to inspect the copy: its label gains a suffix, its options are
  // copied, it gets a fresh id, and the notice names both the label and the new key b_copy.
  const Json copy = worlds::ModuleSchemaService(store).edit("w1", "m1", draft, cases[5].edit, false);
  EXPECT_EQ(copy["draft"]["fields"][2]["label"], "b名副本");
  EXPECT_EQ(copy["draft"]["fields"][2]["options"], Json({"X"}));
  EXPECT_NE(copy["draft"]["fields"][2]["id"], "f_b");
  EXPECT_EQ(copy["notice"]["text"], "已生成“b名副本”，内部标识为 b_copy。");
}

TEST_F(FieldListEdits, TemplatesResolveModulesByNameAndAreRefusedOnAUsedModule) {
  // Module m1 is stored with no fields and no entries, so templates can still be applied to it.
  storeModule(Json::array());
  const std::string now = clock.clock().now();
  // A second module named 地点 lets the template's reference fields resolve a module name to the id
  // m_place.
  db().table("modules").add({{"id", "m_place"}, {"worldId", "w1"}, {"name", "地点"}, {"sortOrder", 2000},
                             {"fields", Json::array()}, {"createdAt", now}, {"updatedAt", now}});
  worlds::ModuleSchemaService service(store);
  // The moduleId "new" together with a blank draft is used for a module that has not been stored
  // yet.
  const Json a = service.edit("w1", "new", worlds::newModuleDraft("w1"), {{"op", "applyTemplate"}, {"templateId", "race"}}, false);
  const Json& d = a["draft"];
  EXPECT_EQ(d["name"], "种族");
  EXPECT_EQ(d["colorTone"], "character");
  EXPECT_EQ(d["capabilities"], Json({{"timeline", false}, {"calendarBindable", false}, {"career", true}}));
  ASSERT_EQ(d["fields"].size(), 10u);
  EXPECT_EQ(d["fields"][4]["allowedModuleIds"], Json({"m_place"}));
  // This reference field resolves to m1, the module stored by the fixture.
  EXPECT_EQ(d["fields"][9]["allowedModuleIds"], Json({"m1"}));
  const Json identity =
      service.edit("w1", "new", worlds::newModuleDraft("w1"), {{"op", "applyTemplate"}, {"templateId", "identity"}}, false);
  EXPECT_EQ(identity["draft"]["fields"][5]["allowedModuleIds"], Json::array());  // no module is named 势力 here
  EXPECT_EQ(d["fields"][1]["filterable"], true);
  EXPECT_EQ(d["fields"][9]["order"], 10);
  // Template fields get generated ids of the form field_, a lowercase alphanumeric part, an
  // underscore and six lowercase alphanumerics.
  EXPECT_TRUE(std::regex_match(d["fields"][0]["id"].get<std::string>(), std::regex("field_[0-9a-z]+_[0-9a-z]{6}")));
  EXPECT_EQ(a["notice"]["text"], "已套用「种族设定」模板，可继续增删字段，确认后点击保存。");
  // The template draft differs from the stored state, so the view reports it as dirty.
  EXPECT_TRUE(a["view"]["dirty"]);

  // One entry in m1 makes the module used, and from then on a template is refused on it.
  db().table("entries").add({{"id", "e1"}, {"worldId", "w1"}, {"moduleId", "m1"}, {"title", "t"}, {"tags", Json::array()},
                             {"fieldValues", Json::object()}, {"createdAt", now}, {"updatedAt", now}});
  const Json draft = worlds::moduleDraftFrom(storedModule());
  const Json refused = service.edit("w1", "m1", draft, {{"op", "applyTemplate"}, {"templateId", "power"}}, false);
  EXPECT_EQ(refused["refused"]["title"], "暂不能套用模板");
  // A refused edit returns the draft it was given, unchanged.
  EXPECT_EQ(refused["draft"], draft);
}

TEST(ModuleDirty, ComparesTheNormalisedForms) {
  // The stored fields are listed out of order. The cases index fields[0] as the singleSelect a,
  // which shows that moduleDraftFrom sorts fields by order.
  Json stored{{"id", "m1"}, {"worldId", "w1"}, {"name", "人物"}, {"colorTone", "rule"}, {"isSystem", false},
              {"fields", Json::array({field("b", "text", 2), field("a", "singleSelect", 1, {"A"})})}};
  const Json same = worlds::moduleDraftFrom(stored);
  struct Case {
    std::string name;
    std::function<void(Json&)> change;
    bool want;
  };
  // The first five changes disappear under normalisation: padded options are trimmed, a blank
  // placeholder is dropped, an empty capabilities object reads as all off, and a field with a
  // blank label is dropped. The rest are real changes; a trailing space on the name, for example,
  // still counts as dirty.
  const std::vector<Case> cases = {
      {"untouched", [](Json&) {}, false},
      {"option trimmed away", [](Json& d) { d["fields"][0]["options"] = {" A "}; }, false},
      {"empty placeholder", [](Json& d) { d["fields"][1]["placeholder"] = "  "; }, false},
      {"missing capabilities read as none", [](Json& d) { d["capabilities"] = Json::object(); }, false},
      {"a field with a blank label added", [](Json& d) { d["fields"].push_back(field("c", "text", 3)); d["fields"][2]["label"] = ""; }, false},
      {"name", [](Json& d) { d["name"] = "人物 "; }, true},
      {"option added", [](Json& d) { d["fields"][0]["options"].push_back("B"); }, true},
      {"order", [](Json& d) { d["fields"][0]["order"] = 3; }, true},
      {"capability on", [](Json& d) { d["capabilities"]["career"] = true; }, true},
      {"tone", [](Json& d) { d["colorTone"] = "item"; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json d = same;
    c.change(d);
    EXPECT_EQ(worlds::isModuleDraftDirty(stored, d), c.want);
  }
  // With no stored module, a blank new draft is not dirty, while one with a name is.
  EXPECT_FALSE(worlds::isModuleDraftDirty(nullptr, worlds::newModuleDraft("w1")));
  EXPECT_TRUE(worlds::isModuleDraftDirty(nullptr, worlds::newModuleDraft("w1", {{"name", "种族"}})));
}

TEST(ModuleNormalise, FieldsForSave) {
  Json groups = field("g", "multiSelect", 1);
  // The group has a blank name and options that are padded, repeated and empty, to exercise each
  // cleanup.
  groups["optionGroups"] = {{{"id", "og1"}, {"name", " "}, {"options", {" A ", "A", ""}}}};
  Json text = field("t", "text", 2);
  text["filterable"] = true;
  text["allowedModuleIds"] = {"m"};
  text["custom"] = "kept";
  // The text field (order 2) is passed before the group field (order 1). The output puts the group
  // field first, so the result is sorted by order.
  const Json out = worlds::normaliseFieldsForSave(Json::array({text, groups}));
  EXPECT_EQ(out[0]["optionGroups"][0]["name"], "未命名分组");
  // " A ", "A" and "" collapse to a single A: options are trimmed, duplicates dropped and empties
  // removed.
  EXPECT_EQ(out[0]["optionGroups"][0]["options"], Json({"A"}));
  // The text field loses settings its type cannot use but keeps the unrelated member custom. A
  // missing advanced flag is filled in as false.
  EXPECT_EQ(out[1]["filterable"], false);
  EXPECT_FALSE(out[1].contains("allowedModuleIds"));
  EXPECT_EQ(out[1]["custom"], "kept");
  EXPECT_EQ(out[1]["advanced"], false);
  EXPECT_EQ(out[1]["order"], 2);
}

TEST(Preview, SamplesByType) {
  Json grouped = field("g", "multiSelect", 1);
  // The middle group is empty, so the expected preview shows its name with an empty marker.
  grouped["optionGroups"] = {{{"id", "1"}, {"name", "甲"}, {"options", {"A", "B", "C"}}},
                             {{"id", "2"}, {"name", "乙"}, {"options", Json::array()}},
                             {{"id", "3"}, {"name", "丙"}, {"options", {"D"}}}};
  struct Case {
    std::string name;
    Json field;
    std::string want;
  };
  // A single select shows its first option, or a placeholder when it has none. A multi select
  // shows the first two options joined by " / ". A grouped field shows its first two groups, each
  // with up to two options, so group 丙 does not appear.
  const std::vector<Case> cases = {
      {"text", field("t", "text", 1), "示例文本"},
      {"single", field("s", "singleSelect", 1, {"城市", "港口"}), "城市"},
      {"single without options", field("s", "singleSelect", 1), "未选择"},
      {"multi", field("m", "multiSelect", 1, {"A", "B", "C"}), "A / B"},
      {"multi grouped", grouped, "甲：A / B；乙：未配置"},
      {"number", field("n", "number", 1), "12"},
      {"range", field("r", "worldDateRange", 1), "公元元年 第1月1日 ~ 公元2年 第2月8日"},
      {"reference", field("r", "entryRef", 1), "星港议会"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::previewSample(c.field), c.want);
  }
  Json advanced = field("adv", "text", 2);
  advanced["advanced"] = true;
  Json grouped2 = field("grp", "text", 3);
  grouped2["groupName"] = "外貌";
  Json draft = worlds::newModuleDraft("w1");
  draft["fields"] = Json::array({field("plain", "text", 1), advanced, grouped2});
  // moduleEditorView is called here with no stored module, to check only how the preview is split
  // into sections.
  const Json view = worlds::moduleEditorView(draft, nullptr, 0);
  std::vector<std::string> titles;
  for (const auto& s : view["preview"]) titles.push_back(s["title"]);
  // Plain fields, advanced fields and each groupName get their own preview sections, in that
  // order.
  EXPECT_EQ(titles, (std::vector<std::string>{"基础填写项", "进阶填写项", "外貌"}));
}

TEST(ModuleGroups, TreeOrder) {
  // Group names are trimmed, so a's " 人物与势力 " joins d's group. Module b has no group and lands in
  // the ungrouped bucket, which comes last even though b has the smallest sortOrder.
  const Json modules = Json::parse(R"([
    {"id":"a","name":"乙","sortOrder":3000,"groupName":" 人物与势力 "},
    {"id":"b","name":"甲","sortOrder":1000},
    {"id":"c","name":"丙","sortOrder":2000,"groupName":"世界结构"},
    {"id":"d","name":"阿","sortOrder":3000,"groupName":"人物与势力"},
    {"id":"e","name":"丁","sortOrder":2000,"groupName":"剧情资料"}
  ])");
  const Json want = Json::parse(R"([
    {"name":"剧情资料","ungrouped":false,"moduleIds":["e"]},
    {"name":"世界结构","ungrouped":false,"moduleIds":["c"]},
    {"name":"人物与势力","ungrouped":false,"moduleIds":["d","a"]},
    {"name":"未分组分类","ungrouped":true,"moduleIds":["b"]}
  ])");
  EXPECT_EQ(worlds::groupModulesForTree(modules), want);
}

}  // namespace
}  // namespace lk::testing
