// Field keys.
#include "core/worlds/field_keys.h"

#include <set>

#include "core/text/js_string.h"

namespace lk::worlds {
namespace {

// Only ASCII letters and digits count; a decoded non-ASCII letter never matches here, so callers
// treat it like any other symbol.
bool asciiAlnum(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A non-array list gives an empty set, so every candidate key counts as free; keys are trimmed
// before they are compared.
std::set<std::string> keysOf(const Json& fields) {
  std::set<std::string> keys;
  if (!fields.is_array()) return keys;
  for (const auto& f : fields) {
    if (f.is_object()) keys.insert(text::jsTrim(textOf(f, "key")));
  }
  return keys;
}

// A non-array counts as zero fields, so the fallback key then becomes "field_1".
std::size_t countOf(const Json& fields) { return fields.is_array() ? fields.size() : 0; }

}  // namespace

// Locking needs both a positive entry count and the id among the stored module's fields. A field
// that is only in the draft stays editable, and so does any field when the count is zero or
// negative.
bool isKeyLocked(const Json& storedModule, std::int64_t entryCount, const std::string& fieldId) {
  if (entryCount <= 0 || !storedModule.is_object()) return false;
  const auto fields = storedModule.find("fields");
  if (fields == storedModule.end() || !fields->is_array()) return false;
  for (const auto& f : *fields) {
    if (textOf(f, "id") == fieldId) return true;
  }
  return false;
}

std::string keyFromLabel(std::string_view label) {
  const std::string trimmed = text::jsTrim(label);
  std::string out;
  bool inRun = false;  // inside a run of white space and hyphens, which becomes one "_"
  // decodeUtf8 moves i past the whole character, so the loop steps by code points, not bytes.
  for (std::size_t i = 0; i < trimmed.size();) {
    const char32_t c = text::decodeUtf8(trimmed, i);
    if (c == '-' || text::isJsWhitespace(c)) {
      if (!inRun) out += '_';
      inRun = true;
    } else if (asciiAlnum(c) || c == '_') {
      // An "_" in the label is kept as it is and ends a run, so "a _ b" gives "a___b".
      out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      inRun = false;
    }
    // Any other character is dropped without ending a run: "a - 龙 - b" gives "a_b".
  }
  // Strips underscores at both ends; a label made only of spaces, hyphens or symbols ends up empty
  // here.
  const auto first = out.find_first_not_of('_');
  if (first == std::string::npos) return {};
  const auto last = out.find_last_not_of('_');
  return out.substr(first, last - first + 1);
}

std::string generateKey(std::string_view label, const Json& fields) {
  std::string base = keyFromLabel(label);
  // With three fields and a label such as "!!", the base is "field_4"; if that is taken, the
  // result is "field_4_2".
  if (base.empty()) base = "field_" + std::to_string(countOf(fields) + 1);
  const auto taken = keysOf(fields);
  if (!taken.count(base)) return base;
  // The taken set is finite, so some suffix is always free and the loop ends.
  for (int n = 2;; ++n) {
    std::string candidate = base + "_" + std::to_string(n);
    if (!taken.count(candidate)) return candidate;
  }
}

std::string duplicateKey(std::string_view sourceKey, const Json& fields) {
  std::string base;
  for (std::size_t i = 0; i < sourceKey.size();) {
    const char32_t c = text::decodeUtf8(sourceKey, i);
    // Unlike keyFromLabel, there is no trimming, lower-casing or run merging: each non-ASCII code
    // point becomes one "_". For example, a two-character Chinese key gives base "__" and
    // candidate "___copy".
    base += asciiAlnum(c) || c == '_' ? static_cast<char>(c) : '_';
  }
  if (base.empty()) base = "field";
  const auto taken = keysOf(fields);
  std::string candidate = base + "_copy";
  // With "a_copy" and "a_copy_2" taken, this yields "a_copy_3".
  for (int n = 2; taken.count(candidate); ++n) candidate = base + "_copy_" + std::to_string(n);
  return candidate;
}

const Json* fieldWithKey(const Json& fields, std::string_view key, std::string_view exceptId) {
  const std::string wanted = text::jsTrim(key);
  if (wanted.empty() || !fields.is_array()) return nullptr;
  for (const auto& f : fields) {
    // An empty exceptId skips no field; passing a field's own id lets a rename check its key
    // without matching itself.
    if (!f.is_object() || (!exceptId.empty() && textOf(f, "id") == exceptId)) continue;
    if (text::jsTrim(textOf(f, "key")) == wanted) return &f;
  }
  return nullptr;
}

std::string duplicateKeyMessage(std::string_view key, const Json& holder) {
  const std::string label = text::jsTrim(textOf(holder, "label"));
  // A blank label is replaced by the unnamed-field wording, so the message never shows empty
  // quotes.
  return "内部标识“" + text::jsTrim(key) + "”已被“" + (label.empty() ? "未命名填写项" : label) + "”使用，请换一个。";
}

}  // namespace lk::worlds
