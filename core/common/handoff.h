// Hands work from one producing thread to one consuming thread, in order. The producer ends with
// finish() or fail(error); the consumer takes parts until none is left, and a failure of the
// producer is thrown to it. A consumer that gives up calls cancel(), after which every put is refused
// so the producer can stop early.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace lk {

template <typename T>
class Handoff {
 public:
  // False once the consumer has cancelled.
  bool put(T part) {
    {
      std::lock_guard lock(mutex_);
      if (cancelled_) return false;
      parts_.push_back(std::move(part));
    }
    ready_.notify_one();
    return true;
  }

  void finish() { end(nullptr); }
  void fail(std::exception_ptr error) { end(std::move(error)); }

  // The next part; nothing once the producer finished and every part was taken. Throws the
  // producer's failure in its place.
  std::optional<T> take() {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return !parts_.empty() || ended_; });
    if (!parts_.empty()) {
      T part = std::move(parts_.front());
      parts_.pop_front();
      return part;
    }
    if (error_) std::rethrow_exception(error_);
    return std::nullopt;
  }

  void cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    parts_.clear();
  }

 private:
  void end(std::exception_ptr error) {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
      error_ = std::move(error);
    }
    ready_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<T> parts_;
  bool ended_ = false;
  bool cancelled_ = false;
  std::exception_ptr error_;
};

}  // namespace lk
