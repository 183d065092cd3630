// Dispatch of RPC calls.
#include "server/rpc_router.h"

#include <cmath>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/text/echo_text.h"
#include "core/text/json_depth.h"
#include "server/app_context.h"
#include "server/rpc_call.h"
#include "server/rpc_errors.h"

namespace lk::server {
namespace {

// The phrase for argument errors, as in "Argument id must be a string."
const char* kindName(ArgKind k) {
  switch (k) {
    case ArgKind::String: return "a string";
    case ArgKind::Integer: return "an integer";
    case ArgKind::Number: return "a number";
    case ArgKind::Boolean: return "a boolean";
    case ArgKind::Object: return "an object";
    case ArgKind::Array: return "an array";
    case ArgKind::Any: return "a value";
  }
  return "a value";
}

// The type names written into the catalogue.
const char* kindKey(ArgKind k) {
  switch (k) {
    case ArgKind::String: return "string";
    case ArgKind::Integer: return "integer";
    case ArgKind::Number: return "number";
    case ArgKind::Boolean: return "boolean";
    case ArgKind::Object: return "object";
    case ArgKind::Array: return "array";
    case ArgKind::Any: return "any";
  }
  return "any";
}

bool matches(ArgKind k, const Json& v) {
  switch (k) {
    case ArgKind::String: return v.is_string();
    case ArgKind::Integer:
      if (v.is_number_integer()) return true;
      // JSON has one number type: 3.0 is the integer 3, 3.5 is not an integer.
      return v.is_number_float() && std::isfinite(v.get<double>()) && std::trunc(v.get<double>()) == v.get<double>() &&
             std::fabs(v.get<double>()) <= 9007199254740991.0;
    case ArgKind::Number: return v.is_number() && std::isfinite(v.get<double>());
    case ArgKind::Boolean: return v.is_boolean();
    case ArgKind::Object: return v.is_object();
    case ArgKind::Array: return v.is_array();
    case ArgKind::Any: return true;
  }
  return false;
}

// Messages quote what the caller sent (ids, names); a 10 MB id is not sent back whole.
constexpr std::size_t kMaxMessageBytes = 1024;

// The status follows the code, and the message is clipped to kMaxMessageBytes before it goes into
// the envelope.
RpcResponse failure(const std::string& code, const std::string& message) {
  return RpcResponse{httpStatusFor(code), errorEnvelope(code, text::clipForEcho(message, kMaxMessageBytes)), std::nullopt};
}

}  // namespace

// When two operations share a name, emplace keeps the first.
RpcRouter::RpcRouter(AppContext& app) : app_(app) {
  for (const auto& op : rpcOperations()) operations_.emplace(op.name, &op);
}

// Steps in order: find the operation, check depth, parse, check the arguments, run the handler
// under the core mutex, publish events, build the answer. Any failure returns an error response
// rather than throwing.
RpcResponse RpcRouter::call(std::string_view name, std::string_view body) {
  const auto it = operations_.find(name);
  if (it == operations_.end()) {
    return failure(codes::notFound, "Unknown operation " + std::string(name) + ".");
  }
  const RpcOperation& op = *it->second;

  // An empty body gives an empty object, so operations whose arguments are all optional can be
  // called with no body.
  Json args = Json::object();
  if (!body.empty()) {
    // Checked before parsing: the parser and every copy of a document recurse once per level.
    if (!text::jsonDepthWithin(body)) {
      return failure(codes::invalidArgument, "The request nests deeper than " + std::to_string(text::kMaxJsonDepth) +
                                                 " levels of arrays and objects.");
    }
    // With exceptions turned off, the parser marks bad input as discarded instead of throwing.
    auto parsed = Json::parse(body.begin(), body.end(), nullptr, false);
    if (parsed.is_discarded()) return failure(codes::invalidArgument, "The request body is not valid JSON.");
    if (!parsed.is_object()) return failure(codes::invalidArgument, "The arguments must be a JSON object.");
    args = std::move(parsed);
  }
  for (const auto& a : op.args) {
    const auto found = args.find(a.name);
    // An explicit null counts as absent, except for Any, where null is a value passed on to the
    // handler.
    const bool absent = found == args.end() || (found->is_null() && a.kind != ArgKind::Any);
    if (absent) {
      if (a.optional) continue;
      return failure(codes::invalidArgument, "Argument " + a.name + " is required.");
    }
    if (!matches(a.kind, *found)) {
      return failure(codes::invalidArgument, "Argument " + a.name + " must be " + kindName(a.kind) + ".");
    }
  }

  // RpcCall keeps a reference to args, which lives until call returns.
  RpcCall call(app_, args);
  try {
    Json result;
    {
      // The lock covers only the handler; publishing events and building the answer happen after
      // it is released.
      std::lock_guard lock(coreMutex_);
      result = op.handler(call);
    }
    // Events go out only after the handler (and so its transaction) finished successfully.
    for (const auto& e : call.events()) app_.events.publish(e);
    // When the handler set raw text, its returned value is dropped and the wrapper is written by
    // hand; 11 is the length of {"result": plus the closing brace. The status stays the default
    // 200.
    if (auto& text = call.resultText()) {
      RpcResponse r;
      r.bodyText.emplace();
      r.bodyText->reserve(text->size() + 11);
      r.bodyText->append("{\"result\":").append(*text).append("}");
      return r;
    }
    return RpcResponse{200, Json{{"result", std::move(result)}}, std::nullopt};
  } catch (const CoreError& e) {
    return failure(e.code(), e.what());
  } catch (const std::exception& e) {
    log::error("RpcRouter", op.name + " failed: " + e.what());
    return failure(codes::internal, e.what());
  }
}

// Lists the operations in declaration order, as rpcOperations gives them, not in the name order of
// operations_.
Json RpcRouter::catalogue() const {
  Json ops = Json::array();
  for (const auto& op : rpcOperations()) {
    Json args = Json::array();
    for (const auto& a : op.args) {
      args.push_back(Json{{"name", a.name}, {"type", kindKey(a.kind)}, {"optional", a.optional}});
    }
    ops.push_back(Json{{"name", op.name},
                       {"doc", op.doc},
                       {"args", args},
                       {"result", op.result},
                       {"events", op.events},
                       {"errors", op.errors}});
  }
  return Json{{"operations", ops}};
}

}  // namespace lk::server
