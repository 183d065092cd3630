// The stored calendar: the default calendar made once (also under parallel first loads on separate
// connections), listings in their orders, the holiday set replaced all or nothing, regimes refused when
// invalid, and references counted from the index.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/time/calendar_reform.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index.h"
#include "support/error_code.h"
#include "time/calendar_store_fixture.h"

namespace lk::testing {
namespace {

// Tests for the repository, run against the fixture's store and world.
class CalendarRepositoryTest : public CalendarStoreTest {
 protected:
  time::CalendarRepository calendars{store};

  // Builds a yearly one-day festival in the fixture world. Pass shown = false to keep it off the
  // timeline listing.
  Json holiday(const std::string& id, const std::string& name, int month, int day, const std::string& systemId,
               bool shown = true) {
    return {{"id", id},         {"worldId", worldId}, {"calendarSystemId", systemId}, {"name", name},
            {"type", "festival"}, {"monthOrder", month}, {"day", day}, {"durationDays", 1},
            {"recurrence", "yearly"}, {"description", ""}, {"showInTimeline", shown},
            {"relatedEntryIds", Json::array()}};
  }
  // Collects the names of the records in their listed order, so the tests can check ordering.
  std::vector<std::string> names(const std::vector<Json>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r["name"]);
    return out;
  }
};

TEST_F(CalendarRepositoryTest, TheDefaultCalendarIsMadeOnFirstNeedAndFoundAfterwards) {
  const auto made = calendars.ensureDefaultCalendar(worldId);
  EXPECT_TRUE(made.created);
  EXPECT_EQ(made.system["name"], "默认历法");
  EXPECT_EQ(made.system["description"], "这个世界默认使用的历法体系。");
  EXPECT_EQ(made.system["type"], "main");
  EXPECT_EQ(made.system["isDefault"], true);
  const Json& r = made.regime;
  EXPECT_EQ(r["name"], "默认制度");
  EXPECT_EQ(r["description"], "当前使用的历法制度阶段。");
  EXPECT_EQ(r["status"], "active");
  // Days are stored as decimal strings, while years, month orders and day counts are numbers.
  EXPECT_EQ(r["effectiveFromDay"], "0");
  EXPECT_FALSE(r.contains("effectiveToDay"));
  EXPECT_EQ(r["reformYear"], 0);
  EXPECT_EQ(r["calendarSystemId"], made.system["id"]);
  EXPECT_EQ(r["leapRule"], Json({{"type", "none"}}));
  EXPECT_EQ(r["transitionMode"], "continuous");
  EXPECT_EQ(r["yearRule"], Json({{"mode", "signed_world_year"}, {"allowYearZero", true}, {"zeroYearLabel", "公元元年"}}));
  // The default regime has twelve 30-day months numbered from 1, each with a generated id.
  ASSERT_EQ(r["months"].size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(r["months"][i]["order"], i + 1);
    EXPECT_EQ(r["months"][i]["name"], "第" + std::to_string(i + 1) + "月");
    EXPECT_EQ(r["months"][i]["days"], 30);
    EXPECT_EQ(r["months"][i]["id"].get<std::string>().rfind("calendar_month_", 0), 0u);
  }
  std::vector<std::string> weekdays;
  for (const auto& w : r["weekdays"]) weekdays.push_back(w["name"]);
  EXPECT_EQ(weekdays, (std::vector<std::string>{"晨日", "火日", "水日", "木日", "金日", "土日", "星日"}));

  // A second call finds the stored records, reports created false and returns them unchanged, and
  // no second system or regime appears.
  const auto again = calendars.ensureDefaultCalendar(worldId);
  EXPECT_FALSE(again.created);
  EXPECT_EQ(again.system, made.system);
  EXPECT_EQ(again.regime, made.regime);
  EXPECT_EQ(calendars.listSystemsByWorld(worldId).size(), 1u);
  EXPECT_EQ(calendars.listRegimesByWorld(worldId).size(), 1u);
  // An unknown world is refused before anything is created.
  EXPECT_EQ(codeOf([&] { calendars.ensureDefaultCalendar("world_missing"); }), "WORLD_NOT_FOUND");
}

TEST_F(CalendarRepositoryTest, ParallelFirstLoadsOnSeparateConnectionsMakeOneCalendar) {
  // Eight threads race to make the first load; exactly one may create the calendar.
  constexpr int kThreads = 8;
  std::vector<std::unique_ptr<store::Store>> stores;
  for (int i = 0; i < kThreads; ++i) {
    // Each thread its own connection to the same file, with ids that never collide across threads.
    store::Clock c;
    // Each thread's newId passes the prefix plus _t and the thread number to createId.
    c.newId = [i](std::string_view prefix) { return store::createId(std::string(prefix) + "_t" + std::to_string(i)); };
    stores.push_back(std::make_unique<store::Store>(store.file(), c));
    // Every connection must have opened the shared file; otherwise a thread would test nothing.
    ASSERT_NE(stores.back()->database(), nullptr);
  }
  // ready acts as a spin barrier, so all threads call ensureDefaultCalendar at about the same
  // moment. created counts the calls that reported creating the calendar.
  std::atomic<int> ready{0};
  std::atomic<int> created{0};
  std::vector<std::string> regimeIds(kThreads);
  std::vector<std::string> errors(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      ++ready;
      while (ready < kThreads) std::this_thread::yield();
      try {
        const auto current = time::CalendarRepository(*stores[i]).ensureDefaultCalendar(worldId);
        if (current.created) ++created;
        regimeIds[i] = current.regime["id"];
      } catch (const std::exception& e) {
        errors[i] = e.what();
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& e : errors) EXPECT_EQ(e, "");
  // One thread created the calendar and the other seven found it, so every thread returned the
  // same regime id.
  EXPECT_EQ(created.load(), 1);
  EXPECT_EQ(calendars.listSystemsByWorld(worldId).size(), 1u);
  EXPECT_EQ(calendars.listRegimesByWorld(worldId).size(), 1u);
  for (const auto& id : regimeIds) EXPECT_EQ(id, regimeIds[0]);
}

TEST_F(CalendarRepositoryTest, SystemsComeDefaultFirstThenNewestAndRegimesByNumericStart) {
  const auto current = calendars.ensureDefaultCalendar(worldId);
  // A copy of the default system that is not default, with a chosen updatedAt, tests newest-first
  // ordering among non-defaults.
  Json newer = current.system;
  newer["id"] = "calendar_system_newer";
  newer["isDefault"] = false;
  newer["updatedAt"] = "2030-01-01T00:00:00.000Z";
  calendars.upsertSystem(newer);
  Json oldest = newer;
  oldest["id"] = "calendar_system_oldest";
  oldest["updatedAt"] = "2001-01-01T00:00:00.000Z";
  calendars.upsertSystem(oldest);
  std::vector<std::string> ids;
  for (const auto& s : calendars.listSystemsByWorld(worldId)) ids.push_back(s["id"]);
  // The default system comes first regardless of its updatedAt. Then the 2030 copy comes before
  // the 2001 copy.
  EXPECT_EQ(ids, (std::vector<std::string>{current.system["id"], "calendar_system_newer", "calendar_system_oldest"}));

  // Starts that sort differently as text and as numbers.
  const std::string systemId = current.system["id"];
  // As text the starts would sort as -360, 0, 100, 20, because '-' < '0' < '1' < '2'. Numeric
  // order gives -360, 0, 20, 100.
  for (const auto& [id, start] : std::vector<std::pair<std::string, std::string>>{
           {"calendar_regime_b", "20"}, {"calendar_regime_c", "-360"}, {"calendar_regime_d", "100"}}) {
    Json r = current.regime;
    r["id"] = id;
    r["effectiveFromDay"] = start;
    // The copies are marked retired, so the default stays the only active regime in the system.
    r["status"] = "retired";
    calendars.upsertRegime(r);
  }
  std::vector<std::string> starts;
  for (const auto& r : calendars.listRegimesBySystem(systemId)) starts.push_back(r["effectiveFromDay"]);
  EXPECT_EQ(starts, (std::vector<std::string>{"-360", "0", "20", "100"}));
  // Listing by world returns the default regime plus the three copies.
  EXPECT_EQ(calendars.listRegimesByWorld(worldId).size(), 4u);
  EXPECT_EQ(calendars.getRegime("calendar_regime_c").value()["effectiveFromDay"], "-360");
  EXPECT_FALSE(calendars.getRegime("calendar_regime_none").has_value());
}

TEST_F(CalendarRepositoryTest, AnInvalidRegimeIsRefusedWithItsMessagesAndNothingIsStored) {
  const auto current = calendars.ensureDefaultCalendar(worldId);
  const Json before = snapshot();
  struct Case {
    std::string name;
    Json patch;
    std::string code;
  };
  const std::vector<Case> cases = {
      {"blank name and no months", {{"name", " "}, {"months", Json::array()}}, "CALENDAR_REGIME_INVALID"},
      {"a month of no days", {{"months", Json::array({{{"id", "m"}, {"order", 1}, {"name", "一"}, {"days", 0}}})}},
       "CALENDAR_REGIME_INVALID"},
      {"a system of no world", {{"calendarSystemId", "calendar_system_missing"}}, "CALENDAR_SYSTEM_NOT_FOUND"},
      {"a missing world", {{"worldId", "world_missing"}}, "WORLD_NOT_FOUND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json r = current.regime;
    // merge_patch replaces only the listed keys, so months is swapped as a whole for the given
    // array.
    r.merge_patch(c.patch);
    EXPECT_EQ(codeOf([&] { calendars.upsertRegime(r); }), c.code);
    EXPECT_EQ(snapshot(), before);
  }
  // A blank name and no months at the same time give the check at least two messages.
  Json r = current.regime;
  r["name"] = " ";
  r["months"] = Json::array();
  try {
    calendars.upsertRegime(r);
    // FAIL ends the test here, because reaching this line means the invalid regime was stored.
    FAIL() << "stored";
  } catch (const CoreError& e) {
    // Every message of the check, one per line.
    EXPECT_NE(std::string(e.what()).find('\n'), std::string::npos) << e.what();
  }
}

TEST_F(CalendarRepositoryTest, HolidaysAreListedByMonthDayThenChineseNameAndReplacedAllOrNothing) {
  const std::string systemId = calendars.ensureDefaultCalendar(worldId).system["id"];
  // Three holidays share month 1 day 1, so the order among them comes from the names alone.
  calendars.saveHolidays(worldId, Json::array({
                                      holiday("h1", "中秋", 8, 15, systemId),
                                      holiday("h2", "春节", 1, 1, systemId, false),
                                      holiday("h3", "安息日", 1, 1, systemId),
                                      holiday("h4", "元宵", 1, 15, systemId),
                                      holiday("h5", "白露", 1, 1, systemId),
                                  }));
  // Pinyin order on the same day: 安息日 (an), 白露 (bai), 春节 (chun).
  EXPECT_EQ(names(calendars.listHolidaysByWorld(worldId)),
            (std::vector<std::string>{"安息日", "白露", "春节", "元宵", "中秋"}));
  // The timeline listing leaves out h2, whose showInTimeline is false, and keeps the same order.
  EXPECT_EQ(names(calendars.listTimelineHolidays(worldId)), (std::vector<std::string>{"安息日", "白露", "元宵", "中秋"}));

  const Json before = snapshot();
  struct Case {
    std::string name;
    Json holidays;
    std::string code;
  };
  // Most lists mix a valid holiday with a faulty one, so a partial save would show in the
  // snapshot.
  const std::vector<Case> cases = {
      {"one names a system of no world",
       Json::array({holiday("h6", "甲", 1, 1, systemId), holiday("h7", "乙", 1, 1, "calendar_system_missing")}),
       "CALENDAR_SYSTEM_NOT_FOUND"},
      {"one names a missing regime",
       Json::array({holiday("h6", "甲", 1, 1, systemId),
                    [&] { Json h = holiday("h7", "乙", 1, 1, systemId); h["calendarRegimeId"] = "calendar_regime_x"; return h; }()}),
       "CALENDAR_REGIME_NOT_FOUND"},
      {"one belongs to another world",
       Json::array({[&] { Json h = holiday("h6", "甲", 1, 1, systemId); h["worldId"] = "world_other"; return h; }()}),
       "INVALID_ARGUMENT"},
      {"one has no id", Json::array({holiday("", "甲", 1, 1, systemId)}), "INVALID_ARGUMENT"},
      {"two share an id", Json::array({holiday("h6", "甲", 1, 1, systemId), holiday("h6", "乙", 1, 1, systemId)}),
       "ID_EXISTS"},
      {"not a list", Json::object(), "INVALID_ARGUMENT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf([&] { calendars.saveHolidays(worldId, c.holidays); }), c.code);
    // An unchanged snapshot shows that the stored set was neither replaced nor partly written.
    EXPECT_EQ(snapshot(), before);
  }
  EXPECT_EQ(codeOf([&] { calendars.saveHolidays("world_missing", Json::array()); }), "WORLD_NOT_FOUND");

  // An empty list is a valid replacement: it clears the whole set and returns nothing.
  EXPECT_TRUE(calendars.saveHolidays(worldId, Json::array()).empty());
  EXPECT_TRUE(calendars.listHolidaysByWorld(worldId).empty());
}

TEST_F(CalendarRepositoryTest, ReferencesAreTheIndexRowsDatedUnderTheRegime) {
  const std::string regimeId = calendars.ensureDefaultCalendar(worldId).regime["id"];
  EXPECT_EQ(calendars.countTemporalReferences(regimeId), 0);
  Json under = dateValue("3");
  under["calendarRegimeId"] = regimeId;
  // Entry 甲 has two dated fields under the regime, which give two index rows. Entry 乙's date
  // carries no regime of its own.
  addEntry(worldId, moduleId, "甲", {{"happenedAt", under}, {"endedAt", under}});
  addEntry(worldId, moduleId, "乙", {{"happenedAt", dateValue("4")}});
  time::TemporalIndexRepository(store).rebuildForWorld(worldId);
  EXPECT_EQ(calendars.countTemporalReferences(regimeId), 2);
  // 乙's row counts under calendar_regime_x, the regime that dateValue's value carries when none is
  // set.
  EXPECT_EQ(calendars.countTemporalReferences("calendar_regime_x"), 1);
  EXPECT_EQ(calendars.countTemporalReferences("calendar_regime_none"), 0);
}

}  // namespace
}  // namespace lk::testing

namespace lk::testing {
namespace {

// Without a database, reads are empty and every write fails with the store's own sentence.
TEST(CalendarWithoutDatabase, ReadsAreEmptyAndWritesSayWhatCouldNotBeDone) {
  // A store without a database: every repository built on it must still be callable.
  store::Store none(std::unique_ptr<store::Database>{});
  time::CalendarRepository calendars(none);
  time::TemporalIndexRepository index(none);
  // Reads and the index rebuild return empty results or zero instead of throwing.
  EXPECT_TRUE(calendars.listSystemsByWorld("w").empty());
  EXPECT_TRUE(calendars.listRegimesByWorld("w").empty());
  EXPECT_TRUE(calendars.listHolidaysByWorld("w").empty());
  EXPECT_FALSE(calendars.getRegime("r").has_value());
  EXPECT_EQ(calendars.countTemporalReferences("r"), 0);
  EXPECT_TRUE(index.listByWorld("w").empty());
  EXPECT_EQ(index.rebuildForWorld("w"), 0u);
  EXPECT_NO_THROW(index.deleteForWorld("w"));

  // The regime is complete, so the failure it meets comes from the missing database.
  const Json regime = {{"id", "r"}, {"worldId", "w"}, {"calendarSystemId", "s"}, {"name", "制"}, {"effectiveFromDay", "0"},
                       {"months", Json::array({{{"id", "m"}, {"order", 1}, {"name", "一"}, {"days", 30}}})},
                       {"weekdays", Json::array({{{"id", "d"}, {"order", 1}, {"name", "晨日"}}})},
                       {"leapRule", {{"type", "none"}}}};
  struct Case {
    std::string name;
    std::function<void()> write;
    std::string message;
  };
  // Each write fails with a message naming the operation. The default calendar reports the
  // system-save message.
  const std::vector<Case> cases = {
      {"holidays", [&] { calendars.saveHolidays("w", Json::array()); },
       "IndexedDB is not available. Cannot save calendar holidays."},
      {"system", [&] { calendars.upsertSystem({{"id", "s"}, {"worldId", "w"}}); },
       "IndexedDB is not available. Cannot save calendar system."},
      {"regime", [&] { calendars.upsertRegime(regime); }, "IndexedDB is not available. Cannot save calendar regime."},
      {"default calendar", [&] { calendars.ensureDefaultCalendar("w"); },
       "IndexedDB is not available. Cannot save calendar system."},
      {"reform", [&] { time::createReform(none, {"w", "s", "r", regime, std::nullopt, std::nullopt}); },
       "IndexedDB is not available. Cannot create calendar reform."},
      {"index rows", [&] { index.replaceForEntry("w", "m", "e", Json::array(), Json::object()); },
       "IndexedDB is not available. Cannot update temporal indexes."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.write();
      // ADD_FAILURE lets the loop go on to the other cases, whereas FAIL would return from the
      // test function.
      ADD_FAILURE() << "no failure";
    } catch (const CoreError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace lk::testing
