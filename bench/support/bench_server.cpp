// A real server on a free loopback port for benchmarks.
#include "support/bench_server.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

#include "server/embedded_files.h"

namespace lk::bench {

// Port 0 lets the system choose a free port, known once bind succeeds; listening runs on its own
// thread, and the constructor polls /index.html up to 200 times, 10 ms apart, returning at the
// first answer.
BenchServer::BenchServer(std::filesystem::path dataDir) : pack_(server::packEmbeddedFiles({{"/index.html", "<!doctype html>"}})) {
  server::ServerConfig config;
  config.port = 0;
  config.token = kBenchToken;
  config.dataDir = std::move(dataDir);
  app_ = std::make_unique<server::AppContext>(config);
  http_ = std::make_unique<server::HttpServer>(*app_, server::EmbeddedFiles::fromPack(pack_));
  if (!http_->bind()) throw std::runtime_error("bench server could not bind");
  thread_ = std::thread([this] { http_->listen(); });
  for (int i = 0; i < 200; ++i) {
    httplib::Client probe("127.0.0.1", port());
    if (probe.Get("/index.html")) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// stop comes first so listen returns and the thread can be joined.
BenchServer::~BenchServer() {
  http_->stop();
  if (thread_.joinable()) thread_.join();
}

// Keep-alive and no Nagle delay let every iteration reuse one connection; identity encoding keeps
// bodies uncompressed, and the token header authorizes each call.
std::unique_ptr<httplib::Client> BenchServer::client() const {
  auto c = std::make_unique<httplib::Client>("127.0.0.1", port());
  c->set_keep_alive(true);
  c->set_tcp_nodelay(true);
  c->set_decompress(false);
  c->set_default_headers({{"X-Lorekeep-Token", kBenchToken}, {"Accept-Encoding", "identity"}});
  return c;
}

// Returns the response body, or an empty string after marking the run as failed.
std::string post(httplib::Client& c, const std::string& op, const Json& args, benchmark::State& state) {
  auto res = c.Post("/rpc/" + op, args.dump(), "application/json");
  if (!res || res->status != 200) {
    state.SkipWithError((op + " failed").c_str());
    return {};
  }
  return std::move(res->body);
}

}  // namespace lk::bench
