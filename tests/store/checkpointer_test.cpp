// The log is copied into the database file behind the writer's back once a commit grew it past the
// limit, and the writer copies it itself again when the checkpointer is gone.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/store/checkpointer.h"
#include "core/store/sqlite.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

constexpr int kLimit = 8;

class CheckpointerTest : public ::testing::Test {
 protected:
  CheckpointerTest() : file(dir.path() / "db.sqlite3"), writer(store::sql::Connection::open(file)) {
    writer->exec("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; CREATE TABLE t (v TEXT);");
  }

  // About `pages` pages of rows in one transaction.
  void write(int pages) {
    writer->exec("BEGIN");
    for (int i = 0; i < pages * 3; ++i) writer->prepare("INSERT INTO t (v) VALUES (?1)").bind(1, std::string(1200, 'x')).run();
    writer->exec("COMMIT");
  }

  std::uintmax_t fileSize() const { return std::filesystem::file_size(file); }

  TempDir dir;
  std::filesystem::path file;
  std::unique_ptr<store::sql::Connection> writer;
};

bool waitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

TEST_F(CheckpointerTest, ACommitPastTheLimitIsCopiedIntoTheFileInTheBackground) {
  auto checkpointer = store::Checkpointer::start(file, *writer, kLimit);
  ASSERT_NE(checkpointer, nullptr);
  const auto before = fileSize();
  write(1);
  // Below the limit the rows stay in the log.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(checkpointer->copies(), 0);
  EXPECT_EQ(fileSize(), before);

  write(kLimit * 4);
  const auto copied = before + static_cast<std::uintmax_t>(kLimit * 4 * 3 * 1200);
  EXPECT_TRUE(waitFor([&] { return fileSize() > copied; })) << fileSize();
  EXPECT_GE(checkpointer->copies(), 1);
  EXPECT_EQ(writer->queryInteger("SELECT count(*) FROM t"), (1 + kLimit * 4) * 3);
}

TEST_F(CheckpointerTest, WithoutItTheWriterCopiesAtCommitAgain) {
  store::Checkpointer::start(file, *writer, kLimit).reset();
  const auto before = fileSize();
  write(kLimit * 4);
  EXPECT_GT(fileSize(), before + static_cast<std::uintmax_t>(kLimit * 4 * 3 * 1200));
}

}  // namespace
}  // namespace lk::testing
