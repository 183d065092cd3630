// Copies the write-ahead log into the database file on a thread of its own, through a second
// connection that only ever checkpoints. A commit that grew the log past its limit then answers
// without waiting for the copy (for a large import, a fifth of its time), and the second core does
// the copying.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "core/store/sqlite.h"

namespace lk::store {

class Checkpointer {
 public:
  // Takes over the writer's checkpoints once the log holds `pages` pages after a commit. Nothing
  // when the second connection cannot be opened: the writer then keeps SQLite's own checkpoints.
  static std::unique_ptr<Checkpointer> start(const std::filesystem::path& file, sql::Connection& writer, int pages);

  // Hands the checkpoints back to the writer and waits for a copy under way.
  ~Checkpointer();
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // How many copies have finished; for tests.
  int copies();

 private:
  Checkpointer(std::unique_ptr<sql::Connection> own, sql::Connection& writer, int pages);
  static int afterCommit(void* self, sqlite3* writer, const char* database, int pages);
  void run();

  std::unique_ptr<sql::Connection> own_;
  sql::Connection& writer_;
  const int pages_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  int copies_ = 0;
  std::thread thread_;
};

}  // namespace lk::store
