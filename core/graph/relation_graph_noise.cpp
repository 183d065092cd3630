// The noise levels 重点, 均衡 and 完整.
#include "core/graph/relation_graph_noise.h"

namespace lk::graph {
namespace {

std::vector<std::size_t> firstWithDegree(const std::vector<std::size_t>& shown, const std::vector<int>& degree, int least,
                                         std::size_t cap) {
  std::vector<std::size_t> out;
  for (const std::size_t i : shown) {
    if (out.size() == cap) break;
    if (degree[i] >= least) out.push_back(i);
  }
  return out;
}

}  // namespace

std::vector<std::size_t> reduceNoise(const GraphSource& source, const std::vector<std::size_t>& shown,
                                     const std::vector<std::size_t>& passing, const RelationGraphQuery& query) {
  if (query.noise == "full") return shown;
  std::vector<int> degree(source.entries.size(), 0);
  for (const std::size_t p : passing) {
    const GraphRelation& r = *source.relations[p];
    ++degree[r.fromAt];
    if (r.toAt != r.fromAt) ++degree[r.toAt];
  }
  if (query.noise == "focus") {
    // A selection counts while its entry is visible, shown or not (a search or range change keeps it):
    // the nodes are then the shown entries among it and its neighbours.
    const std::size_t selected = source.entryAt(query.selectedId);
    if (selected != GraphSource::kNoEntry) {
      std::vector<char> near(source.entries.size(), 0);
      near[selected] = 1;
      for (const std::size_t p : passing) {
        const GraphRelation& r = *source.relations[p];
        if (r.fromAt == selected) near[r.toAt] = 1;
        if (r.toAt == selected) near[r.fromAt] = 1;
      }
      std::vector<std::size_t> out;
      for (const std::size_t i : shown) {
        if (near[i]) out.push_back(i);
      }
      return out;
    }
    if (shown.size() <= kNoiseFreeEntries) return shown;
    return firstWithDegree(shown, degree, 2, kFocusCap);
  }
  if (shown.size() <= kNoiseFreeEntries) return shown;
  return firstWithDegree(shown, degree, query.range == "all" ? 0 : 1, kBalancedCap);
}

}  // namespace lk::graph
