// Fan-out of change events to server-sent-event clients.
#include "server/event_stream.h"

#include <algorithm>

namespace lk::server {

EventStream::EventStream(std::size_t maxClients, std::size_t maxBacklog)
    : maxClients_(maxClients), maxBacklog_(maxBacklog) {}

// The caller must unsubscribe a handle it receives. Otherwise the handle keeps counting toward
// maxClients.
EventStream::Handle EventStream::subscribe() {
  std::lock_guard lock(mutex_);
  if (closed_ || subscribers_.size() >= maxClients_) return nullptr;
  auto h = std::make_shared<Subscriber>();
  subscribers_.push_back(h);
  return h;
}

void EventStream::unsubscribe(const Handle& h) {
  std::lock_guard lock(mutex_);
  subscribers_.remove(h);
}

void EventStream::publish(const Json& event) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    // The text is built once and copied into each queue. The id advances even when nobody is
    // subscribed.
    std::string text = "id: " + std::to_string(nextId_++) + "\ndata: " + event.dump() + "\n\n";
    for (auto& s : subscribers_) {
      // A client that stops reading is cut off rather than allowed to grow without bound.
      if (s->pending.size() >= maxBacklog_) {
        s->dropped = true;
        s->pending.clear();
        continue;
      }
      s->pending.push_back(text);
    }
  }
  // Notified after the lock is released, so woken readers do not block on it at once.
  wake_.notify_all();
}

std::optional<std::string> EventStream::next(const Handle& h, std::chrono::milliseconds keepAlive) {
  std::unique_lock lock(mutex_);
  // The predicate absorbs spurious wakeups; the wait gives up after keepAlive.
  wake_.wait_for(lock, keepAlive, [&] { return closed_ || h->dropped || !h->pending.empty(); });
  // Closing or dropping wins over events still pending.
  if (closed_ || h->dropped) return std::nullopt;
  if (h->pending.empty()) return std::string(": keep-alive\n\n");
  std::string text = std::move(h->pending.front());
  h->pending.pop_front();
  return text;
}

void EventStream::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  wake_.notify_all();
}

std::size_t EventStream::clientCount() const {
  std::lock_guard lock(mutex_);
  // The count includes dropped subscribers that have not yet unsubscribed.
  return subscribers_.size();
}

}  // namespace lk::server
