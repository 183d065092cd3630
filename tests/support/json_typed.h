// JSON values written out with the kind of every number, for tests comparing two readers.
#pragma once

#include <optional>
#include <string>

#include "core/text/json.h"

namespace lk::testing {

// The value with the kind of every number spelled out, since Json's == takes 1, 1u and 1.0 as equal.
std::string typedJson(const Json& v);
// The same, or "(refused)" for no value.
std::string describeJson(const std::optional<Json>& v);

}  // namespace lk::testing
