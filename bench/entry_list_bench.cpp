// The entry list's page query on the world of 20 000 entries: every kind of filter and the four orders,
// each answering its first page, in the core (warm, right after one entry was written, and on a fresh
// connection) and over HTTP, and a later window of rows only; raw SQLite answering a first page and a search from the same tables is
// the floor. The world gets filterable fields and a folder tree of its character module here, since
// the shared maker has neither.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/store/entry_repository.h"
#include "core/store/sqlite.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_list_query.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
using lk::bench::post;
namespace store = lk::store;
namespace worlds = lk::worlds;

constexpr int kFirstPage = 50;
constexpr int kFolders = 60;

const lk::bench::LargeWorld& bigWorld() { return lk::bench::sharedLargeWorld(); }
const std::string& worldId() { return bigWorld().world["id"].get_ref<const std::string&>(); }

const Json& moduleNamed(const std::string& name) {
  for (const auto& m : bigWorld().modules) {
    if (m["name"] == name) return m;
  }
  throw std::runtime_error("no module " + name);
}
std::string moduleId(const std::string& name) { return moduleNamed(name)["id"]; }

// The character module's entries in the maker's order.
std::vector<const Json*> entriesOf(const std::string& name) {
  std::vector<const Json*> out;
  const std::string id = moduleId(name);
  for (const auto& e : bigWorld().entries) {
    if (e["moduleId"] == id) out.push_back(&e);
  }
  return out;
}

Json node(const std::string& id, const std::string& module, Json fields) {
  Json n{{"id", id}, {"worldId", worldId()}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"},
         {"scopeId", module}, {"createdAt", "2025-01-01T08:00:00.000Z"}, {"updatedAt", "2025-01-01T08:00:00.000Z"}};
  for (auto it = fields.begin(); it != fields.end(); ++it) n[it.key()] = it.value();
  return n;
}

// Every field filterable, and kFolders folders for the characters (a third of them below another,
// every sixth naming a main entry) holding two thirds of them.
void addListData(store::Database& db) {
  db.transaction([&] {
    for (Json m : bigWorld().modules) {
      for (auto& f : m["fields"]) f["filterable"] = true;
      db.table("modules").put(m);
    }
    const std::string characters = moduleId("人物");
    const auto people = entriesOf("人物");
    auto nodes = db.table("treeNodes");
    for (int i = 0; i < kFolders; ++i) {
      Json f{{"nodeType", "folder"}, {"title", "分类" + std::to_string(i)}, {"sortOrder", (i + 1) * 1000},
             {"parentId", i % 3 == 2 ? Json("folder_" + std::to_string(i - 1)) : Json()}};
      if (i % 6 == 0) f["linkedEntryId"] = (*people[static_cast<std::size_t>(i)])["id"];
      nodes.put(node("folder_" + std::to_string(i), characters, std::move(f)));
    }
    for (std::size_t i = 0; i < people.size(); ++i) {
      if (i % 3 == 0) continue;
      nodes.put(node("node_" + std::to_string(i), characters,
                     {{"nodeType", "entry"}, {"refType", "entry"}, {"refId", (*people[i])["id"]},
                      {"title", (*people[i])["title"]}, {"parentId", "folder_" + std::to_string(i % kFolders)},
                      {"sortOrder", static_cast<int>(i) * 1000}}));
    }
  });
}

lk::bench::BenchServer& server() {
  static lk::bench::BenchServer* s = [] {
    auto* made = new lk::bench::BenchServer(lk::bench::scratchFolder("entry-list-http"));
    lk::bench::loadLargeWorld(*made->app().store.database(), bigWorld());
    addListData(*made->app().store.database());
    return made;
  }();
  return *s;
}

store::Store& core() { return server().app().store; }

// A database file holding the same world, for queries on a connection that has digested nothing yet.
const std::filesystem::path& coldFile() {
  static const std::filesystem::path file = [] {
    auto path = lk::bench::scratchFolder("entry-list-cold") / "cold.sqlite3";
    auto db = store::Database::open(path);
    lk::bench::loadLargeWorld(*db, bigWorld());
    addListData(*db);
    return path;
  }();
  return file;
}

