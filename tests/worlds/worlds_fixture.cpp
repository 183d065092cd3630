// Test helpers for the worlds subsystem.
#include "worlds/worlds_fixture.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "core/store/clock.h"
#include "server/test_server.h"

namespace lk::testing {

std::string stampAfter(std::int64_t ms) {
  using namespace std::chrono;
  // 2026-03-01T10:00:00Z
  const sys_time<milliseconds> base = sys_days{year{2026} / March / 1} + hours{10};
  return store::formatIso(time_point_cast<system_clock::duration>(base + milliseconds{ms}));
}

store::Clock TestClock::clock() const {
  store::Clock c;
  c.now = [m = millis] { return stampAfter((*m)++); };
  c.newId = [n = ids, f = forced](std::string_view prefix) {
    if (!f->first.empty() && f->first == prefix) {
      std::string id = f->second;
      *f = {};
      return id;
    }
    char out[16];
    std::snprintf(out, sizeof out, "%06d", ++*n);
    return std::string(prefix) + "_" + out;
  };
  return c;
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() / ("lorekeep-worlds-test-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

Answer rpc(httplib::Client& c, const std::string& op, const Json& args) {
  auto res = c.Post("/rpc/" + op, args.dump(), "application/json");
  if (!res) return {0, Json()};
  return {res->status, Json::parse(res->body)};
}

EventReader::EventReader(int port) : client_("127.0.0.1", port) {
  client_.set_default_headers({{"X-Lorekeep-Token", kTestToken}});
  client_.set_read_timeout(std::chrono::seconds(30));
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
  wake_.wait_for(lock, std::chrono::seconds(10), [this] { return connected_; });
}

EventReader::~EventReader() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  client_.stop();
  thread_.join();
}

std::vector<Json> EventReader::waitFor(std::size_t n) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::seconds(10), [&] { return events_.size() >= n; });
  return events_;
}

}  // namespace lk::testing
