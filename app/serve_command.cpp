// `lorekeep serve`: the browser edition on loopback.
#include "app/serve_command.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/loopback_server.h"

namespace lk::app {
namespace {

// Non-null only while listen runs, so the signal handler finds a server to stop only during that
// time.
server::HttpServer* activeServer = nullptr;

void onSignal(int) {
  if (activeServer != nullptr) activeServer->stop();
}

// The URL is wrapped in single quotes and the opener's output is discarded. The thread is
// detached, so an opener that blocks never holds up listen.
void openInBrowser(const std::string& opener, const std::string& url) {
  // The opener runs detached; a missing browser is not our failure.
  std::thread([cmd = opener + " '" + url + "' >/dev/null 2>&1"] { (void)std::system(cmd.c_str()); }).detach();
}

}  // namespace

int runServe(CliOptions options, std::string_view interfacePack) {
  int exitCode = kExitOk;
  auto server = startLoopbackServer(options.config, options.newToken, interfacePack, "lorekeep", exitCode);
  if (!server) return exitCode;
  server::HttpServer& http = server->http;
  std::cout << "Lorekeep is serving on " << http.addressWithToken() << std::endl;
  std::cout << "Data folder: " << options.config.dataDir.string() << std::endl;

  activeServer = &http;
  // The handlers are installed after activeServer is set, so a signal that arrives at once already
  // finds the server.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  if (options.openBrowser) openInBrowser(options.config.opener, http.addressWithToken());
  const bool ok = http.listen();
  activeServer = nullptr;
  // A listen that returns false is reported with the port-taken status.
  return ok ? kExitOk : kExitPortTaken;
}

}  // namespace lk::app
