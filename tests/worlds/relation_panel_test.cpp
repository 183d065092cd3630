// The entry editor's relation panel in the core: target candidates with their filter, search, groups
// and summary line; career targets; the rows with their readings; the pruning question; and the
// relation types a save adds to the world's catalogue.
#include <gtest/gtest.h>

#include <functional>

#include "core/graph/relation_panel_view.h"
#include "core/graph/relation_targets.h"
#include "core/graph/relation_type_catalog.h"
#include "core/graph/relation_type_store.h"
#include "core/worlds/entry_editor_save.h"
#include "support/error_code.h"
#include "worlds/entry_editor_fixture.h"

namespace lk::testing {
namespace {

// Adds helpers on the entry-editor fixture: entries at chosen times, flat text views of grouped
// answers and option labels, and reads of the relation-type catalogue and the raw preference rows
// it is stored in.
class RelationPanel : public EntryEditorTest {
 protected:
  // An entry last changed `minutes` after the clock's start.
  std::string at(int minutes, const std::string& module, const std::string& title, Json extra = Json::object()) {
    // updatedAt is set minutes × 60000 ms after the clock's start, so a larger minute means a
    // newer entry. The limit case depends on this order. moduleOf.at throws for a module name the
    // fixture does not know.
    extra["updatedAt"] = stampAfter(minutes * 60000);
    return addEntry(worldId, moduleOf.at(module), title, std::move(extra));
  }
  // "module: title, title | module: title" of the groups, in order.
  static std::string groupsText(const Json& answer) {
    std::string out;
    for (const auto& g : answer["groups"]) {
      out += (out.empty() ? "" : " | ") + g["name"].get<std::string>() + ":";
      for (const auto& e : g["entries"]) out += " " + e["title"].get<std::string>();
    }
    return out;
  }
  static std::vector<std::string> labels(const Json& options) {
    std::vector<std::string> out;
    for (const auto& o : options) out.push_back(o["label"]);
    return out;
  }
  // Every device preference row as text: the catalogue lives there.
  std::string preferences() {
    // group_concat yields NULL on an empty table, which is read as "". Used only to compare the
    // rows before and after a failed save.
    auto q = db().connection().prepare("SELECT group_concat(key || '=' || value, '\n') FROM devicePreferences");
    return q.step() && !q.isNull(0) ? std::string(q.text(0)) : std::string();
  }
  // Exact-name search over the world's catalogue. Returns null when no item has the name.
  Json catalogItem(const std::string& name) {
    for (const auto& t : graph::RelationTypeCatalogStore(store).read(worldId)) {
      if (t["name"] == name) return t;
    }
    return nullptr;
  }
};

TEST_F(RelationPanel, TargetCandidatesAreFilteredSearchedGroupedAndSummed) {
  const std::string self = at(0, "人物", "林雾");
  const std::string raven = at(1, "人物", "白鸦", {{"tags", {"Hero"}}});
  at(2, "势力", "灰帆商会");
  at(3, "势力", "潮汐议会", {{"summary", "港口的统治者"}});
  at(4, "地点", "雾港", {{"notes", "议会所在"}});
  // An entry whose module is gone is still a target, under the unknown module.
  db().table("entries").add({{"id", "entry_orphan"}, {"worldId", worldId}, {"moduleId", "module_gone"},
                             {"title", "旧档"}, {"updatedAt", stampAfter(5 * 60000)}});
  // filter is a module id and search is raw text; limit 0 lists everything, as the first case
  // shows. shown counts the candidates passing filter and search, and listed counts those that
  // appear in groups.
  struct Case {
    std::string name;
    std::string filter, search, selected;
    std::size_t limit;
    std::string summary, groups;
    std::size_t shown, listed;
    bool truncated;
    bool selectedShown;
  };
  const std::string faction = moduleOf.at("势力");
  // total is 5 in every case: six entries minus the edited one. The search " 议会 " is reported
  // trimmed and finds 雾港 through its notes and 潮汐议会 through its title. With limit 2 the two newest
  // stay (旧档 at minute 5, 雾港 at minute 4) while shown stays 5 and a truncation notice appears.
  const std::vector<Case> cases = {
      {"everything, grouped in module order with the unknown module last", "", "", raven, 0,
       "共 5 个可关联条目，按模块分组显示。", "人物: 白鸦 | 地点: 雾港 | 势力: 潮汐议会 灰帆商会 | 未知模块: 旧档", 5, 5, false, true},
      {"one module", faction, "", "", 0, "势力：2 / 5 个条目", "势力: 潮汐议会 灰帆商会", 2, 2, false, false},
      {"search over title and notes", "", " 议会 ", raven, 0, "全部模块 · 搜索“议会”：2 / 5 个条目",
       "地点: 雾港 | 势力: 潮汐议会", 2, 2, false, false},
      {"search over tags ignoring letter case", "", "HERO", raven, 0, "全部模块 · 搜索“HERO”：1 / 5 个条目", "人物: 白鸦", 1, 1,
       false, true},
      {"search over summary", "", "统治", "", 0, "全部模块 · 搜索“统治”：1 / 5 个条目", "势力: 潮汐议会", 1, 1, false, false},
      {"search over the module name", "", "地点", "", 0, "全部模块 · 搜索“地点”：1 / 5 个条目", "地点: 雾港", 1, 1, false, false},
      {"module and search", faction, "商会", "", 0, "势力 · 搜索“商会”：1 / 5 个条目", "势力: 灰帆商会", 1, 1, false, false},
      // The store keeps the searched fields joined by this character; a search never spans two fields.
      {"a search across title and summary", "", "潮汐议会\x1F港口", "", 0, "全部模块 · 搜索“潮汐议会\x1F港口”：0 / 5 个条目", "",
       0, 0, false, false},
      {"a module the world does not show", "module_elsewhere", "", "", 0, "选中模块：0 / 5 个条目", "", 0, 0, false, false},
      {"the newest only past the limit", "", "", "", 2, "共 5 个可关联条目，按模块分组显示。", "地点: 雾港 | 未知模块: 旧档", 5, 2,
       true, false},
  };
  // The module options never include the unknown module, although 旧档 is a candidate under it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json answer = graph::relationTargetCandidates(store, {worldId, self, c.filter, c.search, c.selected, c.limit});
    EXPECT_EQ(answer["summary"], c.summary);
    EXPECT_EQ(groupsText(answer), c.groups);
    EXPECT_EQ(answer["total"], 5);
    EXPECT_EQ(answer["shown"], c.shown);
    EXPECT_EQ(answer["listed"], c.listed);
    EXPECT_EQ(answer["truncatedNotice"] != "", c.truncated);
    // True only when the chosen entry is among those listed. 白鸦 is listed in the first case and in
    // the HERO search, but not in the 议会 search, where it is filtered out.
    EXPECT_EQ(answer["selectedShown"], c.selectedShown);
    // selected comes back as an object exactly when an id was passed.
    EXPECT_EQ(answer["selected"].is_object(), !c.selected.empty());
    // The filter counts ignore the search and list only modules that have candidates.
    EXPECT_EQ(labels(answer["moduleOptions"]),
              (std::vector<std::string>{"全部分类", "人物（1）", "地点（1）", "势力（2）"}));
  }
}

TEST_F(RelationPanel, TheEditedEntryAndHiddenModulesAreNoTargets) {
  const std::string self = at(0, "人物", "林雾");
  // While creating nothing is excluded but hidden modules.
  EXPECT_EQ(graph::relationTargetCandidates(store, {worldId, "new", "", "", "", 0})["summary"],
            "共 1 个可关联条目，按模块分组显示。");
  // With the one entry being edited, nothing is left to relate, so the empty-world sentence
  // replaces the count.
  EXPECT_EQ(graph::relationTargetCandidates(store, {worldId, self, "", "", "", 0})["summary"], "当前世界还没有其他条目可关联。");
  // An unknown world is no error; it just has no candidates.
  EXPECT_EQ(graph::relationTargetCandidates(store, {"world_missing", self, "", "", "", 0})["total"], 0);
  // The module is flagged isSystem. Its entry is absent from the groups below while 白鸦 appears.
  Json law = {{"id", "module_law"}, {"worldId", worldId}, {"name", "律法与制度"}, {"isSystem", true}, {"fields", Json::array()}};
  db().table("modules").add(law);
  at(1, "人物", "白鸦");
  db().table("entries").add({{"id", "entry_law"}, {"worldId", worldId}, {"moduleId", "module_law"}, {"title", "海律"},
                             {"updatedAt", stampAfter(120000)}});
  const Json answer = graph::relationTargetCandidates(store, {worldId, self, "", "", "", 0});
  EXPECT_EQ(groupsText(answer), "人物: 白鸦");
}

TEST_F(RelationPanel, CareerTargetsAreTheFactionLikeCandidatesElseAll) {
  const std::string self = at(0, "人物", "林雾");
  at(1, "地点", "雾港");
  // There is no faction-like candidate here, so factionOnly is false, every candidate module is
  // offered and no empty text is set.
  Json none = graph::careerTargets(store, worldId, self);
  EXPECT_FALSE(none["factionOnly"]);
  ASSERT_EQ(none["modules"].size(), 1u);
  EXPECT_EQ(none["modules"][0]["name"], "地点");
  EXPECT_TRUE(none["emptyText"].is_null());

  at(2, "职业与身份", "骑士");
  at(3, "势力", "潮汐议会");
  // Once faction and career entries exist, only those modules are offered, 势力 first.
  const Json some = graph::careerTargets(store, worldId, self);
  EXPECT_TRUE(some["factionOnly"]);
  std::vector<std::string> names;
  for (const auto& m : some["modules"]) names.push_back(m["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"势力", "职业与身份"}));
  // Entries without a category sit under the module tree's uncategorized node.
  EXPECT_EQ(some["modules"][0]["tree"]["uncategorized"]["entries"][0]["title"], "潮汐议会");

  // Another world with no entries at all gets the empty text, surrounding spaces included.
  const Json empty = graph::careerTargets(store, otherWorldId, "");
  EXPECT_EQ(empty["emptyText"],
            " 当前世界还没有适合关联的势力、组织、职业或身份设定。可以先创建一个相关设定，或暂时在下方普通关系区记录。 ");
}

TEST_F(RelationPanel, TheViewReadsEveryRowFromTheEntry) {
  const std::string self = at(0, "人物", "林雾");
  const std::string council = at(1, "势力", "潮汐议会");
  const std::string knight = at(2, "职业与身份", "骑士团");
  // The affiliation field naming self produces the single field link checked below.
  const std::string raven = at(3, "人物", "白鸦", {{"fieldValues", {{"affiliation", self}}}});
  const std::string parent = at(4, "人物", "老林");
  // Stored relations pointing at self become its incoming rows; the drafts only feed outgoing and
  // career.
  relate(worldId, raven, self, "朋友");
  relate(worldId, parent, self, "父母");
  // rel_a is plain with a padded note. rel_b targets a missing entry and carries a role label and
  // a former term. rel_c is a faction type with a role name, so it becomes a career row. rel_d is
  // a faction type with an empty role name, so it stays outgoing. That makes three outgoing rows
  // (a, b, d) and one career row.
  const Json drafts = {
      {{"id", "rel_a"}, {"fromEntryId", self}, {"toEntryId", council}, {"relationType", "守护"}, {"note", " 暗中 "}},
      {{"id", "rel_b"}, {"fromEntryId", self}, {"toEntryId", "entry_gone"}, {"relationType", "盟友"},
       {"fromRoleLabel", "挚友"}, {"termStatus", "former"}, {"termStartText", "三年"}},
      {{"id", "rel_c"}, {"toEntryId", knight}, {"relationType", "职业/身份记录"}, {"relationTypeCategory", "faction"},
       {"roleName", "副团长"}, {"termStatus", "current"}, {"termStartText", "十年"}},
      {{"id", "rel_d"}, {"toEntryId", council}, {"relationType", "任职于"}, {"relationTypeCategory", "faction"},
       {"roleName", ""}},
  };
  const Json view = graph::relationPanelView(store, {worldId, self, moduleOf.at("人物"), "林雾", drafts});

  ASSERT_EQ(view["outgoing"].size(), 3u);
  const Json& guard = view["outgoing"][0];
  EXPECT_EQ(guard["targetTitle"], "潮汐议会");
  EXPECT_EQ(guard["semanticSentence"], "林雾 守护 潮汐议会");
  EXPECT_EQ(guard["directionLine"], "方向：林雾 → 潮汐议会");
  // typeLine is empty here, where no role label is set; the next row, with role label 挚友, shows
  // its type on that line.
  EXPECT_EQ(guard["typeLine"], "");
  EXPECT_EQ(guard["note"], "暗中");
  const Json& friendRow = view["outgoing"][1];
  // A target that cannot be found is titled by its id and marked unknown.
  EXPECT_EQ(friendRow["targetTitle"], "entry_gone");
  EXPECT_FALSE(friendRow["targetKnown"]);
  EXPECT_EQ(friendRow["semanticLabel"], "挚友");
  EXPECT_EQ(friendRow["typeLine"], "关系类型：盟友");
  // A former term reads 曾任, and a missing end reads 未知.
  EXPECT_EQ(friendRow["termSummary"], "状态：曾任；任期：三年 ~ 未知");
  EXPECT_EQ(view["outgoing"][2]["id"], "rel_d");  // a faction type without a role name is no career record

  ASSERT_EQ(view["career"].size(), 1u);
  EXPECT_EQ(view["career"][0]["roleName"], "副团长");
  EXPECT_EQ(view["career"][0]["targetLine"], "关联对象：骑士团 · 职业与身份");
  // A current term with no end reads 至今.
  EXPECT_EQ(view["career"][0]["metaLine"], "现任 · 十年 ~ 至今");
  EXPECT_TRUE(view["showCareer"]);

  ASSERT_EQ(view["incoming"].size(), 2u);
  EXPECT_EQ(view["incomingTotal"], 2);
  // The test does not fix the order of incoming rows, so each row is checked by its type. 父母 reads
  // from self's end as 子女 with no reverse note. 朋友 keeps its stored direction and carries a note.
  for (const auto& row : view["incoming"]) {
    SCOPED_TRACE(row["relationType"].get<std::string>());
    if (row["relationType"] == "朋友") {
      EXPECT_EQ(row["sourceTitle"], "白鸦");
      EXPECT_EQ(row["semanticSentence"], "白鸦 朋友 林雾");
      EXPECT_EQ(row["directionLine"], "原始方向：白鸦 → 林雾");
      EXPECT_EQ(row["reverseNote"], "这是反向引用，语义仍按“白鸦 朋友 林雾”读取。");
    } else {
      EXPECT_EQ(row["semanticSentence"], "林雾 子女 老林");
      EXPECT_EQ(row["reverseNote"], "");
      EXPECT_EQ(row["typeLine"], "关系类型：父母");
    }
  }

  ASSERT_EQ(view["fieldLinks"].size(), 1u);
  EXPECT_EQ(view["fieldLinks"][0]["sentence"], "白鸦 的“所属势力”指向本设定");
  EXPECT_EQ(view["fieldLinks"][0]["moduleLine"], "来源分类：人物");
  // The URL is built from the world, the listed module, the referring module, the field key and
  // the referenced entry id.
  EXPECT_EQ(view["fieldLinks"][0]["listUrl"], "/world/" + worldId + "/entries?moduleId=" + moduleOf.at("人物") +
                                                  "&refModule=" + moduleOf.at("人物") + "&refField=affiliation&refTarget=" + self);
  EXPECT_EQ(view["fieldLinkCount"], "1 条");
  EXPECT_TRUE(view["emptyText"].is_null());

  // Asked under another world, the entry shows nothing pointing at it.
  const Json elsewhere = graph::relationPanelView(store, {otherWorldId, self, moduleOf.at("人物"), "林雾", Json::array()});
  EXPECT_EQ(elsewhere["incomingTotal"], 0);
  EXPECT_EQ(elsewhere["fieldLinkTotal"], 0);
}

TEST_F(RelationPanel, FieldLinksFollowEveryReferenceShapeAndAnyId) {
  struct Case {
    std::string name;
    std::string target;  // the referenced entry's id
    std::function<Json(const std::string&)> value;
    bool self;  // the source is the target itself
    std::size_t links;
  };
  // A link is counted for a trimmed string, for any element of a list, for a map's entryId, and
  // for ids holding a slash or Chinese characters. An id that merely contains the target's id is
  // not counted, nor is an entry naming itself.
  const std::vector<Case> cases = {
      {"a string with spaces", "entry_plain", [](const std::string& id) { return Json(" " + id + " "); }, false, 1},
      {"a list", "entry_listed", [](const std::string& id) { return Json::array({"entry_none", id}); }, false, 1},
      {"a map", "entry_mapped", [](const std::string& id) { return Json{{"entryId", id}}; }, false, 1},
      {"an id with a slash", "entry/odd", [](const std::string& id) { return Json(id); }, false, 1},
      {"an id in Chinese", "条目甲", [](const std::string& id) { return Json(id); }, false, 1},
      {"a longer id that contains it", "entry_short", [](const std::string& id) { return Json(id + "_longer"); }, false, 0},
      {"the entry naming itself", "entry_selfish", [](const std::string& id) { return Json(id); }, true, 0},
  };
  const std::string person = moduleOf.at("人物");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case adds new entries while earlier ones stay. Target ids differ per case, so each view
    // counts only its own source.
    db().table("entries").add({{"id", c.target}, {"worldId", worldId}, {"moduleId", person}, {"title", "目标"},
                               {"fieldValues", c.self ? Json{{"affiliation", c.value(c.target)}} : Json::object()}});
    if (!c.self) at(1, "人物", "来源", {{"fieldValues", {{"affiliation", c.value(c.target)}}}});
    const Json view = graph::relationPanelView(store, {worldId, c.target, person, "目标", Json::array()});
    EXPECT_EQ(view["fieldLinks"].size(), c.links);
    EXPECT_EQ(view["fieldLinkTotal"], c.links);
    if (c.links > 0) EXPECT_EQ(view["fieldLinks"][0]["sentence"], "来源 的“所属势力”指向本设定");
  }
}

TEST_F(RelationPanel, ANewEntryReadsAsThisEntryAndTheCareerSectionFollowsTheModule) {
  const std::string council = at(1, "势力", "潮汐议会");
  const Json drafts = {{{"id", "rel_a"}, {"fromEntryId", "__draft__"}, {"toEntryId", council}, {"relationType", "同盟"}}};
  // Id "new" with a blank title: the outgoing sentence falls back to 本条目. With nothing pointing at
  // the entry, the empty text is set.
  const Json fresh = graph::relationPanelView(store, {worldId, "new", moduleOf.at("地点"), "  ", drafts});
  EXPECT_EQ(fresh["outgoing"][0]["semanticSentence"], "本条目 同盟 潮汐议会");
  EXPECT_EQ(fresh["outgoing"][0]["badge"], "主动关系");
  EXPECT_EQ(fresh["emptyText"], " 暂时没有其他设定通过关系或引用填写项指向当前设定。 ");

  struct Case {
    std::string name;
    std::string module;
    Json capability;  // null: not set
    bool careerRecord;
    bool shown;
  };
  // With no capability set, the module decides: the character module shows the section and others
  // hide it unless a career record draft exists. An explicit capability overrides that both ways,
  // even hiding it despite a career record.
  const std::vector<Case> cases = {
      {"a character module shows it", "人物", nullptr, false, true},
      {"another module hides it", "地点", nullptr, false, false},
      {"unless it has career records", "地点", nullptr, true, true},
      {"the capability switched on shows it", "地点", true, false, true},
      {"the capability switched off hides it", "人物", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json module = *db().table("modules").get(moduleOf.at(c.module));
    // capabilities is overwritten every case, so nothing from the previous case carries over.
    module["capabilities"] = c.capability.is_null() ? Json::object() : Json{{"career", c.capability}};
    db().table("modules").put(module);
    // A draft of type 职业/身份记录 alone, without a role name, is enough to show the section.
    const Json d = c.careerRecord ? Json::array({{{"toEntryId", council}, {"relationType", "职业/身份记录"}}}) : Json::array();
    EXPECT_EQ(graph::relationPanelView(store, {worldId, "new", moduleOf.at(c.module), "", d})["showCareer"], c.shown);
  }
  const Json tooMany(std::vector<Json>(graph::kMaxPanelDrafts + 1, Json::object()));
  // Too many drafts and drafts that are not a list are both refused as INVALID_ARGUMENT.
  for (const Json& drafts : {tooMany, Json("rel_a")}) {
    EXPECT_EQ(codeOf([&] { graph::relationPanelView(store, {worldId, "new", "", "", drafts}); }), "INVALID_ARGUMENT");
  }
}

TEST_F(RelationPanel, ThePruningQuestionCountsNamesAndTypesInUse) {
  const std::string tail = "\n\n如果删错，可以通过“+ 新建关系类型”重新添加同名关系。";
  const std::vector<std::string> nine = {"盟友", "仇敌", "Ally", "朋友", "师徒", "家人", "伴侣", "父母", "子女"};
  struct Case {
    std::string name;
    std::vector<std::string> types;
    Json drafts, incoming;
    std::string want;
  };
  // Names are trimmed, and duplicates by key keep their first spelling while blanks drop out. Nine
  // names list the first eight and read 等 9 个. " ally " counts as Ally in use, and 子女 counts
  // through incoming, giving 2. 守护 is not ticked, so it does not count. Ticking nothing gives "".
  const std::vector<Case> cases = {
      {"two types in no use", {"盟友", " 仇敌 "}, Json::array(), Json::array(),
       "确定从可选关系里删除 2 个 关系类型吗？\n“盟友”、“仇敌”" + tail},
      {"nine types, two used by drafts and incoming relations compared by key", nine,
       Json::array({{{"relationType", " ally "}}, {{"relationType", "守护"}}}), Json::array({{{"relationType", "子女"}}}),
       "确定从可选关系里删除 等 9 个 关系类型吗？\n“盟友”、“仇敌”、“Ally”、“朋友”、“师徒”、“家人”、“伴侣”、“父母”"
       "\n\n其中 2 个关系类型已有关系记录。这只会从“可选关系”里移除，不会删除已经创建的关系记录。" + tail},
      {"one name per key, blanks dropped", {"Ally", "ALLY ", "  "}, Json::array(), Json::array(),
       "确定从可选关系里删除 1 个 关系类型吗？\n“Ally”" + tail},
      {"nothing ticked", {}, Json::array(), Json::array(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(graph::pruneConfirmation(c.types, c.drafts, c.incoming), c.want);
  }
}

TEST_F(RelationPanel, SavingAddsTheCustomTypesItUsesToTheCatalogue) {
  const std::string self = at(0, "人物", "林雾");
  const std::string council = at(1, "势力", "潮汐议会");
  // 盟友 is disabled before the save to show that a save does not re-enable it.
  graph::RelationTypeCatalogStore(store).disable(worldId, {"盟友"});
  const Json drafts = {
      {{"toEntryId", council}, {"relationType", " 守护 "}, {"relationTypeCategory", "faction"}},
      {{"toEntryId", council}, {"relationType", "盟友"}, {"relationTypeCategory", "general"}},
  };
  // The padded " 守护 " is stored trimmed, with the draft's category faction, marked directional and
  // not disabled.
  worlds::saveEntry(store, {worldId, self, false, {{"title", "林雾"}}, drafts, ""});
  const Json guard = catalogItem("守护");
  ASSERT_TRUE(guard.is_object());
  EXPECT_EQ(guard["category"], "faction");
  EXPECT_EQ(guard["directional"], true);
  EXPECT_NE(guard["enabled"], false);
  // A type taken out of the pickers stays out, in its own category.
  EXPECT_EQ(catalogItem("盟友")["enabled"], false);
  // The draft said general, but the existing item keeps category character.
  EXPECT_EQ(catalogItem("盟友")["category"], "character");
}

TEST_F(RelationPanel, AFailedSaveAddsNoType) {
  const std::string self = at(0, "人物", "林雾");
  const std::string council = at(1, "势力", "潮汐议会");
  const Json before = graph::RelationTypeCatalogStore(store).read(worldId);
  const std::string prefs = preferences();
  // The TEMP trigger aborts every insert into relations on this connection, so the save fails
  // part-way.
  db().connection().exec(
      "CREATE TEMP TRIGGER fail_relations BEFORE INSERT ON relations BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  const Json drafts = Json::array({{{"toEntryId", council}, {"relationType", "守护"}}});
  EXPECT_EQ(codeOf([&] { worlds::saveEntry(store, {worldId, self, false, {{"title", "x"}}, drafts, ""}); }),
            "ENTRY_SAVE_FAILED");
  // Neither the preference rows nor the catalogue changed, so the catalogue write happens in the
  // save's transaction or after it.
  EXPECT_EQ(preferences(), prefs);
  EXPECT_EQ(graph::RelationTypeCatalogStore(store).read(worldId).size(), before.size());
  // And a failure in the catalogue write undoes the entry and its relations.
  db().connection().exec("DROP TRIGGER fail_relations;");
  db().connection().exec(
      "CREATE TEMP TRIGGER fail_catalogue BEFORE INSERT ON devicePreferences BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  // Taken after the first failure, so equality shows the second attempt rolled back the entry, its
  // relations and the catalogue write together.
  const Json stored = snapshot();
  EXPECT_EQ(codeOf([&] { worlds::saveEntry(store, {worldId, self, false, {{"title", "x"}}, drafts, ""}); }),
            "ENTRY_SAVE_FAILED");
  EXPECT_EQ(snapshot(), stored);
  EXPECT_TRUE(catalogItem("守护").is_null());
}

}  // namespace
}  // namespace lk::testing
