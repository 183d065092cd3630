// The program's long-lived services, shared by every RPC handler behind the core mutex.
#pragma once

#include "server/event_stream.h"
#include "server/server_config.h"

namespace lk::server {

struct AppContext {
  explicit AppContext(ServerConfig c) : config(std::move(c)) {}

  ServerConfig config;
  EventStream events;
};

}  // namespace lk::server
