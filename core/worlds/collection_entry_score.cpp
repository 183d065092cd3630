// The main-entry chooser's search score.
#include "core/worlds/collection_entry_score.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <vector>

#include "core/text/js_string.h"

namespace lk::worlds {
namespace {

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

bool isCompactDropped(char32_t c) {
  static constexpr char32_t kDropped[] = {U'·', U'・', U',', U'，', U'、', U'。', U'.', U':', U'：', U';', U'；', U'|', U'｜',
                                          U'/', U'\\', U'-', U'_', U'—', U'(', U')', U'（', U'）', U'[', U']', U'【', U'】',
                                          U'「', U'」', U'『', U'』', U'"', U'\'', U'“', U'”', U'‘', U'’', U' '};
  for (const char32_t d : kDropped) {
    if (c == d) return true;
  }
  return false;
}

bool contains(const std::string& haystack, const std::string& needle) {
  return !needle.empty() && haystack.find(needle) != std::string::npos;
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

std::string compactSearchText(std::string_view text) {
  const std::string normal = normaliseSearchText(text);
  std::string out;
  for (std::size_t i = 0; i < normal.size();) {
    const char32_t c = text::decodeUtf8(normal, i);
    if (!isCompactDropped(c)) text::appendUtf8(out, c);
  }
  return out;
}

int scoreEntryForQuery(std::string_view query, const ScoredEntryTexts& entry) {
  const std::string q = normaliseSearchText(query);
  if (q.empty()) return 1;
  const std::string qc = compactSearchText(query);
  const std::string title = normaliseSearchText(entry.title), titleC = compactSearchText(entry.title);
  const std::string module = normaliseSearchText(entry.moduleName);
  const std::string search = normaliseSearchText(entry.searchText), searchC = compactSearchText(entry.searchText);
  int score = 0;
  if (title == q || (!qc.empty() && titleC == qc)) score += 160;
  if (contains(title, q) || contains(titleC, qc)) score += 110;
  if (contains(module, q)) score += 45;
  if (contains(search, q) || contains(searchC, qc)) score += 70;
  std::vector<std::string> words;
  for (std::size_t start = 0; start <= q.size();) {
    const std::size_t end = q.find(' ', start);
    const std::string word = q.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!word.empty()) words.push_back(word);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (words.size() > 1) {
    bool all = true;
    for (const auto& w : words) {
      if (!contains(search, w) && !contains(searchC, compactSearchText(w))) all = false;
    }
    if (all) score += 35;
  }
  return score;
}

}  // namespace lk::worlds
