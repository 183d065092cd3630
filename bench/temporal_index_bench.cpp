// Rebuilding the temporal index of the 20 000-entry world (what every timeline open and every world
// export does first), in the core, over HTTP, and as raw SQLite doing the same reads and writes with
// the rows already built; and reading the rebuilt index in day order.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/store/sqlite.h"
#include "core/text/json.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
using lk::bench::post;
namespace store = lk::store;
namespace sql = lk::store::sql;

// The shared large world with dated fields added: every module records when its entries were written
// down, people have a lifespan, events a duration, factions a period of existence, and items a hidden
// forging date the index must skip. About 85% of the fields are filled; some ranges run backwards,
// some are open, some dates are known only to the year or are estimated.
struct DatedWorld {
  lk::bench::LargeWorld world;
  std::string regimeId;
  std::string systemId;
};

Json dateValue(std::mt19937& rng, const DatedWorld& d, std::int64_t day) {
  const std::int64_t year = day >= 0 ? day / 360 : -((-day + 359) / 360);
  const std::int64_t inYear = day - year * 360;
  const std::int64_t month = inYear / 30 + 1;
  const std::int64_t dom = inYear % 30 + 1;
  const int roll = static_cast<int>(rng() % 10);
  return {{"type", "world_date"},
          {"calendarSystemId", d.systemId},
          {"calendarRegimeId", d.regimeId},
          {"absoluteDay", std::to_string(day)},
          {"year", year},
          {"monthOrder", month},
          {"day", dom},
          {"displaySnapshot", std::to_string(year) + "年 第" + std::to_string(month) + "月" + std::to_string(dom) + "日"},
          {"precision", roll < 7 ? "exact_day" : roll < 9 ? "year" : "month"},
          {"confidence", roll % 3 == 0 ? "estimated" : "confirmed"},
          {"inputMode", "calendar_date"}};
}

Json rangeValue(std::mt19937& rng, const DatedWorld& d) {
  const std::int64_t a = static_cast<std::int64_t>(rng() % 400000) - 40000;
  const std::int64_t b = a + static_cast<std::int64_t>(rng() % 20000) - 2000;  // about one in ten runs backwards
  Json r = {{"type", "world_date_range"}, {"calendarSystemId", d.systemId}, {"rangeType", "fixed"}};
  const int shape = static_cast<int>(rng() % 10);
  if (shape != 0) r["start"] = dateValue(rng, d, a);
  if (shape != 1) r["end"] = dateValue(rng, d, b);
  if (shape == 0) r["rangeType"] = "open_start";
  if (shape == 1) r["rangeType"] = "open_end";
  return r;
}

DatedWorld makeDatedWorld(const std::string& systemId, const std::string& regimeId) {
  DatedWorld d{lk::bench::sharedLargeWorld(), regimeId, systemId};
  std::mt19937 rng(20261213);
  auto dateField = [](const char* key, const char* label, const char* type, Json extra = Json::object()) {
    Json f = {{"id", std::string("field_") + key}, {"key", key}, {"label", label}, {"type", type},
              {"required", false}, {"order", 50}, {"timeline", true}, {"calendarRole", "custom"}};
    f.merge_patch(extra);
    return f;
  };
  for (auto& m : d.world.modules) {
    m["fields"].push_back(dateField("recordedAt", "记载时间", "worldDate"));
    const std::string name = m["name"];
    if (name == "人物") m["fields"].push_back(dateField("lifespan", "生卒", "worldDateRange", {{"timeline", nullptr}}));
    if (name == "事件") m["fields"].push_back(dateField("duration", "持续时间", "worldDateRange"));
    if (name == "势力") m["fields"].push_back(dateField("existence", "存在期间", "worldDateRange"));
    if (name == "物品") m["fields"].push_back(dateField("forgedAt", "锻造时间", "worldDate", {{"timelineDisplay", "hidden"}}));
  }
  std::map<std::string, Json> fieldsOf;
  for (const auto& m : d.world.modules) fieldsOf[m["id"]] = m["fields"];
  for (auto& e : d.world.entries) {
    for (const auto& f : fieldsOf[e["moduleId"]]) {
      const std::string type = f["type"];
      if (type != "worldDate" && type != "worldDateRange") continue;
      if (rng() % 100 < 15) continue;
      e["fieldValues"][f["key"].get<std::string>()] =
          type == "worldDate" ? dateValue(rng, d, static_cast<std::int64_t>(rng() % 400000) - 40000) : rangeValue(rng, d);
    }
  }
  return d;
}

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = [] {
    auto* made = new lk::bench::BenchServer(lk::bench::scratchFolder("http"));
    store::Database& db = *made->app().store.database();
    lk::bench::loadLargeWorld(db, lk::bench::sharedLargeWorld());
    return made;
  }();
  return *s;
}