struct NamedQuery {
  const char* name;
  Json query;
};

// One of each filter, each order, and combinations; all ask for the first page.
std::vector<NamedQuery> queries() {
  const std::string people = moduleId("人物");
  const std::string places = moduleId("地点");
  const auto& chars = entriesOf("人物");
  // A faction that several characters name: the first character's reference.
  std::string target;
  for (const Json* e : chars) {
    const auto& v = (*e)["fieldValues"];
    if (v.contains("affiliation")) {
      target = v["affiliation"][0];
      break;
    }
  }
  const auto w = [](Json q) {
    q["worldId"] = worldId();
    q["limit"] = kFirstPage;
    return q;
  };
  return {
      {"all/updated", w({})},
      {"all/custom", w({{"sortMode", "custom"}})},
      {"all/created", w({{"sortMode", "created"}})},
      {"all/title", w({{"sortMode", "title"}})},
      {"module/updated", w({{"moduleId", people}})},
      {"module/title", w({{"moduleId", people}, {"sortMode", "title"}})},
      {"search common word", w({{"q", bigWorld().commonWord}})},
      {"search rare word/title", w({{"q", bigWorld().rareWord}, {"sortMode", "title"}})},
      {"search one character/title", w({{"q", "王"}, {"sortMode", "title"}})},
      {"search role label", w({{"q", "npc"}})},
      {"search nothing found", w({{"q", "不存在的词语"}})},
      {"tag", w({{"tag", bigWorld().busyTag}})},
      {"tag/custom", w({{"tag", "hero"}, {"sortMode", "custom"}})},
      {"reference filter", w({{"moduleId", people}, {"refModule", people}, {"refField", "affiliation"}, {"refTarget", target}})},
      {"select filter", w({{"moduleId", places}, {"fieldFilters", {{"regionType", {{"op", "equals"}, {"value", "港口"}}}}}})},
      {"multi-select filter/title",
       w({{"moduleId", people}, {"sortMode", "title"}, {"fieldFilters", {{"temper", {{"op", "equals"}, {"value", "多疑"}}}}}})},
      {"text filter", w({{"moduleId", people}, {"fieldFilters", {{"identity", {{"op", "includes"}, {"value", "王"}}}}}})},
      {"empty filter", w({{"moduleId", people}, {"fieldFilters", {{"identity", {{"op", "empty"}}}}}})},
      {"tree folder", w({{"moduleId", people}, {"treeFolderId", "folder_1"}})},
      {"tree uncategorized/custom", w({{"moduleId", people}, {"treeFolderId", "__uncategorized__"}, {"sortMode", "custom"}})},
      {"favorites", w({{"scope", "favorites"}})},
      {"recent", w({{"scope", "recent"}})},
      {"everything at once",
       w({{"moduleId", people}, {"q", "王"}, {"tag", "hero"}, {"sortMode", "title"}, {"treeFolderId", "folder_2"},
          {"fieldFilters", {{"temper", {{"op", "equals"}, {"value", "冷静"}}}}}})},
      {"last page/title", w({{"sortMode", "title"}, {"offset", 19950}})},
  };
}

// Rewrites one entry outside the timed part, as an editor's save does.
void touchOne(store::Store& s, int n) {
  const auto& entries = bigWorld().entries;
  const std::string id = entries[static_cast<std::size_t>(n * 7919) % entries.size()]["id"];
  store::EntryRepository(s).update(id, {{"title", "改名" + std::to_string(n)}});
}

enum Via { kWarm, kAfterWrite, kFreshConnection, kHttp };

