// The page-cache layer under a file database: a transaction that grew the file and was rolled back
// leaves no page of its own behind, and a change written through another connection is seen.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/store/database.h"
#include "core/store/schema.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

using store::Database;

Json bulkyEntry(int n, const std::string& worldId) {
  // Long enough notes that a few thousand entries span many pages and split every index.
  return entry("entry_" + std::to_string(100000 + n), worldId, "module_" + std::to_string(n % 7),
               {{"notes", std::string(static_cast<std::size_t>(300 + n % 500), static_cast<char>('a' + n % 26))},
                {"tags", {"t" + std::to_string(n % 13), "u" + std::to_string(n % 5)}}});
}

std::string integrity(Database& db) {
  auto s = db.connection().prepare("PRAGMA integrity_check");
  return s.step() ? std::string(s.text(0)) : std::string();
}

TEST(PageCacheLayer, ARolledBackGrowthLeavesOnlyCommittedRecords) {
  TempDir dir;
  const auto file = dir.path() / store::kDatabaseFileName;
  {
    auto db = Database::open(file);
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      EXPECT_THROW(db->transaction([&] {
        auto entries = db->table("entries");
        for (int n = 0; n < 3000; ++n) entries.put(bulkyEntry(n, "world_lost"));
        throw std::runtime_error("abandoned");
      }),
                   std::runtime_error);
      db->transaction([&] {
        auto entries = db->table("entries");
        for (int n = round * 400; n < round * 400 + 400; ++n) entries.put(bulkyEntry(n, "world_kept"));
      });
      EXPECT_EQ(db->table("entries").count({{"worldId", "world_lost"}}), 0);
      EXPECT_EQ(db->table("entries").count({{"worldId", "world_kept"}}), (round + 1) * 400);
      EXPECT_EQ(db->connection().queryInteger("SELECT count(*) FROM entries__tags WHERE id NOT IN (SELECT id FROM entries)"), 0);
      EXPECT_EQ(integrity(*db), "ok");
    }
  }
  auto again = Database::open(file);
  EXPECT_EQ(integrity(*again), "ok");
  const auto kept = again->table("entries").where("worldId", "world_kept");
  ASSERT_EQ(kept.size(), 1200u);
  for (const auto& e : kept) {
    const std::string id = e.at("id");
    const int n = std::stoi(id.substr(6)) - 100000;
    ASSERT_EQ(e, bulkyEntry(n, "world_kept"));
  }
}

TEST(PageCacheLayer, ChangesWrittenThroughAnotherConnectionAreSeen) {
  TempDir dir;
  const auto file = dir.path() / store::kDatabaseFileName;
  auto reader = Database::open(file);
  auto writer = Database::open(file);
  writer->transaction([&] {
    for (int n = 0; n < 500; ++n) writer->table("entries").put(bulkyEntry(n, "world_1"));
  });
  // The reader caches the pages it reads; the writer then rewrites them.
  ASSERT_EQ(reader->table("entries").where("worldId", "world_1").size(), 500u);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const std::string title = "改写 " + std::to_string(round);
    writer->transaction([&] {
      for (int n = 0; n < 500; n += 7) {
        Json e = bulkyEntry(n, "world_1");
        e["title"] = title;
        writer->table("entries").put(e);
      }
    });
    EXPECT_EQ((*reader->table("entries").get("entry_100007"))["title"], title);
    EXPECT_EQ(reader->table("entries").count({{"title", title}}), 72);
  }
}

}  // namespace
}  // namespace lk::testing
