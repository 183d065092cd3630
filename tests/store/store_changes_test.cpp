// The store's change notification on a real database file: rows written on the connection are told
// (and told again when their transaction ends, also on rollback), other tables' rows carry their table,
// a commit of another connection tells everything changed, and the counter moves with each.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "core/store/database.h"
#include "core/store/store_changes.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

struct Recorder final : store::ChangeListener {
  std::multiset<std::pair<std::string, std::int64_t>> rows;
  int everything = 0;
  void rowWritten(std::string_view table, std::int64_t rowid) override { rows.emplace(std::string(table), rowid); }
  void everythingChanged() override { ++everything; }
};

std::int64_t rowidOf(store::Database& db, const char* id) {
  auto s = db.connection().prepare("SELECT rowid FROM worlds WHERE id = ?1");
  s.bind(1, id);
  return s.step() ? s.integer(0) : -1;
}

TEST(StoreChanges, TellsRowsCommitsRollbacksAndOtherConnections) {
  TempDir dir;
  auto db = store::Database::open(dir.path() / "changes.db");
  auto otherDb = store::Database::open(dir.path() / "changes.db");
  auto& changes = store::storeChanges(*db);
  changes.check(*db);
  auto& seen = changes.kept<Recorder>("recorder");
  EXPECT_EQ(&seen, &changes.kept<Recorder>("recorder")) << "one listener per name";
  seen.everything = 0;

  const auto start = changes.counter();
  db->connection().exec("INSERT INTO worlds (id, doc) VALUES ('w1', '{}')");
  const auto w1 = rowidOf(*db, "w1");
  EXPECT_EQ(seen.rows.count({"worlds", w1}), 2u) << "written, then told again as the statement committed";
  EXPECT_GT(changes.counter(), start);

  seen.rows.clear();
  EXPECT_THROW(db->transaction([&] {
                 db->connection().exec("UPDATE worlds SET doc = '{\"a\":1}' WHERE id = 'w1'");
                 throw std::runtime_error("undone");
               }),
               std::runtime_error);
  EXPECT_EQ(seen.rows.count({"worlds", w1}), 2u) << "told again on rollback, so a reader reads the row again";
  EXPECT_EQ(db->connection().queryInteger("SELECT count(*) FROM worlds WHERE doc = '{}'"), 1);

  seen.rows.clear();
  changes.check(*db);
  EXPECT_EQ(seen.everything, 0) << "our own commits are told row by row";
  const auto beforeOther = changes.counter();
  otherDb->connection().exec("INSERT INTO worlds (id, doc) VALUES ('w2', '{}')");
  EXPECT_TRUE(seen.rows.empty()) << "another connection's rows are not ours to tell";
  changes.check(*db);
  EXPECT_EQ(seen.everything, 1);
  EXPECT_GT(changes.counter(), beforeOther);
  changes.check(*db);
  EXPECT_EQ(seen.everything, 1) << "once per commit";
}

}  // namespace
}  // namespace lk::testing
