// A task queue whose threads grow with demand and retire when idle.
#include "server/growing_task_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace lk::server {

struct GrowingTaskQueue::State {
  std::mutex mutex;
  std::condition_variable work;
  std::condition_variable ended;
  std::deque<std::function<void()>> jobs;
  std::size_t threads = 0;
  std::size_t idle = 0;
  std::size_t maxThreads = 0;
  std::chrono::milliseconds idleExit{0};
  bool stopping = false;
};

void GrowingTaskQueue::work(const std::shared_ptr<State>& s) {
  std::unique_lock lock(s->mutex);
  for (;;) {
    ++s->idle;
    s->work.wait_for(lock, s->idleExit, [&] { return !s->jobs.empty() || s->stopping; });
    --s->idle;
    if (s->jobs.empty()) break;  // idle too long, or shutting down with nothing left
    auto job = std::move(s->jobs.front());
    s->jobs.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
  --s->threads;
  s->ended.notify_all();
}

GrowingTaskQueue::GrowingTaskQueue(std::size_t maxThreads, std::chrono::milliseconds idleExit)
    : state_(std::make_shared<State>()) {
  state_->maxThreads = maxThreads;
  state_->idleExit = idleExit;
}

GrowingTaskQueue::~GrowingTaskQueue() { shutdown(); }

void GrowingTaskQueue::enqueue(std::function<void()> fn) {
  std::lock_guard lock(state_->mutex);
  state_->jobs.push_back(std::move(fn));
  // Past the cap, work waits in the queue for the next thread that comes free.
  if (state_->jobs.size() > state_->idle && state_->threads < state_->maxThreads) {
    ++state_->threads;
    std::thread([s = state_] { work(s); }).detach();
  } else {
    state_->work.notify_one();
  }
}

void GrowingTaskQueue::shutdown() {
  std::unique_lock lock(state_->mutex);
  state_->stopping = true;
  state_->work.notify_all();
  state_->ended.wait(lock, [&] { return state_->threads == 0; });
}

std::size_t GrowingTaskQueue::threadCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->threads;
}

}  // namespace lk::server
