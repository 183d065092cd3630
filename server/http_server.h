// The loopback HTTP server: embedded interface files, the RPC router, the event stream, the guard.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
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
class PrintPageStore;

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

  // Runs the task once on a thread of its own (work that makes the first calls faster, done while
  // nobody waits); the task holds the core mutex for whatever touches the store, and only for that.
  // The server waits for it before it goes away.
  void runInBackground(std::function<void(AppContext&, std::mutex& coreMutex)> task);

 private:
  void installRoutes();

  AppContext& app_;
  EmbeddedFiles files_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<RpcRouter> router_;
  std::unique_ptr<RequestGuard> guard_;
  std::unique_ptr<PrintPageStore> printPages_;
  int port_ = 0;
  std::thread background_;
};

}  // namespace lk::server
