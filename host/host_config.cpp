// Building the desktop host's settings from the server configuration.
#include "host/host_config.h"

#include <cstdio>

#include "server/security_policy.h"

namespace lk::host {

std::string Rgba::hex() const {
  char buf[8];
  // The buffer fits "#", six hex digits and the terminator; masking each component with 0xff keeps
  // it to two digits, so 256 prints as "00". Alpha is not written.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", r & 0xff, g & 0xff, b & 0xff);
  return buf;
}

HostConfig buildHostConfig(const server::ServerConfig& config) {
  HostConfig h;
  h.identity = {server::kProductName, server::kVersion, "com.quillbay.tidemark", "tidemark-desktop", "砚屿桌面客户端"};
  h.window.title = h.identity.productName;

  // The site origin is put first in the scope, so describe().front() below returns its normalised
  // text. parseScopeOrigin throws HOST_CONFIG_INVALID naming the setting for any unusable origin.
  const ScopeOrigin site = parseScopeOrigin(config.siteOrigin, "LOREKEEP_SITE_ORIGIN");
  std::vector<ScopeOrigin> scope{site};
  scope.push_back(parseScopeOrigin(config.protocolPageOrigin, "LOREKEEP_PROTOCOL_ORIGIN"));
  for (const auto& o : config.filingRegistryOrigins) scope.push_back(parseScopeOrigin(o, "LOREKEEP_FILING_ORIGINS"));
  h.urlScope = UrlScope(std::move(scope));
  // The page prefixes service paths with this text, so it carries no trailing "/".
  h.siteOrigin = h.urlScope.describe().front();

  server::ServerConfig normalised = config;
  normalised.siteOrigin = h.siteOrigin;
  h.contentSecurityPolicy = server::contentSecurityPolicy(normalised);
  h.opener = config.opener;
  h.dataDir = config.dataDir;
  h.webDataDir = config.dataDir / "webview" / "data";
  h.webCacheDir = config.dataDir / "webview" / "cache";
  h.port = config.port;
  return h;
}

}  // namespace lk::host
