// The background checkpoints of the database file.
#include "core/store/checkpointer.h"

#include <stdexcept>

#include "core/common/log.h"

namespace lk::store {

std::unique_ptr<Checkpointer> Checkpointer::start(const std::filesystem::path& file, sql::Connection& writer, int pages) {
  std::unique_ptr<sql::Connection> own;
  try {
    own = sql::Connection::open(file);
    // Reading the header makes the connection see the log; before that a checkpoint finds no log to copy.
    auto s = own->prepare("PRAGMA journal_mode");
    if (!s.step() || s.text(0) != "wal") throw std::runtime_error("the file is not in WAL mode");
  } catch (const std::exception& e) {
    log::warn("Database", std::string("checkpoints stay with the writer: ") + e.what());
    return nullptr;
  }
  return std::unique_ptr<Checkpointer>(new Checkpointer(std::move(own), writer, pages));
}

Checkpointer::Checkpointer(std::unique_ptr<sql::Connection> own, sql::Connection& writer, int pages)
    : own_(std::move(own)), writer_(writer), pages_(pages) {
  thread_ = std::thread([this] { run(); });
  // Replaces the writer's own checkpoints after commits.
  sqlite3_wal_hook(writer_.handle(), &Checkpointer::afterCommit, this);
}

Checkpointer::~Checkpointer() {
  sqlite3_wal_hook(writer_.handle(), nullptr, nullptr);
  sqlite3_wal_autocheckpoint(writer_.handle(), pages_);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

int Checkpointer::copies() {
  std::lock_guard lock(mutex_);
  return copies_;
}

int Checkpointer::afterCommit(void* self, sqlite3*, const char*, int pages) {
  auto* c = static_cast<Checkpointer*>(self);
  if (pages >= c->pages_) {
    {
      std::lock_guard lock(c->mutex_);
      c->due_ = true;
    }
    c->wake_.notify_one();
  }
  return SQLITE_OK;
}

void Checkpointer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return due_ || stopping_; });
    if (stopping_) return;
    due_ = false;
    lock.unlock();
    // Passive: the writer is never made to wait. Frames a reader still needs stay for the next copy;
    // once every frame is in the file, the writer's next transaction starts the log from its beginning.
    const int rc = sqlite3_wal_checkpoint_v2(own_->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
      log::warn("Database", std::string("background checkpoint failed: ") + sqlite3_errstr(rc));
    }
    lock.lock();
    ++copies_;
  }
}

}  // namespace lk::store
