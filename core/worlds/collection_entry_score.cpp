// The main-entry chooser's search score.
#include "core/worlds/collection_entry_score.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cstring>

#include "core/text/js_string.h"

namespace lk::worlds {
namespace {

// On any ICU failure the input comes back unchanged, so search still works on un-normalised text.
std::string nfkc(std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status) || n == nullptr) return std::string(text);
  icu::UnicodeString out = n->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
  if (U_FAILURE(status)) return std::string(text);
  std::string utf8;
  out.toUTF8String(utf8);
  return utf8;
}

// A linear scan of the drop list, which includes the ASCII space; the list is the one the header
// spells out.
bool isCompactDropped(char32_t c) {
  static constexpr char32_t kDropped[] = {U'·', U'・', U',', U'，', U'、', U'。', U'.', U':', U'：', U';', U'；', U'|', U'｜',
                                          U'/', U'\\', U'-', U'_', U'—', U'(', U')', U'（', U'）', U'[', U']', U'【', U'】',
                                          U'「', U'」', U'『', U'』', U'"', U'\'', U'“', U'”', U'‘', U'’', U' '};
  for (const char32_t d : kDropped) {
    if (c == d) return true;
  }
  return false;
}

// memmem rather than std::string::find: in Chinese text the first byte of a character recurs almost
// everywhere, and find's first-byte scan then stops at nearly every position.
bool contains(const std::string& haystack, const std::string& needle) {
  // An empty needle never matches, so an empty compact form (a query of only punctuation) adds no
  // points.
  return !needle.empty() && ::memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

}  // namespace

std::string normaliseSearchText(std::string_view text) {
  const std::string lowered = text::toLower(nfkc(text));
  std::string out;
  bool space = false;
  for (std::size_t i = 0; i < lowered.size();) {
    const char32_t c = text::decodeUtf8(lowered, i);
    if (text::isJsWhitespace(c)) {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    text::appendUtf8(out, c);
  }
  return out;
}

std::string compactOfNormal(const std::string& normal) {
  std::string out;
  for (std::size_t i = 0; i < normal.size();) {
    const char32_t c = text::decodeUtf8(normal, i);
    if (!isCompactDropped(c)) text::appendUtf8(out, c);
  }
  return out;
}

std::string compactSearchText(std::string_view text) { return compactOfNormal(normaliseSearchText(text)); }

PreparedQuery prepareQuery(std::string_view query) {
  PreparedQuery q;
  q.normal = normaliseSearchText(query);
  q.compact = compactOfNormal(q.normal);
  // Words are split on single spaces, which normalisation guarantees. An empty normal string
  // yields no words.
  for (std::size_t start = 0; start <= q.normal.size();) {
    const std::size_t end = q.normal.find(' ', start);
    const std::string word = q.normal.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!word.empty()) q.words.emplace_back(word, compactOfNormal(word));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return q;
}

PreparedEntryTexts prepareEntryTexts(const ScoredEntryTexts& entry) {
  PreparedEntryTexts out;
  out.title = normaliseSearchText(entry.title);
  out.titleCompact = compactOfNormal(out.title);
  out.moduleName = normaliseSearchText(entry.moduleName);
  out.searchText = normaliseSearchText(entry.searchText);
  out.searchCompact = compactOfNormal(out.searchText);
  return out;
}

// Points add up across the rules. Example: a query equal to a title scores 160 + 110, plus 70 when
// the search text contains it as well.
int scorePrepared(const PreparedQuery& q, const PreparedEntryTexts& e) {
  if (q.normal.empty()) return 1;
  int score = 0;
  // The non-empty guard keeps a punctuation-only query from matching every title whose compact
  // form is empty.
  if (e.title == q.normal || (!q.compact.empty() && e.titleCompact == q.compact)) score += 160;
  if (contains(e.title, q.normal) || contains(e.titleCompact, q.compact)) score += 110;
  if (contains(e.moduleName, q.normal)) score += 45;
  if (contains(e.searchText, q.normal) || contains(e.searchCompact, q.compact)) score += 70;
  // The all-words bonus applies only to queries of two or more words; a single word would
  // double-count the +70 rule.
  if (q.words.size() > 1) {
    bool all = true;
    for (const auto& [normal, compact] : q.words) {
      if (!contains(e.searchText, normal) && !contains(e.searchCompact, compact)) all = false;
    }
    if (all) score += 35;
  }
  return score;
}

int scoreEntryForQuery(std::string_view query, const ScoredEntryTexts& entry) {
  return scorePrepared(prepareQuery(query), prepareEntryTexts(entry));
}

}  // namespace lk::worlds
