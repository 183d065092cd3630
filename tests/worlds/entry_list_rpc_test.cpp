// The entry list over the real server: the page query with its bounds, and each write with the change
// events it publishes after its commit — none for a refusal or a failure, none when nothing changed.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "worlds/entry_list_fixture.h"

namespace lk::testing {
namespace {

class EntryListRpc : public ::testing::Test {
 protected:
  // Members are built in declaration order, not the order of this list, so dir exists before
  // server reads its path and server exists before client is taken from it; reordering the fields
  // below would break this.
  EntryListRpc() : server(configIn(dir)), client(server.client()) {
    // The world is written straight into the store rather than through the API, so every test
    // starts from the same known entries.
    putEntryListWorld(*server.app().store.database());
  }

  static server::ServerConfig configIn(const TempDir& d) {
    server::ServerConfig config;
    config.dataDir = d.path();
    return config;
  }

  // Prefixes the service name, so call("query", …) sends "entryList.query".
  Answer call(const std::string& op, Json args) { return rpc(*client, "entryList." + op, args); }
  // Sets worldId to "w1" over whatever extra held; for example q({{"limit", 2}}) gives {"limit":
  // 2, "worldId": "w1"}.
  static Json q(Json extra = Json::object()) {
    extra["worldId"] = "w1";
    return extra;
  }

  // Declared before server, which takes its path in the constructor.
  TempDir dir;
  TestServer server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(EntryListRpc, QueryAnswersOnePageAndRefusesQueriesPastTheirBounds) {
  // total counts all three matches in mChar while rows is cut to the limit of 2.
  const Answer first = call("query", {{"query", q({{"moduleId", "mChar"}, {"limit", 2}})}});
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["result"]["total"], 3);
  EXPECT_EQ(first.body["result"]["rows"].size(), 2u);
  // Offset 2 with limit 2 over those three rows leaves one, and the rows operation answers without
  // a tree.
  const Answer window = call("rows", {{"query", q({{"moduleId", "mChar"}, {"offset", 2}, {"limit", 2}})}});
  ASSERT_EQ(window.status, 200) << window.body.dump();
  EXPECT_EQ(window.body["result"]["rows"].size(), 1u);
  EXPECT_FALSE(window.body["result"].contains("tree"));
  EXPECT_EQ(call("displayedIds", {{"query", q({{"sortMode", "title"}})}}).body["result"],
            Json({"c1", "f1", "c2", "f2", "c3"}));

