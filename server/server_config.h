// Settings of one running server: where it listens, where data lives, which outside hosts it trusts.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace lk::server {

inline constexpr const char* kVersion = "0.3.174";
inline constexpr const char* kProductName = "砚屿";

struct ServerConfig {
  // A fixed default port keeps the desktop origin stable, so local preferences survive restarts.
  int port = 17174;
  std::filesystem::path dataDir;
  // The product website: it feeds the security policy, the opener scope and service addresses.
  std::string siteOrigin = "https://lorekeep.app";
  // The other hosts the system browser may be sent to: the open-material protocol page
  // (LOREKEEP_PROTOCOL_ORIGIN) and the two filing registries of the page footer
  // (LOREKEEP_FILING_ORIGINS, separated by spaces or commas).
  std::string protocolPageOrigin = "https://quillbay.github.io";
  std::vector<std::string> filingRegistryOrigins = {"https://beian.miit.gov.cn", "https://beian.mps.gov.cn"};
  // Hosts the model download may reach (https), written as policy sources.
  std::vector<std::string> modelSources = {"https://huggingface.co", "https://*.huggingface.co",
                                           "https://*.hf.co", "https://raw.githubusercontent.com"};
  // Command that opens an address in the system browser.
  std::string opener = "xdg-open";
  // Session token that API calls must carry in the X-Lorekeep-Token header.
  std::string token;
  std::size_t maxRpcBodyBytes = 32u * 1024u * 1024u;
  // A request's head and body must have arrived this long after its first byte.
  std::chrono::milliseconds requestDeadline{10000};
  std::size_t maxEventClients = 8;
};

}  // namespace lk::server
