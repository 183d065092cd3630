// The data folder and what the program keeps in it are private to the user, and the kept session
// token survives restarts until it is replaced on purpose.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/cli_options.h"
#include "app/data_folder.h"
#include "app/session_token.h"
#include "core/store/schema.h"
#include "core/store/store.h"
#include "support/temp_dir.h"

namespace lk::app {
namespace {

namespace fs = std::filesystem;

// Only the permission bits are kept, so the file type bits do not disturb comparisons such as
// 0700u; a failed stat returns 0, which matches no expected mode.
unsigned modeOf(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// Each case gets its own folder under one TempDir; a before-mode of 0 means nothing is laid down,
// and prepareDataFolder must create the folder itself.
TEST(PrivateData, NewAndOlderFoldersAndDatabasesAreReadableByTheUserAlone) {
  testing::TempDir root;
  struct Case {
    const char* name;
    unsigned folderBefore;  // 0: the folder does not exist yet
    unsigned databaseBefore;  // 0: no database file yet
  };
  const Case cases[] = {
      {"fresh", 0, 0},
      {"folder and database of an earlier build", 0755, 0644},
      {"world-writable leftovers", 0777, 0666},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = root.path() / c.name / "lorekeep";
    const fs::path db = dir / store::kDatabaseFileName;
    if (c.folderBefore != 0) {
      fs::create_directories(dir);
      ::chmod(dir.c_str(), c.folderBefore);
      // An empty database file with the old mode, such as 0666, stands in the folder the way an
      // earlier run would have left it.
      std::ofstream(db) << "";
      ::chmod(db.c_str(), c.databaseBefore);
    }
    // Whatever the earlier mode, the folder must come out as 0700.
    ASSERT_TRUE(prepareDataFolder(dir).error.empty());
    EXPECT_EQ(modeOf(dir), 0700u);
    {
      // The Store lives in its own block so it is closed before the database file's mode is read.
      store::Store s(db);
      ASSERT_NE(s.database(), nullptr) << s.unavailableReason();
    }
    EXPECT_EQ(modeOf(db), 0600u);
    // The -wal and -shm side files need not exist once the store is closed, so each one is checked
    // only when present.
    for (const char* side : {"-wal", "-shm"}) {
      const fs::path file = db.string() + side;
      if (fs::exists(file)) {
        EXPECT_EQ(modeOf(file), 0600u) << side;
      }
    }
  }
}

TEST(PrivateData, TheSessionTokenIsKeptPrivatelyAndReplacedOnRequest) {
  testing::TempDir dir;
  const fs::path file = dir.path() / kSessionTokenFileName;

  const SessionToken first = loadSessionToken(dir.path(), false);
  EXPECT_TRUE(first.warning.empty());
  // A token is 48 characters long, and its file is readable by the user alone.
  EXPECT_EQ(first.value.size(), 48u);
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(loadSessionToken(dir.path(), false).value, first.value) << "a restart keeps the token";

  // Passing true asks for a fresh token, and later plain loads keep that one.
  const SessionToken renewed = loadSessionToken(dir.path(), true);
  EXPECT_NE(renewed.value, first.value);
  EXPECT_EQ(loadSessionToken(dir.path(), false).value, renewed.value);

  // A file someone else wrote is not taken as a token.
  for (const char* planted : {"", "short", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"}) {
    // The third planted text already has the length of 48, so length alone does not make a file
    // count as a token; each planted file ends with a new 48-character token.
    SCOPED_TRACE(planted);
    std::ofstream(file, std::ios::trunc) << planted;
    const SessionToken t = loadSessionToken(dir.path(), false);
    EXPECT_NE(t.value, planted);
    EXPECT_EQ(t.value.size(), 48u);
  }

  CliError error;
  // --new-token sets newToken, while a plain serve leaves it false.
  auto o = parseCli({"serve", "--new-token"}, error);
  ASSERT_TRUE(o) << error.message;
  EXPECT_TRUE(o->newToken);
  EXPECT_FALSE(parseCli({"serve"}, error)->newToken);
}

}  // namespace
}  // namespace lk::app
