// The resume position: which routes are remembered, the labels of places, the resume address, and
// that remembering a visit touches only the visit fields and announces nothing.
#include <gtest/gtest.h>

#include "core/store/world_repository.h"
#include "core/worlds/visit_history.h"
#include "core/worlds/world_library.h"
#include "server/test_server.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// The id is the first path segment after "/world/", percent-decoded after the path is split:
// "a%2Fb" gives "a/b". The query and fragment are ignored, and a scheme and host are allowed. A
// missing or empty segment, a different prefix, a relative path, a malformed escape or decoded
// bytes that are not UTF-8 all give nullopt.
TEST(VisitHistory, WorldIdsComeFromWorldPathsOnly) {
  struct Case {
    std::string url;
    std::optional<std::string> want;
  };
  const std::vector<Case> cases = {
      {"/world/w1", "w1"},
      {"/world/w1/entries/e1?tab=2#top", "w1"},
      {"/world/%E6%B5%8B%E8%AF%95/timeline", "测试"},
      {"/world/a%2Fb/map", "a/b"},
      {"http://127.0.0.1:9/world/w2/map", "w2"},
      {"/world/", std::nullopt},
      {"/world//map", std::nullopt},
      {"/worlds/w1/map", std::nullopt},
      {"/app?world=/world/w1", std::nullopt},
      {"/world/%E6%B5/map", std::nullopt},  // an escape that is no UTF-8
      {"/world/%zz/map", std::nullopt},
      {"world/w1/map", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(worlds::parseWorldIdFromPath(c.url), c.want);
  }
}

// A route is safe only with a segment after the world id, so "/world/w1" and "/world/w1/" fail,
// and a slash inside the query does not count as one. The creation forms entries/new and
// modules/new, and anything beneath them, are refused, while an existing module's schema page is
// accepted.
TEST(VisitHistory, OnlyWorkspaceRoutesThatAreNoNewFormsAreSafe) {
  struct Case {
    std::string url;
    bool want;
  };
  const std::vector<Case> cases = {
      {"/world/w1/timeline", true},
      {"/world/w1/entries/e1?from=list", true},
      {"/world/w1/first-role", true},
      {"/world/w1", false},
      {"/world/w1/", false},
      {"/world/w1?x=/a", false},
      {"/world/w1/entries/new", false},
      {"/world/w1/entries/new?moduleId=m1", false},
      {"/world/w1/modules/new", false},
      {"/world/w1/modules/new/schema", false},
      {"/world/w1/modules/m1/schema", true},
      {"/app", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(worlds::isSafeResumeRoute(c.url), c.want);
  }
}

// The rules are tried in order and the first match decides, so ".../entries/timeline" gets the
// entry-editing label. An empty route gets the overview label, and a trailing slash or an unknown
// segment falls back to the generic workspace label.
TEST(VisitHistory, LocationLabelsFollowTheFirstMatchingEnd) {
  struct Case {
    std::string route, want;
  };
  const std::vector<Case> cases = {
      {"", "世界概览"},
      {"/world/w/map/m1/edit", "世界地图编辑"},
      {"/world/w/entries/e1", "设定编辑"},
      {"/world/w/entries/e1?tab=relations", "设定编辑"},
      {"/world/w/modules/m1/schema", "设定卡编辑"},
      {"/world/w/outcomes", "世界成果"},
      {"/world/w/relations", "人物与设定关系"},
      {"/world/w/timeline", "时间线"},
      {"/world/w/map", "世界地图"},
      {"/world/w/writing", "写作辅助"},
      {"/world/w/consistency", "设定检查"},
      {"/world/w/ecology", "角色生态沙盒"},
      {"/world/w/entries", "设定资料"},
      {"/world/w/modules", "分类与模板"},
      {"/world/w/materials", "资料整理台"},
      {"/world/w/collections", "资料分组"},
      {"/world/w/statistics", "世界统计"},
      {"/world/w/annotations", "创作批注"},
      {"/world/w/calendar", "历法"},
      {"/world/w/settings", "功能与数据"},
      {"/world/w/first-role", "第一位角色"},
      {"/world/w/entries/timeline", "设定编辑"},  // the earlier rule wins
      {"/world/w/timeline/", "世界工作区"},
      {"/world/w/guide", "世界工作区"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    EXPECT_EQ(worlds::getLocationLabel(c.route), c.want);
  }
}

// A null world resumes at /app. Otherwise the stored route is used verbatim, query included, only
// when it belongs to the same world id and is safe; in every other case the result is
// "/world/<id>".
TEST(VisitHistory, TheResumeUrlIsTheStoredSafeRouteOfTheSameWorld) {
  struct Case {
    std::string name;
    Json world;
    std::string want;
  };
  const std::vector<Case> cases = {
      {"no world", nullptr, "/app"},
      {"never visited", {{"id", "w1"}}, "/world/w1"},
      {"stored route with query", {{"id", "w1"}, {"lastVisitedRoute", "/world/w1/entries?tag=英雄"}},
       "/world/w1/entries?tag=英雄"},
      {"route of another world", {{"id", "w1"}, {"lastVisitedRoute", "/world/w2/timeline"}}, "/world/w1"},
      {"unsafe route", {{"id", "w1"}, {"lastVisitedRoute", "/world/w1/entries/new"}}, "/world/w1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::getResumeUrl(c.world), c.want);
  }
}

// A plain WorldsTest fixture that provides the store and database helpers used below.
class VisitRecording : public WorldsTest {};

// One world is created, then several routes are recorded against it to see which ones are stored
// and what else changes.
TEST_F(VisitRecording, WritesOnlyTheVisitFieldsAndNeverCreatesAWorld) {
  worlds::WorldInput input;
  input.name = "访问";
  const Json created = worlds::WorldLibrary(store).createWorld(input);
  const std::string id = created["id"];

  // A safe route of an existing world is recorded and returns true.
  EXPECT_TRUE(worlds::recordVisit(store, "/world/" + id + "/relations?focus=e1"));
  Json stored = *db().table("worlds").get(id);
  EXPECT_EQ(stored["lastVisitedRoute"], "/world/" + id + "/relations?focus=e1");
  // updatedAt is unchanged, so a visit does not count as an edit; lastVisitedAt, compared as a
  // string, is later than creation.
  EXPECT_EQ(stored["updatedAt"], created["updatedAt"]);
  EXPECT_GT(stored["lastVisitedAt"].get<std::string>(), created["updatedAt"].get<std::string>());
  // Removing just the two visit fields must give back the record exactly as created, which proves
  // no other field was touched.
  Json without = stored;
  without.erase("lastVisitedRoute");
  without.erase("lastVisitedAt");
  EXPECT_EQ(without, created);

  // Routes that are not safe return false and leave the earlier stored route in place.
  EXPECT_FALSE(worlds::recordVisit(store, "/world/" + id));
  EXPECT_FALSE(worlds::recordVisit(store, "/world/" + id + "/entries/new"));
  EXPECT_EQ((*db().table("worlds").get(id))["lastVisitedRoute"], "/world/" + id + "/relations?focus=e1");

  // A visit to an unknown world is ignored rather than creating a record for it.
  worlds::recordVisit(store, "/world/world_missing/timeline");
  EXPECT_FALSE(db().table("worlds").exists("world_missing"));
}

// Visits recorded through the running server must emit no change event, unlike creating or
// deleting a world.
TEST(VisitRecordingOverHttp, AnnouncesNoChange) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  // The event reader is connected before any call, so it receives every event from the creation
  // onward.
  EventReader events(server.port());
  auto c = server.client();
  const Answer made = rpc(*c, "worldLibrary.createWorld", {{"input", {{"name", "无声"}}}});
  ASSERT_EQ(made.status, 200);
  const std::string id = made.body["result"]["id"];
  // The record call answers true, so the visit was stored even though nothing is announced for it.
  const Answer visit = rpc(*c, "worldVisitHistory.record", {{"url", "/world/" + id + "/timeline"}});
  EXPECT_EQ(visit.body["result"], true);
  ASSERT_EQ(rpc(*c, "worldLibrary.deleteWorld", {{"id", id}}).status, 200);

  // Events arrive in order: had the visit been announced, it would sit between these two.
  const auto got = events.waitFor(2);
  // Only the creation and the deletion are expected; had the visit been announced, it would have
  // been the second event received and the comparison would fail.
  const std::vector<Json> want = {
      {{"kind", "world"}, {"action", "created"}, {"worldId", id}, {"entityId", id}},
      {{"kind", "world"}, {"action", "deleted"}, {"worldId", id}, {"entityId", id}},
  };
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace lk::testing
