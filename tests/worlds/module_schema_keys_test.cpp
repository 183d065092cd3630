// Field keys: generation from labels, keys of copies, and the uniqueness rule on add, on key edit
// and in the editor's view; a stored field's key in a used module cannot change.
#include <gtest/gtest.h>

#include "core/worlds/field_keys.h"
#include "core/worlds/module_normalise.h"
#include "core/worlds/module_schema_service.h"
#include "worlds/module_schema_fixture.h"

namespace lk::testing {
namespace {

// Builds text fields with orders 1 to n and ids f_ followed by the key, for use as existing
// fields.
Json fieldsWithKeys(std::initializer_list<const char*> keys) {
  Json out = Json::array();
  int n = 0;
  for (const char* k : keys) out.push_back(field(k, "text", ++n));
  return out;
}

TEST(FieldKeys, GeneratedFromTheLabel) {
  struct Case {
    std::string name, label;
    Json fields;
    std::string want;
  };
  // Letters are lowercased, and a run of blanks, hyphens or dropped characters becomes a single
  // underscore, with underscores trimmed from both ends. A label with nothing usable gives field_
  // plus the next position, so three existing fields give field_4. A taken key gets _2, then _3.
  // Existing keys are trimmed before comparison, and the ideographic space counts as a blank.
  const std::vector<Case> cases = {
      {"words", "Hero Name", Json::array(), "hero_name"},
      {"taken once", "Hero Name", fieldsWithKeys({"hero_name"}), "hero_name_2"},
      {"taken twice", "Hero Name", fieldsWithKeys({"hero_name", "hero_name_2"}), "hero_name_3"},
      {"chinese only gives the position", "身份", fieldsWithKeys({"a", "b", "c"}), "field_4"},
      {"position taken", "身份", fieldsWithKeys({"field_2"}), "field_2_2"},
      {"runs of blanks and hyphens", "  War -- Time\tline ", Json::array(), "war_time_line"},
      {"dropped characters inside a run", "a - 龙 - b", Json::array(), "a_b"},
      {"underscores at the ends", "__Key__", Json::array(), "key"},
      {"ideographic space", "Sky　Port", Json::array(), "sky_port"},
      {"mixed", "第3纪元 Era", Json::array(), "3_era"},
      {"taken key compared trimmed", "x", fieldsWithKeys({" x "}), "x_2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::generateKey(c.label, c.fields), c.want);
  }
}

TEST(FieldKeys, OfACopy) {
  struct Case {
    std::string name, source;
    Json fields;
    std::string want;
  };
  // A copy's key is the source key plus _copy, then _2, _3 and so on while taken. Unlike
  // generateKey, each unusable character here becomes its own underscore, so "时间-line" gives three
  // leading underscores, and an empty source gives field_copy.
  const std::vector<Case> cases = {
      {"free", "rank", fieldsWithKeys({"rank"}), "rank_copy"},
      {"copy taken", "rank", fieldsWithKeys({"rank", "rank_copy"}), "rank_copy_2"},
      {"two copies taken", "rank", fieldsWithKeys({"rank", "rank_copy", "rank_copy_2"}), "rank_copy_3"},
      {"other characters", "时间-line", Json::array(), "___line_copy"},
      {"empty", "", Json::array(), "field_copy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::duplicateKey(c.source, c.fields), c.want);
  }
}

class FieldKeyEdits : public ModuleSchemaTest {
 protected:
  // All edits here go to the stored module m1 unless another module id is given.
  Json answer(const Json& draft, const Json& edit, const std::string& moduleId = "m1") {
    return worlds::ModuleSchemaService(store).edit("w1", moduleId, draft, edit, false);
  }
};

TEST_F(FieldKeyEdits, ADuplicateKeyIsRefusedOnAddAndOnKeyEdit) {
  storeModule(Json::array({field("rank", "text", 1), field("kind", "text", 2)}));
  const Json draft = worlds::moduleDraftFrom(storedModule());
  struct Case {
    std::string name;
    Json edit;
    std::string refused;  // the title, "" when applied
  };
  const std::vector<Case> cases = {
      {"add with a taken key", {{"op", "addField"}, {"field", {{"label", "等级"}, {"key", " rank "}}}}, "内部标识重复"},
      {"add with a free key", {{"op", "addField"}, {"field", {{"label", "等级"}, {"key", "rank2"}}}}, ""},
      {"add without a label", {{"op", "addField"}, {"field", {{"label", " "}, {"key", "x"}}}}, "还不能添加填写项"},
      {"key edit onto another field's key", {{"op", "setFieldKey"}, {"fieldId", "f_kind"}, {"key", "rank"}}, "内部标识重复"},
      {"key edit to blank", {{"op", "setFieldKey"}, {"fieldId", "f_kind"}, {"key", "  "}}, "内部标识不能为空"},
      {"key edit to a free key", {{"op", "setFieldKey"}, {"fieldId", "f_kind"}, {"key", "type"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json a = answer(draft, c.edit);
    // Both value fallbacks turn a missing refusal into "", which is how an applied edit is
    // expressed in the cases.
    EXPECT_EQ(a.value("refused", Json::object()).value("title", ""), c.refused);
    // A refused edit must hand back exactly the draft it was given.
    if (!c.refused.empty()) EXPECT_EQ(a["draft"], draft);
  }
  const Json refused = answer(draft, cases[0].edit);
  // The refusal message names both the taken key and the label of the field that already uses it.
  EXPECT_EQ(refused["refused"]["text"], "内部标识“rank”已被“rank名”使用，请换一个。");
}

TEST_F(FieldKeyEdits, AStoredKeyIsLockedWhileEntriesExistAndRulesFollowAFreeKey) {
  Json kind = field("kind", "singleSelect", 2, {"A"});
  Json shown = field("shown", "text", 3);
  shown["visibilityCondition"] = ruleOn("kind", {"A"});
  // One entry with empty field values is enough to make m1 used, which locks the keys of its
  // stored fields.
  storeModule(Json::array({field("rank", "text", 1), kind, shown}), {Json::object()});
  Json draft = worlds::moduleDraftFrom(storedModule());

  const Json locked = answer(draft, {{"op", "setFieldKey"}, {"fieldId", "f_kind"}, {"key", "type"}});
  EXPECT_EQ(locked["refused"]["title"], "暂不能修改内部标识");
  // The view also flags the stored field's key as locked, so the editor can show it as
  // unchangeable.
  EXPECT_EQ(locked["view"]["fields"][1]["keyLocked"], true);

  // A field added in this draft is not stored yet: its key is still free to change.
  draft = answer(draft, {{"op", "addField"}, {"field", {{"label", "Alias"}}}})["draft"];
  // The new field's key comes from its label: Alias becomes alias.
  EXPECT_EQ(draft["fields"][3]["key"], "alias");
  const std::string addedId = draft["fields"][3]["id"];
  const Json freed = answer(draft, {{"op", "setFieldKey"}, {"fieldId", addedId}, {"key", "alias2"}});
  EXPECT_FALSE(freed.contains("refused"));
  EXPECT_EQ(freed["draft"]["fields"][3]["key"], "alias2");

  // In a module without entries the key changes and the rules on it follow.
  store::Store other(store::Database::openMemory(clock.clock()));
  std::swap(store, other);
  storeModule(Json::array({field("rank", "text", 1), kind, shown}));
  const Json moved = answer(worlds::moduleDraftFrom(storedModule()), {{"op", "setFieldKey"}, {"fieldId", "f_kind"}, {"key", "type"}});
  // Renaming kind to type also updates the sourceFieldKey of the rule on shown.
  EXPECT_EQ(moved["draft"]["fields"][2]["visibilityCondition"]["sourceFieldKey"], "type");
  std::swap(store, other);
}

TEST_F(FieldKeyEdits, TheViewNamesDuplicateAndEmptyKeys) {
  storeModule(Json::array());
  Json draft = worlds::newModuleDraft("w1");
  // Two fields share key a and a third has an empty key, giving three problems in all.
  draft["fields"] = Json::array({field("a", "text", 1), field("a", "text", 2), field("", "text", 3)});
  // The second field gets its own id so that only the keys clash, not the ids.
  draft["fields"][1]["id"] = "f_a2";
  const Json view = worlds::ModuleSchemaService(store).view("new", draft);
  ASSERT_EQ(view["problems"].size(), 3u);
  EXPECT_EQ(view["problems"][0]["fieldId"], "f_a");
  EXPECT_EQ(view["problems"][2]["text"], "填写项名称或内部标识为空，保存时会移除这个填写项。");
}

}  // namespace
}  // namespace lk::testing
