// Writes the benchmark's large world (20 000 entries, 40 000 relations) into a data folder that the
// real program can serve, so that a browser run measures opening it end to end. A folder that already
// holds the world is left as it is.
#include <filesystem>
#include <iostream>

#include "core/store/schema.h"
#include "core/store/store.h"
#include "support/large_world.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: bench_world_folder DATA_DIR\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
  lk::store::Store store(folder / lk::store::kDatabaseFileName);
  lk::store::Database* db = store.database();
  if (!db) {
    std::cerr << "cannot open the database: " << store.unavailableReason() << "\n";
    return 1;
  }
  const auto& world = lk::bench::sharedLargeWorld();
  const std::string worldId = world.world["id"];
  if (!db->table("worlds").get(worldId)) lk::bench::loadLargeWorld(*db, world);
  std::cout << worldId << "\n";
  return 0;
}
