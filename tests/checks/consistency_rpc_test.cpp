// The check over the real server: the answer to run holds the report with the active and the ignored
// issues, which are all the page lists, and not the whole list over again; the stored report still
// counts every issue.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

TEST(ConsistencyRpc, RunAnswersTheActiveAndTheIgnoredIssues) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  auto c = server.client();
  ASSERT_EQ(rpc(*c, "worldRepository.createWorld", {{"world", {{"id", "w"}, {"name", "检查之地"}}}}).status, 200);
  auto& db = *server.app().store.database();
  db.table("modules").put({{"id", "mod_a"}, {"worldId", "w"}, {"name", "人物"}, {"fields", Json::array()}});
  // Three entries without a summary (three suggestions) and one whose module is gone (an error).
  for (const char* id : {"e1", "e2", "e3"}) {
    db.table("entries").put({{"id", id}, {"worldId", "w"}, {"moduleId", "mod_a"}, {"title", std::string("条目") + id}});
  }
  db.table("entries").put(
      {{"id", "e4"}, {"worldId", "w"}, {"moduleId", "mod_gone"}, {"title", "孤儿"}, {"summary", "有简介"}});

  const Answer first = rpc(*c, "consistency.run", {{"worldId", "w"}, {"scopes", {"entry"}}});
  ASSERT_EQ(first.status, 200) << first.body.dump();
  const Json& active = first.body["result"]["activeIssues"];
  ASSERT_EQ(active.size(), 4u);
  const Answer ignored = rpc(*c, "consistency.ignoreIssue", {{"worldId", "w"}, {"issue", active[1]}});
  ASSERT_EQ(ignored.status, 200) << ignored.body.dump();

  const Answer second = rpc(*c, "consistency.run", {{"worldId", "w"}, {"scopes", {"entry"}}});
  ASSERT_EQ(second.status, 200) << second.body.dump();
  const Json& result = second.body["result"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : result.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"report", "activeIssues", "ignoredIssues"}));
  std::vector<std::string> activeIds, ignoredIds;
  for (const auto& i : result["activeIssues"]) activeIds.push_back(i["id"]);
  for (const auto& i : result["ignoredIssues"]) ignoredIds.push_back(i["id"]);
  EXPECT_EQ(activeIds, (std::vector<std::string>{active[0]["id"], active[2]["id"], active[3]["id"]}));
  EXPECT_EQ(ignoredIds, (std::vector<std::string>{active[1]["id"]}));
  EXPECT_EQ(result["activeIssues"][0]["severity"], "error");
  EXPECT_EQ(result["report"]["totalIssues"], 4);
  EXPECT_EQ(result["report"]["ignoredCount"], 1);

  const Answer last = rpc(*c, "consistency.getLastReport", {{"worldId", "w"}});
  EXPECT_EQ(last.body["result"], result["report"]);
}

}  // namespace
}  // namespace lk::testing
