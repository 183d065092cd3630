// The local store on a world of 20 000 entries and 40 000 relations: listing, search, single-entry
// writes, a world-wide tag rename and deleting the world, each in the core, over HTTP, and as raw
// SQLite doing the same reads and writes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <mutex>

#include "core/store/entry_repository.h"
#include "core/store/repository_support.h"
#include "core/store/sqlite.h"
#include "core/store/world_repository.h"
#include "core/text/js_string.h"
#include "support/bench_server.h"
#include "support/large_world.h"
#include "support/scratch.h"

namespace {

using lk::Json;
using lk::bench::post;
namespace store = lk::store;
namespace sql = lk::store::sql;

const lk::bench::LargeWorld& bigWorld() { return lk::bench::sharedLargeWorld(); }

std::filesystem::path scratch(const std::string& name) { return lk::bench::scratchFolder(name); }

// Fills a store's database with the shared large world.
void loadInto(store::Database& db) { lk::bench::loadLargeWorld(db, bigWorld()); }

// Raw SQLite doing the same reads and writes as the core: the same tables, indexes and side tables
// (the lookups the store must answer), plain columns bound by hand, no record layer above them.
class RawStore {
 public:
  // The raw file runs in WAL mode with synchronous NORMAL; the search table keeps one precomputed
  // text per entry for substring matching, and tags maps a value to entry ids under a (value, id)
  // key, with tags_id serving deletion by entry.
  RawStore() : db_(sql::Connection::open(scratch("raw") / "raw.sqlite3")) {
    db_->exec(
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
        "CREATE TABLE IF NOT EXISTS entries (id TEXT PRIMARY KEY, worldId TEXT, moduleId TEXT, updatedAt TEXT,"
        " title TEXT, sortOrder REAL, doc TEXT);"
        "CREATE INDEX IF NOT EXISTS entries_module ON entries (worldId, moduleId, id);"
        "CREATE INDEX IF NOT EXISTS entries_list ON entries (worldId, updatedAt DESC, id);"
        "CREATE INDEX IF NOT EXISTS entries_module_list ON entries (moduleId, updatedAt DESC, id);"
        "CREATE INDEX IF NOT EXISTS entries_title ON entries (title, id);"
        "CREATE INDEX IF NOT EXISTS entries_position ON entries (worldId, sortOrder, id);"
        "CREATE TABLE IF NOT EXISTS search (id TEXT PRIMARY KEY, worldId TEXT, updatedAt TEXT, text TEXT);"
        "CREATE TABLE IF NOT EXISTS tags (value TEXT, id TEXT, PRIMARY KEY (value, id)) WITHOUT ROWID;"
        "CREATE INDEX IF NOT EXISTS tags_id ON tags (id);"
        "CREATE TABLE IF NOT EXISTS relations (id TEXT PRIMARY KEY, worldId TEXT, fromEntryId TEXT, toEntryId TEXT,"
        " relationType TEXT, doc TEXT);"
        "CREATE INDEX IF NOT EXISTS relations_world ON relations (worldId, id);"
        "CREATE INDEX IF NOT EXISTS relations_to ON relations (toEntryId, id);"
        "CREATE INDEX IF NOT EXISTS relations_from ON relations (fromEntryId, toEntryId, id);"
        "CREATE INDEX IF NOT EXISTS relations_type ON relations (relationType, id);");
  }

