// Picks plain string members out of a stored map asset's text without building a tree: the record of a
// picture near the size bound is a 20 MB document, and its data address is nearly all of it.
#pragma once

#include <optional>
#include <string_view>

namespace lk::maps {

// The contents of the top-level member `key` of the JSON object text when it is a string without
// escapes, as a view into the text. Nothing when the text is not a well-formed object up to that member,
// the member is missing, is not a string, or its string carries an escape (a caller then reads the
// record the slow way or refuses it). Nesting is walked without recursion, so depth costs nothing.
std::optional<std::string_view> plainStringMember(std::string_view objectText, std::string_view key);

}  // namespace lk::maps
