// Test helpers for the stored calendar and the temporal index.
#include "time/calendar_store_fixture.h"

#include <chrono>
#include <cstdio>

#include "core/store/entry_repository.h"
#include "core/worlds/world_library.h"

namespace lk::testing {

// The lambdas below copy the shared pointers, so every Clock made from one CountingClock shares
// its counters. Calls to advance or force made after the store has been given its clock still
// change what that store reads.
store::Clock CountingClock::clock() const {
  store::Clock c;
  // Each reading uses the current offset and then increments it, so two readings in a row differ
  // by one millisecond. Records stamped one after another therefore never share a time.
  c.now = [m = millis] {
    using namespace std::chrono;
    // The base is a fixed day at 10:00. Only the millisecond offset moves it.
    const sys_time<milliseconds> base = sys_days{year{2026} / March / 1} + hours{10};
    return store::formatIso(time_point_cast<system_clock::duration>(base + milliseconds{(*m)++}));
  };
  // A forced id is used once, and only when the requested prefix matches. The pair is then cleared
  // so later requests count normally again. A forced id does not advance the shared counter. An
  // empty stored prefix means nothing is pending.
  c.newId = [n = ids, f = forced](std::string_view prefix) {
    if (!f->first.empty() && f->first == prefix) {
      std::string id = f->second;
      *f = {};
      return id;
    }
    // "%06d" pads to six digits. The counter is shared across all prefixes, so a module id
    // followed by an entry id gives "module_000001" and then "entry_000002". Sixteen bytes hold
    // any int with its sign and the terminator.
    char out[16];
    std::snprintf(out, sizeof out, "%06d", ++*n);
    return std::string(prefix) + "_" + out;
  };
  c.newIdBatch = nullptr;  // batches count with the fixed ids too
  return c;
}

// The members are declared as dir, clock, store, and they are initialised in that order. The
// temporary directory and the counters therefore exist before the store opens its file and takes
// its clock.
CalendarStoreTest::CalendarStoreTest() : store(dir.path() / "lorekeep.db", clock.clock()) {}

void CalendarStoreTest::SetUp() {
  // A store that failed to open stops the test here and prints its reason, rather than failing
  // later on a null database.
  ASSERT_NE(store.database(), nullptr) << store.unavailableReason();
  // The world comes from the world library, so its system modules exist. The test module is added
  // beside them.
  worldId = makeWorld("雾港");
  moduleId = addModule(worldId, "事件",
                       Json::array({dateField("happenedAt"), dateField("endedAt"), rangeField("period")}));
}

std::string CalendarStoreTest::makeWorld(const std::string& name) {
  worlds::WorldInput input;
  input.name = name;
  return worlds::WorldLibrary(store).createWorld(input)["id"];
}

std::string CalendarStoreTest::addModule(const std::string& world, const std::string& name, const Json& fields) {
  // One clock reading serves both stamps, so a new module's createdAt and updatedAt are equal.
  const std::string now = db().now();
  const Json module = {{"id", db().newId("module")}, {"worldId", world},     {"name", name},
                       {"description", ""},          {"colorTone", "event"}, {"isSystem", false},
                       {"sortOrder", 90000},         {"capabilities", Json::object()},
                       {"fields", fields},           {"createdAt", now},     {"updatedAt", now}};
  // The record is written straight into the table, with no repository checks.
  db().table("modules").add(module);
  return module["id"];
}

std::string CalendarStoreTest::addEntry(const std::string& world, const std::string& module, const std::string& title,
                                        const Json& fieldValues) {
  const std::string now = db().now();
  Json e = {{"id", db().newId("entry")}, {"worldId", world},   {"moduleId", module},
            {"title", title},            {"summary", ""},      {"notes", ""},
            {"tags", Json::array()},     {"fieldValues", fieldValues},
            {"createdAt", now},          {"updatedAt", now}};
  return store::EntryRepository(store).create(e)["id"];
}

// A refusal test takes one snapshot before a write and one after. Equal snapshots show the write
// changed no listed table.
Json CalendarStoreTest::snapshot() {
  Json out = Json::object();
  for (const char* table : {"calendarSystems", "calendarRegimes", "calendarHolidays", "modules", "entries",
                            "temporalIndexes"}) {
    out[table] = Json::array();
    for (auto& r : db().table(table).all()) out[table].push_back(std::move(r));
  }
  return out;
}

Json CalendarStoreTest::dateField(const std::string& key, Json extra) {
  Json f = {{"id", "field_" + key}, {"key", key}, {"label", key + "标签"}, {"type", "worldDate"}, {"order", 1}};
  // The keys in extra override the defaults, including id and type.
  for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
  return f;
}

Json CalendarStoreTest::rangeField(const std::string& key, Json extra) {
  // The type is set after the merge, so a type given in extra never survives in a range field.
  Json f = dateField(key, std::move(extra));
  f["type"] = "worldDateRange";
  return f;
}

// The system and regime ids are fixed, and the day is stored exactly as given. An empty precision
// or confidence leaves that key out.
Json CalendarStoreTest::dateValue(const Json& day, const std::string& precision, const std::string& confidence) {
  Json v = {{"type", "world_date"},
            {"calendarSystemId", "calendar_system_x"},
            {"calendarRegimeId", "calendar_regime_x"},
            {"absoluteDay", day},
            {"displaySnapshot", "某日"}};
  if (!precision.empty()) v["precision"] = precision;
  if (!confidence.empty()) v["confidence"] = confidence;
  return v;
}

}  // namespace lk::testing
