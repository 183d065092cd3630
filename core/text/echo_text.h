// Making client-supplied text safe to log or echo back: control characters escaped, length bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lk::text {

// Control characters (C0, DEL, C1, U+2028/U+2029) and backslashes written as escapes (\x0a, \u2028,
// \\), so a value can never start a log line of its own or steer a terminal.
std::string escapeControls(std::string_view text);

// At most `maxBytes` bytes of `text`, cut at a UTF-8 character boundary and marked with "…" when cut.
std::string clipForEcho(std::string_view text, std::size_t maxBytes);

// Both: what a log line or an error message may quote of what a client sent.
inline std::string quoteClientText(std::string_view text, std::size_t maxBytes = 200) {
  return escapeControls(clipForEcho(text, maxBytes));
}

}  // namespace lk::text
