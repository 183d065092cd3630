// The workspace's global search over the open world's visible entries, modules and tags.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::shell {

struct SearchResult {
  std::string id;
  std::string type;  // "entry", "module" or "tag"
  std::string title;
  std::string meta;  // the second line
  std::optional<std::string> moduleId;
  std::optional<std::string> tagName;
  int score = 0;
};

struct SearchResults {
  std::vector<SearchResult> results;  // entries, then modules, then tags; at most 12
  int entryCount = 0;
  int moduleCount = 0;
  int tagCount = 0;
};

// Scores the visible entries and modules against the keyword (trimmed and lower-cased): entries by
// title, tags and all their text; modules by name and their text; tags by name. Best first with the
// documented tie-breaks; at most 6 entries, 4 modules and 6 tags, 12 in all. An empty keyword finds
// nothing.
SearchResults searchWorkspace(const std::string& query, const std::vector<Json>& visibleModules,
                              const std::vector<Json>& visibleEntries);

Json toJson(const SearchResults& r);

// Every value of a field value as text, flattened: strings as they are, numbers as JavaScript prints
// them, booleans as true/false, lists and objects by their values.
void appendValueTexts(const Json& value, std::vector<std::string>& out);

}  // namespace lk::shell
