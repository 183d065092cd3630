// A real server on a free loopback port for benchmarks that go over HTTP.
#pragma once

#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/text/json.h"
#include "server/app_context.h"
#include "server/http_server.h"

namespace benchmark {
class State;
}

namespace lk::bench {

inline constexpr const char* kBenchToken = "bench-token";

class BenchServer {
 public:
  // A server whose data folder is dataDir (none: the store is never opened).
  explicit BenchServer(std::filesystem::path dataDir = {});
  ~BenchServer();

  int port() const { return http_->port(); }
  server::AppContext& app() { return *app_; }
  // A keep-alive client that carries the token.
  std::unique_ptr<httplib::Client> client() const;

 private:
  std::string pack_;
  std::unique_ptr<server::AppContext> app_;
  std::unique_ptr<server::HttpServer> http_;
  std::thread thread_;
};

// Posts one RPC call and returns the answer's body; a failed call marks the benchmark as failed.
std::string post(httplib::Client& c, const std::string& op, const Json& args, benchmark::State& state);

}  // namespace lk::bench
