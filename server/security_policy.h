// Security headers of every response: the content security policy and its companions.
#pragma once

#include <string>

#include "server/server_config.h"

namespace lk::server {

// The policy attached to every served page, its outside sources taken from the configuration.
std::string contentSecurityPolicy(const ServerConfig& config);

}  // namespace lk::server
