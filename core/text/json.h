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

// A text member of a record: "" when the record is not an object or the member is absent or not a
// string, so views read odd records without throwing.
std::string textOf(const Json& record, const char* key);

// Parses JSON text; nothing when it is not valid JSON or nests deeper than kMaxJsonDepth.
std::optional<Json> parseJson(std::string_view text);

}  // namespace text
}  // namespace lk
