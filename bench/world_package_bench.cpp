// World packages on the 20 000-entry, 40 000-relation world: exporting the backup file (temporal index
// rebuild included) and importing it as a new world, in the core and over HTTP, beside raw SQLite
// reading the same rows and writing the same documents, the floor we measure ourselves against.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "core/exchange/import_plan.h"
#include "core/exchange/world_exchange.h"
#include "core/exchange/world_package.h"
#include "core/store/database.h"
#include "core/text/json.h"
#include "core/worlds/world_library.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
namespace exchange = lk::exchange;

const std::string& worldId() { return lk::bench::sharedLargeWorld().world["id"].get_ref<const std::string&>(); }

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = [] {
    auto* made = new lk::bench::BenchServer(lk::bench::scratchFolder("world-package"));
    lk::bench::loadLargeWorld(*made->app().store.database(), lk::bench::sharedLargeWorld());
    return made;
  }();
  return *s;
}

lk::store::Store& core() { return server().app().store; }

const std::string& packageText() {
  static const std::string text = exchange::exportWorldText(core(), worldId());
  return text;
}

void BM_ExportWorldPackage(benchmark::State& state) {
  server();  // the world is loaded before the timing starts
  const bool http = state.range(0) == 1;
  auto client = http ? server().client() : nullptr;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text;
    if (http) {
      auto res = client->Get("/rpc/world-packages/" + worldId());
      if (!res || res->status != 200) state.SkipWithError("export failed");
      if (res) text = std::move(res->body);
    } else {
      text = exchange::exportBackup(core(), worldId()).text;
    }
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ExportWorldPackage)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Deletes the imported copy and waits until the log of that deletion is in the file, so the next
// import does not share the machine with copying it.
void removeWorld(const std::string& id) {
  lk::worlds::WorldLibrary(core()).deleteWorld(id);
  core().database()->connection().exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

void BM_ImportWorldPackage(benchmark::State& state) {
  server();
  const bool http = state.range(0) == 1;
  auto client = http ? server().client() : nullptr;
  // The answer comes once the whole world is written, later than the client's default wait.
  if (client) client->set_read_timeout(std::chrono::seconds(120));
  const std::string& text = packageText();
  for (auto _ : state) {
    std::string id;
    if (http) {
      auto res = client->Post("/rpc/world-packages/import", text, "application/json");
      if (!res || res->status != 200) {
        const std::string why = res ? std::to_string(res->status) + " " + res->body.substr(0, 300) : httplib::to_string(res.error());
        state.SkipWithError(("import failed: " + why).c_str());
        break;
      }
      id = Json::parse(res->body)["result"]["worldId"];
    } else {
      id = exchange::importWorldText(core(), text);
    }
    state.PauseTiming();
    removeWorld(id);
    state.ResumeTiming();
  }
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ImportWorldPackage)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where an import's time goes: reading the file, building the new records, writing each table.
void BM_ImportWorldPackagePhases(benchmark::State& state) {
  server();
  const std::string& text = packageText();
  lk::store::Database& db = *core().database();
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  std::map<std::string, double> totals;
  for (auto _ : state) {
    auto t0 = Clock::now();
    Json package = exchange::readWorldPackage(text);
    auto t1 = Clock::now();
    exchange::ImportPlan plan = exchange::buildImportPlan(std::move(package), db.now(), db.newIdBatch());
    auto t2 = Clock::now();
    totals["read"] += ms(t1 - t0);
    totals["plan"] += ms(t2 - t1);
    db.transaction([&] {
      for (const auto& table : plan.tables) {
        auto w0 = Clock::now();
        db.table(table.name).addAll(table.records);
        totals[std::string("write_") + table.name] += ms(Clock::now() - w0);
      }
    });
    totals["total"] += ms(Clock::now() - t0);
    state.PauseTiming();
    removeWorld(plan.worldId);
    state.ResumeTiming();
  }
  for (const auto& [name, sum] : totals) {
    if (sum / static_cast<double>(state.iterations()) >= 5) state.counters[name] = sum / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_ImportWorldPackagePhases)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the export: every row of the world's tables read as stored, joined into one text.
void BM_RawSqliteReadWorldRows(benchmark::State& state) {
  server();
  auto& db = core().database()->connection();
  for (auto _ : state) {
    std::string out;
    for (const char* table : exchange::kPackageTables) {
      auto s = db.prepare(std::string("SELECT doc FROM \"") + table + "\" WHERE worldId = ?1 ORDER BY id");
      s.bind(1, worldId());
      while (s.step()) {
        out += s.text(0);
        out += ',';
      }
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_RawSqliteReadWorldRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the import: the package's entries and relations written as documents into bare tables
// (no index, no search text) in one transaction.
void BM_RawSqliteWriteWorldRows(benchmark::State& state) {
  const Json package = Json::parse(packageText());
  std::vector<std::string> docs;
  for (const char* table : {"entries", "relations", "modules"}) {
    for (const auto& r : package[table]) docs.push_back(r.dump());
  }
  auto& db = core().database()->connection();
  db.exec("CREATE TABLE IF NOT EXISTS raw_bench (id INTEGER PRIMARY KEY, doc TEXT NOT NULL)");
  for (auto _ : state) {
    core().database()->transaction([&] {
      for (const auto& d : docs) db.prepare("INSERT INTO raw_bench (doc) VALUES (?1)").bind(1, d).run();
    });
    state.PauseTiming();
    db.exec("DELETE FROM raw_bench");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RawSqliteWriteWorldRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
