// The store over the real server: repository operations as RPC, their change events on the real
// event stream, stored documents passed through verbatim, and a program running without a database.
#include <gtest/gtest.h>

#include "core/store/schema.h"
#include "server/test_server.h"
#include "store/store_fixture.h"
#include "support/rpc_client.h"

namespace lk::testing {
namespace {

// Only the data folder is set. Pointing it at each test's temporary folder gives every server its
// own database.
server::ServerConfig inFolder(const std::filesystem::path& dir) {
  server::ServerConfig config;
  config.dataDir = dir;
  return config;
}

TEST(StoreRpc, WritesAnnounceTheirChangesOnTheEventStreamAfterCommit) {
  TempDir dir;
  TestServer server(inFolder(dir.path()));
  EventReader events(server.port());
  auto c = server.client();

  ASSERT_EQ(rpc(*c, "worldRepository.createWorld", {{"world", world("world_1")}}).status, 200);
  ASSERT_EQ(rpc(*c, "moduleRepository.create", {{"module", module("module_1", "world_1")}}).status, 200);
  // A visit is not announced; a failing write is not announced either.
  ASSERT_EQ(rpc(*c, "worldRepository.updateWorldVisit", {{"id", "world_1"}, {"route", "/world/world_1"}}).status, 200);
  // The duplicate create fails with ID_EXISTS. Like the visit above, it must add nothing to the
  // expected events below.
  ASSERT_EQ(rpc(*c, "moduleRepository.create", {{"module", module("module_1", "world_1")}}).body["error"]["code"],
            "ID_EXISTS");
  // The entry builder sets no sortOrder, yet the created entry is expected to come back with 1000.
  const Answer created = rpc(*c, "entryRepository.create", {{"entry", entry("entry_1", "world_1", "module_1")}});
  ASSERT_EQ(created.status, 200);
  EXPECT_EQ(created.body["result"]["sortOrder"], 1000);
  ASSERT_EQ(rpc(*c, "entryRepository.addTagToEntries", {{"ids", {"entry_1"}}, {"tag", "英雄"}}).status, 200);
  // A client-sent event is relayed. The expected copy lacks the "extra" key, so keys outside the
  // event's fields are not passed on.
  ASSERT_EQ(rpc(*c, "worldChangeBus.emit",
                {{"event", {{"kind", "tree"}, {"action", "created"}, {"worldId", "world_1"}, {"extra", 1}}}})
                .status,
            200);

  // Comparing the first five events with the whole list also checks their order. It also checks
  // that neither the visit nor the failed create put an event among them.
  const auto got = events.waitFor(5);
  const std::vector<Json> want = {
      {{"kind", "world"}, {"action", "created"}, {"worldId", "world_1"}, {"entityId", "world_1"}},
      {{"kind", "module"}, {"action", "created"}, {"worldId", "world_1"}, {"entityId", "module_1"}},
      {{"kind", "entry"}, {"action", "created"}, {"worldId", "world_1"}, {"entityId", "entry_1"}},
      {{"kind", "entry"}, {"action", "updated"}, {"worldId", "world_1"}, {"entityId", "entry_1"}},
      {{"kind", "tree"}, {"action", "created"}, {"worldId", "world_1"}},
  };
  EXPECT_EQ(got, want);

  // By the time an event arrives, its write is visible to any reader.
  const Answer visited = rpc(*c, "worldRepository.getWorldById", {{"id", "world_1"}});
  EXPECT_EQ(visited.body["result"]["lastVisitedRoute"], "/world/world_1");
  // The visit stored its route but left updatedAt at the builder's value, so a visit does not
  // count as an edit.
  EXPECT_EQ(visited.body["result"]["updatedAt"], "2026-01-01T00:00:00.000Z");

  // An unknown kind is refused with 400 INVALID_ARGUMENT instead of being relayed.
  const Answer bad = rpc(*c, "worldChangeBus.emit", {{"event", {{"kind", "weather"}, {"action", "created"}, {"worldId", "w"}}}});
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.body["error"]["code"], "INVALID_ARGUMENT");
}

TEST(StoreRpc, ListingsPassStoredDocumentsThroughVerbatim) {
  TempDir dir;
  TestServer server(inFolder(dir.path()));
  auto c = server.client();
  // The keys are out of sorted order and the text holds a float and a nested object. The byte
  // search below passes only if the stored text is returned as written rather than re-serialised.
  const std::string text =
      R"({"id":"entry_v","worldId":"w","moduleId":"m","title":"原样","sortOrder":8000,"weight":2.5,)"
      R"("updatedAt":"2026-02-01T00:00:00.000Z","zz":{"b":1,"a":[true,null]}})";
  ASSERT_EQ(rpc(*c, "worldRepository.createWorld", {{"world", world("w")}}).status, 200);
  ASSERT_EQ(rpc(*c, "moduleRepository.create", {{"module", module("m", "w")}}).status, 200);
  ASSERT_EQ(rpc(*c, "entryRepository.create", {{"entry", Json::parse(text)}}).status, 200);
  ASSERT_EQ(rpc(*c, "entryRepository.create", {{"entry", entry("entry_w", "w", "m")}}).status, 200);

  // Posted by hand rather than through rpc(), so the raw body and the Content-Type header can be
  // checked.
  auto res = c->Post("/rpc/entryRepository.listByWorld", R"({"worldId":"w"})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_NE(res->body.find(text), std::string::npos) << res->body;
  const Json listed = Json::parse(res->body)["result"];
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["id"], "entry_v");  // newest first
  // entry_w had no sortOrder and the module already held 8000, so it was placed one step later at
  // 9000.
  EXPECT_EQ(listed[1]["sortOrder"], 9000);

  const Answer found = rpc(*c, "entryRepository.searchInWorld", {{"worldId", "w"}, {"query", "原样"}});
  EXPECT_EQ(found.body["result"], Json::array({Json::parse(text)}));

  // Deleting an unknown module answers false, not an error.
  EXPECT_EQ(rpc(*c, "moduleRepository.delete", {{"id", "m_none"}}).body, (Json{{"result", false}}));
  // Module m still holds two entries, so its delete is refused with 422, and the code is repeated
  // as the message.
  const Answer hasEntries = rpc(*c, "moduleRepository.delete", {{"id", "m"}});
  EXPECT_EQ(hasEntries.status, 422);
  EXPECT_EQ(hasEntries.body["error"], (Json{{"code", "MODULE_HAS_ENTRIES"}, {"message", "MODULE_HAS_ENTRIES"}}));
}

TEST(StoreRpc, AProgramWithoutADatabaseStartsReadsEmptyAndRefusesWrites) {
  TempDir dir;
  // A directory sits where the database file should be, so opening fails and the server must run
  // with no database.
  std::filesystem::create_directories(dir.path() / store::kDatabaseFileName);  // in the way of the file
  LogCapture log;
  TestServer server(inFolder(dir.path()));
  auto c = server.client();
  EXPECT_EQ(rpc(*c, "worldRepository.listWorlds", Json::object()).body, (Json{{"result", Json::array()}}));
  EXPECT_EQ(rpc(*c, "entryRepository.listByWorld", {{"worldId", "w"}}).body, (Json{{"result", Json::array()}}));
  EXPECT_EQ(rpc(*c, "worldRepository.exists", {{"id", "w"}}).body, (Json{{"result", false}}));
  const Answer create = rpc(*c, "worldRepository.createWorld", {{"world", world("world_1")}});
  // Writes fail with 503 and a message naming the action, while the reads above answered empty.
  EXPECT_EQ(create.status, 503);
  EXPECT_EQ(create.body["error"]["message"], "IndexedDB is not available. Cannot create world.");
  EXPECT_TRUE(log.contains("Failed to initialize IndexedDB:"));
  // The directory is left as it was; startup does not remove it to make room.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / store::kDatabaseFileName));
}

TEST(StoreRpc, DataSurvivesARestart) {
  TempDir dir;
  {
    TestServer server(inFolder(dir.path()));
    auto c = server.client();
    ASSERT_EQ(rpc(*c, "worldRepository.createWorld", {{"world", world("world_kept")}}).status, 200);
  }
  // This server opens only after the first one was destroyed at the end of the block, so the world
  // must have been read back from the file.
  TestServer again(inFolder(dir.path()));
  auto c = again.client();
  EXPECT_EQ(rpc(*c, "worldRepository.exists", {{"id", "world_kept"}}).body["result"], true);
}

}  // namespace
}  // namespace lk::testing
