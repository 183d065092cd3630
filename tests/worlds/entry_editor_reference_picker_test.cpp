// The reference picker of the entry editor: candidates of the allowed modules under their trees, the
// search, the restriction label and the reading of the current value with its warnings.
#include <gtest/gtest.h>

#include "core/store/tree_node_repository.h"
#include "core/worlds/entry_editor_reference_picker.h"
#include "worlds/entry_editor_fixture.h"

namespace lk::testing {
namespace {

// Fixture for the reference picker. Each helper reads or writes the 人物 module's "affiliation"
// field, so every test here exercises that single field's reference range.
class EntryEditorReferencePicker : public EntryEditorTest {
 protected:
  // Builds the picker request in the order world, module, field key, edited entry id, search text,
  // current value. An empty entryId means no entry is being edited.
  Json pick(const std::string& search, Json value, const std::string& entryId = "") {
    return worlds::referencePicker(store, {worldId, moduleOf.at("人物"), "affiliation", entryId, search, std::move(value)});
  }
  // Entry ids of a module's tree, filed and uncategorised, in the order shown.
  static std::vector<std::string> treeEntries(const Json& tree) {
    std::vector<std::string> out;
    // A std::function is used so the lambda can call itself. Each folder yields its main entry
    // first, then its direct entries, then its subfolders depth-first.
    const std::function<void(const Json&)> walk = [&](const Json& folder) {
      if (folder.contains("mainEntry") && folder["mainEntry"].is_object()) out.push_back(folder["mainEntry"]["entryId"]);
      for (const auto& e : folder.value("entries", Json::array())) out.push_back(e["entryId"]);
      for (const auto& f : folder.value("folders", Json::array())) walk(f);
    };
    // Filed folders are walked before the uncategorised bucket, so an entry moved into a folder is
    // listed ahead of unfiled ones. The bucket is walked only when it is an object.
    for (const auto& f : tree["folders"]) walk(f);
    if (tree["uncategorized"].is_object()) walk(tree["uncategorized"]);
    return out;
  }
  // Read-modify-write of the module row: update() overwrites only the keys in the patch. The
  // change is stored, so later picker calls and later cases in the same test see it.
  void setField(const Json& patch) {
    Json module = *db().table("modules").get(moduleOf.at("人物"));
    for (auto& f : module["fields"]) {
      if (f["key"] == "affiliation") f.update(patch);
    }
    db().table("modules").put(module);
  }
};

// The 地点 entry is never expected, because the field's range covers only 势力 and 职业与身份, as the
// restriction label shows.
TEST_F(EntryEditorReferencePicker, CandidatesComeFromTheAllowedModulesUnderTheirTrees) {
  // The "Navy" tag lets the lower-case search "navy" show that tag matching ignores letter case.
  const std::string council = addEntry(worldId, moduleOf.at("势力"), "雾港议会", {{"tags", {"Navy"}}});
  const std::string guild = addEntry(worldId, moduleOf.at("势力"), "商会");
  const std::string smith = addEntry(worldId, moduleOf.at("职业与身份"), "铁匠", {{"summary", "打铁的人"}});
  addEntry(worldId, moduleOf.at("地点"), "港口");
  // This 人物 entry is passed as the edited entry. Its module is outside the range, so it never
  // appears among the candidates.
  const std::string me = addEntry(worldId, moduleOf.at("人物"), "林雾");
  // Filing the council under a folder makes treeEntries list it before the unfiled guild. That is
  // why "everything allowed" expects {council, guild} for 势力.
  const Json folder = store::TreeNodeRepository(store).createFolder(worldId, moduleOf.at("势力"), "官方");
  store::TreeNodeRepository(store).setEntryFolder(worldId, moduleOf.at("势力"), council, "雾港议会", folder["id"]);

  struct Case {
    std::string name, search;
    // A module with no matching entry is absent from the list, which is why the "nothing" case
    // expects an empty list.
    std::vector<std::pair<std::string, std::vector<std::string>>> want;  // module name -> entries
  };
  const std::vector<Case> cases = {
      {"everything allowed", "", {{"势力", {council, guild}}, {"职业与身份", {smith}}}},
      {"a tag, in any letter case", "navy", {{"势力", {council}}}},
      {"a summary", "打铁", {{"职业与身份", {smith}}}},
      {"nothing", "不存在", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json picker = pick(c.search, nullptr, me);
    std::vector<std::pair<std::string, std::vector<std::string>>> got;
    for (const auto& m : picker["modules"]) got.emplace_back(m["name"], treeEntries(m["tree"]));
    EXPECT_EQ(got, c.want);
    // Even the search with no match leaves emptyText null.
    EXPECT_TRUE(picker["emptyText"].is_null());
    // The label and hint stay the same for every search.
    EXPECT_EQ(picker["restrictionLabel"], "单选，仅显示：势力、职业与身份");
    EXPECT_EQ(picker["hint"], "点击设定即选择，保存后同步到关系图谱");
  }
}

// The harbour entry is a 地点 entry, which is outside the field's range. Selecting it is what raises
// the not-allowed warning.
TEST_F(EntryEditorReferencePicker, TheCurrentValueIsReadInEveryShapeWithItsWarnings) {
  const std::string council = addEntry(worldId, moduleOf.at("势力"), "雾港议会");
  const std::string harbour = addEntry(worldId, moduleOf.at("地点"), "港口");
  struct Case {
    std::string name;
    Json value;
    std::vector<std::string> ids;
    std::vector<std::string> warnings;
  };
  const std::string notAllowed = "“港口”来自未允许的分类。可以移除后重新选择，或到分类编辑里调整这个填写项的引用范围。";
  const std::string unmapped = "当前值不是已映射的设定 ID，可能是旧数据。重新选择一次即可转为正式引用。";
  // The list case shows that blanks are dropped, repeats are kept once in first-seen order, and an
  // entry outside the range stays in current but adds a warning naming its title. An id with no
  // entry behind it is also kept and warned about.
  const std::vector<Case> cases = {
      {"a plain id", council, {council}, {}},
      {"a map with a spaced entryId", {{"entryId", " " + council + " "}}, {council}, {}},
      {"a list with repeats and blanks", {council, "", council, harbour}, {council, harbour}, {notAllowed}},
      {"only unknown ids", {"entry_gone"}, {"entry_gone"}, {unmapped}},
      {"nothing", nullptr, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No edited entry is passed. Only the value shape is under test.
    const Json picker = pick("", c.value);
    std::vector<std::string> ids;
    for (const auto& item : picker["current"]) ids.push_back(item["id"]);
    EXPECT_EQ(ids, c.ids);
    // An empty expected vector becomes an empty JSON array, so "no warnings" means [] rather than
    // null.
    EXPECT_EQ(picker["warnings"], Json(c.warnings));
  }
  // An id with no entry still yields a current item, marked unknown and labelled 未知条目 instead of
  // carrying a module name.
  const Json unknown = pick("", "entry_gone")["current"][0];
  EXPECT_EQ(unknown["moduleName"], "未知条目");
  EXPECT_FALSE(unknown["known"]);
}

TEST_F(EntryEditorReferencePicker, TheRestrictionAndModeChangeTheTexts) {
  // Having one 地点 entry in the world is what makes the unrestricted case produce candidates, so
  // its emptyText is not a string.
  addEntry(worldId, moduleOf.at("地点"), "港口");
  struct Case {
    std::string name;
    Json field;
    std::string label, hint;
    bool empty;
  };
  const std::vector<Case> cases = {
      {"a deleted module in the range", {{"allowedModuleIds", {"module_gone", ""}}}, "单选，仅显示：已删除模块",
       "点击设定即选择，保存后同步到关系图谱", true},
      {"no range, several at once", {{"allowedModuleIds", Json::array()}, {"referenceMode", "multiple"}},
       "可多选，可引用当前世界中的任意条目", "点击设定可多选 / 再次点击取消，保存后同步到关系图谱", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // setField stores its change, so cases build on each other. The second case sets
    // allowedModuleIds explicitly so the first case's range does not carry over.
    setField(c.field);
    const Json picker = pick("", nullptr);
    EXPECT_EQ(picker["restrictionLabel"], c.label);
    EXPECT_EQ(picker["hint"], c.hint);
    EXPECT_EQ(picker["emptyText"].is_string(), c.empty);
  }
  // An unknown field key gives no candidate modules.
  EXPECT_TRUE(worlds::referencePicker(store, {worldId, moduleOf.at("人物"), "no_such_field", "", "", nullptr})["modules"].empty());
  // A module from another world, asked about under this world's id, also gives no candidate
  // modules.
  EXPECT_TRUE(worlds::referencePicker(store, {worldId, otherModuleOf.at("人物"), "affiliation", "", "", nullptr})["modules"].empty());
}

}  // namespace
}  // namespace lk::testing
