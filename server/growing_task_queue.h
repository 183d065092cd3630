// The workers that serve connections: a thread per busy connection, up to a cap, so that event
// streams and slow clients, which hold theirs for long, never leave a request waiting for one.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>

namespace lk::server {

class GrowingTaskQueue final : public httplib::TaskQueue {
 public:
  // Threads start when every existing one is busy and end after `idleExit` without work.
  GrowingTaskQueue(std::size_t maxThreads, std::chrono::milliseconds idleExit);
  ~GrowingTaskQueue() override;

  void enqueue(std::function<void()> fn) override;
  // Runs what was queued, then returns once every thread has ended.
  void shutdown() override;

  std::size_t threadCount() const;

 private:
  struct State;
  static void work(const std::shared_ptr<State>& s);
  // Shared with the threads, which may still be leaving when the queue itself is gone.
  std::shared_ptr<State> state_;
};

}  // namespace lk::server
