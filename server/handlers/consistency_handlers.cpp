// Handlers of the "consistency" service: running the checker, confirming and restoring issues, and the
// last stored report.
#include "core/checks/consistency_checker.h"
#include "core/common/core_error.h"
#include "rpc_handlers.gen.h"
#include "server/handlers/store_handler_support.h"

namespace lk::server::handlers {

namespace {

std::vector<std::string> scopesOf(const Json& value) {
  std::vector<std::string> out;
  if (value.is_null()) return out;
  if (value.size() > 2 * checks::consistencyScopes().size()) {
    throw CoreError("INVALID_ARGUMENT", "The scope list holds too many items.");
  }
  for (const auto& s : value) {
    if (!s.is_string()) throw CoreError("INVALID_ARGUMENT", "A consistency scope must be a string.");
    out.push_back(s.get<std::string>());
  }
  return out;
}

}  // namespace

Json consistency_run(RpcCall& call) {
  Json result = checks::ConsistencyChecker(call.app().store).run(call.string("worldId"), scopesOf(call.json("scopes")));
  // The page lists the active and the ignored issues; the list of all of them is those two again,
  // which on a large world would double an answer of megabytes.
  result.erase("issues");
  return result;
}

Json consistency_ignoreIssue(RpcCall& call) {
  return checks::ConsistencyChecker(call.app().store)
      .ignoreIssue(call.string("worldId"), call.json("issue"), call.optionalString("note"));
}

Json consistency_unignoreIssue(RpcCall& call) {
  return checks::ConsistencyChecker(call.app().store).unignoreIssue(call.string("worldId"), call.json("issue"));
}

Json consistency_getLastReport(RpcCall& call) {
  return checks::ConsistencyChecker(call.app().store).getLastReport(call.string("worldId"));
}

}  // namespace lk::server::handlers
