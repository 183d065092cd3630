// Starting the loopback server, shared by `lorekeep serve` and the desktop window.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "server/app_context.h"
#include "server/http_server.h"

namespace lk::app {

// The server's services and its HTTP side, kept together because the HTTP side refers to them.
struct LoopbackServer {
  LoopbackServer(server::ServerConfig config, std::string_view interfacePack);
  server::AppContext app;
  server::HttpServer http;
};

// Prepares the data folder, reads the kept session token (a new one with `renewToken`) and binds
// 127.0.0.1. On failure prints the
// reason prefixed with `who` ("lorekeep: …"), sets `exitCode` and returns nothing.
std::unique_ptr<LoopbackServer> startLoopbackServer(server::ServerConfig config, bool renewToken,
                                                    std::string_view interfacePack, std::string_view who, int& exitCode);

}  // namespace lk::app
