// The orders the world dossier lists things in: modules, entries and the folders (and entry
// placements) of a module's entry tree. The folder order is the document's own: unlike the tree's
// display order it never looks at createdAt.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/text/collation.h"
#include "core/text/json.h"

namespace lk::exchange {

// sortOrder ascending (a module without a numeric sortOrder after all that have one), then name in
// Chinese collation, then id.
std::vector<const Json*> sortModulesForDocument(const std::vector<const Json*>& modules);

// sortOrder ascending (missing or non-numeric last), then title in Chinese collation, then updatedAt
// newest first, then id.
std::vector<const Json*> sortEntriesForDocument(const std::vector<const Json*>& entries);

// The document folder order of tree nodes: sortOrder ascending (missing or non-numeric counts as 0),
// then title in Chinese collation, then id.
std::vector<const Json*> sortNodesForDocument(const std::vector<const Json*>& nodes);

// Sorts by `before`, then, among items `before` leaves equal, by the Chinese collation of `textOf`,
// then by `after`. The collation key is made only for items that tie on `before`: positions and days
// usually decide alone, and a collation key costs far more than a comparison of numbers. Stable.
template <typename T, typename Before, typename TextOf, typename After>
void sortWithCollation(std::vector<T>& items, Before before, TextOf textOf, After after) {
  std::stable_sort(items.begin(), items.end(), before);
  std::vector<std::pair<std::string, T>> run;
  for (std::size_t i = 0; i < items.size();) {
    std::size_t j = i + 1;
    while (j < items.size() && !before(items[i], items[j])) ++j;
    if (j - i > 1) {
      run.clear();
      for (std::size_t k = i; k < j; ++k) run.emplace_back(text::zhSortKey(textOf(items[k])), std::move(items[k]));
      std::stable_sort(run.begin(), run.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return after(a.second, b.second);
      });
      for (std::size_t k = i; k < j; ++k) items[k] = std::move(run[k - i].second);
    }
    i = j;
  }
}

}  // namespace lk::exchange
