// Calendar reform as one transaction over systems, regimes, modules, entries and the index: the worked
// example, the reform module made once, a next regime that reuses the source's id, and failures forced
// at each step leaving every table as it was.
#include <gtest/gtest.h>

#include "core/time/calendar_reform.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index.h"
#include "support/error_code.h"
#include "time/calendar_store_fixture.h"

namespace lk::testing {
namespace {

class CalendarReformTest : public CalendarStoreTest {
 protected:
  void SetUp() override {
    CalendarStoreTest::SetUp();
    const auto current = time::CalendarRepository(store).ensureDefaultCalendar(worldId);
    system = current.system;
    source = current.regime;
  }

  // 新历: from day 3600, year 10, ten 36-day months 新1月 … (or the default's months when named so).
  Json nextRegime(const std::string& id = "calendar_regime_pending") {
    Json next = source;
    next["id"] = id;
    next["name"] = "新历";
    next["effectiveFromDay"] = "3600";
    next["reformYear"] = 10;
    next.erase("createdAt");
    return next;
  }
  time::ReformRequest request(Json next) {
    return {worldId, system["id"], source["id"], std::move(next), std::nullopt, std::nullopt};
  }

  Json system, source;
};

// Worked example: the source starts at day 0 and the next regime starts at day 3600, so the source
// must end at 3600 − 1 = 3599.
TEST_F(CalendarReformTest, TheReformRetiresTheSourceStartsTheNextAndRecordsAnEntry) {
  // The snapshot is taken here so the last check can show that the reform did change stored state,
  // unlike the failure cases below.
  const Json before = snapshot();
  const auto out = time::createReform(store, request(nextRegime()));

  // The retired source is read back from the table rather than from the result, and must keep its
  // id and name while gaining status and end day.
  const Json retired = *db().table("calendarRegimes").get(source["id"].get<std::string>());
  EXPECT_EQ(retired["status"], "retired");
  EXPECT_EQ(retired["effectiveToDay"], "3599");
  EXPECT_EQ(retired["name"], "默认制度");
  EXPECT_EQ(retired, out.retiredRegime);

  const Json& next = out.regime;
  // The placeholder id is replaced by a generated one; rfind with start position 0 only matches
  // the calendar_regime_ prefix.
  EXPECT_NE(next["id"], "calendar_regime_pending");
  EXPECT_EQ(next["id"].get<std::string>().rfind("calendar_regime_", 0), 0u);
  EXPECT_EQ(next["status"], "active");
  EXPECT_FALSE(next.contains("effectiveToDay"));
  // The next regime points at the entry that records the reform, so the regime and its timeline
  // entry can be found from each other.
  EXPECT_EQ(next["reformEventId"], out.entry["id"]);
  EXPECT_EQ(next["calendarSystemId"], system["id"]);
  EXPECT_EQ(next["createdAt"], next["updatedAt"]);
  EXPECT_EQ(*db().table("calendarRegimes").get(next["id"].get<std::string>()), next);

  // The first reform in a world creates the reform module with three fields in this order, and the
  // entry below is stored under it.
  EXPECT_TRUE(out.moduleCreated);
  EXPECT_EQ(out.module["name"], "历法改制");
  EXPECT_EQ(out.module["description"], "系统生成的历法制度变化记录。");
  EXPECT_EQ(out.module["capabilities"], Json({{"timeline", true}, {"calendarBindable", true}}));
  std::vector<std::string> keys;
  for (const auto& f : out.module["fields"]) keys.push_back(f["key"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"reformDate", "authority", "changeNote"}));

  const Json& entry = out.entry;
  EXPECT_EQ(entry["title"], "新历启用");
  // The date text comes from reformYear 10 and the first day of the first month, followed by the
  // system name and the old and new regime names.
  EXPECT_EQ(entry["summary"], "10年 第1月1日，默认历法由“默认制度”改制为“新历”。");
  EXPECT_EQ(entry["tags"], Json::array({"历法改制"}));
  EXPECT_EQ(entry["moduleId"], out.module["id"]);
  EXPECT_EQ(entry["fieldValues"]["changeNote"], "默认制度 → 新历");
  // reformDate holds the absolute day as a string together with the calendar date, resolved under
  // the next regime rather than the retired one.
  const Json& date = entry["fieldValues"]["reformDate"];
  EXPECT_EQ(date["absoluteDay"], "3600");
  EXPECT_EQ(date["year"], 10);
  EXPECT_EQ(date["monthOrder"], 1);
  EXPECT_EQ(date["day"], 1);
  EXPECT_EQ(date["calendarRegimeId"], next["id"]);
  EXPECT_EQ(*db().table("entries").get(entry["id"].get<std::string>()), entry);

