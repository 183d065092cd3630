// Display conditions of fields against an entry draft, their tips, the hidden notice and field groups.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/worlds/entry_visibility.h"

namespace lk::testing {
namespace {

// Parses a JSON literal so fields, drafts and conditions in the cases below can be written as JSON
// text.
Json j(const char* text) { return Json::parse(text); }

// Source fields of every kind the conditions read, and one conditioned field under test.
Json fieldsWith(const Json& condition) {
  // The sources cover the kinds the conditions read: single select, multi select, text and number.
  // The multi-select source has an empty label, so its tip has to fall back to its key.
  Json fields = j(R"([
    {"key":"sel","label":"阵营","type":"singleSelect","options":["A","AB"],"order":1},
    {"key":"multi","label":"","type":"multiSelect","options":["x","y"],"order":2},
    {"key":"txt","label":"描述","type":"text","order":3},
    {"key":"num","label":"数","type":"number","order":4}
  ])");
  // The conditioned field has order 5, after every source. The visible list therefore holds five
  // fields when it is shown and four when it is hidden.
  Json target{{"key", "t"}, {"label", "T"}, {"type", "text"}, {"order", 5}};
  // A null condition leaves the key out entirely. The "no condition" case and the empty-tips check
  // rely on that.
  if (!condition.is_null()) target["visibilityCondition"] = condition;
  fields.push_back(target);
  return fields;
}

// The operator key is written only when one is passed. Without it, a case sees whatever operator
// the evaluator uses by default for that source type.
Json byValue(const char* key, const Json& values, const char* op = nullptr) {
  Json c{{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", key}, {"values", values}};
  if (op) c["operator"] = op;
  return c;
}

TEST(EntryVisibility, ConditionsDecideAgainstTheDraft) {
  // The draft has details the cases probe: a tag " spaced " with its blanks kept, a number 3
  // inside the multi-select array, a real number 2.5, and a whitespace-only text under "blank".
  const Json draft = j(R"({"tags":["Hero"," spaced "],"fieldValues":{"sel":"AB","multi":["y",3],"txt":"the blue sea","num":2.5,"blank":"  "}})");
  struct Case {
    std::string name;
    Json condition;
    bool want;
  };
  // Each case says whether the target field is shown. Condition tags and values are trimmed, but
  // draft tags are not, and comparison is case-sensitive: " Hero " matches "Hero" while "hero" and
  // "spaced" do not. A select source is compared whole even when includes is asked for, so "A"
  // misses "AB". Text defaults to substring search ("blue" is found in "the blue sea"). A number
  // matches only its full text, so "2.5" matches and "2" misses. A condition left with no tags, no
  // values or no key shows the field. A missing source value hides it.
  const std::vector<Case> cases = {
      {"no condition", nullptr, true},
      {"disabled", j(R"({"enabled":false,"mode":"byTag","tags":["nope"]})"), true},
      {"always", j(R"({"enabled":true,"mode":"always"})"), true},
      {"other mode", j(R"({"enabled":true,"mode":"byMoon","tags":["nope"]})"), true},
      {"byTag exact", j(R"({"enabled":true,"mode":"byTag","tags":[" Hero "]})"), true},
      {"byTag case differs", j(R"({"enabled":true,"mode":"byTag","tags":["hero"]})"), false},
      {"byTag draft tag not trimmed", j(R"({"enabled":true,"mode":"byTag","tags":["spaced"]})"), false},
      {"byTag only blanks", j(R"({"enabled":true,"mode":"byTag","tags":["  ",""]})"), true},
      {"select source forces equals", byValue("sel", j(R"(["A"])"), "includes"), false},
      {"select source equal", byValue("sel", j(R"(["AB"])")), true},
      {"multi element equal", byValue("multi", j(R"(["y"])")), true},
      {"multi ignores numbers", byValue("multi", j(R"(["3"])")), false},
      {"text includes by default", byValue("txt", j(R"(["blue"])")), true},
      {"text equals", byValue("txt", j(R"(["blue"])"), "equals"), false},
      {"text equals whole", byValue("txt", j(R"(["the blue sea"])"), "equals"), true},
      {"number by its text", byValue("num", j(R"(["2.5"])")), true},
      {"number partial", byValue("num", j(R"(["2"])")), false},
      {"missing source value", byValue("gone", j(R"(["x"])")), false},
      {"blank source value", byValue("blank", j(R"([" "])")), true},  // only blank values: shown
      {"blank string never matches", byValue("blank", j(R"(["a"])")), false},
      {"no key", byValue(" ", j(R"(["x"])")), true},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE tags every failure with the case name, because one loop runs all cases.
    SCOPED_TRACE(c.name);
    const Json fields = fieldsWith(c.condition);
    const Json result = worlds::evaluateVisibility(fields, draft);
    // Visible count, hidden count and notice must agree. A hidden target gives 4 fields, a count
    // of 1, and a notice that carries the count with a blank at each end. Nothing hidden gives an
    // empty notice.
    EXPECT_EQ(result["visibleFields"].size(), c.want ? 5u : 4u);
    EXPECT_EQ(result["hiddenCount"], c.want ? 0 : 1);
    EXPECT_EQ(result["hiddenNotice"], c.want ? "" : " 当前有 1 个填写项因显示条件未满足而暂时隐藏，已有数据不会被删除。 ");
  }
}

TEST(EntryVisibility, TipsNameTheSourceAndValues) {
  const Json draft = j(R"({"tags":["a"],"fieldValues":{"sel":"A","multi":["x"],"txt":"ab","num":1}})");
  struct Case {
    std::string name;
    Json condition;
    std::string want;
  };
  // Tips drop blank tags and trim the rest, so " b" becomes "b", and list items joined by "、". A
  // byFieldValue tip quotes the source label, or the key when the label is empty ("multi"). The
  // wording depends on the operator: select sources say "any one of", text defaults to "contains",
  // and equals on the number field says "equals".
  const std::vector<Case> cases = {
      {"tags", j(R"({"enabled":true,"mode":"byTag","tags":["a"," b",""]})"), "仅当标签包含：a、b 时显示"},
      {"select", byValue("sel", j(R"(["A","AB"])")), "仅当“阵营”选中以下任意一项时显示：A、AB"},
      {"select without a label shows its key", byValue("multi", j(R"(["x"])")), "仅当“multi”选中以下任意一项时显示：x"},
      {"includes", byValue("txt", j(R"(["a","b"])")), "仅当“描述”包含：a、b 时显示"},
      {"equals", byValue("num", j(R"(["1"])"), "equals"), "仅当“数”等于：1 时显示"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json result = worlds::evaluateVisibility(fieldsWith(c.condition), draft);
    // ASSERT ends the case before indexing a tip that is absent.
    ASSERT_TRUE(result["tips"].contains("t"));
    EXPECT_EQ(result["tips"]["t"], c.want);
  }
  // A field with no condition gets no tip entry, so the tips map stays empty.
  EXPECT_TRUE(worlds::evaluateVisibility(fieldsWith(nullptr), draft)["tips"].empty());
}

TEST(EntryVisibility, FieldsComeInOrderAndHiddenOnesAreCounted) {
  // The list mixes cases: a non-object element "odd", a field with no order at all, and two byTag
  // fields that an empty tag list will hide.
  const Json fields = j(R"([
    {"key":"c","order":3},
    {"key":"a","order":1,"visibilityCondition":{"enabled":true,"mode":"byTag","tags":["x"]}},
    "odd",
    {"key":"b","order":2,"visibilityCondition":{"enabled":true,"mode":"byTag","tags":["y"]}},
    {"key":"d"}
  ])");
  // The draft has no tags, so both byTag conditions fail and fields a and b are hidden.
  const Json result = worlds::evaluateVisibility(fields, j(R"({"tags":[]})"));
  Json keys = Json::array();
  for (const auto& f : result["visibleFields"]) keys.push_back(f["key"]);
  // The string element is skipped. The field with no order sorts ahead of the one with order 3.
  // Hidden fields are left out of visibleFields, not moved to the end.
  EXPECT_EQ(keys.dump(), R"(["d","c"])");
  // The notice count is 2, for a and b; the malformed "odd" element does not count as hidden.
  EXPECT_EQ(result["hiddenNotice"], " 当前有 2 个填写项因显示条件未满足而暂时隐藏，已有数据不会被删除。 ");
  // A fields value that is not an array, with a null draft, yields a count of zero instead of an
  // error.
  EXPECT_EQ(worlds::evaluateVisibility("odd", nullptr)["hiddenCount"], 0);
}

TEST(EntryVisibility, GroupsInFirstSeenOrderAdvancedWhenAllAre) {
  // " 外貌 " is trimmed, so a and d land in one group. Fields without a group go to "高级字段" when
  // advanced and to "基础字段" otherwise.
  const Json fields = j(R"([
    {"key":"a","groupName":" 外貌 "},
    {"key":"b","advanced":true},
    {"key":"c"},
    {"key":"d","groupName":"外貌","advanced":true},
    {"key":"e","groupName":"秘闻","advanced":true}
  ])");
  Json shape = Json::array();
  for (const auto& g : worlds::groupFields(fields)) {
    Json keys = Json::array();
    for (const auto& f : g["fields"]) keys.push_back(f["key"]);
    // Each group is reduced to [name, advanced, keys] so the whole layout can be compared as one
    // string.
    shape.push_back({g["name"], g["advanced"], keys});
  }
  // Groups keep the order their first field appears: 外貌 (a), 高级字段 (b), 基础字段 (c), 秘闻 (e). A group
  // is advanced only if all its fields are, so 外貌 is false because a is not advanced, while 秘闻,
  // holding only e, is true.
  EXPECT_EQ(shape.dump(),
            R"([["外貌",false,["a","d"]],["高级字段",true,["b"]],["基础字段",false,["c"]],["秘闻",true,["e"]]])");
}

TEST(EntryVisibility, WorkIsBoundedForCraftedInputs) {
  // Many fields that each search a long text: a real module stays far below the bound, a crafted one
  // is refused instead of scanning for minutes.
  const auto fieldsSearching = [](int count) {
    // The source is a textarea, so each dependent field's condition searches inside the text and
    // does not compare it whole.
    Json fields = Json::array({Json{{"key", "src"}, {"type", "textarea"}}});
    for (int i = 0; i < count; ++i) {
      fields.push_back({{"key", "f" + std::to_string(i)},
                        {"visibilityCondition", {{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", "src"}, {"values", {"absent"}}}}});
    }
    return fields;
  };
  // The text is all 'a' bytes, so the value "absent" is never found and every dependent field ends
  // up hidden after a full scan.
  const auto draftWithText = [](std::size_t bytes) { return Json{{"fieldValues", {{"src", std::string(bytes, 'a')}}}}; };
  // 200 fields over a 20000-byte text stay within the bound: all 200 conditions are evaluated and
  // all are hidden.
  EXPECT_EQ(worlds::evaluateVisibility(fieldsSearching(200), draftWithText(20000))["hiddenCount"], 200);
  // 3000 fields over 1 << 20 = 1048576 bytes are refused with a CoreError instead of being
  // evaluated.
  EXPECT_THROW(worlds::evaluateVisibility(fieldsSearching(3000), draftWithText(1 << 20)), CoreError);
}

TEST(EntryVisibility, TypeLabels) {
  // Each known field type maps to its display label. The type "tags" is not among them, so the
  // type string itself comes back.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"text", "文本"}, {"textarea", "长文本"}, {"singleSelect", "单选"}, {"multiSelect", "多选"},
      {"entryRef", "条目引用"}, {"worldDate", "世界日期"}, {"worldDateRange", "时间范围"}, {"tags", "tags"}};
  for (const auto& [type, want] : cases) {
    SCOPED_TRACE(type);
    EXPECT_EQ(worlds::entryFieldTypeLabel(type), want);
  }
}

}  // namespace
}  // namespace lk::testing
