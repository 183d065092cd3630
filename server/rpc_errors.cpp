// The closed mapping from error codes to HTTP statuses.
#include "server/rpc_errors.h"

#include <map>

#include "core/common/core_error.h"

namespace lk::server {

// Any code outside the table, every core rule code included, answers 422; TOO_MANY_CLIENTS shares
// 503 with an unavailable database.
int httpStatusFor(const std::string& code) {
  static const std::map<std::string, int> statuses = {
      {codes::invalidArgument, 400},
      {"UNAUTHORIZED", 401},
      {"FORBIDDEN", 403},
      {codes::notFound, 404},
      {"METHOD_NOT_ALLOWED", 405},
      {"PAYLOAD_TOO_LARGE", 413},
      {"UNSUPPORTED_MEDIA_TYPE", 415},
      {codes::dbUnavailable, 503},
      {"TOO_MANY_CLIENTS", 503},
      {codes::internal, 500},
  };
  const auto it = statuses.find(code);
  return it != statuses.end() ? it->second : 422;
}

// For example, ("FORBIDDEN", "x") gives {"error":{"code":"FORBIDDEN","message":"x"}}.
Json errorEnvelope(const std::string& code, const std::string& message) {
  return Json{{"error", Json{{"code", code}, {"message", message}}}};
}

}  // namespace lk::server
