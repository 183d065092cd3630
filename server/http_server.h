// The loopback HTTP server: embedded interface files, the RPC router, the event stream, the guard.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "server/embedded_files.h"

namespace httplib {
class Server;
}

namespace lk::server {

struct AppContext;
class RpcRouter;
class RequestGuard;

class HttpServer {
 public:
  HttpServer(AppContext& app, EmbeddedFiles files);
  ~HttpServer();

  // Binds 127.0.0.1 on the configured port (0 picks a free one). False when the port is taken.
  bool bind();
  int port() const { return port_; }

  // Serves until stop(); returns false when the server could not run.
  bool listen();
  void stop();

  // The address to open, carrying the session token once.
  std::string addressWithToken() const;

  // Runs the task once on a thread of its own, under the core mutex like any call (work that makes
  // the first calls faster, done while nobody waits); the server waits for it before it goes away.
  void runInBackground(std::function<void(AppContext&)> task);

 private:
  void installRoutes();

  AppContext& app_;
  EmbeddedFiles files_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<RpcRouter> router_;
  std::unique_ptr<RequestGuard> guard_;
  int port_ = 0;
  std::thread background_;
};

}  // namespace lk::server
