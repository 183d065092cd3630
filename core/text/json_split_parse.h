// Reading a large JSON object on two threads. The object's outline is traced first: each member
// whose value is an array is cut into its elements, which are read apart, about half of them on a
// second thread; the rest of the object is read as a skeleton with those arrays left empty, and the
// elements are put back in their places.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "core/text/json.h"
#include "core/text/json_depth.h"

namespace lk::text {

// Smaller texts are read whole: a second thread would cost more than it saves.
inline constexpr std::size_t kSplitParseFrom = 1u << 20;

// The same answer as parseJson(text) for every text, except that a text nesting deeper than
// `maxDepth` (at most kMaxJsonDepth) gives nothing too. A text whose outline is not an object with
// well-formed separators, or that repeats a member, is read whole, so that the reader that decides
// is always the one that reads the whole text.
std::optional<Json> parseJsonSplit(std::string_view text, std::size_t splitFrom = kSplitParseFrom,
                                   std::size_t maxDepth = kMaxJsonDepth);

}  // namespace lk::text
