// Tests over the real server: one RPC call, and a reader of the event stream.
#include "support/rpc_client.h"

#include <chrono>

#include "server/test_server.h"

namespace lk::testing {

Answer rpc(httplib::Client& c, const std::string& op, const Json& args) {
  auto res = c.Post("/rpc/" + op, args.dump(), "application/json");
  // With no response there is no body to parse, so the status is 0 and the body is null.
  if (!res) return {0, Json()};
  return {res->status, Json::parse(res->body)};
}

// Every request carries the test token. The read timeout keeps the long-lived stream open between
// events.
EventReader::EventReader(int port) : client_("127.0.0.1", port) {
  client_.set_default_headers({{"X-Lorekeep-Token", kTestToken}});
  client_.set_read_timeout(std::chrono::seconds(30));
  // The streaming GET blocks on its own thread. Each chunk is added to a buffer and cut at blank
  // lines, and each block's data: line is parsed as one event. Returning false from the callback
  // once stop_ is set ends the stream.
  thread_ = std::thread([this] {
    client_.Get("/rpc/events", [this](const char* data, std::size_t n) {
      std::lock_guard lock(mutex_);
      buffer_.append(data, n);
      if (buffer_.find(": connected") != std::string::npos) connected_ = true;
      std::size_t end;
      while ((end = buffer_.find("\n\n")) != std::string::npos) {
        const std::string block = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        const auto at = block.find("data: ");
        if (at != std::string::npos) events_.push_back(Json::parse(block.substr(at + 6)));
      }
      wake_.notify_all();
      return !stop_;
    });
  });
  std::unique_lock lock(mutex_);
  // The constructor waits for the server's connected comment, so events published after it returns
  // are not missed. After ten seconds it returns anyway.
  wake_.wait_for(lock, std::chrono::seconds(10), [this] { return connected_; });
}

// stop_ is set under the lock so the callback sees it. client_.stop() then breaks a read that may
// be blocked waiting for data, and only after that can the thread be joined.
EventReader::~EventReader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  client_.stop();
  thread_.join();
}

// All events received so far are returned, which may be fewer than n if the ten seconds run out.
std::vector<Json> EventReader::waitFor(std::size_t n) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::seconds(10), [&] { return events_.size() >= n; });
  return events_;
}

}  // namespace lk::testing
