// The temporal index in a real SQLite file: numeric day order, row ids that survive rebuilds, whole
// rebuilds in one transaction, and the index kept in step by entry save, entry delete and module save.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/store/entry_repository.h"
#include "core/text/json.h"
#include "core/time/temporal_index.h"
#include "core/worlds/entry_editor_save.h"
#include "core/worlds/module_schema_service.h"
#include "time/calendar_store_fixture.h"

namespace lk::testing {
namespace {

// The fixture's store is a real SQLite file; the repository here sits on top of it.
class TemporalIndexStore : public CalendarStoreTest {
 protected:
  // The base class is built first, so store exists when the repository takes it.
  time::TemporalIndexRepository index{store};

  // A missing member yields "-", so undated rows show as "-" in the column.
  std::vector<std::string> column(const std::vector<Json>& rows, const char* key) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.value(key, std::string("-")));
    return out;
  }
  // (entryId/fieldKey) → row id of the world's rows.
  std::map<std::string, std::string> idsByField(const std::string& world) {
    std::map<std::string, std::string> out;
    for (const auto& r : index.listByWorld(world)) {
      // Ids are keyed by entry id and field key joined with a slash, so a row's identity is the
      // pair.
      out[r["entryId"].get<std::string>() + "/" + r["fieldKey"].get<std::string>()] = r["id"];
    }
    return out;
  }
};

// Six entries each carry one day. 2.5 is fractional, so its row is undated and should sort where
// day 0 would.
TEST_F(TemporalIndexStore, RowsComeInNumericDayOrderWithUndatedRowsAtZero) {
  const std::vector<std::pair<std::string, Json>> days = {
      {"二十", "20"}, {"负三百六十", "-360"}, {"一百", "100"}, {"负五", "-5"}, {"无日", 2.5}, {"九", 9}};
  for (const auto& [title, day] : days) addEntry(worldId, moduleId, title, {{"happenedAt", dateValue(day)}});
  // The rebuild returns the number of rows it produced, which includes the undated one.
  EXPECT_EQ(index.rebuildForWorld(worldId), days.size());
  const auto rows = index.listByWorld(worldId);
  // As text, "-360" < "-5" < "100" < "20" < "9"; as numbers, -360 < -5 < 0 (undated) < 9 < 20 < 100.
  EXPECT_EQ(column(rows, "absoluteDayStart"), (std::vector<std::string>{"-360", "-5", "-", "9", "20", "100"}));
  // The text listing must hold the same rows, in the same order, as JSON text.
  const auto texts = index.listTextsByWorld(worldId);
  ASSERT_EQ(texts.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(Json::parse(texts[i]), rows[i]);
}

TEST_F(TemporalIndexStore, RebuildsKeepTheRowIdOfEachEntryAndField) {
  const std::string a = addEntry(worldId, moduleId, "甲",
                                 {{"happenedAt", dateValue("1")}, {"endedAt", dateValue("2")}});
  const std::string b = addEntry(worldId, moduleId, "乙", {{"happenedAt", dateValue("3")}});
  index.rebuildForWorld(worldId);
  const auto first = idsByField(worldId);
  // Three ids: entry a's two dated fields plus entry b's one.
  ASSERT_EQ(first.size(), 3u);

  index.rebuildForWorld(worldId);
  // World, module and entry rebuilds in turn must each leave every id as it was.
  EXPECT_EQ(idsByField(worldId), first) << "a world rebuild renewed the ids";
  index.rebuildForModule(moduleId);
  EXPECT_EQ(idsByField(worldId), first) << "a module rebuild renewed the ids";
  index.rebuildForEntry(a);
  EXPECT_EQ(idsByField(worldId), first) << "an entry rebuild renewed the ids";

  // The entry loses one dated field and gains another: the kept field keeps its id, the new one gets
  // a fresh id, the dropped one's row is gone.
  Json entry = *db().table("entries").get(a);
  entry["fieldValues"] = {{"happenedAt", dateValue("10")}, {"period", {{"type", "world_date_range"},
                                                                       {"start", dateValue("1")},
                                                                       {"end", dateValue("5")}}}};
  db().table("entries").put(entry);
  index.rebuildForWorld(worldId);
  const auto after = idsByField(worldId);
  EXPECT_EQ(after.at(a + "/happenedAt"), first.at(a + "/happenedAt"));
  EXPECT_EQ(after.at(b + "/happenedAt"), first.at(b + "/happenedAt"));
  EXPECT_EQ(after.count(a + "/endedAt"), 0u);
  ASSERT_EQ(after.count(a + "/period"), 1u);
  // The new period row's id must differ from every earlier id, including the one of the dropped
  // endedAt row.
  for (const auto& [key, id] : first) EXPECT_NE(after.at(a + "/period"), id) << key;
  EXPECT_EQ(index.listByEntry(a).size(), 2u);
}

TEST_F(TemporalIndexStore, ARebuildOfACurrentIndexLeavesItsRowsAsTheyAreAndRewritesOnlyChangedOnes) {
  const std::string a = addEntry(worldId, moduleId, "甲", {{"happenedAt", dateValue("1")}, {"endedAt", dateValue("2")}});
  const std::string b = addEntry(worldId, moduleId, "乙", {{"happenedAt", dateValue("3")}});
  index.rebuildForWorld(worldId);
  const auto first = index.listByWorld(worldId);
  // The clock moves a minute, so any rewritten row would carry a new updatedAt; equality shows
  // unchanged rows were not written.
  clock.advance(60000);
  index.rebuildForWorld(worldId);
  EXPECT_EQ(index.listByWorld(worldId), first) << "an unchanged row was rewritten";

  Json entry = *db().table("entries").get(b);
  // Precision year makes the row approximate even though its confidence is confirmed.
  entry["fieldValues"]["happenedAt"] = dateValue("30", "year", "confirmed");
  db().table("entries").put(entry);
  index.rebuildForEntry(b);
  index.rebuildForWorld(worldId);
  const auto rows = index.listByEntry(b);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["absoluteDayStart"], "30");
  EXPECT_EQ(rows[0]["precision"], "year");
  EXPECT_EQ(rows[0]["isApproximate"], true);
  // first is in day order (a's days 1 and 2, then b's 3), so first.back() is b's row before the
  // change.
  EXPECT_NE(rows[0]["updatedAt"], first.back()["updatedAt"]) << "the changed row kept its old time stamp";
  // Entry a's two rows must still be exactly those of the first rebuild.
  EXPECT_EQ(index.listByEntry(a), std::vector<Json>(first.begin(), first.begin() + 2));
  // A row stored with more than the rules make (an import's extra member) is rewritten as the rules say.
  Json extra = index.listByEntry(a).at(0);
  extra["note"] = "导入";
  // The row with an extra member is written straight into the index table, so only the rules-based
  // rebuild can remove that member.
  db().table("temporalIndexes").put(extra);
  index.rebuildForWorld(worldId);
  EXPECT_FALSE(index.listByEntry(a).at(0).contains("note"));
}

