// A forward scan over one JSON object's members; string bodies are skipped with memchr, so a 20 MB
// base64 value costs a couple of milliseconds rather than a parse.
#include "core/maps/asset_record_scan.h"

#include <cstring>
#include <string>

namespace lk::maps {
namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }

  void skipSpace() {
    while (!atEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) ++pos_;
  }

  bool take(char c) {
    if (peek() != c) return false;
    ++pos_;
    return true;
  }

  // At an opening quote: moves past the closing one and gives the raw body; `escaped` tells whether
  // a backslash occurred in it. False when the string never closes.
  bool string(std::string_view& body, bool& escaped) {
    if (!take('"')) return false;
    const std::size_t start = pos_;
    escaped = false;
    const char* base = text_.data();
    while (pos_ < text_.size()) {
      const std::size_t left = text_.size() - pos_;
      const void* quote = std::memchr(base + pos_, '"', left);
      const std::size_t quoteAt = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) - base) : text_.size();
      const void* slash = std::memchr(base + pos_, '\\', quoteAt - pos_);
      if (slash == nullptr) {
        if (quote == nullptr) return false;
        body = text_.substr(start, quoteAt - start);
        pos_ = quoteAt + 1;
        return true;
      }
      // An escape: the character after the backslash is never the string's end.
      escaped = true;
      pos_ = static_cast<std::size_t>(static_cast<const char*>(slash) - base) + 2;
    }
    return false;
  }

  // Moves past one value of any kind; objects and arrays are walked by counting their brackets.
  bool value() {
    std::string_view ignored;
    bool escaped = false;
    const char first = peek();
    if (first == '"') return string(ignored, escaped);
    if (first == '{' || first == '[') {
      // The closers still owed, innermost last: a heap string rather than the call stack.
      std::string open;
      while (!atEnd()) {
        const char c = peek();
        if (c == '"') {
          if (!string(ignored, escaped)) return false;
          continue;
        }
        ++pos_;
        if (c == '{') open.push_back('}');
        if (c == '[') open.push_back(']');
        if (c == '}' || c == ']') {
          if (open.empty() || open.back() != c) return false;
          open.pop_back();
          if (open.empty()) return true;
        }
      }
      return false;
    }
    // A number, true, false or null: up to the next delimiter.
    const std::size_t start = pos_;
    while (!atEnd()) {
      const char c = peek();
      if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r') break;
      ++pos_;
    }
    return pos_ > start;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::string_view> plainStringMember(std::string_view objectText, std::string_view key) {
  Scanner s(objectText);
  s.skipSpace();
  if (!s.take('{')) return std::nullopt;
  s.skipSpace();
  if (s.take('}')) return std::nullopt;
  for (;;) {
    s.skipSpace();
    std::string_view name;
    bool nameEscaped = false;
    if (!s.string(name, nameEscaped)) return std::nullopt;
    s.skipSpace();
    if (!s.take(':')) return std::nullopt;
    s.skipSpace();
    // A key written with escapes is compared by its raw text, so it never matches a plain key: the
    // records this reads are written by the store, whose keys are plain.
    if (!nameEscaped && name == key) {
      if (s.peek() != '"') return std::nullopt;
      std::string_view body;
      bool escaped = false;
      if (!s.string(body, escaped) || escaped) return std::nullopt;
      return body;
    }
    if (!s.value()) return std::nullopt;
    s.skipSpace();
    if (s.take(',')) continue;
    return std::nullopt;
  }
}

}  // namespace lk::maps
