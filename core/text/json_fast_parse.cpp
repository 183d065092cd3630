// The quick JSON reader. It walks the grammar once and builds the values in place; whenever the text
// leaves what it covers it gives up and parseJson reads the whole text again, so both always agree.
#include "core/text/json_fast_parse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/text/js_string.h"

namespace lk::text {
namespace {

// Far inside kMaxJsonDepth, so whatever the quick reader accepts the depth check accepts too.
constexpr std::size_t kQuickDepth = 64;
// A repeated member is looked for member by member (as the library does); wider objects go to it.
constexpr std::size_t kQuickMembers = 256;
// Integers of up to 18 digits cannot overflow 64 bits; longer ones go to the library's conversion.
constexpr std::size_t kQuickDigits = 18;
constexpr std::size_t kQuickFloatLength = 64;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool continuationIn(const unsigned char* p, const unsigned char* end, std::size_t i, unsigned lo, unsigned hi) {
  return p + i < end && p[i] >= lo && p[i] <= hi;
}

// The length of the well-formed UTF-8 sequence at p (no overlong forms, no surrogates, nothing past
// U+10FFFF), or 0: the same byte ranges the library accepts.
std::size_t utf8Sequence(const unsigned char* p, const unsigned char* end) {
  const unsigned c = p[0];
  if (c >= 0xC2 && c <= 0xDF) return continuationIn(p, end, 1, 0x80, 0xBF) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return continuationIn(p, end, 1, lo, hi) && continuationIn(p, end, 2, 0x80, 0xBF) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return continuationIn(p, end, 1, lo, hi) && continuationIn(p, end, 2, 0x80, 0xBF) &&
                   continuationIn(p, end, 3, 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}


class QuickReader {
 public:
  explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  // False when the text is invalid or leaves the covered shape; `out` is then unspecified.
  bool document(Json& out) {
    skipSpace();
    if (!value(out, 0)) return false;
    skipSpace();
    return p_ == end_;
  }

 private:
  const char* p_;
  const char* end_;

  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }

  bool value(Json& out, std::size_t depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return object(out, depth + 1);
      case '[': return array(out, depth + 1);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': return literal("true", out, Json(true));
      case 'f': return literal("false", out, Json(false));
      case 'n': return literal("null", out, Json(nullptr));
      default: return number(out);
    }
  }

  bool literal(std::string_view word, Json& out, Json given) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    out = std::move(given);
    return true;
  }

  bool object(Json& out, std::size_t depth) {
    if (depth > kQuickDepth) return false;
    ++p_;
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    skipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (p_ == end_ || *p_ != '"') return false;
      std::string key;
      if (!string(key)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
      Json member;
      if (!value(member, depth)) return false;
      // A repeated key keeps its first place and takes the last value, as the library's reader does.
      auto it = members.begin();
      while (it != members.end() && it->first != key) ++it;
      if (it != members.end()) {
        it->second = std::move(member);
      } else {
        if (members.size() >= kQuickMembers) return false;
        members.emplace_back(std::move(key), std::move(member));
      }
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != '}') return false;
      ++p_;
      return true;
    }
  }

  bool array(Json& out, std::size_t depth) {
    if (depth > kQuickDepth) return false;
    ++p_;
    out = Json::array();
    auto& elements = out.get_ref<Json::array_t&>();
    skipSpace();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      skipSpace();
      elements.emplace_back();
      if (!value(elements.back(), depth)) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != ']') return false;
      ++p_;
      return true;
    }
  }

  bool string(std::string& out) {
    ++p_;
    for (;;) {
      // A run of printable ASCII and well-formed UTF-8 is copied at once.
      const char* run = p_;
      while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c < 0x80) {
          ++p_;
          continue;
        }
        const std::size_t n =
            utf8Sequence(reinterpret_cast<const unsigned char*>(p_), reinterpret_cast<const unsigned char*>(end_));
        if (n == 0) return false;
        p_ += n;
      }
      out.append(run, p_);
      if (p_ == end_) return false;
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      if (*p_ != '\\') return false;  // a raw control character
      if (!escape(out)) return false;
    }
  }

  bool hex4(std::uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      out <<= 4;
      if (c >= '0' && c <= '9') {
        out |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        out |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        out |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  bool escape(std::string& out) {
    ++p_;
    if (p_ == end_) return false;
    switch (*p_++) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': {
        std::uint32_t cp = 0;
        if (!hex4(cp)) return false;
        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          std::uint32_t low = 0;
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
          p_ += 2;
          if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, cp);
        return true;
      }
      default: return false;
    }
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; integers become unsigned when not negative and
  // signed when negative, anything with a fraction or exponent a double read by strtod, as the
  // library does.
  bool number(Json& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ < end_ && isDigit(*p_)) ++p_;
    } else {
      return false;
    }
    const char* integerEnd = p_;
    bool integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !isDigit(*p_)) return false;
      while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !isDigit(*p_)) return false;
      while (p_ < end_ && isDigit(*p_)) ++p_;
    }
    if (integral) {
      const char* digits = start + (negative ? 1 : 0);
      if (static_cast<std::size_t>(integerEnd - digits) > kQuickDigits) return false;
      std::uint64_t v = 0;
      for (const char* d = digits; d < integerEnd; ++d) v = v * 10 + static_cast<std::uint64_t>(*d - '0');
      if (negative) {
        out = -static_cast<std::int64_t>(v);
      } else {
        out = v;
      }
      return true;
    }
    const auto length = static_cast<std::size_t>(p_ - start);
    if (length > kQuickFloatLength) return false;
    char buffer[kQuickFloatLength + 1];
    std::memcpy(buffer, start, length);
    buffer[length] = '\0';
    char* parsedEnd = nullptr;
    const double d = std::strtod(buffer, &parsedEnd);
    // A locale whose decimal mark is not "." stops strtod early; the library handles that case.
    if (parsedEnd != buffer + length || !std::isfinite(d)) return false;
    out = d;
    return true;
  }
};

}  // namespace

bool isCleanJsonText(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    if (*p < 0x20) return false;
    if (*p < 0x80) {
      ++p;
      continue;
    }
    const std::size_t n = utf8Sequence(p, end);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

std::optional<Json> parseJsonFast(std::string_view text) {
  Json out;
  if (QuickReader(text).document(out)) return out;
  return parseJson(text);
}

}  // namespace lk::text
