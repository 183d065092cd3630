// A real server on a free loopback port with a small interface pack, for tests that speak HTTP.
#pragma once

#include <httplib.h>

#include <map>
#include <memory>
#include <string>
#include <thread>

#include "server/app_context.h"
#include "server/embedded_files.h"
#include "server/http_server.h"

namespace lk::testing {

// The server is configured with this token, and client() sends it when withToken is true.
inline constexpr const char* kTestToken = "test-token-0123456789abcdef";

// runtime.wasm is built with an explicit length of 8 because its bytes include NULs, where a plain
// C-string constructor would stop.
inline std::map<std::string, std::string> smallInterface() {
  return {
      {"/index.html", "<!doctype html><title>index</title>"},
      {"/about.html", "<!doctype html><title>about</title>"},
      {"/assets/app-1234.js", "export const answer = 42;"},
      {"/assets/runtime.wasm", std::string("\0asm\1\0\0\0", 8)},
      {"/media/font.woff2", "wOF2"},
      {"/assets/logo.png", "\x89PNG"},
  };
}

class TestServer {
 public:
  // pack_, app_ and http_ are initialised in declaration order. The pack therefore exists before
  // fromPack reads it and stays alive as long as the server.
  explicit TestServer(server::ServerConfig config = {}, std::map<std::string, std::string> files = smallInterface())
      : pack_(server::packEmbeddedFiles(files)), app_(withTestDefaults(std::move(config))),
        http_(app_, server::EmbeddedFiles::fromPack(pack_)) {
    // bind runs before listen, so the port picked for port 0 is known to the probes and to
    // client().
    if (!http_.bind()) throw std::runtime_error("test server could not bind");
    thread_ = std::thread([this] { http_.listen(); });
    // listen() runs on its own thread; wait until it accepts.
    for (int i = 0; i < 200; ++i) {
      // Each probe makes a fresh client. After 200 tries (about 2 s) the constructor goes on even
      // if none answered.
      httplib::Client probe("127.0.0.1", http_.port());
      if (probe.Get("/index.html")) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~TestServer() {
    // stop must come first, because listen only returns after it, so joining alone would block.
    http_.stop();
    if (thread_.joinable()) thread_.join();
  }

  int port() const { return http_.port(); }
  server::AppContext& app() { return app_; }

  // A client that sends the session token and no compression preference.
  std::unique_ptr<httplib::Client> client(bool withToken = true) const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", http_.port());
    // Responses stay as sent, so tests can see Content-Encoding and compare compressed bytes. With
    // withToken false, the header is left off.
    c->set_decompress(false);
    if (withToken) c->set_default_headers({{"X-Lorekeep-Token", kTestToken}});
    return c;
  }

 private:
  // Port 0 lets the system pick a free port. The token is always overwritten, while a caller's
  // siteOrigin is kept unless it is empty.
  static server::ServerConfig withTestDefaults(server::ServerConfig c) {
    c.port = 0;
    c.token = kTestToken;
    if (c.siteOrigin.empty()) c.siteOrigin = "https://site.test";
    return c;
  }

  std::string pack_;
  server::AppContext app_;
  server::HttpServer http_;
  std::thread thread_;
};

}  // namespace lk::testing
