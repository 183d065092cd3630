// Entry import on the 20 000-entry, 40 000-relation world: a file of 20 000 items previewed for a
// module with a world date field (file read, candidates, field matching, duplicate titles), and the
// confirmation writing all of them with one temporal index row each, in the core and over HTTP.
#include <benchmark/benchmark.h>

#include "core/exchange/entry_import_confirm.h"
#include "core/store/database.h"
#include "core/worlds/world_settings.h"
#include "server/entry_import_route.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
namespace exchange = lk::exchange;

constexpr int kItems = 20000;
constexpr const char* kModuleId = "module_bench_chronicle";

const std::string& worldId() { return lk::bench::sharedLargeWorld().world["id"].get_ref<const std::string&>(); }

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = [] {
    auto* made = new lk::bench::BenchServer(lk::bench::scratchFolder("entry-import"));
    auto& db = *made->app().store.database();
    lk::bench::loadLargeWorld(db, lk::bench::sharedLargeWorld());
    db.table("modules").add(Json{{"id", kModuleId}, {"worldId", worldId()}, {"name", "编年事件"}, {"isSystem", false},
                                 {"sortOrder", 9000},
                                 {"fields", Json::array({Json{{"key", "when"}, {"label", "时间"}, {"type", "worldDate"}},
                                                         Json{{"key", "place"}, {"label", "地点"}, {"type", "text"}},
                                                         Json{{"key", "outcome"}, {"label", "结果"}, {"type", "textarea"}}})},
                                 {"createdAt", "2025-01-01T08:00:00.000Z"}, {"updatedAt", "2025-01-01T08:00:00.000Z"}});
    return made;
  }();
  return *s;
}

lk::store::Store& core() { return server().app().store; }

// 20 000 items as a user would fill the event template: a dated value, a place, an outcome, tags as
// text, and a key the module does not have.
const std::string& fileText() {
  static const std::string text = [] {
    Json items = Json::array();
    for (int i = 0; i < kItems; ++i) {
      const std::string day = std::to_string(100000 + i * 3);
      items.push_back(Json{{"title", "编年事件 " + std::to_string(i)},
                           {"summary", "北境港口在这一年发生的变故，影响了商路与各方势力。"},
                           {"notes", "据城中档案记载，此事前后牵涉数个家族与商会，细节仍有争议。"},
                           {"tags", "港口，商路、北境"},
                           {"fieldValues", Json{{"when", Json{{"type", "world_date"}, {"calendarSystemId", "cal_bench"},
                                                             {"calendarRegimeId", "regime_bench"}, {"absoluteDay", day},
                                                             {"displaySnapshot", "第 " + day + " 日"},
                                                             {"precision", "exact_day"}, {"confidence", "confirmed"}}},
                                                {"place", "雾港"},
                                                {"outcome", "商路重开"},
                                                {"mood", "紧张"}}}});
    }
    return Json{{"version", "tidemark-import-v1"}, {"type", "timeline_events"}, {"items", std::move(items)}}.dump();
  }();
  return text;
}

exchange::EntryImportPreview corePreview() {
  return lk::worlds::previewEntryImportFile(core(), worldId(), kModuleId, "events.json", fileText());
}

// Takes the imported entries and their rows out again, so every run imports into the same world, and
// waits until the log of that is in the file, so the next run does not share the machine with the copy.
void removeImported() {
  auto& db = *core().database();
  db.transaction([&] {
    db.connection().prepare("DELETE FROM temporalIndexes WHERE moduleId = ?1").bind(1, kModuleId).run();
    db.connection().prepare("DELETE FROM entries WHERE moduleId = ?1").bind(1, kModuleId).run();
  });
  db.connection().exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

void BM_EntryImportPreview(benchmark::State& state) {
  server();
  const bool http = state.range(0) == 1;
  auto client = http ? server().client() : nullptr;
  if (client) client->set_read_timeout(std::chrono::seconds(60));
  const std::string path = std::string(lk::server::kEntryImportPreviewPath) + "?worldId=" + worldId() + "&moduleId=" + kModuleId +
                           "&fileName=events.json";
  for (auto _ : state) {
    std::size_t count = 0;
    if (http) {
      auto res = client->Post(path, fileText(), "application/json");
      if (!res || res->status != 200) {
        state.SkipWithError("preview failed");
        break;
      }
      const Json answer = Json::parse(res->body)["result"];
      count = answer["entryCount"];
      // Forget it at once, as a closed dialog does, so the kept previews do not pile up.
      server().app().entryImports.discard(answer["previewId"]);
    } else {
      count = corePreview().entries.size();
    }
    if (count != static_cast<std::size_t>(kItems)) state.SkipWithError("not every item was recognised");
  }
  state.counters["MB"] = static_cast<double>(fileText().size()) / 1e6;
}
BENCHMARK(BM_EntryImportPreview)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_EntryImportConfirm(benchmark::State& state) {
  server();
  const bool http = state.range(0) == 1;
  auto client = http ? server().client() : nullptr;
  if (client) client->set_read_timeout(std::chrono::seconds(60));
  for (auto _ : state) {
    state.PauseTiming();
    auto preview = corePreview();
    const std::string previewId = http ? server().app().entryImports.keep(std::move(preview)) : std::string();
    state.ResumeTiming();
    if (http) {
      auto res = client->Post(lk::server::kEntryImportConfirmPath, Json{{"previewId", previewId}}.dump(), "application/json");
      if (!res || res->status != 200 || res->body.find("\"result\"") == std::string::npos) {
        state.SkipWithError("import failed");
        break;
      }
    } else {
      const auto result = exchange::confirmEntryImport(core(), preview);
      benchmark::DoNotOptimize(result);
    }
    state.PauseTiming();
    removeImported();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EntryImportConfirm)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
