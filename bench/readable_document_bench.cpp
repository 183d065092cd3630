// The world dossier of the 20 000-entry, 40 000-relation world with dated fields and a folder tree of
// its characters, generated in the core (temporal index rebuild included), beside its parts: the
// rebuild alone, and raw SQLite reading the same thirteen tables, the floor of the reads.
#include <benchmark/benchmark.h>

#include <map>
#include <random>

#include "core/exchange/readable_document.h"
#include "core/store/database.h"
#include "core/store/schema.h"
#include "core/store/store.h"
#include "core/text/json.h"
#include "core/time/calendar_repository.h"
#include "core/time/temporal_index.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
namespace store = lk::store;

store::Store& core() {
  static store::Store* s = new store::Store(lk::bench::scratchFolder("readable-document") / store::kDatabaseFileName);
  return *s;
}

constexpr int kFolders = 200;

// The shared large world with a world date in about 85% of its entries, a range in most events, and
// two thirds of the characters placed in 200 folders (a third of them below another), written once.
const std::string& worldId() {
  static const std::string id = [] {
    lk::bench::LargeWorld w = lk::bench::sharedLargeWorld();
    const std::string wid = w.world["id"];
    store::Database& db = *core().database();
    lk::bench::loadLargeWorld(db, w);
    const auto calendar = lk::time::CalendarRepository(core()).ensureDefaultCalendar(wid);
    const std::string systemId = calendar.system["id"];
    const std::string regimeId = calendar.regime["id"];
    std::mt19937 rng(20261213);
    auto date = [&](std::int64_t day) {
      return Json{{"type", "world_date"}, {"calendarSystemId", systemId}, {"calendarRegimeId", regimeId},
                  {"absoluteDay", std::to_string(day)}, {"year", day / 360}, {"monthOrder", day % 360 / 30 + 1},
                  {"day", day % 30 + 1}, {"displaySnapshot", ""}, {"precision", "exact_day"}, {"confidence", "confirmed"}};
    };
    std::map<std::string, std::string> moduleName;
    for (auto& m : w.modules) {
      m["fields"].push_back({{"id", "field_recordedAt"}, {"key", "recordedAt"}, {"label", "记载时间"},
                             {"type", "worldDate"}, {"order", 50}, {"timeline", true}});
      moduleName[m["id"]] = m["name"];
      if (m["name"] == "事件") {
        m["fields"].push_back({{"id", "field_duration"}, {"key", "duration"}, {"label", "持续时间"},
                               {"type", "worldDateRange"}, {"order", 51}, {"timeline", true}});
      }
    }
    std::string characters;
    for (const auto& m : w.modules)
      if (m["name"] == "人物") characters = m["id"];
    std::vector<std::string> people;
    for (auto& e : w.entries) {
      if (e["moduleId"] == characters) people.push_back(e["id"]);
      if (rng() % 100 >= 85) continue;
      const auto day = static_cast<std::int64_t>(rng() % 400000);
      e["fieldValues"]["recordedAt"] = date(day);
      if (moduleName[e["moduleId"]] == "事件") {
        e["fieldValues"]["duration"] = {{"type", "world_date_range"}, {"calendarSystemId", systemId},
                                        {"rangeType", "fixed"}, {"start", date(day)}, {"end", date(day + rng() % 900)}};
      }
    }
    const std::string stamp = "2025-01-01T08:00:00.000Z";
    auto node = [&](const std::string& nid, Json fields) {
      Json n{{"id", nid}, {"worldId", wid}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"},
             {"scopeId", characters}, {"createdAt", stamp}, {"updatedAt", stamp}};
      for (auto it = fields.begin(); it != fields.end(); ++it) n[it.key()] = it.value();
      return n;
    };
    db.transaction([&] {
      for (const auto& m : w.modules) db.table("modules").put(m);
      for (const auto& e : w.entries) db.table("entries").put(e);
      auto nodes = db.table("treeNodes");
      for (int i = 0; i < kFolders; ++i) {
        nodes.put(node("folder_" + std::to_string(i),
                       {{"nodeType", "folder"}, {"title", "分类" + std::to_string(i)}, {"sortOrder", (i + 1) * 1000},
                        {"parentId", i % 3 == 2 ? Json("folder_" + std::to_string(i - 1)) : Json()}}));
      }
      for (std::size_t i = 0; i < people.size(); ++i) {
        if (i % 3 == 0) continue;
        nodes.put(node("node_" + std::to_string(i), {{"nodeType", "entry"}, {"refType", "entry"}, {"refId", people[i]},
                                                     {"parentId", "folder_" + std::to_string(i % kFolders)},
                                                     {"sortOrder", static_cast<int>(i) * 1000}}));
      }
    });
    lk::time::TemporalIndexRepository(core()).rebuildForWorld(wid);
    return wid;
  }();
  return id;
}

void BM_ReadableDocument(benchmark::State& state) {
  const std::string& wid = worldId();
  std::size_t bytes = 0;
  for (auto _ : state) {
    auto doc = lk::exchange::exportWorldReadableDocument(core(), wid);
    bytes = doc.html.size();
    benchmark::DoNotOptimize(doc);
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ReadableDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Word form of the same page: one copy of the text with the namespaces added.
void BM_ReadableDocumentWordForm(benchmark::State& state) {
  const std::string html = lk::exchange::exportWorldReadableDocument(core(), worldId()).html;
  for (auto _ : state) {
    auto word = lk::exchange::toWordDocument(html);
    benchmark::DoNotOptimize(word);
  }
}
BENCHMARK(BM_ReadableDocumentWordForm)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of the dossier that is the index rebuild.
void BM_ReadableDocumentIndexRebuild(benchmark::State& state) {
  const std::string& wid = worldId();
  for (auto _ : state) {
    auto rows = lk::time::temporalIndexStore::rebuildForWorld(*core().database(), wid);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_ReadableDocumentIndexRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the reads: every row of the thirteen tables stepped and its text touched.
void BM_ReadableDocumentRawReads(benchmark::State& state) {
  const std::string& wid = worldId();
  auto& db = core().database()->connection();
  for (auto _ : state) {
    std::size_t bytes = 0;
    auto world = db.prepare("SELECT doc FROM \"worlds\" WHERE id = ?1");
    world.bind(1, wid);
    while (world.step()) bytes += world.text(0).size();
    for (const char* table : {"modules", "entries", "relations", "wikiEntries", "worldMaps", "mapLayers", "mapFeatures",
                              "calendarHolidays", "eras", "calendarRegimes", "temporalIndexes", "treeNodes"}) {
      auto s = db.prepare(std::string("SELECT doc FROM \"") + table + "\" WHERE worldId = ?1 ORDER BY id");
      s.bind(1, wid);
      while (s.step()) bytes += s.text(0).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadableDocumentRawReads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
