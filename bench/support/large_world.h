// Makes a large world for benchmarks: seven modules with realistic fields, entries with Chinese text,
// tags and field values, and relations between them. The same seed gives the same world.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::store {
class Database;
}

namespace lk::bench {

struct LargeWorldShape {
  std::string worldId = "world_bench";
  int entries = 20000;
  int relations = 40000;
  std::uint32_t seed = 20260312;
};

struct LargeWorld {
  Json world;
  std::vector<Json> modules;
  std::vector<Json> entries;
  std::vector<Json> relations;
  // Words planted in a known share of entries, for searches with a known answer.
  std::string commonWord;  // in about 3% of summaries
  std::string rareWord;    // in about 0.1% of notes
  std::string busyTag;     // carried by about 5% of entries
};

LargeWorld makeLargeWorld(const LargeWorldShape& shape = {});

// The world of the default shape, made once per process.
const LargeWorld& sharedLargeWorld();

// Writes the world, its modules, entries and relations into the database in one transaction.
void loadLargeWorld(store::Database& db, const LargeWorld& w);

// The lower-cased search text a raw SQLite baseline keeps beside each entry (title, summary, notes, tags).
std::string baselineSearchText(const Json& entry);

}  // namespace lk::bench
