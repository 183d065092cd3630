// The graph's filters.
#include "core/graph/relation_graph_filter.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

// memmem skips along the text by pairs of bytes; find() stops at every byte equal to the needle's first,
// which in Chinese text (lead bytes shared by thousands of characters) is most of them.
bool contains(const std::string& haystack, const std::string& needle) {
  return memmem(haystack.data(), haystack.size(), needle.data(), needle.size()) != nullptr;
}

}  // namespace

std::string searchNeedle(const std::string& search) { return text::toLower(text::jsTrim(search)); }

GraphFilterResult filterGraph(const GraphSource& source, const RelationGraphQuery& query) {
  GraphFilterResult out;
  // The query's choices read once, not once per relation.
  const bool anyCategory = query.category == "all";
  const bool manualOnly = query.source == "manual";
  const bool referencesOnly = query.source == "reference";
  const bool linkedOnly = query.range != "all";
  const bool relatedScope = query.scope == "related";

  // Type choices come from every relation of the chosen category, before any other filter. Names in
  // byte order first, so that names the Chinese order ties keep one order.
  std::unordered_set<std::string_view> names;
  for (const GraphRelation* r : source.relations) {
    if (!anyCategory && r->category != query.category) continue;
    if (!r->trimmedType.empty()) names.insert(r->trimmedType);
  }
  out.typeOptions.assign(names.begin(), names.end());
  std::sort(out.typeOptions.begin(), out.typeOptions.end());
  std::stable_sort(out.typeOptions.begin(), out.typeOptions.end(),
                   [](const std::string& a, const std::string& b) { return text::compareZh(a, b) < 0; });
  if (query.type != "all" && names.count(query.type)) out.type = query.type;
  const bool anyType = out.type == "all";

  const std::string q = searchNeedle(query.search);
  const bool allModules = query.moduleId == "all";
  std::vector<char> connected(source.entries.size(), 0);
  // Whether an entry's title or summary holds the search, worked out once per entry (an entry is
  // at the end of several relations, and is asked again below when it has none).
  enum : char { kUnknown, kNo, kYes };
  std::vector<char> textHit(q.empty() ? 0 : source.entries.size(), kUnknown);
  const auto titleOrSummaryHit = [&](std::size_t at) {
    char& hit = textHit[at];
    if (hit == kUnknown) {
      const GraphEntry& e = *source.entries[at];
      hit = contains(e.lowerTitle, q) || contains(e.lowerSummary, q) ? kYes : kNo;
    }
    return hit == kYes;
  };
  for (std::size_t i = 0; i < source.relations.size(); ++i) {
    const GraphRelation& r = *source.relations[i];
    if (manualOnly && r.reference) continue;
    if (referencesOnly && !r.reference) continue;
    if (!anyCategory && r.category != query.category) continue;
    if (!anyType && r.trimmedType != out.type) continue;
    if (!allModules && source.entries[r.fromAt]->moduleId != query.moduleId &&
        source.entries[r.toAt]->moduleId != query.moduleId) {
      continue;
    }
    if (!q.empty()) {
      const bool hit = titleOrSummaryHit(r.fromAt) || titleOrSummaryHit(r.toAt) || contains(r.lowerType, q) ||
                       contains(r.lowerFromRoleLabel, q) || contains(r.lowerToRoleLabel, q) || contains(r.lowerNote, q);
      if (!hit) continue;
    }
    out.passing.push_back(i);
    connected[r.fromAt] = 1;
    connected[r.toAt] = 1;
  }

  for (std::size_t i = 0; i < source.entries.size(); ++i) {
    const GraphEntry& e = *source.entries[i];
    const bool linked = connected[i] != 0;
    if (linkedOnly && !linked) continue;
    if (!allModules && e.moduleId != query.moduleId && !(relatedScope && linked)) continue;
    if (!q.empty() && !linked) {
      const bool hit = titleOrSummaryHit(i) ||
                       std::any_of(e.lowerNotesAndTags.begin(), e.lowerNotesAndTags.end(),
                                   [&](const std::string& s) { return contains(s, q); });
      if (!hit) continue;
    }
    out.shown.push_back(i);
  }
  return out;
}

}  // namespace lk::graph
