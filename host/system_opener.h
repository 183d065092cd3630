// Hands an address to the system browser through the configured opener command.
#pragma once

#include <string>

namespace lk::host {

// Runs `command` (split like a shell would, never through one) with the address as its last
// argument, detached. Returns "" when the command started, otherwise why it did not.
std::string launchOpener(const std::string& command, const std::string& url);

}  // namespace lk::host
