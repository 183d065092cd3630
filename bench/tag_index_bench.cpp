// The tag index of the 20 000-entry, 40 000-relation world in the core and over HTTP (unselected, with a
// search, and the busy tag selected), a world-wide rename of the tag carried by about 1 000 entries
// (renamed to another name and back, so each iteration writes the same entries), and the raw SQLite
// read of the tag rows the index is built from, as the floor.
#include <benchmark/benchmark.h>

#include "core/store/database.h"
#include "core/text/json.h"
#include "core/worlds/tag_index.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
namespace store = lk::store;

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = new lk::bench::BenchServer(lk::bench::scratchFolder("tag_index"));
  return *s;
}

store::Store& core() { return server().app().store; }

const lk::bench::LargeWorld& world() {
  static const lk::bench::LargeWorld& w = [&]() -> const lk::bench::LargeWorld& {
    const auto& shared = lk::bench::sharedLargeWorld();
    lk::bench::loadLargeWorld(*core().database(), shared);
    return shared;
  }();
  return w;
}

// 0: no search, no selection; 1: the busy tag selected; 2: a search for the common word.
void BM_TagIndexView(benchmark::State& state) {
  const auto& w = world();
  const std::string wid = w.world["id"];
  const bool http = state.range(1) == 1;
  const std::string query = state.range(0) == 2 ? w.commonWord : "";
  const std::string selected = state.range(0) == 1 ? w.busyTag : "";
  auto client = http ? server().client() : nullptr;
  Json view;
  for (auto _ : state) {
    if (http) {
      view = Json::parse(lk::bench::post(*client, "tagIndex.view",
                                         {{"worldId", wid}, {"query", query}, {"selectedKey", selected}}, state))["result"];
    } else {
      view = lk::worlds::tagIndexView(core(), wid, query, selected);
    }
  }
  state.counters["tags"] = static_cast<double>(view["total"].get<std::int64_t>());
  state.counters["shown"] = static_cast<double>(view["tags"].size());
  state.counters["detailEntries"] = view["detail"].is_null() ? 0.0 : static_cast<double>(view["detail"]["entries"].size());
  state.counters["bytes"] = static_cast<double>(view.dump().size());
}
BENCHMARK(BM_TagIndexView)
    ->ArgNames({"plain0_selected1_search2", "core0_http1"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RenameBusyTag(benchmark::State& state) {
  const auto& w = world();
  const std::string wid = w.world["id"];
  std::string from = w.busyTag, to = w.busyTag + "·改";
  std::size_t written = 0;
  for (auto _ : state) {
    written = lk::worlds::renameTag(core(), wid, from, to)["written"].size();
    std::swap(from, to);
  }
  state.counters["written"] = static_cast<double>(written);
}
BENCHMARK(BM_RenameBusyTag)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the tag rows with the extracted columns and summaries, stepped without building anything.
void BM_TagIndexRawRead(benchmark::State& state) {
  const std::string wid = world().world["id"];
  auto& db = core().database()->connection();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    auto s = db.prepare(
        "SELECT e.id, e.moduleId, e.title, e.updatedAt, json_extract(e.doc, '$.summary'), x.value "
        "FROM entries__tags AS x JOIN entries AS e ON e.id = x.id WHERE e.worldId = ?1 ORDER BY e.updatedAt DESC, e.id");
    s.bind(1, wid);
    while (s.step()) bytes += s.text(0).size() + s.text(5).size() + s.text(4).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TagIndexRawRead)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
