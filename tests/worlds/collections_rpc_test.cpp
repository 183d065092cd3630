// The setting packs over the real server: the view and the chooser answered, the generation announced
// as one tree update of the folder after commit, and requests past their bounds or naming missing
// folders refused with their codes, writing nothing.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// Each test starts a real server on a fresh temporary data directory and talks to it over HTTP.
class CollectionsRpc : public ::testing::Test {
 protected:
  TempDir dir;
  std::unique_ptr<TestServer> server;
  std::unique_ptr<httplib::Client> client;
  std::string world, person;

  void SetUp() override {
    server::ServerConfig config;
    config.dataDir = dir.path();
    server = std::make_unique<TestServer>(config);
    client = server->client();
    // The world is created over RPC, so its default modules exist. The 人物 module is then found by
    // name, and setup stops if it is absent.
    world = call("worldLibrary.createWorld", {{"input", {{"name", "群岛"}}}})["id"];
    for (const auto& m : call("moduleRepository.listByWorld", {{"worldId", world}})) {
      if (m["name"] == "人物") person = m["id"];
    }
    ASSERT_FALSE(person.empty());
  }

  // Every helper call must answer 200. On failure the op name and the whole body are printed, and
  // the test carries on with the result member.
  Json call(const std::string& op, const Json& args) {
    const Answer a = rpc(*client, op, args);
    EXPECT_EQ(a.status, 200) << op << ": " << a.body.dump();
    return a.body["result"];
  }

  void entry(const std::string& id, const std::string& title) {
    // Both entries share one fixed timestamp, so nothing in these checks depends on time order.
    call("entryRepository.create",
         {{"entry", {{"id", id}, {"worldId", world}, {"moduleId", person}, {"title", title}, {"summary", ""},
                     {"notes", ""}, {"tags", Json::array()}, {"fieldValues", Json::object()},
                     {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"}}}});
  }
};

TEST_F(CollectionsRpc, GenerationIsAnnouncedOnceAfterCommit) {
  entry("hero", "林雾");
  entry("isera", "伊瑟拉");
  call("relationRepository.create", {{"relation", {{"id", "rel_1"}, {"worldId", world}, {"fromEntryId", "hero"},
                                                   {"toEntryId", "isera"}, {"relationType", "朋友"},
                                                   {"createdAt", "2026-01-01T00:00:00.000Z"}}}});
  const std::string pack = call("treeNodeRepository.createWorldCollectionFolder", {{"worldId", world}, {"title", "故事"}})["id"];
  // Linking the entry to the folder makes it the pack's main entry, which generation starts from.
  call("treeNodeRepository.updateWorldCollectionFolderMeta", {{"id", pack}, {"linkedEntryId", "hero"}});

  const Json found = call("entryCollections.generationCandidates", {{"folderId", pack}});
  ASSERT_EQ(found["candidates"].size(), 1u);
  // The one relation points out from the main entry, so its label carries the outgoing prefix
  // 关联到：.
  EXPECT_EQ(found["candidates"][0]["labels"], (Json{"关联到：朋友"}));

  // The reader is opened before generate so that the announcement cannot be missed.
  EventReader events(server->port());
  const Json out = call("entryCollections.generate", {{"folderId", pack}});
  EXPECT_EQ(out["added"], 1);
  // Generation writes a child folder and a node, yet exactly one event arrives: a tree update
  // naming the pack folder itself.
  const auto got = events.waitFor(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (Json{{"kind", "tree"}, {"action", "updated"}, {"worldId", world}, {"entityId", pack}}));

  const Json view = call("entryCollections.view", {{"worldId", world}, {"selectedFolderId", pack}, {"collapsed", Json::array()}});
  EXPECT_EQ(view["entryCount"], 1);
  EXPECT_EQ(view["detail"]["mainEntry"]["title"], "林雾");
  // Row 1 is the 人物 folder that generation created under the pack.
  EXPECT_EQ(view["rows"][1]["title"], "人物");
  EXPECT_EQ(call("entryCollections.mainEntryCandidates", {{"worldId", world}, {"query", "林雾"}})["items"][0]["id"], "hero");
  // Both entries of the world are counted here, even though one is the main entry and the other
  // was just filed.
  EXPECT_EQ(call("entryCollections.addCandidates", {{"worldId", world}, {"folderId", pack}})["total"], 2);
}

TEST_F(CollectionsRpc, RefusalsWriteNothing) {
  const std::string pack = call("treeNodeRepository.createWorldCollectionFolder", {{"worldId", world}, {"title", "故事"}})["id"];
  struct Case {
    const char* name;
    const char* op;
    Json args;
    std::string code;
  };
  // Each case names a missing target or breaks a bound, and must fail with its own error code.
  const std::vector<Case> cases = {
      {"generation into a missing folder", "entryCollections.generate", {{"folderId", "tree_node_gone"}}, "TREE_FOLDER_NOT_FOUND"},
      {"candidates of a missing folder", "entryCollections.generationCandidates", {{"folderId", "nope"}}, "TREE_FOLDER_NOT_FOUND"},
      {"view of a missing world", "entryCollections.view", {{"worldId", "world_gone"}}, "WORLD_NOT_FOUND"},
      {"collapsed ids that are not strings", "entryCollections.view", {{"worldId", world}, {"collapsed", Json::array({1})}}, "INVALID_ARGUMENT"},
      {"a search past its bound", "entryCollections.mainEntryCandidates", {{"worldId", world}, {"query", std::string(4000, 'x')}}, "INVALID_ARGUMENT"},
      {"add list of a module folder id", "entryCollections.addCandidates", {{"worldId", world}, {"folderId", "x"}}, "TREE_FOLDER_NOT_FOUND"},
  };
  // A snapshot of the folder list taken before the refusals, compared afterwards to show that
  // nothing was written.
  const Json before = call("treeNodeRepository.listWorldEntryCollections", {{"worldId", world}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer a = rpc(*client, c.op, c.args);
    // A status in the 400 range marks a refused request, not a server fault.
    EXPECT_GE(a.status, 400);
    EXPECT_LT(a.status, 500);
    EXPECT_EQ(a.body["error"]["code"], c.code) << a.body.dump();
  }
  EXPECT_EQ(call("treeNodeRepository.listWorldEntryCollections", {{"worldId", world}}), before);
  // The snapshot holds the pack, so the comparison above is not between two empty lists.
  EXPECT_EQ(before[0]["id"], pack);
}

}  // namespace
}  // namespace lk::testing