  Json manyFilters = Json::object();
  // i runs from 0 up to kMaxFieldFilters inclusive, giving one filter more than the bound allows.
  for (std::size_t i = 0; i <= worlds::kMaxFieldFilters; ++i) manyFilters["k" + std::to_string(i)] = {{"op", "empty"}};
  struct Refusal {
    const char* name;
    Json args;
    std::string code;
  };
  const std::vector<Refusal> cases = {
      {"page too large", {{"query", q({{"limit", 100000}})}}, "INVALID_ARGUMENT"},
      {"search too long", {{"query", q({{"q", std::string(5000, 'a')}})}}, "INVALID_ARGUMENT"},
      {"too many field filters", {{"query", q({{"fieldFilters", manyFilters}})}}, "INVALID_ARGUMENT"},
      {"query that is no object", {{"query", "w1"}}, "INVALID_ARGUMENT"},
      {"missing world", {{"query", {{"worldId", "nowhere"}}}}, "WORLD_NOT_FOUND"},
  };
  // Every refusal must be a client error, 400 to 499, carrying the expected code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer a = call("query", c.args);
    EXPECT_GE(a.status, 400);
    EXPECT_LT(a.status, 500);
    EXPECT_EQ(a.body["error"]["code"], c.code) << a.body.dump();
  }
}

TEST_F(EntryListRpc, EachWriteAnnouncesWhatItChangedAfterItsCommit) {
  // Opened before any write so that no published event is missed.
  EventReader events(server.port());
  struct Step {
    const char* name;
    const char* op;
    Json args;
    std::string code;  // "" for success
  };
  const Json inModule = q({{"moduleId", "mChar"}});
  // Steps run in order on what the earlier ones left: once c3 has gone to the top, moving it up
  // changes nothing and so publishes nothing.
  const std::vector<Step> steps = {
      {"move to the top", "moveEntry", {{"query", q()}, {"entryId", "c3"}, {"direction", "top"}}, ""},
      {"move that changes nothing", "moveEntry", {{"query", q()}, {"entryId", "c3"}, {"direction", "up"}}, ""},
      {"move of another world's entry", "moveEntry", {{"query", q()}, {"entryId", "o1"}, {"direction", "up"}},
       "ENTRY_NOT_FOUND"},
      {"drag order", "reorderEntriesByIds", {{"query", q()}, {"ids", {"f2", "f1"}}}, ""},
      {"add a tag", "batchAddTag", {{"query", q()}, {"ids", {"c1", "c2"}}, {"tag", "hero"}}, ""},
      {"remove a tag none has", "batchRemoveTag", {{"query", q()}, {"ids", {"f1"}}, {"tag", "无"}}, ""},
      {"blank tag", "batchAddTag", {{"query", q()}, {"ids", {"c1"}}, {"tag", " "}}, "INVALID_ARGUMENT"},
      {"file in a folder", "batchSetTreeFolder", {{"query", inModule}, {"moduleId", "mChar"}, {"ids", {"c3"}}, {"folderId", "F3"}},
       ""},
      {"file in a missing folder", "batchSetTreeFolder",
       {{"query", inModule}, {"moduleId", "mChar"}, {"ids", {"c1", "c3"}}, {"folderId", "nope"}},
       "ENTRY_BATCH_TREE_FOLDER_FAILED"},
      {"take out of folders", "batchSetTreeFolder", {{"query", inModule}, {"moduleId", "mChar"}, {"ids", {"c3"}}}, ""},
      {"delete", "batchDelete", {{"query", q()}, {"ids", {"f2", "law1"}}}, ""},
      {"unmark a favourite", "setFavorite", {{"worldId", "w1"}, {"entryId", "c1"}, {"favorite", false}}, ""},
      {"favourite of another world's entry", "setFavorite", {{"worldId", "w1"}, {"entryId", "o1"}, {"favorite", true}},
       "ENTRY_NOT_FOUND"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    const Answer a = call(s.op, s.args);
    // An empty code expects status 200; otherwise only the error code is checked.
    if (s.code.empty()) {
      EXPECT_EQ(a.status, 200) << a.body.dump();
    } else {
      EXPECT_EQ(a.body["error"]["code"], s.code) << a.body.dump();
    }
  }
  auto event = [](const char* kind, const char* action, const std::string& id) {
    return Json{{"kind", kind}, {"action", action}, {"worldId", "w1"}, {"entityId", id}};
  };
  // Events come in step order, only from writes that changed something: the top move gives c3, the
  // drag order f2, the tag c1, both folder writes a tree update of mChar, the delete an entry and
  // a relation event for f2, and the favourite c1. No-op, refused and failed steps add none.
  const std::vector<Json> want = {event("entry", "updated", "c3"),   event("entry", "updated", "f2"),
                                  event("entry", "updated", "c1"),   event("tree", "updated", "mChar"),
                                  event("tree", "updated", "mChar"), event("entry", "deleted", "f2"),
                                  event("relation", "deleted", "f2"),
                                  event("entry", "updated", "c1")};
  // The lists are compared in order, so a missing, extra or reordered event among these fails the
  // test.
  EXPECT_EQ(events.waitFor(want.size()), want);

  // The filter HERO finds the two entries given the tag hero, so tag matching ignores case here.
  const Json tagged = call("query", {{"query", q({{"tag", "HERO"}})}}).body["result"];
  EXPECT_EQ(tagged["total"], 2);
  // Custom order after every step: f2 and law1 are gone, and the rest keep the order the moves and
  // the drag left.
  EXPECT_EQ(call("displayedIds", {{"query", q({{"sortMode", "custom"}})}}).body["result"],
            Json({"f1", "c3", "c1", "c2"}));
}

}  // namespace
}  // namespace lk::testing
