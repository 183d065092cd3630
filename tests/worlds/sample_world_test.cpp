// The sample world: recognised by its source or tag, created once with its nine entries and six
// relations, found again in the database, and created only once when asked for twice at once.
#include <gtest/gtest.h>

#include <thread>

#include "core/common/core_error.h"
#include "core/store/entry_repository.h"
#include "core/store/schema.h"
#include "core/worlds/sample_world.h"
#include "core/worlds/world_library.h"
#include "server/test_server.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// Uses the worlds fixture unchanged; the tests rely on its store, clock and row helpers.
class SampleWorld : public WorldsTest {};

TEST(SampleRecognition, BySourceOrByTheMarkerTag) {
  struct Case {
    std::string name;
    Json world;
    bool want;
  };
  // A world counts as the sample by sample source with id sky-era-v1, or by the exact tag 官方示例. A
  // tag with surrounding spaces is not trimmed, so it does not count.
  const std::vector<Case> cases = {
      {"source and id", {{"sourceType", "sample"}, {"sourceId", "sky-era-v1"}, {"tags", Json::array()}}, true},
      {"other sample id", {{"sourceType", "sample"}, {"sourceId", "other"}, {"tags", Json::array()}}, false},
      {"user world tagged", {{"sourceType", "user"}, {"tags", {"我的", "官方示例"}}}, true},
      {"tag with blanks", {{"sourceType", "user"}, {"tags", {" 官方示例 "}}}, false},
      {"plain user world", {{"sourceType", "user"}, {"tags", Json::array()}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::isSampleWorld(c.world), c.want);
  }
}

TEST_F(SampleWorld, IsCreatedWithItsEntriesInOrderAndItsRelations) {
  const auto sample = worlds::getOrCreateSample(store);
  EXPECT_TRUE(sample.created);
  const Json world = *db().table("worlds").get(sample.id);
  EXPECT_EQ(world["name"], "苍穹纪元（示例）");
  EXPECT_EQ(world["genre"], "奇幻冒险");
  EXPECT_EQ(world["tags"], Json::array({"官方示例", "浮空城邦", "群像", "悬疑"}));
  EXPECT_EQ(world["sourceType"], "sample");
  EXPECT_EQ(world["sourceId"], "sky-era-v1");
  // Seven modules come with the sample world.
  EXPECT_EQ(rowsOf("modules", sample.id).size(), 7u);

  struct Want {
    std::string title, moduleName;
    int sortOrder;
  };
  const std::vector<Want> want = {
      {"林雾", "人物", 1000},           {"伊瑟拉", "人物", 2000},         {"灰羽", "人物", 3000},
      {"穹顶议会", "势力", 4000},       {"远航者公会", "势力", 5000},     {"白塔城", "地点", 6000},
      {"灰港", "地点", 7000},           {"第七码头失踪案", "事件", 8000}, {"旧航标再次鸣响", "事件", 9000},
  };
  std::map<std::string, Json> byTitle;
  // Keyed by title, so the size check also catches two entries sharing a title.
  for (auto& e : rowsOf("entries", sample.id)) byTitle[e["title"]] = e;
  ASSERT_EQ(byTitle.size(), want.size());
  std::string stamp;
  for (const auto& w : want) {
    SCOPED_TRACE(w.title);
    const Json& e = byTitle.at(w.title);
    // sortOrder steps by 1000 in the listed order.
    EXPECT_EQ(e["sortOrder"], w.sortOrder);
    EXPECT_EQ((*db().table("modules").get(e["moduleId"].get<std::string>()))["name"], w.moduleName);
    EXPECT_EQ(e["notes"], "");
    EXPECT_EQ(e["createdAt"], e["updatedAt"]);
    // The first entry's createdAt is the reference. Every entry must match it and its own
    // updatedAt, so all nine share one timestamp.
    if (stamp.empty()) stamp = e["createdAt"];
    EXPECT_EQ(e["createdAt"], stamp);
  }
  EXPECT_EQ(byTitle.at("林雾")["fieldValues"]["identity"], "远航者学徒");
  EXPECT_EQ(byTitle.at("白塔城")["fieldValues"]["regionType"], "城市");
  EXPECT_EQ(byTitle.at("灰港")["tags"], Json::array({"边境", "自由港"}));

  const auto relations = rowsOf("relations", sample.id);
  ASSERT_EQ(relations.size(), 6u);
  std::set<std::string> pairs;
  for (const auto& r : relations) {
    // rfind from position 0 is a prefix test on the id.
    EXPECT_EQ(r["id"].get<std::string>().rfind("relation_", 0), 0u);
    const std::string from = (*db().table("entries").get(r["fromEntryId"].get<std::string>()))["title"];
    const std::string to = (*db().table("entries").get(r["toEntryId"].get<std::string>()))["title"];
    // Each relation becomes "from→to:type/category", so the set comparison ignores row order.
    pairs.insert(from + "→" + to + ":" + r["relationType"].get<std::string>() + "/" +
                 r["relationTypeCategory"].get<std::string>());
  }
  EXPECT_EQ(pairs, (std::set<std::string>{"林雾→远航者公会:隶属于/faction", "伊瑟拉→穹顶议会:任职于/faction",
                                          "灰羽→灰港:活动于/location", "林雾→伊瑟拉:共同调查/character",
                                          "第七码头失踪案→旧航标再次鸣响:引发/general",
                                          "第七码头失踪案→白塔城:发生于/location"}));
}

TEST_F(SampleWorld, IsFoundAgainInsteadOfMadeTwice) {
  const auto first = worlds::getOrCreateSample(store);
  const auto second = worlds::getOrCreateSample(store);
  EXPECT_FALSE(second.created);
  EXPECT_EQ(second.id, first.id);
  // The second call adds no rows: one world and nine entries overall.
  EXPECT_EQ(rows("worlds").size(), 1u);
  EXPECT_EQ(rows("entries").size(), 9u);
}

TEST_F(SampleWorld, AnOlderSampleFoundByNameAndTagIsReused) {
  // A user world that has the sample's name and the marker tag is returned instead of a new
  // sample.
  worlds::WorldInput older{"苍穹纪元（示例）", "", "", {"官方示例"}, "user", ""};
  const std::string id = worlds::WorldLibrary(store).createWorld(older)["id"];
  EXPECT_EQ(worlds::getOrCreateSample(store).id, id);
  // A world that only carries the tag is shown as a sample but is not the one to open.
  worlds::WorldInput tagged{"我的示例", "", "", {"官方示例"}, "user", ""};
  // A separate in-memory store keeps the world above out of the way. There, a world with the tag
  // but another name does not stop a new sample from being created.
  store::Store fresh(store::Database::openMemory(clock.clock()));
  worlds::WorldLibrary(fresh).createWorld(tagged);
  EXPECT_TRUE(worlds::getOrCreateSample(fresh).created);
}

TEST_F(SampleWorld, AFailureHalfWayLeavesNothingBehind) {
  // A relation row in another world already holds this id.
  db().table("relations").add(Json{{"id", "relation_taken"}, {"worldId", "elsewhere"}});
  *clock.forced = {"relation", "relation_taken"};
  try {
    worlds::getOrCreateSample(store);
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "SAMPLE_CREATE_FAILED");
  }
  // Worlds, modules and entries are all empty, and only the planted relation remains: the failed
  // creation left nothing of its own.
  EXPECT_TRUE(rows("worlds").empty());
  EXPECT_TRUE(rows("modules").empty());
  EXPECT_TRUE(rows("entries").empty());
  EXPECT_EQ(rows("relations").size(), 1u);
}

// Two threads each make their own client and ask at the same time. Both must get the same id, with
// one world and nine entries overall.
TEST(SampleWorldOverHttp, TwoRequestsAtOnceOpenOneSample) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  std::string ids[2];
  std::thread a([&] { ids[0] = rpc(*server.client(), "worldLibrary.getOrCreateSample", Json::object()).body["result"]; });
  std::thread b([&] { ids[1] = rpc(*server.client(), "worldLibrary.getOrCreateSample", Json::object()).body["result"]; });
  a.join();
  b.join();
  EXPECT_FALSE(ids[0].empty());
  EXPECT_EQ(ids[0], ids[1]);
  const Json listed = rpc(*server.client(), "worldRepository.listWorlds", Json::object()).body["result"];
  EXPECT_EQ(listed.size(), 1u);
  const Json entries = rpc(*server.client(), "entryRepository.listByWorld", {{"worldId", ids[0]}}).body["result"];
  EXPECT_EQ(entries.size(), 9u);
}

}  // namespace
}  // namespace lk::testing
