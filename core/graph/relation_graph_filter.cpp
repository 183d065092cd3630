// The graph's filters.
#include "core/graph/relation_graph_filter.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

// Lower-cased titles and summaries, made only for the entries a search looks at.
class LowerTexts {
 public:
  explicit LowerTexts(const GraphSource& s) : source_(s), title_(s.entries.size()), summary_(s.entries.size()) {}
  const std::string& title(std::size_t i) { return get(title_, i, source_.entries[i].title); }
  const std::string& summary(std::size_t i) { return get(summary_, i, source_.entries[i].summary); }

 private:
  static const std::string& get(std::vector<std::optional<std::string>>& cache, std::size_t i, const std::string& raw) {
    if (!cache[i]) cache[i] = text::toLower(raw);
    return *cache[i];
  }
  const GraphSource& source_;
  std::vector<std::optional<std::string>> title_, summary_;
};

bool contains(const std::string& haystack, const std::string& needle) { return haystack.find(needle) != std::string::npos; }

}  // namespace

std::string searchNeedle(const std::string& search) { return text::toLower(text::jsTrim(search)); }

GraphFilterResult filterGraph(const GraphSource& source, const RelationGraphQuery& query,
                              const std::unordered_map<std::string, std::vector<std::string>>& searchTexts) {
  GraphFilterResult out;
  // Type choices come from every relation of the chosen category, before any other filter.
  std::set<std::string> names;
  for (const auto& r : source.relations) {
    if (query.category != "all" && r.category != query.category) continue;
    std::string t = text::jsTrim(r.type);
    if (!t.empty()) names.insert(std::move(t));
  }
  out.typeOptions.assign(names.begin(), names.end());
  std::stable_sort(out.typeOptions.begin(), out.typeOptions.end(),
                   [](const std::string& a, const std::string& b) { return text::compareZh(a, b) < 0; });
  if (query.type != "all" && names.count(query.type)) out.type = query.type;

  const std::string q = searchNeedle(query.search);
  const bool allModules = query.moduleId == "all";
  LowerTexts lower(source);
  std::vector<char> connected(source.entries.size(), 0);
  for (std::size_t i = 0; i < source.relations.size(); ++i) {
    const GraphRelation& r = source.relations[i];
    const auto from = source.entryIndex.find(r.from);
    const auto to = source.entryIndex.find(r.to);
    if (from == source.entryIndex.end() || to == source.entryIndex.end()) continue;
    if (query.source == "manual" && r.reference) continue;
    if (query.source == "reference" && !r.reference) continue;
    if (query.category != "all" && r.category != query.category) continue;
    if (out.type != "all" && text::jsTrim(r.type) != out.type) continue;
    const GraphEntry& a = source.entries[from->second];
    const GraphEntry& b = source.entries[to->second];
    if (!allModules && a.moduleId != query.moduleId && b.moduleId != query.moduleId) continue;
    if (!q.empty()) {
      const bool hit = contains(lower.title(from->second), q) || contains(lower.summary(from->second), q) ||
                       contains(lower.title(to->second), q) || contains(lower.summary(to->second), q) ||
                       contains(text::toLower(r.type), q) || contains(text::toLower(r.fromRoleLabel), q) ||
                       contains(text::toLower(r.toRoleLabel), q) || contains(text::toLower(r.note), q);
      if (!hit) continue;
    }
    out.passing.push_back(i);
    connected[from->second] = 1;
    connected[to->second] = 1;
  }

  for (std::size_t i = 0; i < source.entries.size(); ++i) {
    const GraphEntry& e = source.entries[i];
    const bool linked = connected[i] != 0;
    if (query.range != "all" && !linked) continue;
    if (!allModules && e.moduleId != query.moduleId && !(query.scope == "related" && linked)) continue;
    if (!q.empty() && !linked) {
      bool hit = contains(lower.title(i), q) || contains(lower.summary(i), q);
      if (!hit) {
        if (const auto t = searchTexts.find(e.id); t != searchTexts.end()) {
          hit = std::any_of(t->second.begin(), t->second.end(), [&](const std::string& s) { return contains(s, q); });
        }
      }
      if (!hit) continue;
    }
    out.shown.push_back(i);
  }
  return out;
}

}  // namespace lk::graph
