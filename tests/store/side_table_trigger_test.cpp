// The rows of an array field's side table follow every write of the record, including the writes
// that leave the array alone and so skip the side table, files whose triggers predate that skip, and
// removals by key, which take the side rows set by set.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/common/core_error.h"
#include "core/store/schema.h"
#include "core/store/sqlite.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

using store::Database;

std::vector<std::string> tagRows(Database& db, const std::string& id) {
  auto s = db.connection().prepare("SELECT value FROM entries__tags WHERE id = ?1 ORDER BY value");
  s.bind(1, id);
  std::vector<std::string> out;
  while (s.step()) out.emplace_back(s.text(0));
  return out;
}

struct Step {
  std::string name;
  Json extra;  // the entry's fields besides id, worldId and moduleId
  std::vector<std::string> want;
};

// Each step rewrites the same entry, so every change starts from the rows the step before left.
const std::vector<Step> kSteps = {
    {"first tags", {{"tags", {"王都", "旧城"}}}, {"旧城", "王都"}},
    {"title only", {{"tags", {"王都", "旧城"}}, {"title", "新名"}}, {"旧城", "王都"}},
    {"one tag swapped", {{"tags", {"王都", "港口"}}, {"title", "新名"}}, {"港口", "王都"}},
    {"same tags, other order", {{"tags", {"港口", "王都"}}}, {"港口", "王都"}},
    {"repeated tag", {{"tags", {"港口", "港口"}}}, {"港口"}},
    {"tags removed", Json::object(), {}},
    {"still none", {{"title", "无标签"}}, {}},
    {"tags back", {{"tags", {"旧城"}}}, {"旧城"}},
    {"not a list", {{"tags", "旧城"}}, {"旧城"}},
};

void runSteps(Database& db) {
  auto entries = db.table("entries");
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.name);
    entries.put(entry("entry_1", "world_1", "module_1", step.extra));
    EXPECT_EQ(tagRows(db, "entry_1"), step.want);
    const bool tagged = std::find(step.want.begin(), step.want.end(), "旧城") != step.want.end();
    EXPECT_EQ(entries.whereContains("tags", "旧城").size(), tagged ? 1u : 0u);
  }
}

TEST_F(StoreTest, SideTableRowsFollowEveryWriteOfTheRecord) {
  db().table("entries").add(entry("entry_2", "world_1", "module_1", {{"tags", {"王都"}}}));
  runSteps(db());
  // The other record's rows are never touched by these writes.
  EXPECT_EQ(tagRows(db(), "entry_2"), std::vector<std::string>{"王都"});
}

std::int64_t rowsOf(Database& db, const std::string& table, const std::string& id) {
  auto s = db.connection().prepare("SELECT count(*) FROM \"" + table + "\" WHERE id = ?1");
  s.bind(1, id);
  return s.step() ? s.integer(0) : -1;
}

