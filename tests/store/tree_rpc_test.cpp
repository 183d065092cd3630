// Tree nodes over the real server: "tree" events for the writes that changed something and none for
// listings or refusals, rule codes in the error envelope, and the assembled module tree.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

// Drives tree-node operations through a test server's HTTP RPC routes and checks both the answers
// and the events they publish. Each test gets a fresh data directory, then a server, an HTTP
// client and an event subscription, built in that order. rpc posts JSON to /rpc/<op> and returns
// status and parsed body. result also expects 200 and unwraps "result", and take drains queued
// events without waiting. Tests call take after setup, so only the events of the calls under test
// are compared against ones built by tree.
struct Answer {
  int status;
  Json body;
};

class TreeRpcTest : public ::testing::Test {
 protected:
  // Subscribing in the constructor, before any request, means every event a test causes is queued
  // for take. The destructor releases the subscription.
  TreeRpcTest() : server(config()), client(server.client()), events(server.app().events.subscribe()) {}
  ~TreeRpcTest() override { server.app().events.unsubscribe(events); }

  // config runs while server is being constructed and reads dir.path(). This works because dir is
  // declared before server and is therefore already built.
  server::ServerConfig config() {
    server::ServerConfig c;
    c.dataDir = dir.path();
    return c;
  }

  Answer rpc(const std::string& op, const Json& args) {
    auto res = client->Post("/rpc/" + op, args.dump(), "application/json");
    // A status of 0 with a null body marks a request that got no HTTP response at all.
    if (!res) return {0, Json()};
    return {res->status, Json::parse(res->body)};
  }

  Json result(const std::string& op, const Json& args) {
    const Answer a = rpc(op, args);
    EXPECT_EQ(a.status, 200) << op << " " << a.body.dump();
    return a.body["result"];
  }

  // The events published so far and not yet taken. The router publishes before it answers, so every
  // event of a finished call is already queued.
  std::vector<Json> take() {
    std::vector<Json> out;
    // A zero timeout makes next return at once when nothing is queued, so draining never blocks.
    while (auto text = server.app().events.next(events, std::chrono::milliseconds(0))) {
      const auto data = text->find("data: ");
      if (data == std::string::npos) break;
      // The payload runs from just after the six characters of "data: " to the next newline, or to
      // the end of the text if there is none.
      out.push_back(Json::parse(text->substr(data + 6, text->find('\n', data) - data - 6)));
    }
    return out;
  }

  static Json tree(const char* action, const std::string& id) {
    return Json{{"kind", "tree"}, {"action", action}, {"worldId", "w"}, {"entityId", id}};
  }

  TempDir dir;
  TestServer server;
  std::unique_ptr<httplib::Client> client;
  server::EventStream::Handle events;
};

TEST_F(TreeRpcTest, WritesThatChangeANodeAnnounceATreeEvent) {
  result("worldRepository.createWorld", {{"world", world("w")}});
  result("moduleRepository.create", {{"module", module("m", "w")}});
  result("entryRepository.create", {{"entry", entry("entry_1", "w", "m", {{"title", "林舟"}})}});
  // Discards the events of the setup writes, so the expected list starts with the folder's
  // creation.
  take();

  const Json folder = result("treeNodeRepository.createFolder", {{"worldId", "w"}, {"moduleId", "m"}, {"title", "人物"}});
  const std::string f = folder["id"];
  const Json filed = result("treeNodeRepository.setEntryFolder",
                            {{"worldId", "w"}, {"moduleId", "m"}, {"entryId", "entry_1"}, {"title", "林舟"}, {"folderId", f}});
  const std::string n = filed["id"];
  result("treeNodeRepository.renameFolder", {{"id", f}, {"title", "角色"}});
  result("treeNodeRepository.renameFolder", {{"id", f}, {"title", "  "}});  // no-op, no event
  result("treeNodeRepository.updateModuleEntryFolderMeta", {{"id", f}, {"linkedEntryId", "entry_1"}});
  // A listing publishes nothing, so no event sits between the meta update of f and the creation of
  // p.
  result("treeNodeRepository.listByWorld", {{"worldId", "w"}});
  const Json pack = result("treeNodeRepository.createWorldCollectionFolder", {{"worldId", "w"}, {"title", "包"}});
  const std::string p = pack["id"];
  const Json member = result("treeNodeRepository.addEntryToWorldCollection",
                             {{"worldId", "w"}, {"folderId", p}, {"entryId", "entry_1"}});
  // Adding the same entry a second time yields no second created event, and want holds only one
  // for member.
  result("treeNodeRepository.addEntryToWorldCollection", {{"worldId", "w"}, {"folderId", p}, {"entryId", "entry_1"}});
  EXPECT_EQ(result("treeNodeRepository.removeEntryFromWorldCollection", {{"id", member["id"]}}), true);
  // updateSortOrders answers with the ids it changed, here only p, which then gets one updated
  // event.
  EXPECT_EQ(result("treeNodeRepository.updateSortOrders", {{"orders", {{{"id", p}, {"sortOrder", 3000}}}}}),
            Json::array({p}));
  // Clearing the folder answers null and removes the entry's node n, which is announced as deleted
  // before f.
  EXPECT_EQ(result("treeNodeRepository.setEntryFolder",
                   {{"worldId", "w"}, {"moduleId", "m"}, {"entryId", "entry_1"}, {"folderId", nullptr}}),
            nullptr);
  EXPECT_EQ(result("treeNodeRepository.deleteFolder", {{"id", f}}), true);

  // Events follow call order. The blank rename is absent, while the first rename and the meta
  // update each announce updated for f.
  const std::vector<Json> want = {tree("created", f), tree("created", n), tree("updated", f), tree("updated", f),
                                  tree("created", p), tree("created", member["id"]), tree("deleted", member["id"]),
                                  tree("updated", p), tree("deleted", n), tree("deleted", f)};
  EXPECT_EQ(take(), want);
}