store::Store& core() { return server().app().store; }

const DatedWorld& datedWorld() {
  static const DatedWorld d = [] {
    const std::string worldId = lk::bench::sharedLargeWorld().world["id"];
    const auto current = lk::time::CalendarRepository(core()).ensureDefaultCalendar(worldId);
    DatedWorld made = makeDatedWorld(current.system["id"], current.regime["id"]);
    store::Database& db = *core().database();
    db.transaction([&] {
      for (const auto& m : made.world.modules) db.table("modules").put(m);
      for (const auto& e : made.world.entries) db.table("entries").put(e);
    });
    return made;
  }();
  return d;
}

const std::string& worldId() { return datedWorld().world.world["id"].get_ref<const std::string&>(); }

// Raw SQLite: the same entries and an index table with the same key columns and indexes as the store's,
// swapped in one transaction from rows built beforehand. It reads what the core reads (each entry's
// field values) but skips the rules, so it is the floor of the write itself.
class RawIndex {
 public:
  RawIndex() : db_(sql::Connection::open(lk::bench::scratchFolder("raw") / "raw.sqlite3")) {
    db_->exec(
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
        "CREATE TABLE IF NOT EXISTS entries (id TEXT PRIMARY KEY, worldId TEXT, moduleId TEXT, doc TEXT);"
        "CREATE INDEX IF NOT EXISTS entries_module ON entries (worldId, moduleId, id);"
        "CREATE TABLE IF NOT EXISTS temporalIndexes (id TEXT PRIMARY KEY, worldId TEXT, entryId TEXT, moduleId TEXT,"
        " fieldKey TEXT, calendarSystemId TEXT, absoluteDayStart REAL, absoluteDayEnd REAL, isPrimaryTime INTEGER,"
        " doc TEXT);"
        "CREATE INDEX IF NOT EXISTS ti_world_day ON temporalIndexes (worldId, absoluteDayStart);"
        "CREATE INDEX IF NOT EXISTS ti_world_module ON temporalIndexes (worldId, moduleId);"
        "CREATE INDEX IF NOT EXISTS ti_entry ON temporalIndexes (entryId);"
        "CREATE INDEX IF NOT EXISTS ti_field ON temporalIndexes (fieldKey);"
        "CREATE INDEX IF NOT EXISTS ti_system ON temporalIndexes (calendarSystemId);"
        "CREATE INDEX IF NOT EXISTS ti_end ON temporalIndexes (absoluteDayEnd);"
        "CREATE INDEX IF NOT EXISTS ti_primary ON temporalIndexes (isPrimaryTime);");
    db_->exec("BEGIN");
    for (const auto& e : datedWorld().world.entries) {
      db_->prepare("INSERT OR REPLACE INTO entries VALUES (?1, ?2, ?3, ?4)")
          .bind(1, e["id"].get<std::string>())
          .bind(2, e["worldId"].get<std::string>())
          .bind(3, e["moduleId"].get<std::string>())
          .bind(4, e.dump())
          .run();
    }
    db_->exec("COMMIT");
    for (auto& row : lk::time::TemporalIndexRepository(core()).listByWorld(worldId())) rows_.push_back(std::move(row));
  }

