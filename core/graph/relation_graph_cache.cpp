// Keeping the graph source per connection. SQLite counts every row this connection changes
// (sqlite3_total_changes64) and reports commits of other connections through data_version; while both
// stand still the source read earlier is exactly what a new read would give. The kept source goes away
// with its connection: a function registered on it frees the source when SQLite closes it, so a new
// connection at the same address never sees a stale world.
#include "core/graph/relation_graph_cache.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace lk::graph {
namespace {

struct Kept {
  std::string worldId;
  std::int64_t changes = -1;
  std::int64_t dataVersion = -1;
  std::unique_ptr<GraphSource> source;
};

std::mutex registryMutex;
std::unordered_map<sqlite3*, Kept*>& registry() {
  static auto* map = new std::unordered_map<sqlite3*, Kept*>();
  return *map;
}

void unusedFunction(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

Kept& keptOf(store::Database& db) {
  sqlite3* handle = db.connection().handle();
  std::lock_guard lock(registryMutex);
  auto& map = registry();
  if (const auto it = map.find(handle); it != map.end()) return *it->second;
  auto* kept = new Kept();
  const int rc = sqlite3_create_function_v2(handle, "lk_relation_graph_source", 0, SQLITE_UTF8, kept, &unusedFunction,
                                            nullptr, nullptr, [](void* p) {
                                              std::lock_guard inner(registryMutex);
                                              auto& m = registry();
                                              for (auto it = m.begin(); it != m.end(); ++it) {
                                                if (it->second == p) {
                                                  m.erase(it);
                                                  break;
                                                }
                                              }
                                              delete static_cast<Kept*>(p);
                                            });
  if (rc != SQLITE_OK) {
    delete kept;
    throw std::runtime_error("The relation graph source cannot be kept beside the database.");
  }
  map.emplace(handle, kept);
  return *kept;
}

std::pair<std::int64_t, std::int64_t> versionOf(store::Database& db) {
  return {sqlite3_total_changes64(db.connection().handle()), db.connection().queryInteger("PRAGMA data_version")};
}

}  // namespace

GraphSource* cachedGraphSource(store::Store& store, const std::string& worldId) {
  store::Database* db = store.database();
  if (!db) return nullptr;
  Kept& kept = keptOf(*db);
  const auto [changes, dataVersion] = versionOf(*db);
  if (kept.source && kept.worldId == worldId && kept.changes == changes && kept.dataVersion == dataVersion) {
    return kept.source.get();
  }
  kept.source.reset();
  auto read = readGraphSource(store, worldId);
  if (!read) return nullptr;
  kept.source = std::make_unique<GraphSource>(std::move(*read));
  kept.worldId = worldId;
  std::tie(kept.changes, kept.dataVersion) = versionOf(*db);
  return kept.source.get();
}

void keepGraphSourceCurrent(store::Store& store) {
  store::Database* db = store.database();
  if (!db) return;
  Kept& kept = keptOf(*db);
  if (kept.source) std::tie(kept.changes, kept.dataVersion) = versionOf(*db);
}

}  // namespace lk::graph