// Field keys with spaces, quotes and CJK characters are indexed as they are. A value stored as
// JSON text rather than an object gives no row.
TEST_F(TemporalIndexStore, FieldKeysOfAnyShapeAreIndexedAndOnlyObjectValuesCount) {
  const std::string odd = addModule(worldId, "怪键", Json::array({dateField("发生 \"时\"间"), dateField("plain")}));
  const std::string e = addEntry(worldId, odd, "甲", {{"发生 \"时\"间", dateValue("-7")},
                                                     {"plain", text::jsonStringify(dateValue("8"))}});
  const std::string plain = addEntry(worldId, moduleId, "乙",
                                     {{"happenedAt", text::jsonStringify(dateValue("9"))}, {"endedAt", dateValue("4")}});
  index.rebuildForWorld(worldId);
  const auto rows = index.listByEntry(e);
  ASSERT_EQ(rows.size(), 1u) << "a date written as text was indexed";
  EXPECT_EQ(rows[0]["fieldKey"], "发生 \"时\"间");
  EXPECT_EQ(rows[0]["absoluteDayStart"], "-7");
  ASSERT_EQ(index.listByEntry(plain).size(), 1u);
  EXPECT_EQ(index.listByEntry(plain).at(0)["fieldKey"], "endedAt");
}