TEST_F(StoreTest, RemovingRecordsByKeyTakesTheirSideRowsAndNoOthers) {
  auto entries = db().table("entries");
  const Json tagged = {{"tags", {"王都", "港口"}}, {"eraIds", {"era_1"}}, {"title", "甲"}};
  entries.add(entry("entry_gone_1", "world_1", "module_1", tagged));
  entries.add(entry("entry_gone_2", "world_1", "module_2", tagged));
  entries.add(entry("entry_kept_1", "world_1", "module_3", tagged));
  entries.add(entry("entry_kept_2", "world_2", "module_1", tagged));
  db().transaction([&] {
    EXPECT_EQ(entries.removeWhere({{"worldId", "world_1"}, {"moduleId", "module_1"}}), 1);
    EXPECT_EQ(entries.removeWhere({{"moduleId", "module_2"}}), 1);
  });
  struct Case {
    std::string id;
    std::int64_t want;  // rows in each side table
  };
  for (const auto& c : std::vector<Case>{{"entry_gone_1", 0}, {"entry_gone_2", 0}, {"entry_kept_1", 1}, {"entry_kept_2", 1}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(rowsOf(db(), "entries__tags", c.id), 2 * c.want);
    EXPECT_EQ(rowsOf(db(), "entries__eraIds", c.id), c.want);
    EXPECT_EQ(rowsOf(db(), "entries__search", c.id), c.want);
  }
}

// Every side row of both entry arrays, as "id|value" lines in order.
std::vector<std::string> allSideRows(Database& db) {
  std::vector<std::string> out;
  for (const char* table : {"entries__tags", "entries__eraIds"}) {
    auto s = db.connection().prepare(std::string("SELECT id, typeof(value), value FROM ") + table + " ORDER BY id, value");
    while (s.step()) out.push_back(std::string(table) + "|" + std::string(s.text(0)) + "|" + std::string(s.text(1)) + "|" + std::string(s.text(2)));
  }
  return out;
}

// A batch writes its side rows itself, with the triggers off: the rows must be the ones the
// triggers make for the same records, and the triggers must work again afterwards.
TEST(SideTableBatches, ABatchWritesTheSideRowsTheTriggersWould) {
  const std::vector<Json> shapes = {
      {{"tags", {"王都", "旧城"}}},
      {{"tags", {"港口", "港口"}}},
      {{"tags", {"引号\"与\\斜线", "制表\t符", "\u2028行", ""}}},
      {{"tags", Json::array()}},
      {{"tags", "旧城"}},
      {{"tags", {{"k", "对象里的值"}}}},
      {{"tags", {{"k", 7}, {"j", "值"}}}},
      {{"tags", 12}},
      {{"tags", {1, 2.5, 3.0, true, nullptr, Json::array({"嵌套"}), Json::object()}}},
      {{"eraIds", {"era_1", "era_2"}}, {"tags", {"王都"}}},
      {{"eraIds", nullptr}},
      Json::object(),
  };
  std::vector<Json> records;
  for (std::size_t i = 0; i < 40; ++i) {
    records.push_back(entry("entry_" + std::to_string(100 + i), "world_1", "module_1", shapes[i % shapes.size()]));
  }
  auto oneByOne = Database::openMemory();
  for (const auto& r : records) oneByOne->table("entries").add(r);
  auto batched = Database::openMemory();
  batched->table("entries").addAll(records);
  EXPECT_EQ(allSideRows(*batched), allSideRows(*oneByOne));
  EXPECT_FALSE(allSideRows(*batched).empty());

  // A refused batch (its last record exists) writes nothing and leaves the triggers on.
  std::vector<Json> refused = records;
  for (auto& r : refused) r["id"] = "again_" + r["id"].get<std::string>();
  refused.push_back(records.front());
  EXPECT_THROW(batched->table("entries").addAll(refused), CoreError);
  EXPECT_EQ(allSideRows(*batched), allSideRows(*oneByOne));
  for (Database* db : {batched.get(), oneByOne.get()}) {
    db->connection().exec(R"(INSERT INTO entries (id, doc) VALUES ('entry_raw', '{"id":"entry_raw","tags":["手写"]}'))");
    db->table("entries").put(entry("entry_100", "world_1", "module_1", {{"tags", {"改过"}}}));
  }
  EXPECT_EQ(allSideRows(*batched), allSideRows(*oneByOne));
  EXPECT_EQ(tagRows(*batched, "entry_raw"), std::vector<std::string>{"手写"});
}

TEST(SideTableTriggers, AFileWithTheEarlierUpdateTriggerGetsTheCurrentOne) {
  auto c = store::sql::Connection::openMemory();
  store::applyMigrations(*c, 0, store::kSchemaVersion, [] { return std::string("2025-01-01T00:00:00.000Z"); });
  // The trigger as earlier builds wrote it: the side rows are rewritten on every write.
  c->exec("DROP TRIGGER entries__tags__update;"
          "CREATE TRIGGER entries__tags__update AFTER UPDATE OF doc ON entries BEGIN "
          "DELETE FROM entries__tags WHERE id = old.id; INSERT INTO entries__tags (value, id) SELECT DISTINCT value, "
          "new.id FROM json_each(new.doc, '$.tags') WHERE type IN ('text', 'integer', 'real'); END;");
  auto db = Database::adopt(std::move(c));
  {
    auto s = db->connection().prepare("SELECT sql FROM sqlite_master WHERE name = 'entries__tags__update'");
    ASSERT_TRUE(s.step());
    EXPECT_NE(std::string(s.text(0)).find("WHEN json_extract(old.doc, '$.tags')"), std::string::npos);
  }
  runSteps(*db);
}

}  // namespace
}  // namespace lk::testing
