// Safe names for files that the program offers for download.
#include "core/text/file_name.h"

#include "core/text/js_string.h"

namespace lk::text {
namespace {

bool isForbidden(char32_t c) {
  switch (c) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return false;
  }
}

// Replaces every maximal run of characters matching pred by one replacement.
template <typename Pred>
std::string collapseRuns(std::string_view s, Pred pred, std::string_view replacement) {
  std::string out;
  bool inRun = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t start = i;
    const char32_t c = decodeUtf8(s, i);
    if (pred(c)) {
      if (!inRun) out += replacement;
      inRun = true;
    } else {
      out.append(s.substr(start, i - start));
      inRun = false;
    }
  }
  return out;
}

}  // namespace

std::string sanitizeFileName(std::string_view name, std::string_view fallback) {
  std::string s = jsTrim(name);
  s = collapseRuns(s, isForbidden, "-");
  s = collapseRuns(s, isJsWhitespace, " ");
  s = collapseRuns(s, [](char32_t c) { return c == '-'; }, "-");
  // The cut never splits a surrogate pair: half an emoji would make the name invalid.
  s = utf16Prefix(s, 120);
  return s.empty() ? std::string(fallback) : s;
}

}  // namespace lk::text
