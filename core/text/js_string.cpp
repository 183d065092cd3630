// Strings as a JavaScript engine sees them.
#include "core/text/js_string.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace lk::text {

// Line terminators are included because trim removes them. U+2000 through U+200A are the Zs
// characters not listed among the cases.
bool isJsWhitespace(char32_t c) noexcept {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

char32_t decodeUtf8(std::string_view s, std::size_t& i) noexcept {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte sets how many continuation bytes follow and supplies its low bits. A stray
  // continuation byte or a lead from 0xF8 up decodes as U+FFFD.
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
  else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
  else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
  else { ++i; return 0xFFFD; }
  // A sequence cut off by the end of the text, or one with a bad continuation byte, consumes only
  // its lead byte, so the next byte is examined afresh. "\xC3" alone gives one U+FFFD.
  if (i + extra >= s.size()) { ++i; return 0xFFFD; }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) { ++i; return 0xFFFD; }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// The magnitude of c picks the 1 to 4 byte form; U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string jsTrim(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    std::size_t next = begin;
    if (!isJsWhitespace(decodeUtf8(s, next))) break;
    begin = next;
  }
  // end holds the byte offset just past the last non-white code point; for "a  " it stays 1. When
  // the text is all white space, begin reaches the end and the result is empty.
  std::size_t end = begin;
  std::size_t i = begin;
  while (i < s.size()) {
    const char32_t c = decodeUtf8(s, i);
    if (!isJsWhitespace(c)) end = i;
  }
  return std::string(s.substr(begin, end - begin));
}

bool isBlank(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (!isJsWhitespace(decodeUtf8(s, i))) return false;
  }
  return true;
}

std::string toLower(std::string_view s) {
  bool ascii = true;
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) { ascii = false; break; }
  }
  // Pure ASCII only needs A-Z mapped, which is all root-locale lowering does to it, so the ICU
  // round trip is skipped.
  if (ascii) {
    std::string out(s);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
  }
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  // The root locale keeps language-specific rules out, so the result does not change with the
  // process locale.
  u.toLower(icu::Locale::getRoot());
  std::string out;
  u.toUTF8String(out);
  return out;
}

// Trimming first means leading or trailing white space never makes two keys differ.
std::string comparisonKey(std::string_view s) { return toLower(jsTrim(s)); }

std::size_t utf16Length(std::string_view s) {
  // Code points from U+10000 up need a surrogate pair, so they count as two units.
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < s.size()) units += decodeUtf8(s, i) >= 0x10000 ? 2 : 1;
  return units;
}

std::string utf16Prefix(std::string_view s, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t next = i;
    const std::size_t width = decodeUtf8(s, next) >= 0x10000 ? 2 : 1;
    // A code point that would pass maxUnits stops the copy before it: "a😀" with maxUnits 2 gives
    // "a". An invalid byte counts as one unit, like its U+FFFD.
    if (units + width > maxUnits) break;
    units += width;
    i = next;
  }
  return std::string(s.substr(0, i));
}

}  // namespace lk::text
