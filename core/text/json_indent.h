// Indenting compact JSON text as JSON.stringify(value, null, indent) would print it, without parsing
// it: stored records are already in JSON.stringify's compact form, so a large file of them is laid
// out in one pass over the text.
#pragma once

#include <string>
#include <string_view>

namespace lk::text {

// Appends `compact` (one JSON value as jsonStringify prints it) to `out`, indented by `indent` spaces
// per level and starting at nesting `level` (its lines continue the surrounding document). White
// space outside strings is dropped; empty objects and arrays stay "{}" and "[]".
void appendIndentedJson(std::string& out, std::string_view compact, int indent, int level);

}  // namespace lk::text
