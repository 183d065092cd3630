// The timeline over the real server: the view of a stored world, its refusals past their bounds, era
// writes refusing a missing world with nothing stored, and era deletion announcing the entries it changed.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

// Each test gets its own temp data directory and server, then creates one world over RPC and keeps
// its id.
class TimelineRpc : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so dir exists before configIn reads its path and
  // server is running before client is taken from it.
  TimelineRpc() : server(configIn(dir)), client(server.client()) {
    // The world is created through the API, so it starts with whatever the server gives new
    // worlds, including the modules the deletion test picks from.
    worldId = call("worldLibrary.createWorld", {{"input", {{"name", "潮汐群岛"}}}}).body["result"]["id"];
  }
  static server::ServerConfig configIn(const TempDir& d) {
    server::ServerConfig config;
    config.dataDir = d.path();
    return config;
  }
  Answer call(const std::string& op, Json args) { return rpc(*client, op, args); }
  // Lists the stored eras of this fixture's world; tests use it to prove whether an era write left
  // anything behind.
  Json eras() { return call("timeline.listEras", {{"worldId", worldId}}).body["result"]; }

  TempDir dir;
  TestServer server;
  std::unique_ptr<httplib::Client> client;
  std::string worldId;
};

// An empty state on a fresh world shows the default twenty-year window, and one zoomIn action
// moves the zoom label to 1.6x.
TEST_F(TimelineRpc, AnswersTheViewAndRefusesRequestsPastTheirBounds) {
  const Answer loaded = call("timeline.load", {{"worldId", worldId}, {"state", Json::object()}});
  ASSERT_EQ(loaded.status, 200) << loaded.body.dump();
  EXPECT_EQ(loaded.body["result"]["view"]["visibleRange"]["label"], "前10年 — 10年");
  const Answer zoomed = call("timeline.view", {{"worldId", worldId}, {"state", Json::object()}, {"action", {{"type", "zoomIn"}}}});
  ASSERT_EQ(zoomed.status, 200) << zoomed.body.dump();
  EXPECT_EQ(zoomed.body["result"]["view"]["zoomLabel"], "1.6x");

  Json many = Json::array();
  // Six hundred module ids, used as a selection past its allowed size.
  for (int i = 0; i < 600; ++i) many.push_back("m" + std::to_string(i));
  struct Refusal {
    const char* name;
    std::string op;
    Json args;
    std::string code;
  };
  // Each case names an RPC, arguments that cross exactly one bound, and the error code expected;
  // the loop checks only that the status is in the 4xx range and the code matches.
  const std::vector<Refusal> cases = {
      {"search too long", "timeline.view", {{"worldId", worldId}, {"state", {{"search", std::string(500, 'a')}}}}, "INVALID_ARGUMENT"},
      {"too many modules chosen", "timeline.view", {{"worldId", worldId}, {"state", {{"selectedModuleIds", many}}}}, "INVALID_ARGUMENT"},
      {"an unknown action", "timeline.view", {{"worldId", worldId}, {"state", Json::object()}, {"action", {{"type", "explode"}}}}, "INVALID_ARGUMENT"},
      {"a missing world", "timeline.load", {{"worldId", "world_nowhere"}, {"state", Json::object()}}, "WORLD_NOT_FOUND"},
      {"a local date that is none", "timeline.chronicle", {{"worldId", worldId}, {"state", Json::object()}, {"localDate", "soon"}}, "INVALID_ARGUMENT"},
      {"an era of a missing world", "timeline.createEra", {{"worldId", "world_nowhere"}, {"era", {{"name", "王国"}}}}, "WORLD_NOT_FOUND"},
      {"an era name past a label", "timeline.createEra", {{"worldId", worldId}, {"era", {{"name", std::string(300, 'x')}}}}, "INVALID_ARGUMENT"},
      {"an era form without dates", "timeline.saveEraForm", {{"worldId", worldId}, {"form", {{"name", "王国"}}}}, "ERA_DATES_INCOMPLETE"},
  };
  for (const auto& c : cases) {
    // Tags any failure inside this iteration with the case name.
    SCOPED_TRACE(c.name);
    const Answer a = call(c.op, c.args);
    EXPECT_GE(a.status, 400);
    EXPECT_LT(a.status, 500);
    EXPECT_EQ(a.body["error"]["code"], c.code) << a.body.dump();
  }
  // None of the refused createEra or saveEraForm calls may have stored an era.
  EXPECT_TRUE(eras().empty());
}

// Deleting an era strips its id from each entry that lists it; the result and the event stream
// both name those entries.
TEST_F(TimelineRpc, DeletingAnEraAnnouncesTheEntriesItChanged) {
  // The era is created from a name alone.
  const std::string eraId = call("timeline.createEra", {{"worldId", worldId}, {"era", {{"name", "王国"}}}}).body["result"]["id"];
  const Json modules = call("moduleRepository.listByWorld", {{"worldId", worldId}}).body["result"];
  // The entry goes into the first module the new world has; the test stops if there is none.
  ASSERT_FALSE(modules.empty());
  const std::string now = "2026-12-13T00:00:00.000Z";
  const Answer created = call("entryRepository.create", {{"entry", {{"id", "entry_k"}, {"worldId", worldId}, {"moduleId", modules[0]["id"]},
                                                                   {"title", "国王"}, {"tags", Json::array()}, {"eraIds", {eraId}},
                                                                   {"fieldValues", Json::object()}, {"createdAt", now}, {"updatedAt", now}}}});
  ASSERT_EQ(created.status, 200) << created.body.dump();
  // The event reader is opened before the delete so the change event it causes can't be missed.
  EventReader events(server.port());
  const Answer deleted = call("timeline.deleteEra", {{"id", eraId}});
  ASSERT_EQ(deleted.status, 200) << deleted.body.dump();
  // The delete result lists the ids of entries whose eraIds were changed, here only the one entry.
  EXPECT_EQ(deleted.body["result"], Json::array({"entry_k"}));
  // waitFor(1) collects up to one event, and the assertion then demands exactly one, of kind
  // entry.
  const auto seen = events.waitFor(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["kind"], "entry");
  EXPECT_EQ(seen[0]["entityId"], "entry_k");
  EXPECT_TRUE(eras().empty());
  // The stored entry keeps no era ids after the deletion.
  EXPECT_EQ(call("entryRepository.getById", {{"id", "entry_k"}}).body["result"]["eraIds"], Json::array());
}

}  // namespace
}  // namespace lk::testing
