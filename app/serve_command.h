// `lorekeep serve`: the browser edition on loopback.
#pragma once

#include <string_view>

#include "app/cli_options.h"

namespace lk::app {

// Exit statuses shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitDataFolder = 3;
inline constexpr int kExitPortTaken = 4;
inline constexpr int kExitConfig = 101;

// Runs until SIGINT/SIGTERM. The interface pack is the program's embedded one.
int runServe(CliOptions options, std::string_view interfacePack);

}  // namespace lk::app
