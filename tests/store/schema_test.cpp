// The database layout: tables and indexes at version 14, verbatim documents, add versus put, lookups,
// atomic transactions, the upgrade of older databases, and the device preference table beside them.
#include <gtest/gtest.h>

#include <functional>

#include "core/common/core_error.h"
#include "core/store/schema.h"
#include "core/store/sqlite.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

using store::Database;
namespace sql = store::sql;

// Checks the layout that a fresh database gets, how records are stored and read back, and how
// older files are upgraded. StoreTest cases run on the fixture's database. SchemaUpgrade cases
// build an older file with oldDatabase, which applies migrations only up to a chosen version and
// inserts raw rows, and then hand that file to Database::adopt, which brings it to version 14. The
// device preference table is checked apart from the record tables: every open path creates it, yet
// tableSchemas does not list it. countOf returns the integer result of a one-row query.
std::int64_t countOf(sql::Connection& c, const std::string& query) { return c.queryInteger(query); }

TEST_F(StoreTest, FreshDatabaseHasEveryTableAndIndexAtVersion14) {
  auto& c = db().connection();
  EXPECT_EQ(countOf(c, "PRAGMA user_version"), 14);
  const std::vector<std::string> expected = {
      "worlds", "modules", "entries", "relations", "editorDrafts", "calendarSystems", "calendarRegimes",
      "temporalIndexes", "wikiEntries", "wikiFragments", "worldMaps", "mapLayers", "mapFeatures", "mapAssets",
      "consistencyReports", "consistencyIgnoredIssues", "calendarHolidays", "eras", "settingMaterials",
      "writingContextPacks", "treeNodes", "annotations"};
  // The name list must match tableSchemas in size, so a new table schema without a matching name
  // here fails this line.
  ASSERT_EQ(store::tableSchemas().size(), expected.size());
  for (const auto& name : expected) {
    SCOPED_TRACE(name);
    EXPECT_EQ(countOf(c, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" + name + "'"), 1);
    const auto* schema = store::findTableSchema(name);
    ASSERT_NE(schema, nullptr);
    // SQLite makes sqlite_autoindex indexes itself for key constraints, so only the indexes that
    // the schema declares are compared.
    EXPECT_EQ(countOf(c, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = '" + name +
                             "' AND name NOT LIKE 'sqlite_autoindex%'"),
              static_cast<std::int64_t>(schema->indexes.size()));
  }
  struct Case {
    std::string name;
    std::string query;
  };
  // Index names join the table and its fields with double underscores; for a multi-valued field
  // the name is the table plus the field.
  const std::vector<Case> indexes = {
      {"compound entries [worldId+moduleId]", "SELECT count(*) FROM sqlite_master WHERE name = 'entries__worldId__moduleId'"},
      {"triple treeNodes [worldId+treeType+scopeId]",
       "SELECT count(*) FROM sqlite_master WHERE name = 'treeNodes__worldId__treeType__scopeId'"},
      {"annotations [targetType+targetId]", "SELECT count(*) FROM sqlite_master WHERE name = 'annotations__targetType__targetId'"},
      {"multi-valued entries *tags", "SELECT count(*) FROM sqlite_master WHERE name = 'entries__tags'"},
      {"multi-valued entries *eraIds", "SELECT count(*) FROM sqlite_master WHERE name = 'entries__eraIds'"},
      {"multi-valued worlds *tags", "SELECT count(*) FROM sqlite_master WHERE name = 'worlds__tags'"},
      {"multi-valued materials *linkedEntryIds",
       "SELECT count(*) FROM sqlite_master WHERE name = 'settingMaterials__linkedEntryIds'"},
  };
  for (const auto& i : indexes) {
    SCOPED_TRACE(i.name);
    EXPECT_EQ(countOf(c, i.query), 1);
  }
}

TEST_F(StoreTest, RecordsAreKeptVerbatim) {
  // The text mixes unsorted keys, a null, an integer, a float, nested arrays, a control character
  // and an unknown field, so each kind must survive the round trip.
  const std::string text =
      R"({"id":"entry_1","zeta":1,"worldId":"w","alpha":null,"sortOrder":8000,"ratio":1.5,)"
      R"("nested":{"b":[1,"二",{"c":true}],"a":"\u0001"},"unknownField":"留着"})";
  db().table("entries").put(Json::parse(text));
  EXPECT_EQ(*db().table("entries").getText("entry_1"), text::jsonStringify(Json::parse(text)));
  const Json back = row("entries", "entry_1");
  EXPECT_EQ(text::jsonStringify(back), text::jsonStringify(Json::parse(text)));
  EXPECT_TRUE(back.contains("alpha"));
  EXPECT_FALSE(back.contains("title"));  // absent stays absent
  // 8000 must come back as an integer, not as a floating-point number.
  EXPECT_TRUE(back["sortOrder"].is_number_integer());
  // Key order is preserved: id stays first instead of being sorted.
  EXPECT_EQ(back.begin().key(), "id");
}

TEST_F(StoreTest, AddNeverOverwritesAndPutReplaces) {
  auto worlds = db().table("worlds");
  worlds.add(world("world_1"));
  Json other = world("world_1");
  other["name"] = "另一个";
  try {
    // A second add with an existing id must throw ID_EXISTS and must leave the stored name
    // unchanged.
    worlds.add(other);
    FAIL() << "add overwrote an existing id";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "ID_EXISTS");
  }
  EXPECT_EQ(row("worlds", "world_1")["name"], "世界 world_1");
  // put replaces the existing record in place, so the table still holds a single row.
  worlds.put(other);
  EXPECT_EQ(row("worlds", "world_1")["name"], "另一个");
  EXPECT_EQ(rows("worlds").size(), 1u);
}

TEST_F(StoreTest, LookupsByIndexCompoundAndArrayElement) {
  auto entries = db().table("entries");
  entries.put(entry("entry_c", "w1", "m1", {{"tags", {"甲", "hero", "乙"}}, {"eraIds", {"era_1"}}}));
  entries.put(entry("entry_a", "w1", "m2", {{"tags", {"hero"}}}));
  entries.put(entry("entry_b", "w2", "m1", {{"tags", {"Hero"}}}));

  struct Case {
    std::string name;
    std::vector<Json> got;
    std::vector<std::string> want;
  };
  // where returns ids in ascending order, and whereContains matches one array element exactly,
  // case included.
  const std::vector<Case> cases = {
      {"by world, ascending id", entries.where("worldId", "w1"), {"entry_a", "entry_c"}},
      {"compound", entries.where({{"worldId", "w1"}, {"moduleId", "m1"}}), {"entry_c"}},
      {"tag among others", entries.whereContains("tags", "hero"), {"entry_a", "entry_c"}},
      {"tag is case-sensitive", entries.whereContains("tags", "Hero"), {"entry_b"}},
      {"era", entries.whereContains("eraIds", "era_1"), {"entry_c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(idsOf(c.got), c.want);
  }

  // A tag repeated within one entry is one index entry, on insert and on rewrite alike.
  entries.put(entry("entry_d", "w3", "m1", {{"tags", {"重复", "重复"}}}));
  // Rewriting the entry with a repeated value and a new one must still give one side row per
  // distinct value.
  entries.put(entry("entry_d", "w3", "m1", {{"tags", {"重复", "重复", "再来"}}}));
  EXPECT_EQ(idsOf(entries.whereContains("tags", "重复")), std::vector<std::string>{"entry_d"});
  entries.remove("entry_d");

  // Dropping "hero" from entry_c's tags removes its side row, so only entry_a still matches.
  entries.put(entry("entry_c", "w1", "m1", {{"tags", {"甲"}}}));
  EXPECT_EQ(idsOf(entries.whereContains("tags", "hero")), std::vector<std::string>{"entry_a"});
  entries.remove("entry_a");
  EXPECT_TRUE(entries.whereContains("tags", "hero").empty());
  // With entry_d and entry_a gone, only entry_c's 甲 and entry_b's Hero remain as tag rows.
  EXPECT_EQ(countOf(db().connection(), "SELECT count(*) FROM entries__tags"), 2);  // 甲, Hero
}

TEST_F(StoreTest, AFailedTransactionLeavesNothingBehind) {
  db().table("worlds").add(world("world_1"));
  try {
    // The remove and the first module add succeed before the duplicate add throws, so the rollback
    // must undo both.
    db().transaction([&] {
      db().table("worlds").remove("world_1");
      db().table("modules").add(module("module_1", "world_1"));
      db().table("modules").add(module("module_1", "world_1"));  // fails half-way
    });
    FAIL() << "the second add should fail";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "ID_EXISTS");
  }
  EXPECT_EQ(rows("worlds").size(), 1u);
  EXPECT_TRUE(rows("modules").empty());
}

// A database at version `version`, with rows written as the sqlite3 shell would write them.
std::unique_ptr<sql::Connection> oldDatabase(int version, const std::vector<std::pair<std::string, Json>>& rowsToAdd) {
  auto c = sql::Connection::openMemory();
  // Migrations run from 0 only up to the requested version, with a fixed clock for any timestamps
  // they write.
  store::applyMigrations(*c, 0, version, [] { return std::string("2025-01-01T00:00:00.000Z"); });
  for (const auto& [table, doc] : rowsToAdd) {
    // Rows go straight in through SQL with only the id and doc columns, bypassing the store's
    // table API.
    c->prepare("INSERT INTO \"" + table + "\" (id, doc) VALUES (?1, ?2)")
        .bind(1, doc["id"].get<std::string>())
        .bind(2, doc.dump())
        .run();
  }
  return c;
}

// Builds an entryRef field keyed "affiliation"; every key in extra overrides or adds to it, which
// lets the tests vary id, key, label, type and allowedModuleIds.
Json affiliationField(Json extra = Json::object()) {
  Json f{{"id", "field_aff"}, {"key", "affiliation"}, {"label", "所属"}, {"type", "entryRef"}, {"order", 1}};
  for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
  return f;
}

TEST(SchemaUpgrade, FromVersion5ScopesFactionReferencesToTheFactionModule) {
  const Json characters = module("module_char", "world_a",
                                 {{"name", "人物"},
                                  {"colorTone", "character"},
                                  {"fields",
                                   {affiliationField(),
                                    affiliationField({{"id", "field_label"}, {"key", "camp"}, {"label", "旧·所属势力"},
                                                      {"allowedModuleIds", Json::array()}}),
                                    affiliationField({{"id", "field_set"}, {"key", "order"},
                                                      {"label", "所属势力"}, {"allowedModuleIds", {"module_x"}}}),
                                    affiliationField({{"id", "field_text"}, {"type", "text"}})}}});
  const Json factions = module("module_fac", "world_a", {{"name", "势力"}, {"colorTone", "faction"}});
  const Json lonely = module("module_lonely", "world_b",
                             {{"name", "人物"}, {"fields", {affiliationField()}}});
  const Json toned = module("module_tone", "world_c", {{"name", "组织"}, {"colorTone", "faction"}});
  const Json tonedChar = module("module_tchar", "world_c", {{"fields", {affiliationField()}}});

  FakeClock clock;
  // peekNext gives the timestamp that the clock will hand out next, so the stamp the migration
  // writes is known before adopt runs.
  const std::string migratedAt = clock.peekNext();
  auto db = Database::adopt(oldDatabase(5, {{"modules", characters}, {"modules", factions}, {"modules", lonely},
                                            {"modules", toned}, {"modules", tonedChar}}),
                            clock.clock());
  // foundVersion reports the version the file had before the upgrade, while user_version shows
  // where the upgrade ended.
  EXPECT_EQ(db->foundVersion(), 5);
  EXPECT_EQ(db->connection().queryInteger("PRAGMA user_version"), 14);
  EXPECT_EQ(db->connection().queryInteger("SELECT count(*) FROM sqlite_master WHERE name = 'annotations'"), 1);

  const Json after = *db->table("modules").get("module_char");
  const Json& fields = after["fields"];
  struct Case {
    std::string name;
    Json got;
    Json want;
  };
  // world_a's faction module is found by name, and world_c's by the colorTone "faction". A field
  // with key "affiliation", or a label containing 所属势力, with no allowedModuleIds or an empty list,
  // is pointed at that module. A non-empty list and a text field are left as they are. world_b has
  // no faction module, so its module is left byte-for-byte unchanged.
  const std::vector<Case> cases = {
      {"affiliation key without allowed modules", fields[0].value("allowedModuleIds", Json()), Json{"module_fac"}},
      {"label naming 所属势力 with an empty list", fields[1]["allowedModuleIds"], Json{"module_fac"}},
      {"a non-empty list is kept", fields[2]["allowedModuleIds"], Json{"module_x"}},
      {"a text field is not a reference", fields[3].contains("allowedModuleIds"), false},
      {"changed module stamped", after["updatedAt"], migratedAt},
      {"faction module itself untouched", (*db->table("modules").get("module_fac"))["updatedAt"],
       "2026-01-01T00:00:00.000Z"},
      {"world without a faction module untouched", *db->table("modules").get("module_lonely"), lonely},
      {"faction found by its tone", (*db->table("modules").get("module_tchar"))["fields"][0]["allowedModuleIds"],
       Json{"module_tone"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(SchemaUpgrade, FromVersion6DoesNotRunTheFactionMigrationAgain) {
  const Json characters = module("module_char", "world_a", {{"fields", {affiliationField()}}});
  const Json factions = module("module_fac", "world_a", {{"name", "势力"}});
  // A file already at version 6 skips the faction step, so the same character module comes back
  // with no allowedModuleIds added.
  auto db = Database::adopt(oldDatabase(6, {{"modules", characters}, {"modules", factions}}));
  EXPECT_EQ(db->connection().queryInteger("PRAGMA user_version"), 14);
  EXPECT_EQ(*db->table("modules").get("module_char"), characters);
}

TEST(SchemaUpgrade, FromVersion9IndexesTheErasOfExistingEntries) {
  // The upgrade from version 9 fills the era side rows of entries already stored and creates the
  // eras table.
  auto db = Database::adopt(oldDatabase(9, {{"entries", entry("entry_1", "w", "m", {{"eraIds", {"era_a", "era_b"}}})}}));
  EXPECT_EQ(idsOf(db->table("entries").whereContains("eraIds", "era_b")), std::vector<std::string>{"entry_1"});
  EXPECT_EQ(db->connection().queryInteger("SELECT count(*) FROM sqlite_master WHERE name = 'eras'"), 1);
}

TEST(SchemaUpgrade, EntriesWrittenOutsideTheProgramAreFoundBySearch) {
  auto db = Database::adopt(oldDatabase(14, {{"entries", entry("entry_1", "w", "m", {{"title", "Ärger im Hafen"}})}}));
  // The file is already at the current version and its row was inserted by raw SQL; constructing
  // the Store is still enough to give that row a search row.
  store::Store s(std::move(db));
  EXPECT_EQ(s.database()->connection().queryInteger("SELECT count(*) FROM entries__search"), 1);
}

TEST(SchemaUpgrade, EveryOpenedDatabaseHasTheDevicePreferencesTableOutsideTheRecordTables) {
  const auto withoutTable = [](int version) {
    // The checks below show that the devicePreferences table appears only through adopt, whatever
    // version the file was at.
    auto c = oldDatabase(version, {});
    // A file written before the table existed, at whatever version it had.
    EXPECT_EQ(c->queryInteger("SELECT count(*) FROM sqlite_master WHERE name = 'devicePreferences'"), 0);
    return Database::adopt(std::move(c));
  };
  struct Case {
    std::string name;
    std::function<std::unique_ptr<Database>()> open;
  };
  const std::vector<Case> cases = {
      {"a new database", [] { return Database::openMemory(); }},
      {"upgraded from version 0", [&] { return withoutTable(0); }},
      {"upgraded from version 5", [&] { return withoutTable(5); }},
      {"already at the current version", [&] { return withoutTable(14); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto db = c.open();
    auto& conn = db->connection();
    EXPECT_EQ(conn.queryInteger("PRAGMA user_version"), 14);
    EXPECT_EQ(conn.queryInteger("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'devicePreferences'"), 1);
    EXPECT_EQ(conn.queryInteger("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = "
                                "'devicePreferences__worldId' AND sql LIKE '%(worldId)%'"),
              1);
    // key must be the primary key, and worldId and value must exist, which makes the count 3.
    EXPECT_EQ(conn.queryInteger("SELECT count(*) FROM pragma_table_info('devicePreferences') WHERE "
                                "(name = 'key' AND pk = 1) OR name IN ('worldId', 'value')"),
              3);
    // One row per key.
    conn.exec("INSERT INTO devicePreferences (key, worldId, value) VALUES ('k', 'w', 'a')");
    // A second row with the same key breaks the primary key and surfaces as sql::Error.
    EXPECT_THROW(conn.exec("INSERT INTO devicePreferences (key, worldId, value) VALUES ('k', 'w', 'b')"), sql::Error);
  }
  // The table stays out of the record schemas, so tableSchemas still has 22 entries.
  EXPECT_EQ(store::findTableSchema(store::kDevicePreferencesTable), nullptr);
  EXPECT_EQ(store::tableSchemas().size(), 22u);
}

TEST(SchemaUpgrade, ReopeningKeepsTheDevicePreferences) {
  TempDir dir;
  const auto file = dir.path() / store::kDatabaseFileName;
  // The Database returned by open is a temporary, destroyed at the end of this statement, so the
  // file is closed before it is opened again.
  Database::open(file)->connection().exec(
      "INSERT INTO devicePreferences (key, worldId, value) VALUES ('k', 'w', '[1]')");
  auto again = Database::open(file);
  // A file written at the current version is found at 14 and keeps its preference row when opened
  // again.
  EXPECT_EQ(again->foundVersion(), 14);
  EXPECT_EQ(again->connection().queryInteger("SELECT count(*) FROM devicePreferences WHERE value = '[1]'"), 1);
}

}  // namespace
}  // namespace lk::testing
