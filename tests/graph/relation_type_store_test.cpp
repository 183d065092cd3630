// Relation type catalogues stored per world on this device: round trips, unreadable values, atomic
// small changes, merging on load, removal with the world, a program without a database, and the RPC.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>

#include <sqlite3.h>

#include "core/common/core_error.h"
#include "core/graph/relation_type_builtins.h"
#include "core/graph/relation_type_store.h"
#include "core/store/database.h"
#include "core/store/relation_repository.h"
#include "core/store/schema.h"
#include "core/store/world_repository.h"
#include "server/app_context.h"
#include "server/rpc_router.h"

namespace lk::testing {
namespace {

using namespace lk::graph;

// Fresh ids a test can predict: "reltype-new-1", "reltype-new-2", …
NewRelationTypeId counter() {
  auto n = std::make_shared<int>(0);
  return [n] { return "reltype-new-" + std::to_string(++*n); };
}

Json worldRecord(const std::string& id) {
  return {{"id", id}, {"name", "世界 " + id}, {"description", ""}, {"tags", Json::array()}, {"sourceType", "user"},
          {"featureSettings", Json::object()}, {"createdAt", "2026-01-01T00:00:00.000Z"},
          {"updatedAt", "2026-01-01T00:00:00.000Z"}};
}

Json relationRecord(const std::string& id, const std::string& worldId, const std::string& type) {
  return {{"id", id}, {"worldId", worldId}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", type},
          {"createdAt", "2026-01-01T00:00:00.000Z"}};
}

const Json* byName(const Json& catalog, const std::string& name) {
  for (const Json& item : catalog) {
    if (item["name"] == name) return &item;
  }
  return nullptr;
}

// A folder of its own under the system's temporary folder, removed with the object.
class ScratchDir {
 public:
  // The folder name takes a fresh newRelationTypeId(), so separate objects get separate folders
  // under the temporary directory.
  ScratchDir() : path_(std::filesystem::temp_directory_path() / ("lk-reltype-" + newRelationTypeId())) {
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class RelationTypeStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two stored worlds, so a test can show that a change to w1 leaves w2 alone.
    for (const char* w : {"w1", "w2"}) db().table("worlds").put(worldRecord(w));
  }

  store::Store store{store::Database::openMemory()};
  // Declared after store, so the store exists when the catalogue store is built from it. Its ids
  // run "reltype-new-1", "reltype-new-2", and so on.
  RelationTypeCatalogStore catalogs{store, counter()};

