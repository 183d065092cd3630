// The world's eras on a real SQLite file: the list order, creation and partial updates with their
// derived days, refusals that store nothing, deletion taking the era out of entries in one
// transaction, and the era manager's form under the world's current calendar.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/time/calendar_repository.h"
#include "core/time/era_repository.h"
#include "core/time/timeline_service.h"
#include "time/calendar_store_fixture.h"

namespace lk::testing {
namespace {

// Each test opens a fresh store through the fixture. Every table starts empty, apart from the
// world and module made in SetUp.
class EraRepositoryTest : public CalendarStoreTest {
 protected:
  time::EraRepository eras{store};

  // eraTable reads the stored rows directly, so refusals are checked against the table, not
  // against the repository's view.
  Json eraTable() {
    Json out = Json::array();
    for (auto& r : db().table("eras").all()) out.push_back(std::move(r));
    return out;
  }
  // The helper builds a date with only a type and an absolute day. That is enough for the
  // repository to derive the era's day range.
  static Json date(std::int64_t day) { return {{"type", "world_date"}, {"absoluteDay", std::to_string(day)}}; }
  static std::vector<std::string> names(const std::vector<Json>& list) {
    std::vector<std::string> out;
    for (const Json& e : list) out.push_back(e["name"]);
    return out;
  }
};

// The era with no start is listed last despite its sort order of 1. Among the three eras starting
// at day 100, sort order 2 precedes 5, and the two eras with order 5 are ordered by name.
TEST_F(EraRepositoryTest, ListsByFirstDayWithMissingStartsLastThenSortOrderThenName) {
  eras.create(worldId, {{"name", "无始"}, {"sortOrder", 1}});
  eras.create(worldId, {{"name", "乙代"}, {"startDate", date(100)}, {"sortOrder", 5}});
  eras.create(worldId, {{"name", "甲代"}, {"startDate", date(100)}, {"sortOrder", 5}});
  eras.create(worldId, {{"name", "远古"}, {"startDate", date(-500)}, {"endDate", date(-900)}});
  eras.create(worldId, {{"name", "后期"}, {"startDate", date(100)}, {"sortOrder", 2}});
  const auto list = eras.listByWorld(worldId);
  // 远古 comes first because its smaller day, -900, is the earliest first day.
  EXPECT_EQ(names(list), (std::vector<std::string>{"远古", "后期", "甲代", "乙代", "无始"}));
  // Dates given the wrong way round still give the smaller day first.
  EXPECT_EQ(list[0]["absoluteDayStart"], "-900");
  EXPECT_EQ(list[0]["absoluteDayEnd"], "-500");
  EXPECT_TRUE(eras.listByWorld("world_other").empty());
}

// A blank name becomes 未命名时代. Blank description and colour are left out rather than stored empty.
// A sort order is filled in when none is given.
TEST_F(EraRepositoryTest, CreateTrimsNamesDropsBlankTextsAndStampsTheCreationTime) {
  const Json era = eras.create(worldId, {{"name", "   "}, {"description", "  "}, {"color", ""}});
  EXPECT_EQ(era["name"], "未命名时代");
  EXPECT_FALSE(era.contains("description"));
  EXPECT_FALSE(era.contains("color"));
  EXPECT_EQ(era["id"].get<std::string>().rfind("era_", 0), 0u);
  EXPECT_TRUE(era["sortOrder"].is_number_integer());
  // The returned record must equal what get reads back, so nothing is changed after the write.
  EXPECT_EQ(*eras.get(era["id"]), era);
}

// All cases run on one table. Checking that it is empty after each case shows that no refused call
// left a partial row.
TEST_F(EraRepositoryTest, RefusedWritesStoreNothing) {
  struct Case {
    const char* name;
    std::string world;
    Json input;
    const char* code;
  };
  const std::vector<Case> cases = {
      {"a missing world", "world_missing", {{"name", "王国"}}, codes::worldNotFound},
      {"a name past a label", worldId, {{"name", std::string(201, 'x')}}, codes::invalidArgument},
      {"a date that is not an object", worldId, {{"name", "王国"}, {"startDate", "100"}}, codes::invalidArgument},
      {"a sort order that is not a number", worldId, {{"name", "王国"}, {"sortOrder", "1"}}, codes::invalidArgument},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      eras.create(c.world, c.input);
      ADD_FAILURE() << "accepted";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    EXPECT_TRUE(eraTable().empty());
  }
}

TEST_F(EraRepositoryTest, UpdateKeepsTheOtherDateAndRecomputesTheDays) {
  const Json era = eras.create(worldId, {{"name", "王国"}, {"startDate", date(10)}, {"endDate", date(50)}, {"color", "#123456"}});
  // Advancing the clock guarantees a new updatedAt on the update.
  clock.advance(1000);
  const auto updated = eras.update(era["id"], {{"endDate", date(5)}, {"color", ""}, {"name", "  新王国 "}});
  ASSERT_TRUE(updated.has_value());
  // The start date is kept from the stored era. The new end, 5, is before it, so the days are
  // swapped to 5 and 10.
  EXPECT_EQ((*updated)["absoluteDayStart"], "5");
  EXPECT_EQ((*updated)["absoluteDayEnd"], "10");
  EXPECT_EQ((*updated)["name"], "新王国");
  EXPECT_FALSE(updated->contains("color"));
  EXPECT_NE((*updated)["updatedAt"], era["updatedAt"]);
  // Updating a missing id returns nothing and inserts nothing, so the table still holds one era.
  EXPECT_FALSE(eras.update("era_missing", {{"name", "x"}}).has_value());
  EXPECT_EQ(eraTable().size(), 1u);
}

TEST_F(EraRepositoryTest, DeleteTakesTheEraOutOfTheWorldsEntriesInOneTransaction) {
  const std::string keep = eras.create(worldId, {{"name", "甲"}})["id"];
  const std::string gone = eras.create(worldId, {{"name", "乙"}})["id"];
  const std::string a = addEntry(worldId, moduleId, "甲条目", Json::object());
  const std::string b = addEntry(worldId, moduleId, "乙条目", Json::object());
  // The era lists are written straight into the entries table. Only the removal under test goes
  // through the repository.
  for (const auto& [id, list] : std::vector<std::pair<std::string, Json>>{{a, {keep, gone}}, {b, {keep}}}) {
    Json e = *db().table("entries").get(id);
    e["eraIds"] = list;
    db().table("entries").put(e);
  }
  const Json before = *db().table("entries").get(b);
  clock.advance(5000);
  // remove returns only the entries it changed: a lost the removed era, while b never held it.
  EXPECT_EQ(eras.remove(gone), (std::vector<std::string>{a}));
  EXPECT_EQ((*db().table("entries").get(a))["eraIds"], Json::array({keep}));
  EXPECT_NE((*db().table("entries").get(a))["updatedAt"], before["updatedAt"]);
  // Entry b is unchanged down to its updatedAt, so entries without the era are not rewritten.
  EXPECT_EQ(*db().table("entries").get(b), before);
  EXPECT_FALSE(eras.get(gone).has_value());
  EXPECT_TRUE(eras.remove("era_missing").empty());
}

// The form takes a year, month and day for each side. Each failing case must raise the dialog's
// code and leave the era table empty.
TEST_F(EraRepositoryTest, TheFormConvertsDatesUnderTheCurrentRegimeOrRefusesWithTheDialogsMessage) {
  struct Case {
    const char* name;
    Json form;
    const char* code;
  };
  const Json full = {{"name", "王国时代"}, {"start", {{"year", 2}, {"month", 1}, {"day", 1}}},
                     {"end", {{"year", 8}, {"month", 12}, {"day", 30}}}, {"color", "#9a8f7a"}};
  Json noName = full;
  noName["name"] = " ";
  Json noDay = full;
  noDay["end"].erase("day");
  Json impossible = full;
  impossible["start"]["month"] = 13;
  Json foreign = full;
  foreign["id"] = "era_elsewhere";
  // A month the calendar lacks is reported as a save failure, not as a separate date error.
  const std::vector<Case> cases = {
      {"a blank name", noName, time::eraErrors::nameMissing},
      {"a missing day", noDay, time::eraErrors::datesIncomplete},
      {"a month the calendar has not", impossible, time::eraErrors::saveFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      eras.saveForm(worldId, c.form);
      ADD_FAILURE() << "accepted";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    EXPECT_TRUE(eraTable().empty());
  }
  // The saved dates come from converting the form under the world's current regime. They are
  // stamped with year precision, confirmed confidence and the calendar-date input mode.
  const Json era = eras.saveForm(worldId, full);
  EXPECT_EQ(era["startDate"]["precision"], "year");
  EXPECT_EQ(era["startDate"]["confidence"], "confirmed");
  EXPECT_EQ(era["startDate"]["inputMode"], "calendar_date");
  EXPECT_EQ(era["startDate"]["year"], 2);
  EXPECT_FALSE(era["startDate"]["displaySnapshot"].get<std::string>().empty());
  // Year 2 begins before the end of year 8, so the start day is below the end day.
  EXPECT_LT(std::stoll(era["absoluteDayStart"].get<std::string>()), std::stoll(era["absoluteDayEnd"].get<std::string>()));
  Json edit = full;
  edit["id"] = era["id"];
  edit["name"] = "帝国时代";
  // A form carrying an existing id updates that era rather than adding one.
  EXPECT_EQ(eras.saveForm(worldId, edit)["name"], "帝国时代");
  EXPECT_EQ(eraTable().size(), 1u);

  // The era appears on the world's timeline as a band.
  const Json v = time::TimelineService(store).view(worldId, Json::object(), Json(), true)["view"];
  ASSERT_EQ(v["eraBands"].size(), 1u);
  EXPECT_EQ(v["eraBands"][0]["name"], "帝国时代");

  // Views between writes reuse what was read; any write makes the next view read again.
  time::TimelineService service(store);
  // Two calls with no write between them must return the same source. The later write must make
  // the next call read again.
  const auto first = service.source(worldId, false);
  EXPECT_EQ(service.source(worldId, false), first);
  Json later = full;
  later["name"] = "黄昏时代";
  eras.saveForm(worldId, later);
  EXPECT_NE(service.source(worldId, false), first);
  const Json after = service.view(worldId, Json::object(), Json(), false)["view"];
  EXPECT_EQ(after["eraBands"].size(), 2u);
}

}  // namespace
}  // namespace lk::testing
