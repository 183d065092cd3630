// The search score of the setting packs' main-entry chooser: texts normalised by NFKC, lower-cased,
// with white space collapsed, and a compact form without spaces and common punctuation.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lk::worlds {

// NFKC, lower case, runs of white space (the ideographic space included) to one space, trimmed.
std::string normaliseSearchText(std::string_view text);
// The normalised text without spaces and the punctuation · ・ , ， 、 。 . : ： ; ； | ｜ / \ - _ — ( ) （ ）
// [ ] 【 】 「 」 『 』 " ' “ ” ‘ ’.
std::string compactSearchText(std::string_view text);
// The compact form of a text already normalised.
std::string compactOfNormal(const std::string& normal);

struct ScoredEntryTexts {
  std::string title;
  std::string moduleName;
  // Title, summary, notes, tags joined by spaces, module name and the field values' search text.
  std::string searchText;
};

// 1 for an empty query; else 160 when the title equals the query (or the compact forms are equal),
// + 110 when the title contains it (either form), + 45 when the module name contains it, + 70 when the
// search text contains it (either form), + 35 when a query of several words has every word in the
// search text (normalised or compact).
int scoreEntryForQuery(std::string_view query, const ScoredEntryTexts& entry);

// A query normalised once for scoring many entries.
struct PreparedQuery {
  std::string normal, compact;
  std::vector<std::pair<std::string, std::string>> words;  // normal and compact form of each word
};
PreparedQuery prepareQuery(std::string_view query);

// An entry's texts normalised once, so that a chooser query over a whole world only compares.
struct PreparedEntryTexts {
  std::string title, titleCompact, moduleName, searchText, searchCompact;
};
PreparedEntryTexts prepareEntryTexts(const ScoredEntryTexts& entry);

// The same score as scoreEntryForQuery over prepared forms.
int scorePrepared(const PreparedQuery& query, const PreparedEntryTexts& entry);

}  // namespace lk::worlds
