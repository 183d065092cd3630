// The one nesting limit for JSON that enters the program, checked before anything recursive runs.
#pragma once

#include <cstddef>
#include <string_view>

namespace lk::text {

// Every stored record fits in far fewer levels; a request or file that nests deeper is refused
// whole, because the JSON library parses and copies recursively and a deep enough document ends
// the process on a stack overflow.
inline constexpr std::size_t kMaxJsonDepth = 128;

// True when no array or object in `text` opens more than `limit` levels deep. A flat scan that
// skips string contents; it does not validate the rest of the syntax (the parser does that).
bool jsonDepthWithin(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace lk::text
