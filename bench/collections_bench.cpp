// The setting packs on the 20 000-entry, 40 000-relation world: one query of the main-entry chooser
// over every entry (empty, one common word, two words) in the core and over HTTP; the normalisation of
// every entry's texts that the chooser's first query pays and later queries reuse; and the page's view
// with a pack of 2 000 entries filed under 20 child folders.
#include <benchmark/benchmark.h>

#include "core/store/tree_node_repository.h"
#include "core/text/json.h"
#include "core/worlds/collection_candidates.h"
#include "core/worlds/collection_entry_score.h"
#include "core/worlds/collections_view.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
namespace store = lk::store;

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = new lk::bench::BenchServer(lk::bench::scratchFolder("collections"));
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

std::string queryOf(int kind) {
  const auto& w = world();
  if (kind == 1) return w.commonWord;
  if (kind == 2) return w.commonWord + " " + w.busyTag;
  return "";
}

// 0: empty query, 1: the common word, 2: two words.
void BM_MainEntryChooser(benchmark::State& state) {
  const std::string wid = world().world["id"];
  const std::string query = queryOf(static_cast<int>(state.range(0)));
  const bool http = state.range(1) == 1;
  auto client = http ? server().client() : nullptr;
  // The first query of a world digests its entries and normalises their texts (see
  // BM_ChooserTextPreparation); what is timed is a query of a chooser already open.
  Json out = lk::worlds::mainEntryCandidates(core(), wid, query);
  for (auto _ : state) {
    if (http) {
      out = Json::parse(lk::bench::post(*client, "entryCollections.mainEntryCandidates", {{"worldId", wid}, {"query", query}}, state))["result"];
    } else {
      out = lk::worlds::mainEntryCandidates(core(), wid, query);
    }
  }
  state.counters["matched"] = static_cast<double>(out["total"].get<std::int64_t>());
  state.counters["shown"] = static_cast<double>(out["items"].size());
}
BENCHMARK(BM_MainEntryChooser)
    ->ArgNames({"empty0_word1_words2", "core0_http1"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a first query costs beyond the later ones: NFKC-normalising every entry's title, module name
// and search text.
void BM_ChooserTextPreparation(benchmark::State& state) {
  const auto& w = world();
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const auto& e : w.entries) {
      const auto p = lk::worlds::prepareEntryTexts(
          {e.value("title", ""), "人物", e.value("title", "") + " " + e.value("summary", "") + " " + e.value("notes", "")});
      bytes += p.searchText.size();
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChooserTextPreparation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CollectionsView(benchmark::State& state) {
  const auto& w = world();
  const std::string wid = w.world["id"];
  static const std::string pack = [&] {
    store::TreeNodeRepository nodes(core());
    const std::string top = nodes.createWorldCollectionFolder(wid, "大纲")["id"];
    for (int f = 0; f < 20; ++f) {
      const std::string child = nodes.createWorldCollectionFolder(wid, "卷" + std::to_string(f), top)["id"];
      for (int i = 0; i < 100; ++i) {
        const Json& e = w.entries[static_cast<std::size_t>(f * 100 + i)];
        nodes.addEntryToWorldCollection(wid, child, e["id"], e.value("title", ""));
      }
    }
    return top;
  }();
  Json out;
  for (auto _ : state) out = lk::worlds::collectionsView(core(), wid, pack, {});
  state.counters["rows"] = static_cast<double>(out["rows"].size());
  state.counters["collected"] = static_cast<double>(out["detail"]["collected"].size());
  state.counters["bytes"] = static_cast<double>(out.dump().size());
}
BENCHMARK(BM_CollectionsView)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