TEST_F(TreeRpcTest, RefusalsAnswerWithTheirCodeAndAnnounceNothing) {
  struct Case {
    std::string name;
    std::string op;
    Json args;
    int status;
    std::string code;
  };
  result("worldRepository.createWorld", {{"world", world("w")}});
  result("moduleRepository.create", {{"module", module("m", "w")}});
  result("treeNodeRepository.createFolder", {{"worldId", "w"}, {"moduleId", "m"}, {"title", "类"}});
  // Drains the setup events so the final check sees only what the refusals produce.
  take();
  const std::vector<Case> cases = {
      {"blank title", "treeNodeRepository.createFolder", {{"worldId", "w"}, {"moduleId", "m"}, {"title", " "}}, 422,
       "TREE_FOLDER_TITLE_REQUIRED"},
      {"foreign parent", "treeNodeRepository.createFolder",
       {{"worldId", "w"}, {"moduleId", "m"}, {"title", "类"}, {"parentId", "gone"}}, 422, "TREE_PARENT_FOLDER_NOT_FOUND"},
      {"move a missing folder", "treeNodeRepository.moveFolder", {{"id", "gone"}}, 422, "TREE_FOLDER_NOT_FOUND"},
      {"add without entry", "treeNodeRepository.addEntryToWorldCollection",
       {{"worldId", "w"}, {"folderId", "x"}, {"entryId", ""}}, 422, "TREE_ENTRY_PARAMS_REQUIRED"},
      {"order without number", "treeNodeRepository.updateSortOrders", {{"orders", {{{"id", "x"}}}}}, 400,
       "INVALID_ARGUMENT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer a = rpc(c.op, c.args);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.body["error"]["code"], c.code);
    // The message carries the rule code. The exception is INVALID_ARGUMENT, whose message names
    // the missing sortOrder field instead.
    EXPECT_NE(a.body["error"]["message"].get<std::string>().find(c.code == "INVALID_ARGUMENT" ? "sortOrder" : c.code),
              std::string::npos);
  }
  EXPECT_TRUE(take().empty());
}

TEST_F(TreeRpcTest, AssembleReturnsTheModuleTreeAndHidesTheLawModuleWhileItsFeatureIsOff) {
  result("worldRepository.createWorld", {{"world", world("w")}});
  result("moduleRepository.create", {{"module", module("m", "w")}});
  // law is a system module. While the world's law feature is off, assembling it gives a null
  // uncategorized section.
  result("moduleRepository.create", {{"module", module("law", "w", {{"isSystem", true}, {"name", "律法与制度"}})}});
  result("entryRepository.create", {{"entry", entry("entry_1", "w", "m", {{"title", "林舟"}})}});
  result("entryRepository.create", {{"entry", entry("entry_2", "w", "m", {{"title", "白鹭"}})}});
  result("entryRepository.create", {{"entry", entry("entry_law", "w", "law")}});
  const Json folder = result("treeNodeRepository.createFolder", {{"worldId", "w"}, {"moduleId", "m"}, {"title", "人物"}});
  // Linking entry_1 to the folder makes it the folder's main entry, and entry_2, filed in no
  // folder, heads the uncategorized entries.
  result("treeNodeRepository.updateModuleEntryFolderMeta", {{"id", folder["id"]}, {"linkedEntryId", "entry_1"}});

  const Json tree = result("moduleEntryTree.assemble", {{"worldId", "w"}, {"moduleId", "m"}});
  ASSERT_EQ(tree["folders"].size(), 1u);
  EXPECT_EQ(tree["folders"][0]["title"], "人物");
  EXPECT_EQ(tree["folders"][0]["mainEntry"]["entryId"], "entry_1");
  EXPECT_EQ(tree["folders"][0]["mainEntry"]["title"], "林舟");
  ASSERT_FALSE(tree["uncategorized"].is_null());
  EXPECT_EQ(tree["uncategorized"]["entries"][0]["entryId"], "entry_2");

  EXPECT_EQ(result("moduleEntryTree.assemble", {{"worldId", "w"}, {"moduleId", "law"}})["uncategorized"], nullptr);
  // Turning the law feature on makes the same module assemble with its entry.
  result("worldRepository.updateWorldFeatureSettings", {{"id", "w"}, {"settings", {{"law", true}}}});
  EXPECT_EQ(result("moduleEntryTree.assemble", {{"worldId", "w"}, {"moduleId", "law"}})["uncategorized"]["entries"][0]
                ["entryId"],
            "entry_law");
  // An unknown world or module assembles to null rather than an error, since result still expects
  // status 200.
  EXPECT_EQ(result("moduleEntryTree.assemble", {{"worldId", "w2"}, {"moduleId", "m"}}), nullptr);
  EXPECT_EQ(result("moduleEntryTree.assemble", {{"worldId", "w"}, {"moduleId", "gone"}}), nullptr);
}

}  // namespace
}  // namespace lk::testing
