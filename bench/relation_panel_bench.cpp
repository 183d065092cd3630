// The entry editor's relation panel on the world of 20 000 entries and 40 000 relations: the target
// chooser (everything, one module, a search), the career tree, and the panel's rows for the entry
// most pointed at, in the core and over HTTP. The panel asks for its rows again after each change of
// the drafts or the title, so these are read while the user types. Raw SQLite reading the same
// tables (the world's entries, and the relations pointing at the entry) is the floor.
#include <benchmark/benchmark.h>

#include <map>

#include "core/graph/relation_panel_view.h"
#include "core/graph/relation_targets.h"
#include "core/store/sqlite.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
using lk::bench::post;
namespace graph = lk::graph;
namespace store = lk::store;

const lk::bench::LargeWorld& bigWorld() { return lk::bench::sharedLargeWorld(); }
const std::string& worldId() { return bigWorld().world["id"].get_ref<const std::string&>(); }

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = [] {
    auto* made = new lk::bench::BenchServer(lk::bench::scratchFolder("relation-panel-http"));
    lk::bench::loadLargeWorld(*made->app().store.database(), bigWorld());
    return made;
  }();
  return *s;
}
store::Store& core() { return server().app().store; }

std::string moduleIdOf(const std::string& name) {
  for (const auto& m : bigWorld().modules) {
    if (m["name"] == name) return m["id"];
  }
  throw std::runtime_error("no module " + name);
}

// The entry the most relations point at, with its module and title.
const Json& busiestEntry() {
  static const Json* busiest = [] {
    std::map<std::string, int> incoming;
    for (const auto& r : bigWorld().relations) ++incoming[r["toEntryId"].get<std::string>()];
    std::string best;
    for (const auto& [id, n] : incoming) {
      if (best.empty() || n > incoming[best]) best = id;
    }
    for (const auto& e : bigWorld().entries) {
      if (e["id"] == best) return &e;
    }
    throw std::runtime_error("no busiest entry");
  }();
  return *busiest;
}

// Ten drafts as a page holds them: the entry's own outgoing relations to the newest entries.
Json someDrafts() {
  Json drafts = Json::array();
  const auto& entries = bigWorld().entries;
  for (std::size_t i = 0; i < 10; ++i) {
    drafts.push_back({{"id", "rel_draft_" + std::to_string(i)}, {"toEntryId", entries[i * 97]["id"]},
                      {"relationType", i % 3 == 0 ? "职业/身份记录" : "盟友"},
                      {"relationTypeCategory", i % 3 == 0 ? "faction" : "character"}, {"roleName", "副官"}});
  }
  return drafts;
}

graph::RelationTargetQuery targetQuery(int kind) {
  const Json& e = busiestEntry();
  graph::RelationTargetQuery q{worldId(), e["id"], "", "", "", graph::kDefaultTargetLimit};
  if (kind == 1) q.moduleFilter = moduleIdOf("势力");
  if (kind == 2) q.search = bigWorld().commonWord;
  return q;
}

void BM_TargetCandidates(benchmark::State& state) {
  const auto q = targetQuery(static_cast<int>(state.range(0)));
  graph::relationTargetCandidates(core(), q);  // the world is made and loaded outside the timing
  std::int64_t shown = 0;
  for (auto _ : state) {
    const Json answer = graph::relationTargetCandidates(core(), q);
    shown = answer["shown"];
    benchmark::DoNotOptimize(answer);
  }
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_TargetCandidates)->ArgName("all0_module1_search2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CareerTargets(benchmark::State& state) {
  const std::string self = busiestEntry()["id"];
  graph::careerTargets(core(), worldId(), self);  // the world is made and loaded outside the timing
  for (auto _ : state) benchmark::DoNotOptimize(graph::careerTargets(core(), worldId(), self));
}
BENCHMARK(BM_CareerTargets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PanelView(benchmark::State& state) {
  const Json& e = busiestEntry();
  const graph::RelationPanelQuery q{worldId(), e["id"], e["moduleId"], e["title"], someDrafts()};
  std::size_t incoming = 0, links = 0;
  graph::relationPanelView(core(), q);  // the world is made and loaded outside the timing
  for (auto _ : state) {
    const Json view = graph::relationPanelView(core(), q);
    incoming = view["incomingTotal"];
    links = view["fieldLinkTotal"];
    benchmark::DoNotOptimize(view);
  }
  state.counters["incoming"] = static_cast<double>(incoming);
  state.counters["fieldLinks"] = static_cast<double>(links);
}
BENCHMARK(BM_PanelView)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PanelViewHttp(benchmark::State& state) {
  const Json& e = busiestEntry();
  const Json args{{"worldId", worldId()}, {"entryId", e["id"]}, {"moduleId", e["moduleId"]}, {"title", e["title"]},
                  {"drafts", someDrafts()}};
  auto client = server().client();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = post(*client, "relationPanel.view", args, state).size();
  state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_PanelViewHttp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TargetCandidatesHttp(benchmark::State& state) {
  const Json args{{"worldId", worldId()}, {"entryId", busiestEntry()["id"]}, {"q", bigWorld().commonWord}};
  auto client = server().client();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = post(*client, "relationPanel.relationTargetCandidates", args, state).size();
  state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_TargetCandidatesHttp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the world's entries as parsed documents (what the chooser filters), and the relations
// pointing at the busiest entry with the documents of their sources (what the incoming rows read).
void BM_RawReads(benchmark::State& state) {
  auto& db = core().database()->connection();  // the world is made and loaded before the timing
  const std::string self = busiestEntry()["id"];
  const bool incoming = state.range(0) == 1;
  for (auto _ : state) {
    std::size_t n = 0;
    if (incoming) {
      auto s = db.prepare(
          "SELECT r.doc, e.doc FROM relations r LEFT JOIN entries e ON e.id = r.fromEntryId WHERE r.toEntryId = ?1");
      s.bind(1, self);
      while (s.step()) {
        benchmark::DoNotOptimize(Json::parse(s.text(0)));
        if (!s.isNull(1)) benchmark::DoNotOptimize(Json::parse(s.text(1)));
        ++n;
      }
    } else {
      auto s = db.prepare("SELECT doc FROM entries WHERE worldId = ?1 ORDER BY updatedAt DESC, id");
      s.bind(1, worldId());
      while (s.step()) {
        benchmark::DoNotOptimize(Json::parse(s.text(0)));
        ++n;
      }
    }
    state.counters["rows"] = static_cast<double>(n);
  }
}
BENCHMARK(BM_RawReads)->ArgName("entries0_incoming1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
