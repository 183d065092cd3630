// The stored text measures behind the statistics (kept at every write, repaired for files from before
// them, bypassed for entries written around the program), and the report operation as the server
// answers it: read-only, a missing world refused.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/store/database.h"
#include "core/store/entry_text_measure.h"
#include "core/worlds/world_statistics.h"
#include "server/test_server.h"
#include "statistics/statistics_fixture.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

// Reads the measure row directly and returns -1 when the entry has none, so a missing row can be
// told apart from a stored length of zero.
std::int64_t storedLength(store::Database& db, const std::string& id) {
  auto s = db.connection().prepare("SELECT textLength FROM entries__measure WHERE id = ?1");
  s.bind(1, id);
  return s.step() ? s.integer(0) : -1;
}

// Takes the total from the statistics report of world "w", so it reflects what the report computes
// rather than the measure table alone.
std::int64_t totalLength(store::Store& store) {
  return worlds::worldStatistics(store, "w")["summary"]["totalTextLength"].get<std::int64_t>();
}

TEST(StatisticsMeasures, KeptAtEveryWriteAndDroppedWithTheEntry) {
  store::Store store(store::Database::openMemory());
  store::Database& db = *store.database();
  FixtureWorld w(db, "w");
  w.module("a", "人物");
  w.entry("e1", "a", "王都");
  EXPECT_EQ(storedLength(db, "e1"), 2);
  // Rewriting e1 replaces its measure rather than adding to it: title 王都旧城 (4) plus notes 城墙 (2)
  // gives 6, not 2 + 6.
  w.entry("e1", "a", "王都旧城", {{"updatedAt", "2026-03-02T00:00:00.000Z"}, {"notes", "城墙"}});
  EXPECT_EQ(storedLength(db, "e1"), 6);
  EXPECT_EQ(totalLength(store), 6);
  // Removing the entry through the table also drops its measure row, so the lookup gives -1 and
  // the total falls to 0.
  db.table("entries").remove("e1");
  EXPECT_EQ(storedLength(db, "e1"), -1);
  EXPECT_EQ(totalLength(store), 0);
}

TEST(StatisticsMeasures, EntriesWrittenAroundTheProgramAreMeasuredFromTheirDocuments) {
  store::Store store(store::Database::openMemory());
  store::Database& db = *store.database();
  FixtureWorld w(db, "w");
  w.module("a", "人物");
  w.entry("e1", "a", "王都");
  // As the sqlite3 shell would: no measure row for a new entry, a stale one for a rewritten entry.
  db.connection().exec(
      R"(INSERT INTO entries (id, doc) VALUES ('e2', '{"id":"e2","worldId":"w","moduleId":"a","title":"北境","summary":"寒地","updatedAt":"2026-04-01T00:00:00.000Z"}');)"
      R"(UPDATE entries SET doc = json_set(doc, '$.title', '王都新城', '$.updatedAt', '2026-04-02T00:00:00.000Z') WHERE id = 'e1';)");
  const Json report = worlds::worldStatistics(store, "w");
  // Neither entry has a fitting measure row, yet the total is 4 + 4: e2's title 北境 and summary 寒地
  // (2 + 2) plus e1's new title 王都新城 (4). The report therefore measures from the documents, not
  // from e1's stale value of 2.
  EXPECT_EQ(report["summary"]["totalTextLength"], 4 + 4);
  // The newest updatedAt is the one json_set wrote into e1's document, so the report reads it from
  // the rewritten document.
  EXPECT_EQ(report["summary"]["latestUpdatedAt"], "2026-04-02T00:00:00.000Z");
  // After the rewrite e1 has neither summary nor notes, while e2 has a summary, so the second
  // suggestion counts one entry.
  EXPECT_EQ(report["suggestions"][1]["title"], "1 个条目还缺少简介或备注");
}

TEST(StatisticsMeasures, AFileFromBeforeTheMeasuresGetsThemWhenOpened) {
  TempDir dir;
  const auto file = dir.path() / "old.sqlite3";
  {
    store::Store store(file);
    FixtureWorld w(*store.database(), "w");
    w.module("a", "人物");
    w.entry("e1", "a", "王都", {{"summary", "旧都 城"}});
    // Dropping the measure table makes the file look like one written before the measures existed.
    store.database()->connection().exec("DROP TABLE entries__measure;");
  }
  store::Store store(file);
  // Reopening rebuilds the row: title 王都 (2) plus summary 旧都 城 gives 5, so the space inside the
  // summary is not counted.
  EXPECT_EQ(storedLength(*store.database(), "e1"), 5);
  EXPECT_EQ(totalLength(store), 5);
}

TEST(StatisticsReportOperation, ReadsWithoutWritingAndRefusesAMissingWorld) {
  store::Store store(store::Database::openMemory());
  store::Database& db = *store.database();
  FixtureWorld w(db, "w");
  w.module("a", "人物");
  w.entry("e1", "a", "王都");
  // total_changes() counts the rows changed on this connection, so an equal count afterwards shows
  // the report wrote nothing.
  const std::int64_t before = db.connection().queryInteger("SELECT total_changes()");
  worlds::worldStatistics(store, "w");
  EXPECT_EQ(db.connection().queryInteger("SELECT total_changes()"), before);
  // FAIL is reached only if the call returns instead of throwing.
  try {
    worlds::worldStatistics(store, "nowhere");
    FAIL() << "a missing world was answered";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_NOT_FOUND");
  }
}

TEST(StatisticsReportOperation, AnswersOverTheServer) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  {
    FixtureWorld w(*server.app().store.database(), "w");
    w.module("a", "人物");
    w.entry("e1", "a", "王都", {{"summary", "旧都"}});
    w.entry("e2", "a", "北境");
    w.relation("e1", "e2", "接壤");
  }
  auto client = server.client();
  struct Case {
    const char* name;
    Json args;
    int status;
    const char* pointer;
    Json want;
  };
  // A missing world answers 422, while an absent or non-string worldId answers 400. Both entries
  // have one relation each, so the tie is settled by title and 北境 is expected first.
  const Case cases[] = {
      {"the report", {{"worldId", "w"}}, 200, "/result/summary/relationCount", 1},
      {"ties of the most connected by collation", {{"worldId", "w"}}, 200, "/result/topConnectedEntries/0/title", "北境"},
      {"a missing world", {{"worldId", "nowhere"}}, 422, "/error/code", "WORLD_NOT_FOUND"},
      {"no world id", Json::object(), 400, "/error/code", "INVALID_ARGUMENT"},
      {"a world id of the wrong kind", {{"worldId", 7}}, 400, "/error/code", "INVALID_ARGUMENT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer a = rpc(*client, "statistics.report", c.args);
    EXPECT_EQ(a.status, c.status);
    // The ASSERT ends the test with the whole body printed when the pointer is absent, before at()
    // would throw.
    ASSERT_TRUE(a.body.contains(Json::json_pointer(c.pointer))) << a.body.dump();
    EXPECT_EQ(a.body.at(Json::json_pointer(c.pointer)), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