// Each world rebuild must touch only that world's rows, and rows of entries whose module no longer
// exists are dropped.
TEST_F(TemporalIndexStore, AWorldRebuildIndexesOnlyEntriesWhoseModuleIsTheWorlds) {
  const std::string otherWorld = makeWorld("别处");
  const std::string otherModule = addModule(otherWorld, "事件", Json::array({dateField("happenedAt")}));
  addEntry(worldId, moduleId, "此", {{"happenedAt", dateValue("1")}});
  const std::string theirs = addEntry(otherWorld, otherModule, "彼", {{"happenedAt", dateValue("2")}});
  index.rebuildForWorld(otherWorld);
  const auto theirRows = index.listByWorld(otherWorld);
  ASSERT_EQ(theirRows.size(), 1u);

  // A row of an entry whose module is gone does not survive the world's rebuild.
  const std::string orphanModule = addModule(worldId, "临时", Json::array({dateField("happenedAt")}));
  const std::string orphan = addEntry(worldId, orphanModule, "孤", {{"happenedAt", dateValue("3")}});
  index.rebuildForWorld(worldId);
  EXPECT_EQ(index.listByEntry(orphan).size(), 1u);
  db().table("modules").remove(orphanModule);
  // Once the orphan's module is removed, only entry "此" still yields a row, so the rebuild returns
  // 1.
  EXPECT_EQ(index.rebuildForWorld(worldId), 1u);
  EXPECT_TRUE(index.listByEntry(orphan).empty());
  EXPECT_EQ(index.listByWorld(otherWorld), theirRows) << "another world's rows changed";
  EXPECT_EQ(index.listByEntry(theirs), theirRows);
  // A rebuild of the vanished module removes what it left.
  db().table("temporalIndexes").add({{"id", "temporal_index_stray"}, {"worldId", worldId}, {"entryId", orphan},
                                     {"moduleId", orphanModule}, {"fieldKey", "happenedAt"}});
  // Rebuilding a module that no longer exists produces no rows and deletes the rows still filed
  // under it.
  EXPECT_EQ(index.rebuildForModule(orphanModule), 0u);
  EXPECT_FALSE(db().table("temporalIndexes").exists("temporal_index_stray"));
}

TEST_F(TemporalIndexStore, AWorldRebuildThatFailsHalfWayLeavesTheOldRows) {
  const std::string otherWorld = makeWorld("别处");
  const std::string otherModule = addModule(otherWorld, "事件", Json::array({dateField("happenedAt")}));
  addEntry(otherWorld, otherModule, "彼", {{"happenedAt", dateValue("2")}});
  index.rebuildForWorld(otherWorld);
  const std::string takenId = index.listByWorld(otherWorld).at(0)["id"];

  addEntry(worldId, moduleId, "甲", {{"happenedAt", dateValue("1")}});
  index.rebuildForWorld(worldId);
  const Json before = snapshot();
  // A second entry's new row is given an id another world's row holds: its insert fails after the old
  // rows were deleted and the first entry re-indexed.
  addEntry(worldId, moduleId, "乙", {{"happenedAt", dateValue("5")}});
  const Json withEntry = snapshot();
  // The next generated temporal_index id is forced to the id another world's row already holds, so
  // the second entry's insert fails.
  clock.force("temporal_index", takenId);
  EXPECT_ANY_THROW(index.rebuildForWorld(worldId));
  // The whole store must equal its state from before the failed rebuild, so the deletes and the
  // first entry's rewrite were undone together.
  EXPECT_EQ(snapshot(), withEntry);
  // The index table also matches its state from before the second entry was added, because that
  // entry was never indexed.
  EXPECT_EQ(snapshot()["temporalIndexes"], before["temporalIndexes"]);
}

