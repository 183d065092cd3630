// A full consistency check (all six scopes) of the 20 000-entry, 40 000-relation world with dated
// fields, its temporal index and a map binding some places, in the core and over HTTP, against raw
// SQLite stepping through the documents the check reads.
#include <benchmark/benchmark.h>

#include <random>

#include "core/checks/consistency_checker.h"
#include "core/checks/consistency_world.h"
#include "core/store/database.h"
#include "core/text/json.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
namespace store = lk::store;

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = new lk::bench::BenchServer(lk::bench::scratchFolder("consistency"));
  return *s;
}

store::Store& core() { return server().app().store; }

// The shared large world; every entry of the first module gets a birth date and most entries an event
// date (about one birth in ten after an event), and one map binds every third entry of the others.
const std::string& worldId() {
  static const std::string id = [] {
    lk::bench::LargeWorld w = lk::bench::sharedLargeWorld();
    const std::string wid = w.world["id"];
    store::Database& db = *core().database();
    lk::bench::loadLargeWorld(db, w);
    const auto calendar = lk::time::CalendarRepository(core()).ensureDefaultCalendar(wid);
    const std::string systemId = calendar.system["id"];
    std::mt19937 rng(20261213);
    auto date = [&](std::int64_t day) {
      return Json{{"type", "world_date"}, {"calendarSystemId", systemId}, {"absoluteDay", std::to_string(day)},
                  {"displaySnapshot", std::to_string(day / 360) + "年"}, {"precision", "exact_day"}};
    };
    const std::string firstModule = w.modules.front()["id"];
    for (auto& m : w.modules) {
      m["fields"].push_back({{"id", "field_recordedAt"}, {"key", "recordedAt"}, {"label", "记载时间"},
                             {"type", "worldDate"}, {"order", 50}, {"timeline", true}});
      if (m["id"] == firstModule) {
        m["fields"].push_back({{"id", "field_born"}, {"key", "born"}, {"label", "出生"}, {"type", "worldDate"},
                               {"order", 51}, {"timeline", true}, {"calendarRole", "birth"}});
      }
    }
    db.transaction([&] {
      db.table("worldMaps").put({{"id", "map_bench"}, {"worldId", wid}, {"name", "大陆"}});
      db.table("mapLayers").put({{"id", "layer_bench"}, {"worldId", wid}, {"mapId", "map_bench"}, {"name", "默认"}});
      int n = 0;
      for (auto& e : w.entries) {
        const auto day = static_cast<std::int64_t>(rng() % 400000);
        if (rng() % 100 < 85) e["fieldValues"]["recordedAt"] = date(day);
        if (e["moduleId"] == firstModule) {
          e["fieldValues"]["born"] = date(rng() % 10 == 0 ? day + 1000 : day - 1000);
        } else if (++n % 3 == 0) {
          db.table("mapFeatures").put({{"id", "feature_" + std::to_string(n)}, {"worldId", wid}, {"mapId", "map_bench"},
                                       {"layerId", "layer_bench"}, {"name", e["title"]}, {"bindEntryId", e["id"]}});
        }
      }
      for (const auto& m : w.modules) db.table("modules").put(m);
      for (const auto& e : w.entries) db.table("entries").put(e);
    });
    lk::time::TemporalIndexRepository(core()).rebuildForWorld(wid);
    return wid;
  }();
  return id;
}

void BM_ConsistencyFullCheck(benchmark::State& state) {
  const bool http = state.range(0) == 1;
  const std::string& wid = worldId();
  auto client = http ? server().client() : nullptr;
  Json report;
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (http) {
      const std::string body = lk::bench::post(*client, "consistency.run", {{"worldId", wid}}, state);
      bytes = body.size();
      report = Json::parse(body)["result"]["report"];
    } else {
      report = lk::checks::ConsistencyChecker(core()).run(wid)["report"];
    }
  }
  state.counters["issues"] = static_cast<double>(report["totalIssues"].get<std::int64_t>());
  state.counters["errors"] = static_cast<double>(report["errorCount"].get<std::int64_t>());
  state.counters["warnings"] = static_cast<double>(report["warningCount"].get<std::int64_t>());
  state.counters["suggestions"] = static_cast<double>(report["suggestionCount"].get<std::int64_t>());
  if (http) state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ConsistencyFullCheck)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check's one read of the world: every table of it parsed and indexed, no rule run.
void BM_ConsistencyReadWorld(benchmark::State& state) {
  const std::string& wid = worldId();
  std::size_t entries = 0;
  for (auto _ : state) entries = lk::checks::readCheckedWorld(*core().database(), wid).entries.size();
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ConsistencyReadWorld)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every document of the tables the check reads, stepped and measured, nothing parsed.
void BM_ConsistencyRawReads(benchmark::State& state) {
  const std::string& wid = worldId();
  auto& db = core().database()->connection();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const char* table : {"modules", "entries", "relations", "temporalIndexes", "calendarSystems", "calendarRegimes",
                              "worldMaps", "mapLayers", "mapFeatures", "wikiEntries", "wikiFragments"}) {
      auto s = db.prepare(std::string("SELECT doc FROM \"") + table + "\" WHERE worldId = ?1 ORDER BY id");
      s.bind(1, wid);
      while (s.step()) bytes += s.text(0).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ConsistencyRawReads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
