// Declared lookups on the leading fields of a longer index: that index answers them, results keep
// ascending id order, and a file from an earlier build loses the separate index it held for them.
#include <gtest/gtest.h>

#include "core/store/schema.h"
#include "core/store/sqlite.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

using store::Database;

// Runs EXPLAIN QUERY PLAN and joins the detail column (index 3 of SQLite's output) of each row,
// one per line.
std::string planOf(store::sql::Connection& c, const std::string& query) {
  auto s = c.prepare("EXPLAIN QUERY PLAN " + query);
  std::string plan;
  while (s.step()) plan += std::string(s.text(3)) + "\n";
  return plan;
}

// Each table's declared indexes plus its lookups served by a longer index become an equality query
// with numbered parameters and ORDER BY id. For example, entries with {worldId, moduleId} gives `
// WHERE "worldId" = ?1 AND "moduleId" = ?2`. SQLite must plan an index SEARCH that constrains the
// first field.
TEST_F(StoreTest, EveryDeclaredLookupIsAnsweredByAnIndexSearch) {
  auto& c = db().connection();
  for (const auto& t : store::tableSchemas()) {
    std::vector<std::vector<std::string>> lookups = t.indexes;
    lookups.insert(lookups.end(), t.servedByLonger.begin(), t.servedByLonger.end());
    for (const auto& fields : lookups) {
      std::string where;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        where += (i == 0 ? " WHERE \"" : " AND \"") + fields[i] + "\" = ?" + std::to_string(i + 1);
      }
      const std::string plan = planOf(c, "SELECT doc FROM \"" + t.name + "\"" + where + " ORDER BY id");
      SCOPED_TRACE(t.name + where + "\n" + plan);
      EXPECT_NE(plan.find("SEARCH " + t.name + " USING "), std::string::npos);
      EXPECT_NE(plan.find("(" + fields[0] + "=?"), std::string::npos);
    }
  }
}

// The names follow table__field__field. The count is 0 where no index of that name may exist and 1
// where it must.
TEST_F(StoreTest, LookupsServedByALongerIndexHaveNoIndexOfTheirOwn) {
  struct Case {
    std::string index;
    std::int64_t want;
  };
  const std::vector<Case> cases = {
      {"entries__worldId", 0},           {"entries__moduleId", 0},          {"relations__fromEntryId", 0},
      {"modules__worldId", 0},           {"entries__worldId__moduleId", 1}, {"entries__moduleId__updatedAt", 1},
      {"relations__fromEntryId__toEntryId", 1}, {"relations__worldId", 1},  {"relations__toEntryId", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(db().connection().queryInteger("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '" +
                                             c.index + "'"),
              c.want);
  }
}

// Ids are inserted out of order, yet lookups by worldId or moduleId come back in ascending id
// order. The module lookup crosses worlds, so entry_0 from world_2 is included.
TEST_F(StoreTest, LookupsOnALeadingFieldComeBackInAscendingIdOrder) {
  auto entries = db().table("entries");
  for (const auto& [id, moduleId] : std::vector<std::pair<std::string, std::string>>{
           {"entry_c", "module_b"}, {"entry_a", "module_b"}, {"entry_d", "module_a"}, {"entry_b", "module_a"}}) {
    entries.add(entry(id, "world_1", moduleId));
  }
  entries.add(entry("entry_0", "world_2", "module_a"));
  EXPECT_EQ(idsOf(entries.where("worldId", "world_1")),
            (std::vector<std::string>{"entry_a", "entry_b", "entry_c", "entry_d"}));
  EXPECT_EQ(idsOf(entries.where("moduleId", "module_a")), (std::vector<std::string>{"entry_0", "entry_b", "entry_d"}));
  EXPECT_EQ(entries.count({{"worldId", "world_1"}}), 4);
  auto relations = db().table("relations");
  relations.add(relation("rel_b", "world_1", "entry_a", "entry_c"));
  relations.add(relation("rel_a", "world_1", "entry_a", "entry_b"));
  relations.add(relation("rel_c", "world_1", "entry_b", "entry_a"));
  EXPECT_EQ(idsOf(relations.where("fromEntryId", "entry_a")), (std::vector<std::string>{"rel_a", "rel_b"}));
}

// Builds a file at the current schema version, then adds indexes that a compound index now serves,
// with two rows inserted b before a. Database::adopt must drop those indexes while keeping the
// rows and the compound index.
TEST(IndexCoverage, AFileFromAnEarlierBuildLosesTheIndexesALongerOneServes) {
  auto c = store::sql::Connection::openMemory();
  // The lambda gives the migrations a fixed timestamp.
  store::applyMigrations(*c, 0, store::kSchemaVersion, [] { return std::string("2025-01-01T00:00:00.000Z"); });
  // What earlier builds created beside the compound indexes.
  c->exec("CREATE INDEX \"entries__worldId\" ON entries (worldId, id);"
          "CREATE INDEX \"entries__moduleId\" ON entries (moduleId, id);"
          "CREATE INDEX \"relations__fromEntryId\" ON relations (fromEntryId, id);"
          "CREATE INDEX entries__search__worldId_updatedAt ON entries__search (worldId, updatedAt DESC, id);");
  c->prepare("INSERT INTO entries (id, doc) VALUES (?1, ?2)").bind(1, "entry_b").bind(2, entry("entry_b", "w", "m").dump()).run();
  c->prepare("INSERT INTO entries (id, doc) VALUES (?1, ?2)").bind(1, "entry_a").bind(2, entry("entry_a", "w", "m").dump()).run();
  auto db = Database::adopt(std::move(c));
  for (const char* name :
       {"entries__worldId", "entries__moduleId", "relations__fromEntryId", "entries__search__worldId_updatedAt"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(db->connection().queryInteger(std::string("SELECT count(*) FROM sqlite_master WHERE name = '") + name + "'"), 0);
  }
  // After the drop, the worldId lookup still works and still returns ascending ids.
  EXPECT_EQ(idsOf(db->table("entries").where("worldId", "w")), (std::vector<std::string>{"entry_a", "entry_b"}));
  EXPECT_EQ(db->connection().queryInteger("SELECT count(*) FROM sqlite_master WHERE name = 'entries__worldId__moduleId'"), 1);
}

}  // namespace
}  // namespace lk::testing
