// Dispatch of POST /rpc/<service>.<operation>: argument checks, the core mutex, errors, events.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/json.h"
#include "server/rpc_operation.h"

namespace lk::server {

struct AppContext;

struct RpcResponse {
  int status = 200;
  Json body;  // {"result": ...} or the error envelope
  // When set, the whole answer as JSON text, standing in for body (large results built without parsing).
  std::optional<std::string> bodyText;

  std::string text() const& { return bodyText ? *bodyText : body.dump(); }
  std::string text() && { return bodyText ? std::move(*bodyText) : body.dump(); }
};

class RpcRouter {
 public:
  explicit RpcRouter(AppContext& app);

  // Runs one operation with a JSON text body ("" means no arguments). Never throws.
  RpcResponse call(std::string_view name, std::string_view body);

  // The operations of the running server: name, arguments, result type, events and error codes.
  Json catalogue() const;

  // For routes beside RPC that read the core (the map image files).
  std::mutex& coreMutex() { return coreMutex_; }

 private:
  AppContext& app_;
  std::map<std::string, const RpcOperation*, std::less<>> operations_;
  // Every core operation runs alone: the core assumes a single thread, reads that write included.
  std::mutex coreMutex_;
};

}  // namespace lk::server
