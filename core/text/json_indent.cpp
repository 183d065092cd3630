// The one-pass JSON indenter.
#include "core/text/json_indent.h"

namespace lk::text {
namespace {

// This always breaks the line, unlike the stringify writer's newline; level 0 gets no padding.
void newline(std::string& out, int indent, int level) {
  out.push_back('\n');
  if (level > 0) out.append(static_cast<std::size_t>(indent * level), ' ');
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The next character that is not white space, from i on; '\0' at the end.
char peek(std::string_view s, std::size_t i) {
  while (i < s.size() && isSpace(s[i])) ++i;
  return i < s.size() ? s[i] : '\0';
}

}  // namespace

void appendIndentedJson(std::string& out, std::string_view s, int indent, int level) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    switch (c) {
      case '"': {
        // Copies the string whole, escapes included.
        std::size_t end = i + 1;
        while (end < s.size() && s[end] != '"') end += s[end] == '\\' ? 2 : 1;
        // The scan steps over the character after each backslash, so an escaped quote does not end
        // the string. For an unterminated string, the clamp keeps the copy inside the text.
        end = std::min(end, s.size() - 1);
        out.append(s.substr(i, end - i + 1));
        i = end;
        break;
      }
      case '{':
      case '[': {
        const char close = c == '{' ? '}' : ']';
        out.push_back(c);
        // An empty container, even one written as "[ ]", comes out as "[]". The scan jumps to its
        // closer without changing level.
        if (peek(s, i + 1) == close) {
          while (s[i] != close) ++i;
          out.push_back(close);
        } else {
          newline(out, indent, ++level);
        }
        break;
      }
      case '}':
      case ']':
        // The level drops before the break, so the closer lines up with the line that opened its
        // container.
        newline(out, indent, --level);
        out.push_back(c);
        break;
      case ',':
        out.push_back(',');
        newline(out, indent, level);
        break;
      case ':':
        out.append(": ");
        break;
      default:
        // Only white space between tokens is dropped here; string contents are copied in the quote
        // case and never reach this branch.
        if (!isSpace(c)) out.push_back(c);
        break;
    }
  }
}

}  // namespace lk::text
