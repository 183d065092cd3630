// Fan-out of change events to server-sent-event clients. Nothing is stored or replayed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/text/json.h"

namespace lk::server {

class EventStream {
 public:
  struct Subscriber {
    std::deque<std::string> pending;
    bool dropped = false;
  };
  using Handle = std::shared_ptr<Subscriber>;

  explicit EventStream(std::size_t maxClients = 8, std::size_t maxBacklog = 4096);

  // A new subscriber, or nullptr when the client limit is reached or the stream is closed.
  Handle subscribe();
  void unsubscribe(const Handle& h);

  // Sends the event to every current subscriber as "id: N\ndata: {json}\n\n", ids increasing.
  void publish(const Json& event);

  // The next text to write to the client: an event, or a keep-alive comment when none arrived within
  // keepAlive. Nothing once the stream is closed or the client fell too far behind.
  std::optional<std::string> next(const Handle& h, std::chrono::milliseconds keepAlive);

  // Wakes and ends every client (at shutdown).
  void close();

  std::size_t clientCount() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::list<Handle> subscribers_;
  std::size_t maxClients_;
  std::size_t maxBacklog_;
  std::uint64_t nextId_ = 1;
  bool closed_ = false;
};

}  // namespace lk::server
