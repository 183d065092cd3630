// The relation panel over the real server: what each read answers for a world with entries, and the
// requests it refuses before reading anything (negative limits, oversized searches, lists past their
// bounds, arguments of the wrong shape).
#include <gtest/gtest.h>

#include "core/common/input_bounds.h"
#include "core/graph/relation_panel_view.h"
#include "core/graph/relation_type_input.h"
#include "server/test_server.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// Each test starts a fresh server on its own temporary data directory. SetUp creates one world and
// takes the first character-toned module and the first faction-toned module that the world comes
// with. It then saves one bare entry in each, so every test has two entries and two module ids to
// work with.
class RelationPanelRpc : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<TestServer> server;
  std::unique_ptr<httplib::Client> client;
  // Filled by SetUp: the world id, the two module ids (person, faction) and the two entry ids
  // (self, council).
  std::string world, person, faction, self, council;

  void SetUp() override {
    server::ServerConfig config;
    config.dataDir = dir.path();
    server = std::make_unique<TestServer>(config);
    client = server->client();
    world = call("worldLibrary.createWorld", {{"input", {{"name", "群岛"}}}})["id"];
    // The empty() checks keep the first module of each tone when several share it.
    for (const auto& m : call("moduleRepository.listByWorld", {{"worldId", world}})) {
      if (m.value("colorTone", "") == "character" && person.empty()) person = m["id"];
      if (m.value("colorTone", "") == "faction" && faction.empty()) faction = m["id"];
    }
    // ASSERT stops SetUp here, because every later call needs both module ids.
    ASSERT_FALSE(person.empty());
    ASSERT_FALSE(faction.empty());
    self = save("entry_self", person, "林雾");
    council = save("entry_council", faction, "潮汐议会");
  }

  // Posts one operation and returns its result field. A non-200 status is recorded with the body
  // but does not stop the test, which then goes on with whatever result the body holds.
  Json call(const std::string& op, const Json& args) {
    const Answer a = rpc(*client, op, args);
    EXPECT_EQ(a.status, 200) << op << ": " << a.body.dump();
    return a.body["result"];
  }

  // Creates the entry under the given id with no relations and returns the id from the server's
  // answer.
  std::string save(const std::string& id, const std::string& moduleId, const std::string& title) {
    return call("entryEditor.saveEntry", {{"worldId", world}, {"entryId", id}, {"create", true},
                                          {"draft", {{"worldId", world}, {"moduleId", moduleId}, {"title", title}}},
                                          {"relationDrafts", Json::array()}})["entry"]["id"];
  }
};

TEST_F(RelationPanelRpc, ReadsTheChooserTheCareerTargetsTheRowsAndTheQuestion) {
  const Json targets = call("relationPanel.relationTargetCandidates",
                            {{"worldId", world}, {"entryId", self}, {"q", "议会"}, {"selectedId", council}});
  // Only two entries exist and the edited one (self) is never its own candidate. That leaves
  // council as the single candidate, and it matches the search, hence 1 / 1.
  EXPECT_EQ(targets["summary"], "全部模块 · 搜索“议会”：1 / 1 个条目");
  EXPECT_EQ(targets["selected"]["title"], "潮汐议会");
  EXPECT_EQ(targets["selectedShown"], true);

  const Json career = call("relationPanel.careerTargets", {{"worldId", world}, {"entryId", self}});
  // The world holds a faction entry, so the career chooser narrows to faction-like modules, which
  // here is the one faction module.
  EXPECT_EQ(career["factionOnly"], true);
  ASSERT_EQ(career["modules"].size(), 1u);
  EXPECT_EQ(career["modules"][0]["moduleId"], faction);

  // The drafts are passed unsaved; the view builds its rows from them alone.
  const Json drafts = Json::array({{{"toEntryId", council}, {"relationType", "隶属于"}, {"relationTypeCategory", "faction"}}});
  const Json view = call("relationPanel.view", {{"worldId", world}, {"entryId", self}, {"moduleId", person}, {"title", "林雾"},
                                                {"drafts", drafts}});
  ASSERT_EQ(view["outgoing"].size(), 1u);
  EXPECT_EQ(view["outgoing"][0]["semanticSentence"], "林雾 隶属于 潮汐议会");
  EXPECT_EQ(view["showCareer"], true);

  // Stored from the character, the relation reads from the faction's end through the reverse name.
  call("entryEditor.saveEntry", {{"worldId", world}, {"entryId", self}, {"create", false},
                                 {"draft", {{"worldId", world}, {"moduleId", person}, {"title", "林雾"}}},
                                 {"relationDrafts", drafts}});
  // The relation has now been saved from self, so council's view finds it as incoming and words it
  // from council's end. The reverse note stays empty for this type.
  const Json back = call("relationPanel.view", {{"worldId", world}, {"entryId", council}, {"moduleId", faction},
                                                {"title", "潮汐议会"}, {"drafts", Json::array()}});
  ASSERT_EQ(back["incoming"].size(), 1u);
  EXPECT_EQ(back["incoming"][0]["semanticSentence"], "潮汐议会 下辖/包含 林雾");
  EXPECT_EQ(back["incoming"][0]["reverseNote"], "");

  // The incoming rows are passed back in as the previous answer gave them. Because 隶属于 appears
  // there, the question reports one type already in use.
  const Json question = call("relationPanel.pruneConfirmation",
                             {{"selectedTypes", {"隶属于"}}, {"entryDrafts", Json::array()}, {"incoming", back["incoming"]}});
  EXPECT_EQ(question, "确定从可选关系里删除 1 个 关系类型吗？\n“隶属于”\n\n其中 1 个关系类型已有关系记录。"
                      "这只会从“可选关系”里移除，不会删除已经创建的关系记录。\n\n如果删错，可以通过“+ 新建关系类型”重新添加同名关系。");
}