void runQuery(benchmark::State& state, const Json& json, Via via) {
  const auto query = worlds::entryListQueryFromJson(json);
  std::size_t bytes = 0;
  std::int64_t total = 0;
  auto client = via == kHttp ? server().client() : nullptr;
  if (via == kFreshConnection) coldFile();
  worlds::queryEntryList(core(), query);  // the digest of the shared connection is made outside the timing
  int n = 0;
  for (auto _ : state) {
    if (via == kHttp) {
      const std::string body = post(*client, "entryList.query", {{"query", json}}, state);
      bytes = body.size();
      benchmark::DoNotOptimize(body);
      continue;
    }
    std::unique_ptr<store::Store> fresh;
    if (via == kAfterWrite || via == kFreshConnection) {
      state.PauseTiming();
      if (via == kAfterWrite) touchOne(core(), n++);
      if (via == kFreshConnection) fresh = std::make_unique<store::Store>(store::Database::open(coldFile()));
      state.ResumeTiming();
    }
    const Json page = worlds::queryEntryList(fresh ? *fresh : core(), query);
    total = page["total"].get<std::int64_t>();
    benchmark::DoNotOptimize(page);
    if (fresh) {
      state.PauseTiming();
      fresh.reset();
      state.ResumeTiming();
    }
  }
  state.counters["total"] = static_cast<double>(total);
  if (via == kHttp) state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}

// Raw SQLite on the same file and tables: the count and first page of the newest entries, and of a
// search through the store's own search text table.
void BM_RawFirstPage(benchmark::State& state) {
  auto db = store::sql::Connection::open(coldFile());
  const bool search = state.range(0) == 1;
  const std::string needle = lk::text::toLower(bigWorld().commonWord);
  for (auto _ : state) {
    Json rows = Json::array();
    std::int64_t total = 0;
    if (search) {
      auto c = db->prepare("SELECT count(*) FROM entries WHERE worldId = ?1 AND instr(lower(doc), ?2) > 0");
      c.bind(1, worldId()).bind(2, needle);
      if (c.step()) total = c.integer(0);
      auto s = db->prepare(
          "SELECT doc FROM entries WHERE worldId = ?1 AND instr(lower(doc), ?2) > 0 ORDER BY updatedAt DESC, id LIMIT ?3");
      s.bind(1, worldId()).bind(2, needle).bind(3, static_cast<std::int64_t>(kFirstPage));
      while (s.step()) rows.push_back(Json::parse(s.text(0)));
    } else {
      auto c = db->prepare("SELECT count(*) FROM entries WHERE worldId = ?1");
      c.bind(1, worldId());
      if (c.step()) total = c.integer(0);
      auto s = db->prepare("SELECT doc FROM entries WHERE worldId = ?1 ORDER BY updatedAt DESC, id LIMIT ?2");
      s.bind(1, worldId()).bind(2, static_cast<std::int64_t>(kFirstPage));
      while (s.step()) rows.push_back(Json::parse(s.text(0)));
    }
    benchmark::DoNotOptimize(rows);
    state.counters["total"] = static_cast<double>(total);
  }
}
BENCHMARK(BM_RawFirstPage)->ArgName("page0_search1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A later window while the page scrolls: rows only, in the core and over HTTP.
void BM_EntryListRowsWindow(benchmark::State& state) {
  const bool http = state.range(0) == 1;
  const Json json{{"worldId", worldId()}, {"sortMode", "title"}, {"offset", 10000}, {"limit", 100}};
  const auto query = worlds::entryListQueryFromJson(json);
  auto client = http ? server().client() : nullptr;
  worlds::queryEntryListRows(core(), query);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string body = http ? post(*client, "entryList.rows", {{"query", json}}, state)
                                  : worlds::queryEntryListRows(core(), query).dump();
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(BM_EntryListRowsWindow)->ArgName("core0_http1")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Registered from main: the queries need the large world, whose maker's tables are only ready once
// static initialisation is over.
void registerQueries() {
  const std::vector<std::pair<Via, const char*>> ways = {
      {kWarm, "core"}, {kAfterWrite, "core after one write"}, {kFreshConnection, "core fresh connection"}, {kHttp, "http"}};
  for (const auto& q : queries()) {
    for (const auto& [via, label] : ways) {
      // A fresh connection reads the whole world once whatever the filter; two queries show it.
      if (via == kFreshConnection && std::string(q.name) != "all/updated" && std::string(q.name) != "everything at once") {
        continue;
      }
      benchmark::RegisterBenchmark((std::string("BM_EntryList/") + label + "/" + q.name).c_str(),
                                   [json = q.query, via = via](benchmark::State& s) { runQuery(s, json, via); })
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  registerQueries();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
