// The open world on a world of 20 000 entries and 40 000 relations: what the workspace loads when the
// world opens and after each burst of change events (world, modules, derived data), the whole snapshot
// with every entry and relation for comparison, the partial reload after one entry changed, and the
// overview, in the core and over HTTP.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/store/entry_repository.h"
#include "core/worlds/dashboard.h"
#include "core/worlds/workspace_snapshot.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
using lk::bench::post;
namespace store = lk::store;
namespace worlds = lk::worlds;

const lk::bench::LargeWorld& bigWorld() { return lk::bench::sharedLargeWorld(); }

const std::string& worldId() { return bigWorld().world["id"].get_ref<const std::string&>(); }

std::filesystem::path scratch(const std::string& name) { return lk::bench::scratchFolder(name); }

void loadInto(store::Database& db) { lk::bench::loadLargeWorld(db, bigWorld()); }

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = [] {
    auto* made = new lk::bench::BenchServer(scratch("http"));
    loadInto(*made->app().store.database());
    return made;
  }();
  return *s;
}

store::Store& core() { return server().app().store; }

// Rewrites one entry, as an editor's save does, outside the timed part.
std::string touchOne(int n) {
  const std::string id = bigWorld().entries[static_cast<std::size_t>(n * 7919) % bigWorld().entries.size()]["id"];
  store::EntryRepository(core()).update(id, {{"title", "改名" + std::to_string(n)}});
  return id;
}

void BM_LoadWorkspace(benchmark::State& state) {
  const bool http = state.range(0) == 1;
  auto client = http ? server().client() : nullptr;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string body = http ? post(*client, "workspace.loadWorld", {{"worldId", worldId()}}, state)
                                  : worlds::openWorkspace(core(), worldId()).dump();
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_LoadWorkspace)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WholeSnapshot(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string body = worlds::loadWorkspaceText(core(), worldId());
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WholeSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefreshAfterOneEntry(benchmark::State& state) {
  const bool http = state.range(0) == 1;
  auto client = http ? server().client() : nullptr;
  std::size_t bytes = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string id = touchOne(n++);
    const Json changes = Json::array({{{"kind", "entry"}, {"entityId", id}}});
    state.ResumeTiming();
    const std::string body =
        http ? post(*client, "workspace.refresh", {{"worldId", worldId()}, {"changes", changes}}, state)
             : worlds::refreshWorkspace(core(), worldId(), worlds::workspaceChangesFromJson(changes)).dump();
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_RefreshAfterOneEntry)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DashboardView(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(worlds::dashboardView(core(), worldId()));
}
BENCHMARK(BM_DashboardView)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
