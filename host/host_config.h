// The desktop host's settings: identity, the main window, the security policy and the opener scope,
// all derived from the server configuration so one website setting feeds every place that needs it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/url_scope.h"
#include "server/server_config.h"

namespace lk::host {

struct Identity {
  std::string productName;
  std::string version;
  std::string bundleId;
  std::string packageName;
  std::string description;
};

struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
  std::string hex() const;  // "#F8F3EC"
};

struct WindowSettings {
  std::string label = "main";
  std::string title;
  std::string startPage = "index.html";
  int width = 1440;
  int height = 900;
  int minWidth = 1024;
  int minHeight = 680;
  bool centred = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool fullscreen = false;
  bool maximized = false;
  Rgba background{248, 243, 236, 255};
};

struct HostConfig {
  Identity identity;
  WindowSettings window;
  std::string siteOrigin;
  UrlScope urlScope;
  std::string contentSecurityPolicy;
  std::string opener;
  std::filesystem::path dataDir;
  // Web view storage (local storage, cookies, caches) lives beside the database, so preferences
  // kept by the page survive a restart as long as the origin stays the same.
  std::filesystem::path webDataDir;
  std::filesystem::path webCacheDir;
  int port = 0;
};

// Builds the host settings; throws lk::CoreError HOST_CONFIG_INVALID when a configured origin is
// unusable (the program then exits with status 101).
HostConfig buildHostConfig(const server::ServerConfig& config);

}  // namespace lk::host
