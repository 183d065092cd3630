// One row of the RPC dispatch table; the rows are generated from server/rpc/*.json.
#pragma once

#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::server {

class RpcCall;

enum class ArgKind { String, Integer, Number, Boolean, Object, Array, Any };

struct RpcArg {
  std::string name;
  ArgKind kind;
  bool optional;
};

using RpcHandler = Json (*)(RpcCall&);

struct RpcOperation {
  std::string name;  // "<service>.<operation>"
  RpcHandler handler;
  std::vector<RpcArg> args;
  std::string result;  // the TypeScript type of the result, for the catalogue
  std::vector<std::string> events;
  std::vector<std::string> errors;
  std::string doc;
};

// Every operation the program serves, in declaration order.
const std::vector<RpcOperation>& rpcOperations();

}  // namespace lk::server
