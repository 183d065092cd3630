// The closed mapping from error codes to HTTP statuses, and the error envelope.
#pragma once

#include <string>

#include "core/text/json.h"

namespace lk::server {

// 400 for bad arguments, 401/403 for refusals, 404 for missing things, 503 without a database,
// 422 for every rule code of the core, 500 for anything unexpected.
int httpStatusFor(const std::string& code);

// {"error": {"code": ..., "message": ...}}
Json errorEnvelope(const std::string& code, const std::string& message);

}  // namespace lk::server