  // The reform writes exactly one index row for the entry, taken from reformDate and marked as
  // primary time.
  time::TemporalIndexRepository index(store);
  const auto rows = index.listByEntry(entry["id"]);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["fieldKey"], "reformDate");
  EXPECT_EQ(rows[0]["absoluteDayStart"], "3600");
  EXPECT_EQ(rows[0]["calendarRegimeId"], next["id"]);
  EXPECT_EQ(rows[0]["isPrimaryTime"], true);
  EXPECT_EQ(rows[0]["displaySnapshot"], "10年 第1月1日");
  // The stored row is what a rebuild of the entry makes, and keeps its id through it.
  index.rebuildForWorld(worldId);
  // After the rebuild, every listed column must match the row the reform wrote, including its id.
  const auto rebuilt = index.listByEntry(entry["id"]);
  ASSERT_EQ(rebuilt.size(), 1u);
  for (const char* key : {"id", "fieldKey", "fieldLabel", "absoluteDayStart", "absoluteDayEnd", "calendarRegimeId",
                          "calendarSystemId", "displaySnapshot", "precision", "confidence", "isApproximate",
                          "isPrimaryTime", "rangeType", "moduleId", "worldId"}) {
    EXPECT_EQ(rebuilt[0][key], rows[0][key]) << key;
  }
  // The reform row is the only reference dated under the new regime.
  EXPECT_EQ(time::CalendarRepository(store).countTemporalReferences(next["id"]), 1);
  EXPECT_NE(snapshot(), before);
}

// Two chained reforms: the first creates the module and the second must find and reuse it.
TEST_F(CalendarReformTest, ASecondReformUsesTheSameModuleAndTitlesAreKeptWhenGiven) {
  const auto first = time::createReform(store, request(nextRegime()));
  // The second reform must name the first reform's regime as its source, because the default
  // regime is already retired.
  source = first.regime;
  Json later = nextRegime();
  later["name"] = "后历";
  // A start of 7200 makes the first reform's regime end at 7199.
  later["effectiveFromDay"] = "7200";
  later["reformYear"] = 20;
  auto req = request(later);
  // When a title and summary are given, they are stored exactly as given instead of the generated
  // ones.
  req.reformTitle = "大改历";
  req.reformSummary = "群岛议会决定。";
  const auto second = time::createReform(store, req);
  EXPECT_FALSE(second.moduleCreated);
  EXPECT_EQ(second.module["id"], first.module["id"]);
  EXPECT_EQ(second.entry["title"], "大改历");
  EXPECT_EQ(second.entry["summary"], "群岛议会决定。");
  // Reuse means that only one module row carries the reform module's name after two reforms.
  EXPECT_EQ(db().table("modules").where("name", "历法改制").size(), 1u);
  std::vector<std::string> states;
  // Regimes come back ordered by start (0, 3600, 7200). The active regime has no effectiveToDay,
  // so value() falls back to "-".
  for (const auto& r : time::CalendarRepository(store).listRegimesBySystem(system["id"])) {
    states.push_back(r["name"].get<std::string>() + ":" + r["status"].get<std::string>() + ":" +
                     r.value("effectiveToDay", std::string("-")));
  }
  EXPECT_EQ(states, (std::vector<std::string>{"默认制度:retired:3599", "新历:retired:7199", "后历:active:-"}));
}

