// JSON documents as the core keeps them: key order preserved, printed as JSON.stringify prints them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lk {

using Json = nlohmann::ordered_json;

namespace text {

// JSON.stringify(value) or, with indent > 0, JSON.stringify(value, null, indent).
// Numbers print as JavaScript prints them (8000, not 8000.0); NaN and infinities print as null.
std::string jsonStringify(const Json& value, int indent = 0);

// Parses JSON text; nothing when it is not valid JSON or nests deeper than kMaxJsonDepth.
std::optional<Json> parseJson(std::string_view text);

}  // namespace text
}  // namespace lk
