// Argument accessors of an RPC call.
#include "server/rpc_call.h"

namespace lk::server {
namespace {

// One shared null value, so json() can return a reference even for an argument that is absent.
const Json& nullJson() {
  static const Json null;
  return null;
}

}  // namespace

// An argument that is present but null counts as absent here.
bool RpcCall::has(const char* name) const {
  const auto it = args_.find(name);
  return it != args_.end() && !it->is_null();
}

const Json& RpcCall::json(const char* name) const {
  const auto it = args_.find(name);
  return it == args_.end() ? nullJson() : *it;
}

// get<std::string> throws when the value is not a string, so this is meant for arguments already
// checked as strings.
std::string RpcCall::string(const char* name) const { return json(name).get<std::string>(); }

std::optional<std::string> RpcCall::optionalString(const char* name) const {
  if (!has(name)) return std::nullopt;
  return string(name);
}

// A float such as 3.0 is cast to 3; the router's Integer check lets through only floats with no
// fractional part.
std::int64_t RpcCall::integer(const char* name) const {
  const Json& v = json(name);
  return v.is_number_float() ? static_cast<std::int64_t>(v.get<double>()) : v.get<std::int64_t>();
}

std::optional<std::int64_t> RpcCall::optionalInteger(const char* name) const {
  if (!has(name)) return std::nullopt;
  return integer(name);
}

double RpcCall::number(const char* name) const { return json(name).get<double>(); }

bool RpcCall::boolean(const char* name) const { return json(name).get<bool>(); }

std::optional<bool> RpcCall::optionalBoolean(const char* name) const {
  if (!has(name)) return std::nullopt;
  return boolean(name);
}

}  // namespace lk::server