// If the next regime kept the source's id, storing it would overwrite the source's row and lose
// the retired phase.
TEST_F(CalendarReformTest, ANextRegimeCarryingTheSourcesIdGetsAFreshOneSoTheRetiredPhaseStays) {
  const std::string sourceId = source["id"];
  const auto out = time::createReform(store, request(nextRegime(sourceId)));
  EXPECT_NE(out.regime["id"], sourceId);
  const auto regimes = time::CalendarRepository(store).listRegimesBySystem(system["id"]);
  ASSERT_EQ(regimes.size(), 2u);
  // Listing by start puts the retired source (day 0) first and the new regime (day 3600) second.
  EXPECT_EQ(regimes[0]["id"], sourceId);
  EXPECT_EQ(regimes[0]["status"], "retired");
  EXPECT_EQ(regimes[1]["id"], out.regime["id"]);
  EXPECT_EQ(regimes[1]["status"], "active");
}

TEST_F(CalendarReformTest, AReformOnOrBeforeTheSourcesStartIsAcceptedAndLeavesItEndingBeforeItStarts) {
  Json next = nextRegime();
  // A start of −30 gives the source an end day of −31, before its own start at day 0. The reform
  // still succeeds.
  next["effectiveFromDay"] = "-30";
  const auto out = time::createReform(store, request(next));
  EXPECT_EQ(out.retiredRegime["effectiveFromDay"], "0");
  EXPECT_EQ(out.retiredRegime["effectiveToDay"], "-31");
}

TEST_F(CalendarReformTest, ARefusedOrFailedReformLeavesEveryTableAsItWas) {
  // A stored entry with an index row, so that a clash can be provoked on both tables.
  addEntry(worldId, moduleId, "旧事", {{"happenedAt", dateValue("5")}});
  time::TemporalIndexRepository(store).rebuildForWorld(worldId);
  // These stored ids are handed to the clock below so that a generated id collides with one that
  // already exists.
  const std::string takenEntry = db().table("entries").where("title", "旧事").at(0)["id"];
  const std::string takenRow = time::TemporalIndexRepository(store).listByWorld(worldId).at(0)["id"];
  const std::string takenModule = moduleId;
  const Json before = snapshot();

  struct Case {
    std::string name;
    // arrange edits the next regime or the request itself before the call, and so selects the step
    // that fails.
    std::function<void(Json& next, time::ReformRequest& req)> arrange;
    std::string code;  // "" when the failure is no rule error
  };
  // The clock.force cases make the id generated for the module, the entry or the index row collide
  // with a stored one, so the failure comes part way through the reform.
  const std::vector<Case> cases = {
      {"the next regime fails its check", [](Json& next, time::ReformRequest&) { next["months"] = Json::array(); },
       "CALENDAR_REGIME_INVALID"},
      {"the start is no whole day", [](Json& next, time::ReformRequest&) { next["effectiveFromDay"] = "12.5"; },
       "INVALID_ARGUMENT"},
      {"the system is another's", [](Json&, time::ReformRequest& r) { r.calendarSystemId = "calendar_system_x"; },
       "CALENDAR_SYSTEM_NOT_FOUND"},
      {"the source regime is missing", [](Json&, time::ReformRequest& r) { r.sourceRegimeId = "calendar_regime_x"; },
       "CALENDAR_REGIME_NOT_FOUND"},
      {"the world is missing", [](Json&, time::ReformRequest& r) { r.worldId = "world_missing"; }, "WORLD_NOT_FOUND"},
      {"the module cannot be created",
       [&](Json&, time::ReformRequest&) { clock.force("module", takenModule); }, "CALENDAR_REFORM_MODULE_FAILED"},
      {"the entry cannot be stored", [&](Json&, time::ReformRequest&) { clock.force("entry", takenEntry); },
       "ID_EXISTS"},
      {"the index row cannot be stored", [&](Json&, time::ReformRequest&) { clock.force("temporal_index", takenRow); },
       "ID_EXISTS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json next = nextRegime();
    auto req = request(next);
    // arrange gets req.nextRegime and not the local next, because request() took a copy of next.
    // Edits to the local would never reach the call.
    c.arrange(req.nextRegime, req);
    EXPECT_EQ(codeOf([&] { time::createReform(store, req); }), c.code);
    // Whichever step failed, every table must equal the snapshot taken before any case ran.
    EXPECT_EQ(snapshot(), before);
    // The forced id is reset so that later cases and the final request get ordinary ids.
    clock.force("", "");
  }
  // And the same request succeeds afterwards.
  EXPECT_NO_THROW(time::createReform(store, request(nextRegime())));
}

}  // namespace
}  // namespace lk::testing