  std::size_t rebuild(const std::string& world) {
    db_->exec("BEGIN IMMEDIATE");
    std::size_t read = 0;
    {
      auto s = db_->prepare("SELECT id, json_extract(doc, '$.fieldValues') FROM entries WHERE worldId = ?1");
      s.bind(1, world);
      while (s.step()) read += s.text(1).size();
    }
    db_->prepare("DELETE FROM temporalIndexes WHERE worldId = ?1").bind(1, world).run();
    for (const auto& r : rows_) {
      auto day = [&](const char* key) { return r.contains(key) ? std::stod(r[key].get<std::string>()) : 0.0; };
      db_->prepare("INSERT INTO temporalIndexes VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
          .bind(1, r["id"].get<std::string>())
          .bind(2, r["worldId"].get<std::string>())
          .bind(3, r["entryId"].get<std::string>())
          .bind(4, r["moduleId"].get<std::string>())
          .bind(5, r["fieldKey"].get<std::string>())
          .bind(6, r["calendarSystemId"].get<std::string>())
          .bind(7, day("absoluteDayStart"))
          .bind(8, day("absoluteDayEnd"))
          .bind(9, r["isPrimaryTime"] == true ? 1 : 0)
          .bind(10, lk::text::jsonStringify(r))
          .run();
    }
    db_->exec("COMMIT");
    benchmark::DoNotOptimize(read);
    return rows_.size();
  }

 private:
  std::unique_ptr<sql::Connection> db_;
  std::vector<Json> rows_;
};

RawIndex& raw() {
  static RawIndex r;
  return r;
}

enum Via { kCore, kHttp, kRaw };

void BM_RebuildIndexForWorld(benchmark::State& state) {
  const auto via = static_cast<Via>(state.range(0));
  datedWorld();
  lk::time::TemporalIndexRepository index(core());
  // The index as a timeline open finds it: the rows of the last rebuild, most of them still current.
  index.rebuildForWorld(worldId());
  if (via == kRaw) raw();
  auto client = via == kHttp ? server().client() : nullptr;
  std::size_t rows = 0;
  for (auto _ : state) {
    if (via == kCore) rows = index.rebuildForWorld(worldId());
    if (via == kHttp) {
      rows = Json::parse(post(*client, "temporalIndex.rebuildForWorld", {{"worldId", worldId()}}, state))["result"];
    }
    if (via == kRaw) rows = raw().rebuild(worldId());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["entries"] = static_cast<double>(datedWorld().world.entries.size());
}
BENCHMARK(BM_RebuildIndexForWorld)
    ->ArgName("core0_http1_raw2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The rebuild with no rows to keep: after an import of a package without index rows, or the first
// timeline open of a world whose index was cleared. Every row is written.
void BM_RebuildIndexForWorldFromEmpty(benchmark::State& state) {
  datedWorld();
  lk::time::TemporalIndexRepository index(core());
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    index.deleteForWorld(worldId());
    state.ResumeTiming();
    rows = index.rebuildForWorld(worldId());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RebuildIndexForWorldFromEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ListIndexByWorld(benchmark::State& state) {
  const bool http = state.range(0) == 1;
  datedWorld();
  lk::time::TemporalIndexRepository index(core());
  index.rebuildForWorld(worldId());
  auto client = http ? server().client() : nullptr;
  std::size_t bytes = 0;
  for (auto _ : state) {
    if (http) {
      bytes = post(*client, "temporalIndex.listByWorld", {{"worldId", worldId()}}, state).size();
    } else {
      const auto texts = index.listTextsByWorld(worldId());
      bytes = texts.size();
      benchmark::DoNotOptimize(texts);
    }
  }
  state.counters[http ? "bytes" : "rows"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ListIndexByWorld)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
