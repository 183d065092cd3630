// Strings as a JavaScript engine sees them: ECMAScript white space, Unicode case, UTF-16 lengths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lk::text {

// The set String.prototype.trim removes: TAB VT FF SP NBSP BOM, every Zs character, LF CR LS PS.
bool isJsWhitespace(char32_t c) noexcept;

// String.prototype.trim on UTF-8 text. Invalid bytes are kept as they are.
std::string jsTrim(std::string_view s);

// True when nothing but ECMAScript white space is left.
bool isBlank(std::string_view s);

// Full Unicode default lower-casing (the root locale), as toLowerCase does.
std::string toLower(std::string_view s);

// jsTrim followed by toLower: the key under which names, tags and duplicates are compared.
std::string comparisonKey(std::string_view s);

// Length in UTF-16 code units, as .length counts.
std::size_t utf16Length(std::string_view s);

// The longest prefix of at most maxUnits UTF-16 code units that never splits a surrogate pair.
std::string utf16Prefix(std::string_view s, std::size_t maxUnits);

// Decodes one code point at byte offset i and advances i; invalid bytes decode as U+FFFD one byte each.
char32_t decodeUtf8(std::string_view s, std::size_t& i) noexcept;

// Appends the UTF-8 form of c.
void appendUtf8(std::string& out, char32_t c);

}  // namespace lk::text