// Every case breaks exactly one bound or argument shape. Each must be refused with a 4xx status
// and INVALID_ARGUMENT.
TEST_F(RelationPanelRpc, RefusesRequestsPastTheirBounds) {
  // One character past the label bound, the shortest length that must be refused.
  const std::string longText(lk::kMaxLabelLength + 1, 'x');
  // The drafts are empty objects: only their count, one past kMaxPanelDrafts, matters.
  const Json tooManyDrafts(std::vector<Json>(graph::kMaxPanelDrafts + 1, Json::object()));
  // One name repeated kMaxRelationTypes + 1 times, so only the count can trip the check.
  const Json tooManyNames(std::vector<Json>(graph::kMaxRelationTypes + 1, Json("盟友")));
  struct Case {
    std::string name;
    std::string op;
    Json args;
  };
  const std::vector<Case> cases = {
      {"a negative limit", "relationPanel.relationTargetCandidates", {{"worldId", world}, {"entryId", self}, {"limit", -1}}},
      {"a search past the label bound", "relationPanel.relationTargetCandidates",
       {{"worldId", world}, {"entryId", self}, {"q", longText}}},
      {"a world id past the label bound", "relationPanel.relationTargetCandidates", {{"worldId", longText}, {"entryId", self}}},
      {"a chosen id past the label bound", "relationPanel.relationTargetCandidates",
       {{"worldId", world}, {"entryId", self}, {"selectedId", longText}}},
      {"an entry id past the label bound", "relationPanel.careerTargets", {{"worldId", world}, {"entryId", longText}}},
      {"a module id past the label bound", "relationPanel.view",
       {{"worldId", world}, {"entryId", self}, {"moduleId", longText}, {"drafts", Json::array()}}},
      {"a title past the description bound", "relationPanel.view",
       {{"worldId", world}, {"entryId", self}, {"moduleId", person}, {"title", std::string(lk::kMaxDescriptionLength + 1, 'x')},
        {"drafts", Json::array()}}},
      {"a limit that is no number", "relationPanel.relationTargetCandidates",
       {{"worldId", world}, {"entryId", self}, {"limit", "all"}}},
      {"more drafts than a save takes", "relationPanel.view",
       {{"worldId", world}, {"entryId", self}, {"moduleId", person}, {"drafts", tooManyDrafts}}},
      {"drafts that are no list", "relationPanel.view",
       {{"worldId", world}, {"entryId", self}, {"moduleId", person}, {"drafts", "rel_a"}}},
      {"a type name past the label bound", "relationPanel.pruneConfirmation",
       {{"selectedTypes", {longText}}, {"entryDrafts", Json::array()}, {"incoming", Json::array()}}},
      {"more type names than a catalogue holds", "relationPanel.pruneConfirmation",
       {{"selectedTypes", tooManyNames}, {"entryDrafts", Json::array()}, {"incoming", Json::array()}}},
      {"more drafts than a save takes, in the question", "relationPanel.pruneConfirmation",
       {{"selectedTypes", {"盟友"}}, {"entryDrafts", tooManyDrafts}, {"incoming", Json::array()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SCOPED_TRACE tags any failure with the case name. The status is checked as a range, not an
    // exact code.
    const Answer a = rpc(*client, c.op, c.args);
    EXPECT_GE(a.status, 400);
    EXPECT_LT(a.status, 500);
    EXPECT_EQ(a.body["error"]["code"], "INVALID_ARGUMENT") << a.body.dump();
  }
}

}  // namespace
}  // namespace lk::testing
