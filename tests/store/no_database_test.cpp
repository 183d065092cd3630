// Running without a database: files that cannot be opened, empty reads, and the exact write errors.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "core/common/core_error.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/store/schema.h"
#include "core/store/world_repository.h"
#include "store/store_fixture.h"

namespace lk::testing {
namespace {

// Reads the whole file as bytes, so the comparison also catches changes to binary content.
std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening must fail without touching the file. The bytes stay identical, and no -wal or -journal
// sidecar appears beside it.
TEST(NoDatabase, AFileThatIsNotADatabaseIsLeftExactlyAsItWas) {
  TempDir dir;
  const auto file = dir.path() / store::kDatabaseFileName;
  std::string garbage(70000, '\0');
  // Fills the buffer with a deterministic byte pattern that is not a database.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
  std::ofstream(file, std::ios::binary) << garbage;

  LogCapture log;
  store::Store s(file);
  EXPECT_EQ(s.database(), nullptr);
  EXPECT_TRUE(log.contains("Failed to initialize IndexedDB:"));
  EXPECT_EQ(readAll(file), garbage);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / (std::string(store::kDatabaseFileName) + "-wal")));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / (std::string(store::kDatabaseFileName) + "-journal")));
}

// Each case makes the open fail in a different way. The reason must appear in unavailableReason,
// and the log line must carry the same prefix.
TEST(NoDatabase, TheReasonIsLoggedForEachKindOfFailure) {
  struct Case {
    std::string name;
    std::function<void(const std::filesystem::path& file)> prepare;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"the path is a directory", [](const auto& f) { std::filesystem::create_directories(f); }, "is a directory"},
      {"the folder does not exist", [](const auto&) {}, "unable to open"},
      {"a newer schema",
       [](const auto& f) {
         auto c = store::sql::Connection::open(f);
         // This only holds if 15 is above the program's schema version, which the expected reason
         // depends on.
         c->exec("PRAGMA user_version = 15");
       },
       "newer than this program's"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Only the missing-folder case points into a subdirectory that is never created.
    const auto file = (c.name == "the folder does not exist" ? dir.path() / "missing" : dir.path()) /
                      store::kDatabaseFileName;
    c.prepare(file);
    LogCapture log;
    store::Store s(file);
    EXPECT_EQ(s.database(), nullptr);
    EXPECT_NE(s.unavailableReason().find(c.reason), std::string::npos) << s.unavailableReason();
    EXPECT_TRUE(log.contains("[Database] Failed to initialize IndexedDB: "));
  }
}

// A second connection keeps an exclusive lock with a write transaction open. The Store must come
// up without a database and give a reason containing "locked".
TEST(NoDatabase, AFileLockedByAnotherProgramIsNotUsed) {
  TempDir dir;
  const auto file = dir.path() / store::kDatabaseFileName;
  auto holder = store::sql::Connection::open(file);
  holder->exec("PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE other (x); BEGIN EXCLUSIVE; INSERT INTO other VALUES (1);");
  store::Store s(file);
  EXPECT_EQ(s.database(), nullptr);
  EXPECT_NE(s.unavailableReason().find("locked"), std::string::npos) << s.unavailableReason();
  // Ends the transaction so the lock is released before the connection closes.
  holder->exec("COMMIT");
}