  store::Database& db() { return *store.database(); }
  // Counts rows by their worldId column, so a test can see whether a call stored anything for that
  // world.
  std::int64_t storedRows(const std::string& worldId) {
    auto s = db().connection().prepare("SELECT count(*) FROM devicePreferences WHERE worldId = ?1");
    s.bind(1, worldId);
    s.step();
    return s.integer(0);
  }
  // Looks the row up by its catalogue key and returns "" when there is none.
  std::string storedText(const std::string& worldId) {
    auto s = db().connection().prepare("SELECT value FROM devicePreferences WHERE key = ?1");
    s.bind(1, relationTypeCatalogKey(worldId));
    return s.step() ? std::string(s.text(0)) : std::string();
  }
  // Writes straight to the table, skipping the catalogue store's checks, to stand for another
  // writer or an unreadable value. A null Json binds SQL NULL; anything else must be a JSON
  // string, since get<std::string> throws otherwise.
  void storeRaw(const std::string& worldId, const Json& value) {
    auto s = db().connection().prepare("INSERT OR REPLACE INTO devicePreferences (key, worldId, value) VALUES (?1, ?2, ?3)");
    s.bind(1, relationTypeCatalogKey(worldId)).bind(2, worldId);
    if (value.is_null()) {
      s.bindNull(3);
    } else {
      s.bind(3, value.get<std::string>());
    }
    s.run();
  }
};

TEST_F(RelationTypeStoreTest, FreshWorldsReadTheBuiltins) {
  // The key is the fixed prefix followed by the world id.
  EXPECT_EQ(relationTypeCatalogKey("w1"), "lorekeep:relation-type-catalog:w1");
  EXPECT_EQ(catalogs.read("w1"), builtinRelationTypes());
  // The empty world id also reads the built-ins.
  EXPECT_EQ(catalogs.read(""), builtinRelationTypes());
  EXPECT_EQ(storedRows("w1"), 0) << "reading stores nothing";
}

TEST_F(RelationTypeStoreTest, WritesTheNormalisedListPerWorld) {
  // " 盟友 " trims to a built-in name, so that row keeps its built-in id and takes the new category.
  // 守护 is new and gets the first counter id, making 29 + 1 = 30.
  const Json written = catalogs.write("w1", Json::parse(R"([{"name":" 盟友 ","category":"general"},{"name":"守护"}])"));
  ASSERT_EQ(written.size(), 30u);
  EXPECT_EQ(catalogs.read("w1"), written);
  EXPECT_EQ(Json::parse(storedText("w1")), written) << "the stored text is the normalised list";
  EXPECT_EQ(byName(written, "盟友")->at("category"), "general");
  EXPECT_EQ(byName(written, "盟友")->at("id"), "reltype-character-ally");
  EXPECT_EQ(byName(written, "守护")->at("id"), "reltype-new-1");
  EXPECT_EQ(catalogs.read("w2"), builtinRelationTypes()) << "another world is untouched";

  // The last writer wins: a second whole-list write replaces the first.
  const Json second = catalogs.write("w1", Json::parse(R"([{"name":"供奉"}])"));
  EXPECT_EQ(catalogs.read("w1"), second);
  EXPECT_EQ(byName(second, "守护"), nullptr);
  EXPECT_EQ(storedRows("w1"), 1);

  // Without a world nothing is stored, but the caller still gets the normalised list.
  EXPECT_EQ(catalogs.write("", Json::parse(R"([{"name":"守望"}])")).size(), 30u);
  EXPECT_EQ(storedRows(""), 0);
}

TEST_F(RelationTypeStoreTest, UnreadableValuesCountAsAbsent) {
  struct Case {
    const char* name;
    Json stored;  // the stored text, or null for an SQL NULL
    std::size_t size;
    const char* extra;  // a name that must be in the catalogue, or null
  };
  // Every value that does not yield at least one named object reads as exactly the built-ins:
  // NULL, empty or broken text, non-lists, an empty list, and a list whose items have no usable
  // name.
  const Case cases[] = {
      {"SQL NULL", nullptr, 29, nullptr},
      {"empty text", "", 29, nullptr},
      {"broken JSON", "[{", 29, nullptr},
      {"not JSON at all", "守护", 29, nullptr},
      {"an object", R"({"name":"守护"})", 29, nullptr},
      {"a string", R"("守护")", 29, nullptr},
      {"null", "null", 29, nullptr},
      {"an empty list", "[]", 29, nullptr},
      {"a list of things without names", R"([1, "守护", {"category":"general"}])", 29, nullptr},
      {"a readable list", R"([{"id":"a","name":"守护"}])", 30, "守护"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // storeRaw replaces the same key each time, so every case reads only its own stored value.
    storeRaw("w1", c.stored);
    const Json read = catalogs.read("w1");
    EXPECT_EQ(read.size(), c.size);
    if (c.extra) {
      EXPECT_NE(byName(read, c.extra), nullptr);
    } else {
      EXPECT_EQ(read, builtinRelationTypes());
    }
  }
}

TEST_F(RelationTypeStoreTest, SmallChangesWorkOnTheStoredList) {
  catalogs.write("w1", Json::parse(R"([{"id":"mine","name":"守护","category":"faction"}])"));
  // The name is trimmed, and a type added by ensure gets sortOrder 999.
  const Json ensured = catalogs.ensure("w1", " 供奉 ", "general");
  EXPECT_EQ(catalogs.read("w1"), ensured);
  ASSERT_NE(byName(ensured, "守护"), nullptr) << "the earlier write is kept";
  EXPECT_EQ(byName(ensured, "供奉")->at("category"), "general");
  EXPECT_EQ(byName(ensured, "供奉")->at("sortOrder"), 999);

  // " 伴侣 " trims to a built-in name and is switched off, while 不存在 matches nothing and is not
  // added. The count stays 29 + 守护 + 供奉 = 31.
  const Json disabled = catalogs.disable("w1", {"守护", " 伴侣 ", "不存在"});
  EXPECT_EQ(catalogs.read("w1"), disabled);
  EXPECT_EQ(disabled.size(), 31u) << "disabling never adds or removes";
  EXPECT_EQ(byName(disabled, "守护")->at("enabled"), false);
  EXPECT_EQ(byName(disabled, "伴侣")->at("enabled"), false);
  EXPECT_EQ(byName(disabled, "供奉")->at("enabled"), true);

  // Re-enabling by name moves the type to its new category, keeps its id, and is stored in order.
  const Json again = catalogs.ensure("w1", "守护", "custom");
  EXPECT_EQ(catalogs.read("w1"), again);
  EXPECT_EQ(byName(again, "守护")->at("enabled"), true);
  EXPECT_EQ(byName(again, "守护")->at("category"), "custom");
  EXPECT_EQ(byName(again, "守护")->at("id"), "mine");
  // Items are ordered by category, and custom sorts last, so the moved type ends the list.
  EXPECT_EQ(again.back()["name"], "守护") << "custom is the last category";

  // A blank name changes nothing, and stores the list as it was.
  EXPECT_EQ(catalogs.ensure("w1", "  ", "general"), again);
}

TEST_F(RelationTypeStoreTest, SmallChangesStartFromWhatIsStoredNow) {
  // Another writer stored a list since this caller last read: the change applies to that list.
  storeRaw("w1", R"([{"id":"theirs","name":"贸易往来","category":"location"}])");
  const Json ensured = catalogs.ensure("w1", "供奉", "general");
  EXPECT_EQ(byName(ensured, "贸易往来")->at("id"), "theirs");
  storeRaw("w1", R"([{"id":"later","name":"结义","category":"character"}])");
  const Json disabled = catalogs.disable("w1", {"结义"});
  EXPECT_EQ(byName(disabled, "结义")->at("enabled"), false);
  // The second raw store replaced the list that held 供奉, and disable read that newer list.
  EXPECT_EQ(byName(disabled, "供奉"), nullptr) << "the whole-list write in between won";
}

// Records the statements the connection runs, while alive.
class StatementLog {
 public:
  // Registers record for every statement the connection starts, with this object as its context.
  // The destructor unregisters it, so SQLite never calls back into a destroyed log.
  explicit StatementLog(store::sql::Connection& c) : db_(c.handle()) {
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &StatementLog::record, this);
  }
  ~StatementLog() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
  // The first word of each statement, and the table a SELECT or INSERT names: "BEGIN", "SELECT devicePreferences", …
  const std::vector<std::string>& steps() const { return steps_; }

 private:
  // With SQLITE_TRACE_STMT the third argument is the prepared statement, and sqlite3_sql gives its
  // text. When there is no space, find returns npos and substr keeps the whole text, so "BEGIN"
  // and "COMMIT" come through whole.
  static int record(unsigned, void* self, void* stmt, void*) {
    const std::string sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
    std::string step = sql.substr(0, sql.find(' '));
    if (step == "SELECT" || step == "INSERT") {
      // Any mention of devicePreferences counts, so a SELECT against another table, such as the
      // world check, is logged as "other".
      step += sql.find("devicePreferences") != std::string::npos ? " devicePreferences" : " other";
    }
    static_cast<StatementLog*>(self)->steps_.push_back(step);
    return 0;
  }
  sqlite3* db_;
  std::vector<std::string> steps_;
};

TEST_F(RelationTypeStoreTest, EachSmallChangeReadsAndWritesInOneTransaction) {
  // Seeds a stored list, so each change reads an existing row before writing it back.
  catalogs.write("w1", Json::parse(R"([{"name":"守护"}])"));
  struct Case {
    const char* name;
    std::function<Json()> change;
  };
  const Case cases[] = {
      {"ensure", [&] { return catalogs.ensure("w1", "供奉", "general"); }},
      {"disable", [&] { return catalogs.disable("w1", {"守护"}); }},
      {"merge", [&] { return catalogs.mergeFromRelations("w1", {relationRecord("r1", "w1", "结义")}); }},
  };
  // The one read beside the catalogue's is the check that the world is stored.
  const std::vector<std::string> want = {"BEGIN", "SELECT other", "SELECT devicePreferences",
                                         "INSERT devicePreferences", "COMMIT"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new log per case records only the statements of that one change.
    StatementLog log(db().connection());
    c.change();
    EXPECT_EQ(log.steps(), want);
  }
}

TEST_F(RelationTypeStoreTest, AFailedChangeLeavesTheStoredListAsItWas) {
  const Json before = catalogs.write("w1", Json::parse(R"([{"name":"守护"}])"));
  const std::string beforeText = storedText("w1");
  // The trigger aborts any UPDATE of a devicePreferences row. The row for w1 already exists, so
  // each change below that writes it back is refused.
  db().connection().exec(
      "CREATE TRIGGER refuse AFTER UPDATE ON devicePreferences BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  struct Case {
    const char* name;
    std::function<Json()> change;
  };
  const Case cases[] = {
      {"write", [&] { return catalogs.write("w1", Json::parse(R"([{"name":"供奉"}])")); }},
      {"ensure", [&] { return catalogs.ensure("w1", "供奉", "general"); }},
      {"disable", [&] { return catalogs.disable("w1", {"守护"}); }},
      {"merge", [&] { return catalogs.mergeFromRelations("w1", {relationRecord("r1", "w1", "供奉")}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The trigger's abort surfaces as std::runtime_error.
    EXPECT_THROW(c.change(), std::runtime_error);
    // No transaction is left open after the failure, so later statements on the connection are not
    // swept into a rollback.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(storedText("w1"), beforeText);
    EXPECT_EQ(catalogs.read("w1"), before);
  }
}

// Inside an outer transaction the change joins it rather than committing on its own, so the outer
// rollback undoes it too.
TEST_F(RelationTypeStoreTest, AChangeInsideALargerTransactionGoesWithIt) {
  try {
    db().transaction([&] {
      catalogs.ensure("w1", "供奉", "general");
      EXPECT_NE(byName(catalogs.read("w1"), "供奉"), nullptr) << "visible inside the transaction";
      throw std::runtime_error("the larger change failed");
    });
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(storedRows("w1"), 0);
  EXPECT_EQ(catalogs.read("w1"), builtinRelationTypes());
}

TEST_F(RelationTypeStoreTest, MergingWritesBack) {
  catalogs.write("w1", Json::parse(R"([{"id":"mine","name":"结义","category":"character"}])"));
  Json categorised = relationRecord("r3", "w1", "供奉");
  categorised["relationTypeCategory"] = "faction";
  const Json merged = catalogs.mergeFromRelations(
      "w1", {relationRecord("r1", "w1", "守护"), relationRecord("r2", "w1", "朋友"), categorised,
             relationRecord("r4", "w1", " 结义 "), relationRecord("r5", "w1", "守护")});
  ASSERT_EQ(merged.size(), 32u) << "守护 and 供奉 are added once; 朋友 and 结义 are known";
  EXPECT_EQ(catalogs.read("w1"), merged);
  EXPECT_EQ(Json::parse(storedText("w1")), merged);
  // Parsing the dump again compares the fields as a set. A type merged without a category gets
  // custom, directional true, enabled true and sortOrder 999.
  EXPECT_EQ(nlohmann::json::parse(byName(merged, "守护")->dump()),
            nlohmann::json::parse(R"({"id":"reltype-new-1","name":"守护","category":"custom","directional":true,
                                      "enabled":true,"sortOrder":999})"))
      << "the fields compare regardless of their order";
  // The relation's relationTypeCategory becomes the new type's category.
  EXPECT_EQ(byName(merged, "供奉")->at("category"), "faction");
  EXPECT_EQ(byName(merged, "结义")->at("id"), "mine");

  // Merging types already there stores the same list again.
  EXPECT_EQ(catalogs.mergeFromRelations("w1", {relationRecord("r1", "w1", "守护")}), merged);
  EXPECT_EQ(catalogs.read("w1"), merged);
}

TEST_F(RelationTypeStoreTest, GoesAwayWithItsWorldAndStaysOutOfThePackageTables) {
  store::WorldRepository worlds(store);
  catalogs.write("w1", Json::parse(R"([{"name":"守护"}])"));
  catalogs.write("w2", Json::parse(R"([{"name":"供奉"}])"));
  // Deleting w1 removes only w1's catalogue row; w2's stays.
  worlds.deleteWorld("w1");
  EXPECT_EQ(storedRows("w1"), 0);
  EXPECT_EQ(catalogs.read("w1"), builtinRelationTypes());
  EXPECT_EQ(storedRows("w2"), 1);
  EXPECT_NE(byName(catalogs.read("w2"), "供奉"), nullptr);

  // devicePreferences has no entry among the table schemas, and db().table refuses it, so generic
  // table access cannot reach the catalogue rows.
  EXPECT_EQ(store::findTableSchema(store::kDevicePreferencesTable), nullptr);
  for (const auto& table : store::tableSchemas()) EXPECT_NE(table.name, store::kDevicePreferencesTable);
  EXPECT_THROW(db().table(store::kDevicePreferencesTable), std::invalid_argument);
}

TEST(RelationTypeStoreOnDisk, SurvivesReopeningTheFile) {
  ScratchDir dir;
  const auto file = dir.path() / store::kDatabaseFileName;
  Json written;
  {
    store::Store s(file);
    store::WorldRepository(s).createWorld(worldRecord("w1"));
    written = RelationTypeCatalogStore(s, counter()).ensure("w1", "守护", "faction");
  }
  store::Store reopened(file);
  EXPECT_EQ(RelationTypeCatalogStore(reopened, counter()).read("w1"), written);
  EXPECT_EQ(byName(written, "守护")->at("category"), "faction");
}

TEST(RelationTypeStoreWithoutDatabase, ReadsBuiltinsAndRefusesWrites) {
  // A Store holding a null database: read falls back to the built-ins, while every change throws
  // DB_UNAVAILABLE with a fixed message.
  store::Store none{std::unique_ptr<store::Database>()};
  RelationTypeCatalogStore catalogs(none, counter());
  EXPECT_EQ(catalogs.read("w1"), builtinRelationTypes());
  struct Case {
    const char* name;
    std::function<Json()> change;
  };
  const Case cases[] = {
      {"write", [&] { return catalogs.write("w1", Json::parse(R"([{"name":"守护"}])")); }},
      {"ensure", [&] { return catalogs.ensure("w1", "守护", "general"); }},
      {"disable", [&] { return catalogs.disable("w1", {"伴侣"}); }},
      {"merge", [&] { return catalogs.mergeFromRelations("w1", {relationRecord("r1", "w1", "守护")}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.change();
      ADD_FAILURE() << "wrote without a database";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), "DB_UNAVAILABLE");
      EXPECT_STREQ(e.what(), "IndexedDB is not available. Cannot save relation types.");
    }
  }
}

class RelationTypeCatalogStoredRpc : public ::testing::Test {
 protected:
  // dir is declared before app and router, so the folder exists when the config is built from its
  // path.
  RelationTypeCatalogStoredRpc() : app(config(dir.path())), router(app) {}

  static server::ServerConfig config(const std::filesystem::path& dataDir) {
    server::ServerConfig c;
    c.dataDir = dataDir;
    return c;
  }
  server::RpcResponse call(const char* op, const Json& args) {
    return router.call(std::string("relationTypeCatalog.") + op, text::jsonStringify(args));
  }
  // Records a failure unless the status is 200, and returns the body's "result" either way, which
  // is null when the call failed.
  Json result(const char* op, const Json& args) {
    const auto res = call(op, args);
    EXPECT_EQ(res.status, 200) << res.body.dump();
    return res.body["result"];
  }

  ScratchDir dir;
  server::AppContext app;
  server::RpcRouter router;
};

TEST_F(RelationTypeCatalogStoredRpc, ReadMergeEnsureDisableWriteAndDescribe) {
  ASSERT_EQ(router.call("worldRepository.createWorld", text::jsonStringify(Json{{"world", worldRecord("w1")}})).status, 200);
  // The relation's two ends, stored directly: only the relation's own write goes through the router.
  auto& db = *app.store.database();
  db.table("modules").put(Json{{"id", "m1"}, {"worldId", "w1"}, {"name", "人物"}});
  for (const char* e : {"e1", "e2"}) db.table("entries").put(Json{{"id", e}, {"worldId", "w1"}, {"moduleId", "m1"}});
  // Subscribes before the relation is created so its event can be seen, then clears the queue so
  // that only events caused by catalogue calls can remain.
  const auto events = app.events.subscribe();
  ASSERT_NE(events, nullptr);
  ASSERT_EQ(router.call("relationRepository.create",
                        text::jsonStringify(Json{{"relation", relationRecord("r1", "w1", "守护")}}))
                .status,
            200);
  ASSERT_FALSE(events->pending.empty()) << "the relation's change event reaches this subscriber";
  events->pending.clear();

  // A plain read does not merge the type used by r1; only merge:true adds it.
  EXPECT_EQ(result("read", {{"worldId", "w1"}}), builtinRelationTypes());
  EXPECT_EQ(result("read", {{"worldId", "w1"}, {"merge", false}}).size(), 29u);
  // The merge adds 守护 as custom and stores it, making 30.
  const Json merged = result("read", {{"worldId", "w1"}, {"merge", true}});
  EXPECT_EQ(merged.size(), 30u);
  EXPECT_EQ(byName(merged, "守护")->at("category"), "custom");
  EXPECT_EQ(result("read", {{"worldId", "w1"}}), merged) << "the merge was stored";

  // Adding 供奉 makes 31.
  EXPECT_EQ(result("ensure", {{"worldId", "w1"}, {"name", "供奉"}, {"category", "general"}}).size(), 31u);
  const Json disabled = result("disable", {{"worldId", "w1"}, {"names", {"供奉"}}});
  EXPECT_EQ(byName(disabled, "供奉")->at("enabled"), false);
  EXPECT_EQ(result("read", {{"worldId", "w1"}}), disabled);

  // A write replaces the whole list, giving 29 built-ins plus 守望 = 30.
  const Json written =
      result("write", {{"worldId", "w1"}, {"catalog", Json::parse(R"([{"name":"守望","reverseName":"被守望"}])")}});
  EXPECT_EQ(written.size(), 30u) << "the whole list is replaced";
  EXPECT_EQ(byName(written, "守护"), nullptr);
  EXPECT_EQ(result("read", {{"worldId", "w1"}}), written);

  // The catalogue is passed in, and the current entry e2 is the relation's far end. The sentence
  // is therefore read from that side: current title, reverse name, other title, giving "乙 被守望 甲".
  const Json reading = result("describeRelation", {{"relation", relationRecord("r2", "w1", "守望")},
                                                   {"currentEntryId", "e2"},
                                                   {"currentTitle", "乙"},
                                                   {"otherTitle", "甲"},
                                                   {"catalog", written}});
  EXPECT_EQ(reading["semanticSentence"], "乙 被守望 甲");
  EXPECT_TRUE(events->pending.empty()) << "the catalogue is not world content: no change event";

  struct Refusal {
    const char* name;
    const char* op;
    Json args;
  };
  // Each of these is refused by the router with 400 before anything is stored.
  const Refusal refusals[] = {
      {"names that are not strings", "disable", {{"worldId", "w1"}, {"names", {1}}}},
      {"a catalogue that is not a list", "write", {{"worldId", "w1"}, {"catalog", Json::object()}}},
      {"no world", "ensure", {{"name", "供奉"}, {"category", "general"}}},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.name);
    const auto res = call(r.op, r.args);
    EXPECT_EQ(res.status, 400) << res.body.dump();
    EXPECT_EQ(res.body.value(Json::json_pointer("/error/code"), Json()), "INVALID_ARGUMENT");
  }
  EXPECT_EQ(result("read", {{"worldId", "w1"}}), written) << "refused calls changed nothing";

  ASSERT_EQ(router.call("worldRepository.deleteWorld", R"({"id":"w1"})").status, 200);
  EXPECT_EQ(result("read", {{"worldId", "w1"}}), builtinRelationTypes()) << "gone with its world";
}

TEST(RelationTypeCatalogRpcWithoutDatabase, ReadsBuiltinsAndAnswersDbUnavailable) {
  ScratchDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path() / "missing";  // a folder that does not exist: the file cannot be opened
  server::AppContext app(config);
  server::RpcRouter router(app);
  // A plain read needs no database and still answers the built-ins.
  const auto read = router.call("relationTypeCatalog.read", R"({"worldId":"w1"})");
  EXPECT_EQ(read.status, 200);
  EXPECT_EQ(read.body["result"], builtinRelationTypes());
  struct Case {
    const char* op;
    const char* args;
  };
  const Case cases[] = {
      {"read", R"({"worldId":"w1","merge":true})"},
      {"write", R"({"worldId":"w1","catalog":[{"name":"守护"}]})"},
      {"ensure", R"({"worldId":"w1","name":"守护","category":"general"})"},
      {"disable", R"({"worldId":"w1","names":["伴侣"]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    const auto res = router.call(std::string("relationTypeCatalog.") + c.op, c.args);
    // DB_UNAVAILABLE is answered as 503, with the same code and message the store throws.
    EXPECT_EQ(res.status, 503) << res.body.dump();
    EXPECT_EQ(res.body["error"],
              Json({{"code", "DB_UNAVAILABLE"}, {"message", "IndexedDB is not available. Cannot save relation types."}}));
  }
}

}  // namespace
}  // namespace lk::testing
