// Adding records as a batch: the same rows as adding them one by one (documents, tag and search rows),
// and a refused record leaving nothing of its batch, on its own or inside a caller's transaction.
#include <gtest/gtest.h>

#include "core/store/entry_search.h"
#include "store_fixture.h"
#include "support/error_code.h"

namespace lk::testing {
namespace {

// Checks that addAll stores the same documents and the same tag, era, search and measure rows as
// adding the records one at a time. It also checks that a batch refused for an id already stored,
// an id repeated inside it or a record with no id leaves nothing behind, including the other
// writes of a caller's transaction. countOf returns the integer that a one-row count query gives
// on the fixture's connection.
std::int64_t countOf(store::Database& db, const std::string& sqlText) { return db.connection().queryInteger(sqlText); }

TEST_F(StoreTest, ABatchStoresWhatAddingOneByOneStores) {
  // The records are listed with entry_b before entry_a, so the id-ordered lookups below do not
  // just repeat the insertion order.
  const std::vector<Json> batch = {
      entry("entry_b", "w1", "m1", {{"title", "林雾"}, {"tags", {"旅人", "Hero"}}, {"summary", "北境的向导"}}),
      entry("entry_a", "w1", "m1", {{"title", "Ash"}, {"eraIds", {"era_1"}}}),
  };
  db().table("entries").addAll(batch);
  // The same records one by one, in another world, for the side rows to compare against.
  for (Json e : batch) {
    e["id"] = "one_" + e["id"].get<std::string>();
    e["worldId"] = "w2";
    db().table("entries").add(e);
  }
  for (const auto& e : batch) {
    SCOPED_TRACE(e["id"].get<std::string>());
    // The stored text must equal the project's serialisation of the input document, exactly as a
    // single add would store it.
    EXPECT_EQ(*db().table("entries").getText(e["id"].get<std::string>()), text::jsonStringify(e));
  }
  // Ids come back in ascending order, so "entry_b" sorts before "one_entry_b".
  EXPECT_EQ(idsOf(db().table("entries").whereContains("tags", "Hero")), (std::vector<std::string>{"entry_b", "one_entry_b"}));
  EXPECT_EQ(idsOf(db().table("entries").whereContains("eraIds", "era_1")), (std::vector<std::string>{"entry_a", "one_entry_a"}));
  EXPECT_EQ(store::searchEntryTexts(db(), "w1", "向导").size(), 1u);
  EXPECT_EQ(countOf(db(), "SELECT count(*) FROM entries__search WHERE worldId = 'w1'"), 2);
  EXPECT_EQ(countOf(db(), "SELECT count(*) FROM entries__measure WHERE worldId = 'w1'"), 2);
  // The EXCEPT query counts search texts of the batched w1 rows that no one-by-one w2 row has, so
  // 0 means the batch wrote the same search text.
  EXPECT_EQ(countOf(db(), "SELECT count(*) FROM (SELECT text FROM entries__search WHERE worldId = 'w1' EXCEPT "
                          "SELECT text FROM entries__search WHERE worldId = 'w2')"),
            0);
}

TEST_F(StoreTest, ARefusedRecordLeavesNothingOfItsBatch) {
  // This is the one row that must survive every case: the first and fourth batches collide with
  // it.
  db().table("entries").add(entry("entry_taken", "w0", "m1"));
  Json noId = entry("x", "w1", "m1");
  noId.erase("id");
  const struct {
    const char* name;
    std::vector<Json> batch;
    bool insideTransaction;
    const char* code;
  } cases[] = {
      {"an id already stored", {entry("entry_1", "w1", "m1"), entry("entry_taken", "w1", "m1")}, false, "ID_EXISTS"},
      {"one id twice", {entry("entry_1", "w1", "m1"), entry("entry_1", "w1", "m1")}, false, "ID_EXISTS"},
      {"a record without id", {entry("entry_1", "w1", "m1"), noId}, false, "INVALID_ARGUMENT"},
      {"an id already stored, in the caller's transaction", {entry("entry_1", "w1", "m1"), entry("entry_taken", "w1", "m1")}, true,
       "ID_EXISTS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(codeOf([&] {
                if (c.insideTransaction) {
                  db().transaction([&] {
                    // The world written before the failing batch must also be rolled back, which
                    // the empty worlds check below proves.
                    db().table("worlds").add(world("w1"));
                    db().table("entries").addAll(c.batch);
                  });
                } else {
                  db().table("entries").addAll(c.batch);
                }
              }),
              c.code);
    // One entry, one search row and one measure row remain, all belonging to entry_taken, so the
    // next case starts from the same state.
    EXPECT_EQ(idsOf(rows("entries")), std::vector<std::string>{"entry_taken"});
    EXPECT_TRUE(rows("worlds").empty());
    EXPECT_EQ(countOf(db(), "SELECT count(*) FROM entries__search"), 1);
    EXPECT_EQ(countOf(db(), "SELECT count(*) FROM entries__measure"), 1);
  }
}

}  // namespace
}  // namespace lk::testing
