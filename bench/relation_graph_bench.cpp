// The relation graph model on a world of 20 000 entries, 40 000 relations and its reference fields:
// the first answer on a new connection, the default view (均衡, only linked entries), a module with
// isolated entries, a search, the full level (every entry a node), the default view right after one
// entry or one relation was saved, over HTTP too; and, as the floor, raw SQLite reading the same columns.
#include <benchmark/benchmark.h>

#include "core/graph/relation_graph_cache.h"
#include "core/graph/relation_graph_query.h"
#include "core/graph/relation_graph_view.h"
#include "core/store/entry_repository.h"
#include "core/store/relation_repository.h"
#include "core/store/store.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
using lk::bench::post;

const lk::bench::LargeWorld& bigWorld() { return lk::bench::sharedLargeWorld(); }
const std::string& worldId() { return bigWorld().world["id"].get_ref<const std::string&>(); }

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = [] {
    auto* made = new lk::bench::BenchServer(lk::bench::scratchFolder("graph"));
    lk::bench::loadLargeWorld(*made->app().store.database(), bigWorld());
    return made;
  }();
  return *s;
}

Json queryOf(int variant) {
  switch (variant) {
    case 1: return {{"moduleId", bigWorld().modules[1]["id"]}, {"range", "all"}};
    case 2: return {{"search", bigWorld().commonWord}};
    case 3: return {{"noise", "full"}};
    default: return Json::object();
  }
}

// 0 default, 1 module + isolated entries, 2 search, 3 full: asked again with nothing changed in
// between, as the page does when a filter changes.
void BM_RelationGraphView(benchmark::State& state) {
  const Json q = queryOf(static_cast<int>(state.range(0)));
  auto& store = server().app().store;
  // The first answer stores the types in use; every later one only reads.
  lk::graph::relationGraphView(store, lk::graph::relationGraphQueryFromJson(worldId(), q));
  std::size_t nodes = 0, bytes = 0;
  for (auto _ : state) {
    const Json v = lk::graph::relationGraphView(store, lk::graph::relationGraphQueryFromJson(worldId(), q));
    nodes = v["nodes"].size();
    state.PauseTiming();
    bytes = v.dump().size();
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_RelationGraphView)->ArgName("default0_module1_search2_full3")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default view right after one save, as the page reloads after a change event: 0 an entry's title
// (which also reorders the field references), 1 a relation's type, 2 an entry's title with a search.
void BM_RelationGraphViewAfterASave(benchmark::State& state) {
  auto& store = server().app().store;
  const int kind = static_cast<int>(state.range(0));
  const Json q = kind == 2 ? queryOf(2) : Json::object();
  lk::graph::relationGraphView(store, lk::graph::relationGraphQueryFromJson(worldId(), q));
  int n = 0;
  const auto wholeBefore = lk::graph::graphSourceWholeReads(store);
  for (auto _ : state) {
    state.PauseTiming();
    const auto pick = static_cast<std::size_t>(n * 7919);
    if (kind == 1) {
      const std::string id = bigWorld().relations[pick % bigWorld().relations.size()]["id"];
      lk::store::RelationRepository(store).update(id, {{"relationType", n % 2 ? "同盟" : "敌对"}});
    } else {
      const std::string id = bigWorld().entries[pick % bigWorld().entries.size()]["id"];
      lk::store::EntryRepository(store).update(id, {{"title", "改名" + std::to_string(n)}});
    }
    ++n;
    state.ResumeTiming();
    benchmark::DoNotOptimize(lk::graph::relationGraphView(store, lk::graph::relationGraphQueryFromJson(worldId(), q)));
  }
  // Each answer after a save should read only the saved row: no whole reads.
  state.counters["wholeReads"] = static_cast<double>(lk::graph::graphSourceWholeReads(store) - wholeBefore);
}
BENCHMARK(BM_RelationGraphViewAfterASave)->ArgName("entry0_relation1_entrySearch2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first answer on a connection (the page opened after the program started): the world is read whole.
void BM_RelationGraphViewColdOpen(benchmark::State& state) {
  auto& file = server().app().store.file();
  lk::graph::relationGraphView(server().app().store, lk::graph::relationGraphQueryFromJson(worldId(), Json::object()));
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_unique<lk::store::Store>(file);
    fresh->database();
    state.ResumeTiming();
    benchmark::DoNotOptimize(lk::graph::relationGraphView(*fresh, lk::graph::relationGraphQueryFromJson(worldId(), Json::object())));
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RelationGraphViewColdOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RelationGraphViewHttp(benchmark::State& state) {
  auto client = server().client();
  post(*client, "relationGraph.view", {{"worldId", worldId()}, {"query", Json::object()}}, state);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string body = post(*client, "relationGraph.view", {{"worldId", worldId()}, {"query", Json::object()}}, state);
    bytes = body.size();
  }
  state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_RelationGraphViewHttp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: SQLite reading the members the model needs from every entry and relation.
void BM_RawSqliteGraphColumns(benchmark::State& state) {
  auto& db = server().app().store.database()->connection();
  db.queryInteger("SELECT count(*) FROM entries");
  for (auto _ : state) {
    std::size_t n = 0;
    auto e = db.prepare("SELECT id, json_extract(doc, '$.moduleId'), json_extract(doc, '$.title'), "
                        "json_extract(doc, '$.summary'), json_extract(doc, '$.updatedAt') FROM entries WHERE worldId = ?1");
    e.bind(1, worldId());
    while (e.step()) n += e.text(0).size();
    auto r = db.prepare("SELECT id, json_extract(doc, '$.fromEntryId'), json_extract(doc, '$.toEntryId'), "
                        "json_extract(doc, '$.relationType'), json_extract(doc, '$.note') FROM relations WHERE worldId = ?1");
    r.bind(1, worldId());
    while (r.step()) n += r.text(0).size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_RawSqliteGraphColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
