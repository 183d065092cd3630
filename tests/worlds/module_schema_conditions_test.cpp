// Visibility conditions: their normal form, typed values, the sources a field may use, and the
// clean-up when options, option groups, types or fields that rules depend on change.
#include <gtest/gtest.h>

#include "core/worlds/module_normalise.h"
#include "core/worlds/module_schema_service.h"
#include "core/worlds/visibility_conditions.h"
#include "worlds/module_schema_fixture.h"

namespace lk::testing {
namespace {

TEST(Conditions, AreNormalised) {
  struct Case {
    std::string name;
    Json input, want;
  };
  // Missing, disabled, "always" and unknown-mode conditions all normalise to null, meaning the
  // field is always shown. Tags and values are trimmed, with empties and duplicates dropped. The
  // source key is trimmed, and the operator defaults to includes. A condition left with no tag, no
  // key or no value also becomes null.
  const std::vector<Case> cases = {
      {"missing", nullptr, nullptr},
      {"disabled", {{"enabled", false}, {"mode", "byTag"}, {"tags", {"a"}}}, nullptr},
      {"always", {{"enabled", true}, {"mode", "always"}}, nullptr},
      {"tags trimmed", {{"enabled", true}, {"mode", "byTag"}, {"tags", {" a ", "", "b", "a"}}},
       {{"enabled", true}, {"mode", "byTag"}, {"tags", {"a", "b"}}}},
      {"no tag left", {{"enabled", true}, {"mode", "byTag"}, {"tags", {"  "}}}, nullptr},
      {"operator defaults to includes",
       {{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", " kind "}, {"values", {" A "}}},
       {{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", "kind"}, {"operator", "includes"}, {"values", {"A"}}}},
      {"equals kept",
       {{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", "k"}, {"operator", "equals"}, {"values", {"A"}}},
       {{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", "k"}, {"operator", "equals"}, {"values", {"A"}}}},
      {"no key", {{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", " "}, {"values", {"A"}}}, nullptr},
      {"no values", {{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", "k"}, {"values", {""}}}, nullptr},
      {"unknown mode", {{"enabled", true}, {"mode", "byMoon"}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::normaliseCondition(c.input), c.want);
  }
}

TEST(Conditions, TypedValuesAreSplit) {
  struct Case {
    std::string name;
    Json typed;
    std::vector<std::string> want;
  };
  // Values split on 、 , ， and both line-break forms. Pieces are trimmed, and empties and repeats
  // are dropped, keeping first-seen order. Each list element is split the same way and the results
  // merged.
  const std::vector<Case> cases = {
      {"all separators", "甲、乙,丙，丁\n戊\r\n己", {"甲", "乙", "丙", "丁", "戊", "己"}},
      {"trimmed, empties and duplicates dropped", " a ,, a ,b ", {"a", "b"}},
      {"list elements split too", Json::array({"a、b", "c", "a"}), {"a", "b", "c"}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::splitConditionValues(c.typed), c.want);
  }
}

TEST(Conditions, SourcesAreConditionableFieldsTextFieldsAndTheCurrentSource) {
  Json kind = field("kind", "singleSelect", 1, {"A", "B"});
  kind["conditionable"] = true;
  Json quiet = field("quiet", "number", 2);
  quiet["conditionable"] = false;
  Json date = field("date", "worldDate", 3);
  date["conditionable"] = true;  // a date type can never be a source, whatever its flag says
  Json shown = field("shown", "textarea", 4);
  shown["conditionable"] = false;
  Json self = field("self", "text", 5);
  // self already depends on quiet, which makes quiet its current source.
  self["visibilityCondition"] = ruleOn("quiet", {"1"});
  const Json fields = Json::array({kind, quiet, date, shown, self});
  std::vector<std::string> keys;
  // Kept sources: kind for its flag, quiet because it is self's current source despite its false
  // flag, and the textarea despite its false flag. The date field and self are excluded.
  for (const auto& s : worlds::conditionSourcesFor(self, fields)) keys.push_back(s["key"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"kind", "quiet", "shown"}));
  // A select source carries its options, so a condition editor can offer them as values.
  EXPECT_EQ(worlds::conditionSourcesFor(self, fields)[0]["options"], Json({"A", "B"}));
}

class ConditionCleanUp : public ModuleSchemaTest {
 protected:
  // Runs one edit on module m1 of world w1. With confirmed false, an edit that needs consent
  // answers with a question and not a changed draft.
  Json answer(const Json& draft, const Json& edit, bool confirmed) {
    return worlds::ModuleSchemaService(store).edit("w1", "m1", draft, edit, confirmed);
  }
};

TEST_F(ConditionCleanUp, RemovingUsedOptionsAsksFirstThenAdjustsTheRules) {
  // Three dependents: one only on B, one on B or C, and one on A alone, which the removal must
  // leave untouched.
  Json onlyB = field("onlyB", "text", 2);
  onlyB["label"] = "港口";
  onlyB["visibilityCondition"] = ruleOn("kind", {"B"});
  Json bOrC = field("bOrC", "text", 3);
  bOrC["label"] = "航线";
  bOrC["visibilityCondition"] = ruleOn("kind", {"B", "C"}, "includes");
  Json other = field("other", "text", 4);
  other["visibilityCondition"] = ruleOn("kind", {"A"});
  storeModule(Json::array({field("kind", "singleSelect", 1, {"A", "B", "C"}), onlyB, bOrC, other}));
  const Json draft = worlds::moduleDraftFrom(storedModule());
  const Json remove{{"op", "removeOptions"}, {"fieldId", "f_kind"}, {"options", {"B"}}};

  // Unconfirmed, the draft comes back unchanged. The question names each affected field by label
  // and the option being removed.
  const Json asked = answer(draft, remove, false);
  EXPECT_EQ(asked["draft"], draft);
  EXPECT_EQ(asked["confirm"],
            "要删除的选项 “B” 正被 “港口”、“航线” 的显示规则使用。\n\n继续后，系统会同时从这些显示规则中移除对应选项；"
            "如果某条规则没有剩余选项，该填写项会恢复为始终显示。\n\n确认继续吗？");

  // Confirmed, B leaves the options. onlyB has no value left, so its condition is dropped. bOrC
  // keeps C and is stored with equals, since its source is a select. The warning lists the labels
  // of the adjusted fields.
  const Json done = answer(draft, remove, true);
  const Json& f = done["draft"]["fields"];
  EXPECT_EQ(f[0]["options"], Json({"A", "C"}));
  EXPECT_FALSE(f[1].contains("visibilityCondition"));
  EXPECT_EQ(f[2]["visibilityCondition"], ruleOn("kind", {"C"}, "equals"));
  EXPECT_EQ(f[3]["visibilityCondition"], ruleOn("kind", {"A"}));
  EXPECT_EQ(done["warning"]["title"], "已同步调整显示规则");
  EXPECT_EQ(done["warning"]["text"], "已从“港口、航线”的显示规则中移除失效选项；没有剩余选项的规则已恢复为始终显示。");
}

TEST_F(ConditionCleanUp, EditsThatTakeOptionsAwayCleanUpTheRulesOnThem) {
  struct Case {
    std::string name;
    Json source;
    std::vector<Json> before;  // edits that need no question
    Json edit;
    bool asks;
    Json wantRule;  // the dependent field's condition afterwards (null: absent)
  };
  Json multi = field("kind", "multiSelect", 1, {"A", "B"});
  // Each case edits a source that a dependent field's rule (on A and B) uses. Turning the source
  // into a number clears the rule. Changing between select types keeps it without asking. Removing
  // the only group or option A, or replacing the options with B and Z, asks first and keeps what
  // survives. Removing the unused Q asks nothing.
  const std::vector<Case> cases = {
      {"type change away from select", field("kind", "singleSelect", 1, {"A", "B"}), {},
       {{"op", "changeFieldType"}, {"fieldId", "f_kind"}, {"type", "number"}}, true, nullptr},
      {"type change between select types", field("kind", "singleSelect", 1, {"A", "B"}), {},
       {{"op", "changeFieldType"}, {"fieldId", "f_kind"}, {"type", "multiSelect"}}, false, ruleOn("kind", {"A", "B"})},
      {"group removed", multi, {{{"op", "setOptionMode"}, {"fieldId", "f_kind"}, {"mode", "grouped"}}},
       {{"op", "removeOptionGroup"}, {"fieldId", "f_kind"}, {"groupId", "@默认分组"}}, true, nullptr},
      {"grouped option removed", multi, {{{"op", "setOptionMode"}, {"fieldId", "f_kind"}, {"mode", "grouped"}}},
       {{"op", "removeGroupedOption"}, {"fieldId", "f_kind"}, {"groupId", "@默认分组"}, {"option", "A"}}, true,
       ruleOn("kind", {"B"})},
      {"options replaced", field("kind", "singleSelect", 1, {"A", "B"}), {},
       {{"op", "replaceOptions"}, {"fieldId", "f_kind"}, {"options", {"B", "Z"}}}, true, ruleOn("kind", {"B"})},
      {"unused option removed", field("kind", "singleSelect", 1, {"A", "B", "Q"}), {},
       {{"op", "removeOptions"}, {"fieldId", "f_kind"}, {"options", {"Q"}}}, false, ruleOn("kind", {"A", "B"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case swaps in a fresh in-memory store so modules from earlier cases cannot leak in. The
    // second swap restores the fixture's store.
    store::Store fresh(store::Database::openMemory(clock.clock()));
    std::swap(store, fresh);
    Json shown = field("shown", "text", 2);
    shown["visibilityCondition"] = ruleOn("kind", {"A", "B"});
    storeModule(Json::array({c.source, shown}));
    // The draft is built after the preparatory edits, such as switching the source to grouped
    // options.
    Json draft = edited(worlds::moduleDraftFrom(storedModule()), c.before);
    Json e = c.edit;
    // The group id is only known once the draft exists, so the marker is replaced by the id of the
    // source's first option group.
    if (e.value("groupId", "") == "@默认分组") e["groupId"] = draft["fields"][0]["optionGroups"][0]["id"];
    EXPECT_EQ(answer(draft, e, false).contains("confirm"), c.asks);
    const Json after = answer(draft, e, true)["draft"];
    // value() turns an absent condition into null, matching the null expected for cleared rules.
    EXPECT_EQ(after["fields"][1].value("visibilityCondition", Json()), c.wantRule);
    std::swap(store, fresh);
  }
}

TEST_F(ConditionCleanUp, RemovingAFieldAsksWhenEntriesExistAndClearsTheRulesOnIt) {
  Json shown = field("shown", "text", 2);
  shown["visibilityCondition"] = ruleOn("kind", {"A"});
  // One stored entry for the module is what makes removing a field ask first.
  storeModule(Json::array({field("kind", "singleSelect", 1, {"A"}), shown}), {Json::object()});
  const Json draft = worlds::moduleDraftFrom(storedModule());
  const Json remove{{"op", "removeField"}, {"fieldId", "f_kind"}};
  const Json asked = answer(draft, remove, false);
  // The question names the field by its stored label.
  EXPECT_EQ(asked["confirm"],
            "确认从设定卡片中移除“kind名”吗？\n删除后，新建和编辑条目时将不再显示这个填写项。\n"
            "已有条目里曾填写过的历史内容会先保留为隐藏数据，不会立刻清空。\n如果只是想改显示名称，建议取消后直接修改“填写项名称”。");
  // Confirmed, only the dependent field remains. Its rule on the removed field is cleared and its
  // order renumbered from 2 to 1. A notice and a warning are both returned.
  const Json done = answer(draft, remove, true);
  ASSERT_EQ(done["draft"]["fields"].size(), 1u);
  EXPECT_FALSE(done["draft"]["fields"][0].contains("visibilityCondition"));
  EXPECT_EQ(done["draft"]["fields"][0]["order"], 1);
  EXPECT_EQ(done["notice"]["title"], "已移除填写项");
  EXPECT_EQ(done["warning"]["title"], "已同步调整显示规则");
}

TEST_F(ConditionCleanUp, InvalidValuesAreFlaggedAndCanBeCleared) {
  Json shown = field("shown", "text", 2);
  shown["visibilityCondition"] = ruleOn("kind", {"A", "Gone", "Lost"}, "includes");
  storeModule(Json::array({field("kind", "singleSelect", 1, {"A"}), shown}));
  const Json draft = worlds::moduleDraftFrom(storedModule());
  // Values not among the source's options are reported in the rule's own order.
  EXPECT_EQ(worlds::invalidConditionValues(draft["fields"][1], draft["fields"]), (std::vector<std::string>{"Gone", "Lost"}));
  // Clearing stale values asks nothing, even unconfirmed. A is kept and the operator becomes
  // equals because the source is a select.
  const Json cleared = answer(draft, {{"op", "clearInvalidConditionValues"}, {"fieldId", "f_shown"}}, false);
  EXPECT_EQ(cleared["draft"]["fields"][1]["visibilityCondition"], ruleOn("kind", {"A"}, "equals"));
  EXPECT_EQ(cleared["view"]["fields"][1]["invalidConditionValues"], Json::array());
}

TEST_F(ConditionCleanUp, SettingAConditionSplitsValuesAndComparesSelectSourcesExactly) {
  storeModule(Json::array({field("kind", "singleSelect", 1, {"A", "B"}), field("story", "textarea", 2), field("x", "text", 3)}));
  const Json draft = worlds::moduleDraftFrom(storedModule());
  // Sets a condition on field x and reads it back, with null when the edit leaves none.
  auto set = [&](Json condition) {
    return answer(draft, {{"op", "setCondition"}, {"fieldId", "f_x"}, {"condition", condition}}, false)["draft"]["fields"][2]
        .value("visibilityCondition", Json());
  };
  // Typed values are split, so "A、B" becomes two values. A select source forces equals even when
  // includes is asked for.
  EXPECT_EQ(set({{"mode", "byFieldValue"}, {"sourceFieldKey", "kind"}, {"operator", "includes"}, {"values", {"A、B"}}}),
            ruleOn("kind", {"A", "B"}, "equals"));
  // A textarea source keeps includes, and a plain string splits on the fullwidth comma.
  EXPECT_EQ(set({{"mode", "byFieldValue"}, {"sourceFieldKey", "story"}, {"operator", "includes"}, {"values", "龙，凤"}}),
            ruleOn("story", {"龙", "凤"}, "includes"));
  // Tags typed as one string are split and trimmed, and the stored condition gains enabled true.
  EXPECT_EQ(set({{"mode", "byTag"}, {"tags", "主角, 配角"}}),
            Json({{"enabled", true}, {"mode", "byTag"}, {"tags", {"主角", "配角"}}}));
  // The "always" mode leaves the field with no condition at all.
  EXPECT_EQ(set({{"mode", "always"}}), Json());
}

TEST(Conditions, SaveClearsRulesWhoseSourceIsGoneAndSelectRulesCompareExactly) {
  Json orphan = field("orphan", "text", 1);
  orphan["visibilityCondition"] = ruleOn("removed", {"A"});
  Json onSelect = field("onSelect", "text", 2);
  onSelect["visibilityCondition"] = ruleOn("kind", {"A"}, "includes");
  Json onDropped = field("onDropped", "text", 3);
  onDropped["visibilityCondition"] = ruleOn("unnamed", {"A"});
  Json unnamed = field("unnamed", "text", 4);
  unnamed["label"] = " ";
  const Json fields = worlds::normaliseFieldsForSave(
      Json::array({orphan, onSelect, onDropped, unnamed, field("kind", "singleSelect", 5, {"A"})}));
  // Four of the five fields survive. onSelect keeps its rule, so the kind field survives and the
  // dropped one is the field whose label is only a blank.
  ASSERT_EQ(fields.size(), 4u);
  // The source "removed" does not exist, so its rule is cleared.
  EXPECT_FALSE(fields[0].contains("visibilityCondition"));
  // A rule whose source is a single select is saved with equals, not the includes it was written
  // with.
  EXPECT_EQ(fields[1]["visibilityCondition"]["operator"], "equals");
  // Its source is the dropped field, so the rule goes with it.
  EXPECT_FALSE(fields[2].contains("visibilityCondition"));
}

}  // namespace
}  // namespace lk::testing