// With a null Database, reads give empty lists, zero, false or nullopt, and the batch tag and
// order calls return empty lists. Every other write throws dbUnavailable with a message that names
// the action. Some actions are shared: updateGroup reports "update module", and moveWithinWorld
// and the drag order both report "reorder modules".
TEST(NoDatabase, ReadsAreEmptyAndWritesFailWithTheActionNamed) {
  store::Store s{std::unique_ptr<store::Database>()};
  store::WorldRepository worlds(s);
  store::ModuleRepository modules(s);
  store::EntryRepository entries(s);
  store::RelationRepository relations(s);

  EXPECT_TRUE(worlds.listWorlds().empty());
  EXPECT_FALSE(worlds.getWorldById("w").has_value());
  EXPECT_FALSE(worlds.exists("w"));
  EXPECT_TRUE(modules.listByWorld("w").empty());
  EXPECT_EQ(modules.countByWorld("w"), 0);
  EXPECT_TRUE(entries.listByWorld("w").empty());
  EXPECT_TRUE(entries.listByModule("w", "m").empty());
  EXPECT_TRUE(entries.searchInWorld("w", "x").empty());
  EXPECT_FALSE(entries.getById("e").has_value());
  EXPECT_TRUE(relations.listByWorld("w").empty());
  EXPECT_TRUE(relations.listOutgoing("e").empty());
  EXPECT_TRUE(relations.listIncoming("e").empty());
  EXPECT_EQ(relations.countByWorld("w"), 0);
  // These quietly do nothing.
  EXPECT_TRUE(entries.addTagToEntries({"e"}, "t").empty());
  EXPECT_TRUE(entries.removeTagFromEntries({"e"}, "t").empty());
  EXPECT_TRUE(entries.updateSortOrders({{"e", 1000}}).empty());
  // updateWorldVisit neither throws nor stays silent; it logs the failure.
  LogCapture quiet;
  worlds.updateWorldVisit("w", "/world/w", "2026-01-01T00:00:00.000Z");
  EXPECT_TRUE(quiet.contains("Failed to update last visited route for world w:"));

  // A valid field list, so the prune call fails for lack of a database rather than for its input.
  const Json fields = Json::array({{{"key", "k"}, {"type", "singleSelect"}, {"options", {"A"}}}});
  struct Case {
    std::string action;
    std::function<void()> write;
  };
  const std::vector<Case> cases = {
      {"create world", [&] { worlds.createWorld(world("w")); }},
      {"update world", [&] { worlds.updateWorld("w", Json::object()); }},
      {"update world feature settings", [&] { worlds.updateWorldFeatureSettings("w", Json::object()); }},
      {"delete world", [&] { worlds.deleteWorld("w"); }},
      {"create module", [&] { modules.create(module("m", "w")); }},
      {"update module", [&] { modules.update("m", Json::object()); }},
      {"update module", [&] { modules.updateGroup("m", "组"); }},
      {"reorder modules", [&] { modules.moveWithinWorld("w", "m", "up"); }},
      {"reorder modules", [&] { modules.updateSortOrders("w", {"m"}); }},
      {"delete module", [&] { modules.remove("m"); }},
      {"create entry", [&] { entries.create(entry("e", "w", "m")); }},
      {"update entry", [&] { entries.update("e", Json::object()); }},
      {"delete entry", [&] { entries.remove("e"); }},
      {"rename tag", [&] { entries.renameTagInWorld("w", "a", "b"); }},
      {"remove tag", [&] { entries.removeTagFromWorld("w", "a"); }},
      {"prune select values", [&] { entries.pruneInvalidSelectValuesForModule("w", "m", fields); }},
      {"create relation", [&] { relations.create(relation("r", "w", "a", "b")); }},
      {"update relation", [&] { relations.update("r", Json::object()); }},
      {"delete relation", [&] { relations.remove("r"); }},
      {"delete relations", [&] { relations.deleteMany({"r"}); }},
      {"delete relations by entry", [&] { relations.deleteByEntry("e"); }},
      {"replace outgoing relations", [&] { relations.replaceOutgoing("e", {}); }},
  };
  // Every write must throw. The message is the fixed prefix, then the action, then a full stop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    try {
      c.write();
      ADD_FAILURE() << "the write did not fail";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), codes::dbUnavailable);
      EXPECT_EQ(std::string(e.what()), "IndexedDB is not available. Cannot " + c.action + ".");
    }
  }
}

}  // namespace
}  // namespace lk::testing
