// The command line: `lorekeep [serve|desktop] [--port N] [--data-dir D] [--no-open] [--new-token]`, with the
// environment variables that stand behind each flag.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/server_config.h"

namespace lk::app {

enum class Command { Default, Serve, Desktop, Help, Version };

struct CliOptions {
  Command command = Command::Default;
  server::ServerConfig config;
  bool openBrowser = true;
  bool newToken = false;  // replace the kept session token (every page then needs the new address)
  std::vector<std::string> extra;  // flags a command handles itself (--dump-config and the like)
};

struct CliError {
  std::string message;
};

// Reads flags over the environment's defaults; an error for an unknown flag or a bad value.
std::optional<CliOptions> parseCli(const std::vector<std::string>& args, CliError& error);

std::string usageText();

}  // namespace lk::app
