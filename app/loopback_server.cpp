// Starting the loopback server.
#include "app/loopback_server.h"

#include <iostream>
#include <mutex>
#include <vector>

#include "app/data_folder.h"
#include "app/serve_command.h"
#include "app/session_token.h"
#include "core/common/log.h"
#include "core/worlds/collection_candidates.h"
#include "core/worlds/entry_list_warmup.h"

namespace lk::app {

LoopbackServer::LoopbackServer(server::ServerConfig config, std::string_view interfacePack)
    : app(std::move(config)), http(app, server::EmbeddedFiles::fromPack(interfacePack)) {}

std::unique_ptr<LoopbackServer> startLoopbackServer(server::ServerConfig config, bool renewToken,
                                                    std::string_view interfacePack, std::string_view who, int& exitCode) {
  const DataFolderCheck folder = prepareDataFolder(config.dataDir);
  if (!folder.error.empty()) {
    std::cerr << who << ": " << folder.error << "\n";
    exitCode = kExitDataFolder;
    return nullptr;
  }
  if (!folder.warning.empty()) std::cerr << who << ": " << folder.warning << "\n";
  SessionToken token = loadSessionToken(config.dataDir, renewToken);
  if (!token.warning.empty()) std::cerr << who << ": " << token.warning << "\n";
  config.token = std::move(token.value);
  const int port = config.port;
  auto server = std::make_unique<LoopbackServer>(std::move(config), interfacePack);
  if (!server->http.bind()) {
    std::cerr << who << ": cannot listen on 127.0.0.1:" << port
              << " (the port is taken; choose another with --port or LOREKEEP_PORT)\n";
    exitCode = kExitPortTaken;
    return nullptr;
  }
  // The likely worlds' entry list digest is built while the page loads, not on the first list query,
  // then their main-entry chooser texts are made outside the core's lock, so requests arriving
  // meanwhile wait only for the digests.
  server->http.runInBackground([](server::AppContext& app, std::mutex& coreMutex) {
    std::vector<worlds::ChooserTextSources> sources;
    {
      std::lock_guard lock(coreMutex);
      for (const auto& id : worlds::warmEntryListDigests(app.store)) {
        try {
          sources.push_back(worlds::chooserTextSources(app.store, id));
        } catch (const std::exception& e) {
          log::warn("LoopbackServer", "the chooser of world " + id + " was not prepared: " + e.what());
        }
      }
    }
    for (const auto& s : sources) worlds::prepareMainEntryChooser(s);
  });
  return server;
}

}  // namespace lk::app