  // One explicit transaction wraps all inserts, so the tens of thousands of entries and relations
  // commit once; entries go through writeEntry so their search and tag rows are written too.
  void load() {
    const auto& w = bigWorld();
    db_->exec("BEGIN");
    for (const auto& e : w.entries) writeEntry(e, true);
    for (const auto& r : w.relations) {
      db_->prepare("INSERT INTO relations VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
          .bind(1, r["id"].get<std::string>())
          .bind(2, r["worldId"].get<std::string>())
          .bind(3, r["fromEntryId"].get<std::string>())
          .bind(4, r["toEntryId"].get<std::string>())
          .bind(5, r.value("relationType", ""))
          .bind(6, r.dump())
          .run();
    }
    db_->exec("COMMIT");
  }

  // With fresh set the entry, search and tag rows are inserted; otherwise the two rows are updated
  // by id and the tag rows are deleted and written again. id, worldId, moduleId and updatedAt must
  // be strings; a missing title becomes empty and a missing sortOrder 0.0.
  void writeEntry(const Json& e, bool fresh) {
    const std::string id = e["id"];
    const std::string worldId = e["worldId"];
    const std::string updatedAt = e["updatedAt"];
    db_->prepare(fresh ? "INSERT INTO entries VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                       : "UPDATE entries SET worldId = ?2, moduleId = ?3, updatedAt = ?4, title = ?5, sortOrder = ?6,"
                         " doc = ?7 WHERE id = ?1")
        .bind(1, id).bind(2, worldId).bind(3, e["moduleId"].get<std::string>()).bind(4, updatedAt)
        .bind(5, e.value("title", "")).bind(6, e.value("sortOrder", 0.0)).bind(7, lk::text::jsonStringify(e)).run();
    db_->prepare(fresh ? "INSERT INTO search VALUES (?1, ?2, ?3, ?4)"
                       : "UPDATE search SET worldId = ?2, updatedAt = ?3, text = ?4 WHERE id = ?1")
        .bind(1, id).bind(2, worldId).bind(3, updatedAt).bind(4, lk::bench::baselineSearchText(e)).run();
    if (!fresh) db_->prepare("DELETE FROM tags WHERE id = ?1").bind(1, id).run();
    // INSERT OR IGNORE keeps a tag listed twice on one entry to a single row under the (value, id)
    // key.
    for (const auto& t : e["tags"]) db_->prepare("INSERT OR IGNORE INTO tags VALUES (?1, ?2)").bind(1, t.get<std::string>()).bind(2, id).run();
  }

  // Returns every document of the world as one JSON array text, newest first and ties by id, the
  // order the entries_list index holds.
  std::string list(const std::string& worldId) {
    auto s = db_->prepare("SELECT doc FROM entries WHERE worldId = ?1 ORDER BY updatedAt DESC, id");
    s.bind(1, worldId);
    return collect(s);
  }

  // The needle must already be in the comparison form the search texts use; the caller computes
  // it. Matching is by instr, so any substring counts and no rows gives an empty array.
  std::string search(const std::string& worldId, const std::string& needle) {
    auto s = db_->prepare("SELECT e.doc FROM search AS s JOIN entries AS e ON e.id = s.id"
                          " WHERE s.worldId = ?1 AND instr(s.text, ?2) > 0 ORDER BY s.updatedAt DESC, s.id");
    s.bind(1, worldId).bind(2, needle);
    return collect(s);
  }

  // TRUNCATE copies the log's pages into the database file and empties the log.
  void checkpoint() { db_->exec("PRAGMA wal_checkpoint(TRUNCATE)"); }

  // BEGIN IMMEDIATE takes the write lock before reading the largest sortOrder, so the read and the
  // insert form one step. Without a numeric sortOrder the entry goes after the last: a largest of
  // 5000 gives 6000, and a world with no entries gives 1000.
  void create(Json e) {
    db_->exec("BEGIN IMMEDIATE");
    if (!e.value("sortOrder", Json()).is_number()) {
      auto s = db_->prepare("SELECT max(sortOrder) FROM entries WHERE worldId = ?1");
      s.bind(1, e["worldId"].get<std::string>());
      e["sortOrder"] = s.step() && !s.isNull(0) ? s.real(0) + 1000 : 1000.0;
    }
    writeEntry(e, true);
    db_->exec("COMMIT");
  }

  // Reads the stored document, sets the new title and time, and rewrites the entry with its search
  // and tag rows in one transaction.
  void update(const std::string& id, const std::string& title, const std::string& now) {
    db_->exec("BEGIN IMMEDIATE");
    auto s = db_->prepare("SELECT doc FROM entries WHERE id = ?1");
    s.bind(1, id);
    s.step();
    Json e = Json::parse(s.text(0));
    e["title"] = title;
    e["updatedAt"] = now;
    writeEntry(e, false);
    db_->exec("COMMIT");
  }

  // Finds the entries by tag value alone, renames each matching element of their tags arrays,
  // stamps them and rewrites them; returns how many entries were rewritten.
  std::size_t renameTag(const std::string& from, const std::string& to, const std::string& now) {
    db_->exec("BEGIN IMMEDIATE");
    std::vector<Json> hits;
    {
      auto s = db_->prepare("SELECT e.doc FROM tags AS t JOIN entries AS e ON e.id = t.id WHERE t.value = ?1");
      s.bind(1, from);
      while (s.step()) hits.push_back(Json::parse(s.text(0)));
    }
    for (auto& e : hits) {
      for (auto& t : e["tags"]) {
        if (t == from) t = to;
      }
      e["updatedAt"] = now;
      writeEntry(e, false);
    }
    db_->exec("COMMIT");
    return hits.size();
  }

  // Tags are deleted first because their subquery finds the entry ids through the entries table,
  // which the third statement empties.
  void deleteWorld(const std::string& worldId) {
    db_->exec("BEGIN IMMEDIATE");
    db_->prepare("DELETE FROM tags WHERE id IN (SELECT id FROM entries WHERE worldId = ?1)").bind(1, worldId).run();
    db_->prepare("DELETE FROM search WHERE worldId = ?1").bind(1, worldId).run();
    db_->prepare("DELETE FROM entries WHERE worldId = ?1").bind(1, worldId).run();
    db_->prepare("DELETE FROM relations WHERE worldId = ?1").bind(1, worldId).run();
    db_->exec("COMMIT");
  }

 private:
  // Steps every row and joins the first column's texts into one JSON array string.
  static std::string collect(sql::Statement& s) {
    std::vector<std::string> docs;
    while (s.step()) docs.emplace_back(s.text(0));
    return store::detail::joinArray(docs);
  }

  std::unique_ptr<sql::Connection> db_;
};

// The store is built and loaded on the first call only, so benchmarks that call raw() before their
// loop keep the load out of the timing.
RawStore& raw() {
  static RawStore r = [] {
    RawStore s;
    s.load();
    return s;
  }();
  return r;
}

// call_once loads the world into the core store just once, even if several benchmarks or threads
// reach this first.
store::Store& core() {
  static store::Store s(scratch("core") / "lorekeep-db.sqlite3");
  static std::once_flag loaded;
  std::call_once(loaded, [] { loadInto(*s.database()); });
  return s;
}

// The same one-time load, into the database of the HTTP server's own store.
lk::bench::BenchServer& http() {
  static lk::bench::BenchServer server(scratch("http"));
  static std::once_flag loaded;
  std::call_once(loaded, [] { loadInto(*server.app().store.database()); });
  return server;
}

// The values match each benchmark's first argument: 0 core, 1 HTTP, 2 raw.
enum Via { kCore, kHttp, kRaw };

std::string worldId() { return bigWorld().world["id"]; }

// 0 picks the world's common word, 1 its rare word, anything else the fixed query HERO.
std::string queryOf(int which) {
  switch (which) {
    case 0: return bigWorld().commonWord;
    case 1: return bigWorld().rareWord;
    default: return "HERO";
  }
}

void BM_ListByWorld(benchmark::State& state) {
  const auto via = static_cast<Via>(state.range(0));
  std::size_t bytes = 0;
  // Calling the accessor before the loop keeps the one-time build and load out of the timed
  // iterations.
  if (via == kCore) core();
  if (via == kHttp) http();
  if (via == kRaw) raw();
  std::unique_ptr<httplib::Client> client = via == kHttp ? http().client() : nullptr;
  for (auto _ : state) {
    std::string body;
    if (via == kCore) {
      body = store::detail::joinArray(store::EntryRepository(core()).listTextsByWorld(worldId()));
    } else if (via == kHttp) {
      body = post(*client, "entryRepository.listByWorld", {{"worldId", worldId()}}, state);
    } else {
      body = raw().list(worldId());
    }
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  // The counter reports the size of the last body, in megabytes.
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ListByWorld)->ArgName("core0_http1_raw2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchInWorld(benchmark::State& state) {
  const auto via = static_cast<Via>(state.range(0));
  const std::string query = queryOf(static_cast<int>(state.range(1)));
  // Only the raw path needs the comparison key computed ahead; the core and HTTP paths are given
  // the query as typed.
  const std::string needle = lk::text::comparisonKey(query);
  if (via == kCore) core();
  if (via == kHttp) http();
  if (via == kRaw) raw();
  std::unique_ptr<httplib::Client> client = via == kHttp ? http().client() : nullptr;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string body;
    if (via == kCore) {
      body = store::detail::joinArray(store::EntryRepository(core()).searchTextsInWorld(worldId(), query));
    } else if (via == kHttp) {
      body = post(*client, "entryRepository.searchInWorld", {{"worldId", worldId()}, {"query", query}}, state);
    } else {
      body = raw().search(worldId(), needle);
    }
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}
// The product runs every path with every query, nine cases in all.
BENCHMARK(BM_SearchInWorld)
    ->ArgNames({"core0_http1_raw2", "common0_rare1_tag2"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Copies an existing entry under a new id and without sortOrder, so create must place it; n wraps
// over the entries: with 20 000 entries, n = 20005 copies entry 5 as entry_new_20005.
Json freshEntry(int n) {
  Json e = bigWorld().entries[static_cast<std::size_t>(n) % bigWorld().entries.size()];
  e["id"] = "entry_new_" + std::to_string(n);
  e.erase("sortOrder");
  return e;
}

void BM_CreateEntry(benchmark::State& state) {
  const auto via = static_cast<Via>(state.range(0));
  // The counter is shared by every run and path in the process, so each create gets an id not used
  // before.
  static std::atomic<int> counter{0};
  if (via == kCore) core();
  if (via == kHttp) http();
  if (via == kRaw) raw();
  std::unique_ptr<httplib::Client> client = via == kHttp ? http().client() : nullptr;
  for (auto _ : state) {
    Json e = freshEntry(counter++);
    if (via == kCore) {
      store::EntryRepository(core()).create(e);
    } else if (via == kHttp) {
      post(*client, "entryRepository.create", {{"entry", e}}, state);
    } else {
      raw().create(e);
    }
  }
}
BENCHMARK(BM_CreateEntry)->ArgName("core0_http1_raw2")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_UpdateEntry(benchmark::State& state) {
  const auto via = static_cast<Via>(state.range(0));
  if (via == kCore) core();
  if (via == kHttp) http();
  if (via == kRaw) raw();
  std::unique_ptr<httplib::Client> client = via == kHttp ? http().client() : nullptr;
  int n = 0;
  for (auto _ : state) {
    // Stepping by 7919 spreads the updates over the world: with 20 000 entries n = 1 picks entry
    // 7919 and n = 3 picks 23757 % 20000 = 3757.
    const std::string id = bigWorld().entries[static_cast<std::size_t>(n * 7919) % bigWorld().entries.size()]["id"];
    const std::string title = "改名" + std::to_string(n++);
    if (via == kCore) {
      store::EntryRepository(core()).update(id, {{"title", title}});
    } else if (via == kHttp) {
      post(*client, "entryRepository.update", {{"id", id}, {"patch", {{"title", title}}}}, state);
    } else {
      raw().update(id, title, store::nowIso());
    }
  }
}
BENCHMARK(BM_UpdateEntry)->ArgName("core0_http1_raw2")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RenameTagInWorld(benchmark::State& state) {
  const auto via = static_cast<Via>(state.range(0));
  if (via == kCore) core();
  if (via == kHttp) http();
  if (via == kRaw) raw();
  std::unique_ptr<httplib::Client> client = via == kHttp ? http().client() : nullptr;
  const std::string a = bigWorld().busyTag;
  const std::string b = a + "（二）";
  // The tag's current name outlives one run of the benchmark: repetitions continue where it stands.
  static bool forwardOf[3] = {true, true, true};
  bool& forward = forwardOf[via];
  std::size_t written = 0;
  for (auto _ : state) {
    const std::string from = forward ? a : b;
    const std::string to = forward ? b : a;
    // Flipping each iteration renames the tag back and forth, so every iteration rewrites the same
    // entries.
    forward = !forward;
    if (via == kCore) {
      written = store::EntryRepository(core()).renameTagInWorld(worldId(), from, to).size();
    } else if (via == kHttp) {
      written = Json::parse(post(*client, "entryRepository.renameTagInWorld",
                                 {{"worldId", worldId()}, {"from", from}, {"to", to}}, state))["result"].size();
    } else {
      written = raw().renameTag(from, to, store::nowIso());
    }
  }
  state.counters["entries"] = static_cast<double>(written);
}
BENCHMARK(BM_RenameTagInWorld)->ArgName("core0_http1_raw2")->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each path checkpoints its own database file, so the log left by loading does not count in the
// next commit.
void checkpoint(Via via) {
  switch (via) {
    case kCore: core().database()->connection().exec("PRAGMA wal_checkpoint(TRUNCATE)"); break;
    case kHttp: http().app().store.database()->connection().exec("PRAGMA wal_checkpoint(TRUNCATE)"); break;
    case kRaw: raw().checkpoint(); break;
  }
}

void BM_DeleteWorld(benchmark::State& state) {
  const auto via = static_cast<Via>(state.range(0));
  if (via == kCore) core();
  if (via == kHttp) http();
  if (via == kRaw) raw();
  std::unique_ptr<httplib::Client> client = via == kHttp ? http().client() : nullptr;
  // Checkpointing before the loop keeps the initial load's log pages out of the first timed
  // deletion.
  checkpoint(via);
  for (auto _ : state) {
    if (via == kCore) {
      store::WorldRepository(core()).deleteWorld(worldId());
    } else if (via == kHttp) {
      post(*client, "worldRepository.deleteWorld", {{"id", worldId()}}, state);
    } else {
      raw().deleteWorld(worldId());
    }
    // The reload is outside the timing, so only the deletion is measured.
    state.PauseTiming();
    if (via == kCore) loadInto(*core().database());
    if (via == kHttp) loadInto(*http().app().store.database());
    if (via == kRaw) raw().load();
    // The reload's pages go into the file now, so the next deletion's commit does not pay for them.
    checkpoint(via);
    state.ResumeTiming();
  }
}
// Three iterations, because each one deletes and reloads the whole world.
BENCHMARK(BM_DeleteWorld)->ArgName("core0_http1_raw2")->DenseRange(0, 2)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
