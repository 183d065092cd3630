// The calendar services over the real server: the page's load and reform with the change events the
// reform publishes after its commit, the index read and rebuilt through temporalIndex, and writes
// that name another world's calendar refused with nothing stored.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

TEST(CalendarRpc, LoadReformIndexAndRefusalsOverHttp) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  auto c = server.client();
  const std::string w = rpc(*c, "worldLibrary.createWorld", {{"input", {{"name", "群岛"}}}}).body["result"]["id"];
  const std::string other = rpc(*c, "worldLibrary.createWorld", {{"input", {{"name", "别处"}}}}).body["result"]["id"];
  EventReader events(server.port());

  const Answer load = rpc(*c, "calendarPage.load", {{"worldId", w}});
  ASSERT_EQ(load.status, 200) << load.body.dump();
  const Json page = load.body["result"];
  EXPECT_EQ(page["system"]["name"], "默认历法");
  EXPECT_EQ(page["regime"]["name"], "默认制度");
  EXPECT_EQ(rpc(*c, "calendarPage.load", {{"worldId", w}}).body["result"]["regime"]["id"], page["regime"]["id"]);
  EXPECT_EQ(rpc(*c, "calendarRepository.listSystemsByWorld", {{"worldId", w}}).body["result"].size(), 1u);
  EXPECT_EQ(rpc(*c, "calendarPage.load", {{"worldId", "world_missing"}}).body["error"]["code"], "WORLD_NOT_FOUND");

  const Answer preview = rpc(*c, "calendarPage.preview", {{"worldId", w}, {"editor", page["editor"]}});
  ASSERT_EQ(preview.status, 200) << preview.body.dump();
  EXPECT_EQ(preview.body["result"]["cards"].size(), 9u);

  Json editor = page["editor"];
  editor["name"] = "新历";
  editor["effectiveFromDay"] = 3600;
  editor["reformYear"] = 10;
  const Answer reform = rpc(*c, "calendarPage.createReform", {{"worldId", w}, {"editor", editor}});
  ASSERT_EQ(reform.status, 200) << reform.body.dump();
  const Json made = reform.body["result"];
  EXPECT_EQ(made["entry"]["title"], "新历启用");
  const std::vector<Json> announced = events.waitFor(2);
  ASSERT_GE(announced.size(), 2u);
  EXPECT_EQ(announced[0], Json({{"kind", "module"}, {"action", "created"}, {"worldId", w}, {"entityId", made["module"]["id"]}}));
  EXPECT_EQ(announced[1], Json({{"kind", "entry"}, {"action", "created"}, {"worldId", w}, {"entityId", made["entry"]["id"]}}));

  // The reform entry's row is in the index, read in day order, and a rebuild keeps it as it is.
  const Json rows = rpc(*c, "temporalIndex.listByWorld", {{"worldId", w}}).body["result"];
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["absoluteDayStart"], "3600");
  EXPECT_EQ(rpc(*c, "temporalIndex.rebuildForWorld", {{"worldId", w}}).body["result"], 1);
  EXPECT_EQ(rpc(*c, "temporalIndex.listByWorld", {{"worldId", w}}).body["result"], rows);
  EXPECT_EQ(rpc(*c, "temporalIndex.listByEntry", {{"worldId", other}, {"entryId", made["entry"]["id"]}}).body["result"],
            Json::array());
  EXPECT_EQ(rpc(*c, "temporalIndex.rebuildForWorld", {{"worldId", "world_missing"}}).body["error"]["code"],
            "WORLD_NOT_FOUND");

  // Saving right after the reform with the count the page holds goes through; without it, refused.
  Json next = made["editor"];
  next["name"] = "新历（修订）";
  EXPECT_EQ(rpc(*c, "calendarPage.saveRules", {{"worldId", w}, {"editor", next}}).body["error"]["code"],
            "CALENDAR_REGIME_REFERENCED");
  const Answer saved = rpc(*c, "calendarPage.saveRules",
                           {{"worldId", w}, {"editor", next}, {"referenceCount", made["referenceCount"]}});
  ASSERT_EQ(saved.status, 200) << saved.body.dump();
  EXPECT_EQ(saved.body["result"]["regime"]["reformEventId"], made["entry"]["id"]);

  // Another world's calls cannot reach or overwrite this world's calendar.
  const Json before = rpc(*c, "calendarRepository.listRegimesByWorld", {{"worldId", w}}).body["result"];
  Json foreign = made["regime"];
  foreign["name"] = "劫持";
  const Answer hijack = rpc(*c, "calendarRepository.upsertRegime", {{"worldId", other}, {"regime", foreign}});
  EXPECT_NE(hijack.status, 200);
  EXPECT_EQ(rpc(*c, "calendarRepository.getRegime", {{"worldId", other}, {"id", made["regime"]["id"]}}).body["result"],
            Json());
  EXPECT_EQ(rpc(*c, "calendarRepository.countTemporalReferences", {{"worldId", other}, {"regimeId", made["regime"]["id"]}})
                .body["result"],
            0);
  Json theirEditor = rpc(*c, "calendarPage.load", {{"worldId", other}}).body["result"]["editor"];
  theirEditor["regimeId"] = made["regime"]["id"];
  EXPECT_NE(rpc(*c, "calendarPage.saveRules", {{"worldId", other}, {"editor", theirEditor}}).status, 200);
  EXPECT_NE(rpc(*c, "calendarPage.createReform", {{"worldId", other}, {"editor", theirEditor}}).status, 200);
  EXPECT_EQ(rpc(*c, "calendarRepository.listRegimesByWorld", {{"worldId", w}}).body["result"], before);
}

}  // namespace
}  // namespace lk::testing
