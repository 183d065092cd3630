// `lorekeep serve`: the browser edition on loopback.
#include "app/serve_command.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/data_folder.h"
#include "core/crypto/random.h"
#include "server/app_context.h"
#include "server/http_server.h"

namespace lk::app {
namespace {

server::HttpServer* activeServer = nullptr;

void onSignal(int) {
  if (activeServer != nullptr) activeServer->stop();
}

void openInBrowser(const std::string& opener, const std::string& url) {
  // The opener runs detached; a missing browser is not our failure.
  std::thread([cmd = opener + " '" + url + "' >/dev/null 2>&1"] { (void)std::system(cmd.c_str()); }).detach();
}

}  // namespace

int runServe(CliOptions options, std::string_view interfacePack) {
  if (const std::string problem = prepareDataFolder(options.config.dataDir); !problem.empty()) {
    std::cerr << "lorekeep: " << problem << "\n";
    return kExitDataFolder;
  }
  options.config.token = crypto::randomHex(24);

  server::AppContext app(options.config);
  server::HttpServer http(app, server::EmbeddedFiles::fromPack(interfacePack));
  if (!http.bind()) {
    std::cerr << "lorekeep: cannot listen on 127.0.0.1:" << options.config.port
              << " (the port is taken; choose another with --port or LOREKEEP_PORT)\n";
    return kExitPortTaken;
  }
  std::cout << "Lorekeep is serving on " << http.addressWithToken() << std::endl;
  std::cout << "Data folder: " << options.config.dataDir.string() << std::endl;

  activeServer = &http;
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  if (options.openBrowser) openInBrowser(options.config.opener, http.addressWithToken());
  const bool ok = http.listen();
  activeServer = nullptr;
  return ok ? kExitOk : kExitPortTaken;
}

}  // namespace lk::app