TEST_F(TemporalIndexStore, SavingAnEntryReplacesItsRowsAndDeletingItRemovesThem) {
  worlds::EntrySave save;
  save.worldId = worldId;
  save.create = true;
  save.draft = {{"moduleId", moduleId}, {"title", "围城"}, {"fieldValues", {{"endedAt", dateValue("-40")}}}};
  save.relationDrafts = Json::array();
  // saveEntry indexes the new entry at once. Its only dated field becomes the primary row.
  const std::string id = worlds::saveEntry(store, save).entry["id"];
  auto rows = index.listByEntry(id);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["fieldKey"], "endedAt");
  EXPECT_EQ(rows[0]["absoluteDayStart"], "-40");
  EXPECT_EQ(rows[0]["isPrimaryTime"], true);
  const std::string rowId = rows[0]["id"];

  save.create = false;
  save.entryId = id;
  save.draft["fieldValues"] = {{"endedAt", dateValue("-30")}, {"happenedAt", dateValue("-50")}};
  worlds::saveEntry(store, save);
  rows = index.listByEntry(id);
  ASSERT_EQ(rows.size(), 2u);
  // Rows follow the module's field order, so happenedAt now comes first and takes primary from
  // endedAt.
  EXPECT_EQ(column(rows, "fieldKey"), (std::vector<std::string>{"happenedAt", "endedAt"}));
  // endedAt keeps its row id across the save, even though its day changed.
  EXPECT_EQ(rows[1]["id"], rowId) << "the kept field's row got a new id";
  EXPECT_EQ(rows[0]["isPrimaryTime"], true);
  EXPECT_EQ(rows[1]["isPrimaryTime"], false);

  // Saving with no field values removes every index row of the entry.
  save.draft["fieldValues"] = Json::object();
  worlds::saveEntry(store, save);
  EXPECT_TRUE(index.listByEntry(id).empty());

  save.draft["fieldValues"] = {{"happenedAt", dateValue("7")}};
  worlds::saveEntry(store, save);
  ASSERT_EQ(index.listByEntry(id).size(), 1u);
  // Removing the entry through EntryRepository also removes its index rows.
  EXPECT_TRUE(store::EntryRepository(store).remove(id));
  EXPECT_TRUE(index.listByEntry(id).empty());
}

TEST_F(TemporalIndexStore, SavingAModuleReindexesItsEntries) {
  worlds::ModuleSchemaService modules(store);
  // Saving the new module returns it with its stored id, which the entries below are filed under.
  const std::string stored = modules.save(worldId, "new",
                                          {{"name", "战役"}, {"description", ""}, {"colorTone", "event"},
                                           {"capabilities", Json::object()},
                                           {"fields", Json::array({{{"key", "foughtAt"}, {"label", "交战日期"},
                                                                    {"type", "worldDate"}, {"order", 1}}})}})
                                 .module["id"];
  const std::string a = addEntry(worldId, stored, "甲", {{"foughtAt", dateValue("1")}});
  const std::string b = addEntry(worldId, stored, "乙", {{"foughtAt", dateValue("2")}});
  // The fixture's addEntry writes entries without indexing, so any rows that appear later come
  // from module saves.
  EXPECT_TRUE(index.listByEntry(a).empty()) << "the fixture's entries are stored without indexing";

  // setFields loads the edit draft and clears timelineDisplay on foughtAt before merging extra, so
  // each save starts from the field's default display. It then saves and returns the result.
  auto setFields = [&](const Json& extra) {
    Json draft = modules.loadForEdit(worldId, stored)["draft"];
    for (auto& f : draft["fields"]) {
      if (f["key"] == "foughtAt") {
        f.erase("timelineDisplay");
        f.merge_patch(extra);
      }
    }
    return modules.save(worldId, stored, draft);
  };
  setFields(Json::object());
  EXPECT_EQ(index.listByEntry(a).size(), 1u);
  EXPECT_EQ(index.listByEntry(b).size(), 1u);
  const std::string rowA = index.listByEntry(a).at(0)["id"];

  // Hiding the field removes the rows of every entry in the module.
  setFields({{"timelineDisplay", "hidden"}});
  EXPECT_TRUE(index.listByEntry(a).empty());
  EXPECT_TRUE(index.listByEntry(b).empty());

  const auto saved = setFields(Json::object());
  ASSERT_EQ(index.listByEntry(a).size(), 1u);
  EXPECT_EQ(index.listByEntry(a).at(0)["fieldLabel"], "交战日期");
  EXPECT_EQ(index.listByEntry(b).at(0)["absoluteDayStart"], "2");
  // While the field was hidden its rows were deleted, so no earlier id remains and the restored
  // row takes a fresh one.
  EXPECT_NE(index.listByEntry(a).at(0)["id"], rowA) << "a row that was gone came back with its old id";
  EXPECT_EQ(saved.module["fields"].size(), 1u);
}

}  // namespace
}  // namespace lk::testing
