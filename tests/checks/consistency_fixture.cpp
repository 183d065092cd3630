// A small world for the consistency tests.
#include "checks/consistency_fixture.h"

#include <cstdio>
#include <map>

namespace lk::testing {

// The counters sit behind shared_ptr, so every copy of the returned Clock advances the same tick
// and the same id numbers.
store::Clock countingClock() {
  auto ticks = std::make_shared<int>(0);
  auto ids = std::make_shared<std::map<std::string, int>>();
  store::Clock c;
  c.now = [ticks] {
    const int t = (*ticks)++;
    char buf[40];
    // Tick t gives minutes t / 60 % 60 and seconds t % 60: tick 0 reads 10:00:00 and tick 61 reads
    // 10:01:01; after 3600 ticks the time starts over.
    std::snprintf(buf, sizeof buf, "2026-05-01T10:%02d:%02d.000Z", t / 60 % 60, t % 60);
    return std::string(buf);
  };
  // Each prefix counts from 1 by itself: "r" gives r_1 and then r_2, while a new prefix starts
  // again at _1.
  c.newId = [ids](std::string_view prefix) {
    const std::string p(prefix);
    return p + "_" + std::to_string(++(*ids)[p]);
  };
  c.newIdBatch = nullptr;  // batches count with the fixed ids too
  return c;
}

CheckWorld::CheckWorld(std::string worldId)
    : worldId_(std::move(worldId)), store_(store::Database::openMemory(countingClock())) {
  db().table("worlds").put({{"id", worldId_}, {"name", "检查之地"}, {"createdAt", "2026-01-01T00:00:00.000Z"},
                            {"updatedAt", "2026-01-01T00:00:00.000Z"}});
}

void CheckWorld::put(const char* table, Json record) {
  // A worldId already in the record is left alone, so a test can lay down rows of another world.
  if (!record.contains("worldId")) record["worldId"] = worldId_;
  db().table(table).put(record);
}

void CheckWorld::base() {
  put("modules", {{"id", "mod_a"}, {"name", "人物"}, {"colorTone", "character"}, {"fields", Json::array()}});
  put("entries", {{"id", "e1"}, {"moduleId", "mod_a"}, {"title", "艾琳"}, {"summary", "骑士"}});
  put("entries", {{"id", "e2"}, {"moduleId", "mod_a"}, {"title", "北境"}, {"summary", "寒地"}});
}

std::int64_t CheckWorld::count(const char* table) {
  // The table name is put in double quotes, and the count covers all rows of every world.
  return db().connection().queryInteger(std::string("SELECT count(*) FROM \"") + table + "\"");
}

}  // namespace lk::testing
