// The world statistics report of the 20 000-entry, 40 000-relation world with dated fields, in the core
// and over HTTP, against raw SQLite stepping through the same rows without building anything.
#include <benchmark/benchmark.h>

#include <map>
#include <random>

#include "core/store/database.h"
#include "core/text/json.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index.h"
#include "core/worlds/world_statistics.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
namespace store = lk::store;

// The server is allocated once and not deleted here, so its scratch database and listening thread
// stay up for every benchmark in the file.
lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = new lk::bench::BenchServer(lk::bench::scratchFolder("statistics"));
  return *s;
}

store::Store& core() { return server().app().store; }

// The shared large world with a world date in about 85% of its entries and a date range in most events,
// written once and indexed, as a world looks after a timeline was opened.
const std::string& worldId() {
  // The lambda runs once, on the first call, so the loading, dating, rewriting and indexing below
  // all happen before the first timed loop that asked for the id.
  static const std::string id = [] {
    lk::bench::LargeWorld w = lk::bench::sharedLargeWorld();
    const std::string wid = w.world["id"];
    store::Database& db = *core().database();
    lk::bench::loadLargeWorld(db, w);
    const auto calendar = lk::time::CalendarRepository(core()).ensureDefaultCalendar(wid);
    const std::string systemId = calendar.system["id"];
    // A fixed seed makes the same entries get the same days on every run, so counters and report
    // sizes compare across runs.
    std::mt19937 rng(20261213);
    // Days map onto a 360-day year of twelve 30-day months: day 100000 gives year 277, monthOrder
    // 100000 % 360 = 280, 280 / 30 + 1 = 10, and day 100000 % 30 + 1 = 11.
    auto date = [&](std::int64_t day) {
      return Json{{"type", "world_date"}, {"calendarSystemId", systemId}, {"absoluteDay", std::to_string(day)},
                  {"year", day / 360}, {"monthOrder", day % 360 / 30 + 1}, {"day", day % 30 + 1},
                  {"displaySnapshot", std::to_string(day / 360) + "年"}, {"precision", "exact_day"}};
    };
    // Keyed by module id, so the entry loop can tell which entries belong to the module named 事件
    // and give only those a duration.
    std::map<std::string, bool> isEvent;
    for (auto& m : w.modules) {
      m["fields"].push_back({{"id", "field_recordedAt"}, {"key", "recordedAt"}, {"label", "记载时间"},
                             {"type", "worldDate"}, {"order", 50}, {"timeline", true}});
      isEvent[m["id"]] = m["name"] == "事件";
      if (isEvent[m["id"]]) {
        m["fields"].push_back({{"id", "field_duration"}, {"key", "duration"}, {"label", "持续时间"},
                               {"type", "worldDateRange"}, {"order", 51}, {"timeline", true}});
      }
    }
    for (auto& e : w.entries) {
      // Draws of 85 or more are skipped, so about 85 in 100 entries get a recordedAt and the rest
      // keep none.
      if (rng() % 100 >= 85) continue;
      // Days fall in 0 to 399 999; an event's range starts on that day and ends up to 899 days
      // later.
      const auto day = static_cast<std::int64_t>(rng() % 400000);
      e["fieldValues"]["recordedAt"] = date(day);
      if (isEvent[e["moduleId"]]) {
        e["fieldValues"]["duration"] = {{"type", "world_date_range"}, {"calendarSystemId", systemId},
                                        {"rangeType", "fixed"}, {"start", date(day)}, {"end", date(day + rng() % 900)}};
      }
    }
    // The modules and entries changed above are put again in one transaction, over the rows
    // loadLargeWorld already wrote.
    db.transaction([&] {
      for (const auto& m : w.modules) db.table("modules").put(m);
      for (const auto& e : w.entries) db.table("entries").put(e);
    });
    // Rebuilt only after the writes, so the index rows come from the dated fields just stored.
    lk::time::TemporalIndexRepository(core()).rebuildForWorld(wid);
    return wid;
  }();
  return id;
}

void BM_WorldStatistics(benchmark::State& state) {
  // Argument 1 posts to the statistics.report route and parses its result; argument 0 calls the
  // core function in process.
  const bool http = state.range(0) == 1;
  const std::string& wid = worldId();
  auto client = http ? server().client() : nullptr;
  Json report;
  for (auto _ : state) {
    if (http) {
      report = Json::parse(lk::bench::post(*client, "statistics.report", {{"worldId", wid}}, state))["result"];
    } else {
      report = lk::worlds::worldStatistics(core(), wid);
    }
  }
  // The counters read the last report built in the loop, so both paths are measured on the same
  // summary fields.
  state.counters["entries"] = static_cast<double>(report["summary"]["entryCount"].get<std::int64_t>());
  state.counters["relations"] = static_cast<double>(report["summary"]["relationCount"].get<std::int64_t>());
  state.counters["indexRows"] = static_cast<double>(report["summary"]["timelineCount"].get<std::int64_t>());
  // Both paths are sized the same way, as the report dumped back to JSON text.
  state.counters["bytes"] = static_cast<double>(report.dump().size());
}
BENCHMARK(BM_WorldStatistics)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same reads, every row stepped and its columns touched, nothing built; one read per
// argument (0 the entries' stamps and measures, 1 the relations, 2 the index rows' days), so that a
// slow part shows where it is.
void BM_WorldStatisticsRawReads(benchmark::State& state) {
  const std::string& wid = worldId();
  // Reads go through the store's own connection, so they hit the same file and cache as the core
  // report.
  auto& db = core().database()->connection();
  const std::int64_t part = state.range(0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    if (part == 0) {
      auto stamps = db.prepare("SELECT id, updatedAt FROM entries WHERE worldId = ?1");
      stamps.bind(1, wid);
      while (stamps.step()) bytes += stamps.text(0).size() + stamps.text(1).size();
      auto entries = db.prepare(
          "SELECT id, moduleId, title, updatedAt, textLength, described FROM entries__measure NOT INDEXED WHERE worldId = ?1");
      entries.bind(1, wid);
      while (entries.step()) bytes += entries.text(0).size() + entries.text(2).size() + entries.integer(4);
    }
    if (part == 1) {
      auto relations = db.prepare("SELECT fromEntryId, toEntryId, relationType FROM relations NOT INDEXED WHERE worldId = ?1");
      relations.bind(1, wid);
      while (relations.step()) bytes += relations.text(0).size() + relations.text(2).size();
    }
    if (part == 2) {
      auto rows = db.prepare(
          "SELECT entryId, json_extract(doc, '$.absoluteDayStart', '$.absoluteDayEnd') "
          "FROM temporalIndexes NOT INDEXED WHERE worldId = ?1");
      rows.bind(1, wid);
      while (rows.step()) bytes += rows.text(0).size() + rows.text(1).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_WorldStatisticsRawReads)->ArgName("entries0_relations1_rows2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
