// The world statistics report.
#include "core/worlds/statistics_report.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/statistics_buckets.h"
#include "core/worlds/statistics_suggestions.h"

namespace lk::worlds {
namespace {

constexpr std::size_t kMaxRelationTypes = 12;
constexpr std::size_t kMaxTopEntries = 8;

// One sort record serves all three ranked lists. id is a view into strings that outlive the sort.
// index points back into the source vector, except in relationDistribution, where it is 0 and id
// holds the name.
struct Ranked {
  std::int64_t count;
  std::string key;  // zhSortKey of the name or title
  std::string_view id;
  std::size_t index;
};

// Count descending, then collation key, then id. std::sort is not stable, so records equal on all
// three keys have no fixed relative order.
bool rankedBefore(const Ranked& a, const Ranked& b) {
  if (a.count != b.count) return a.count > b.count;
  if (a.key != b.key) return a.key < b.key;
  return a.id < b.id;
}

struct Degrees {
  std::int64_t incoming = 0;
  std::int64_t outgoing = 0;
};

// Every module is listed, including those with zero entries. Entries whose moduleId names no
// module are counted in the map but never output.
Json moduleDistribution(const std::vector<StatisticsModule>& modules, const std::vector<StatisticsEntry>& entries) {
  std::unordered_map<std::string_view, std::int64_t> counts;
  for (const auto& e : entries) ++counts[e.moduleId];
  std::vector<Ranked> ranked;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    const auto found = counts.find(modules[i].id);
    ranked.push_back({found == counts.end() ? 0 : found->second, text::zhSortKey(modules[i].name), modules[i].id, i});
  }
  std::sort(ranked.begin(), ranked.end(), rankedBefore);
  Json out = Json::array();
  for (const auto& r : ranked) {
    const auto& m = modules[r.index];
    out.push_back(Json{{"moduleId", m.id}, {"name", m.name}, {"count", r.count}, {"tone", m.tone}});
  }
  return out;
}

// Types are counted raw first, then trimmed and merged, so " 同盟 " and "同盟" add up under one name.
// Types that are blank after trimming are grouped as "未命名关系".
Json relationDistribution(const std::vector<const StatisticsRelation*>& counted) {
  // Most relations share a handful of stored types: trim each distinct one once.
  std::unordered_map<std::string_view, std::int64_t> byStored;
  for (const auto* r : counted) ++byStored[r->type];
  std::unordered_map<std::string, std::int64_t> byName;
  for (const auto& [stored, count] : byStored) {
    std::string name = text::jsTrim(stored);
    if (name.empty()) name = "未命名关系";
    byName[name] += count;
  }
  std::vector<Ranked> ranked;
  // id views the byName key, which lives until the output has been built.
  for (const auto& [name, count] : byName) ranked.push_back({count, text::zhSortKey(name), name, 0});
  std::sort(ranked.begin(), ranked.end(), rankedBefore);
  // Truncation comes after sorting, so the 12 highest-ranked names are kept.
  if (ranked.size() > kMaxRelationTypes) ranked.resize(kMaxRelationTypes);
  Json out = Json::array();
  for (const auto& r : ranked) out.push_back(Json{{"name", std::string(r.id)}, {"count", r.count}});
  return out;
}

std::string displayTitle(const StatisticsEntry& e) { return e.title.empty() ? "未命名条目" : e.title; }

// degrees runs parallel to entries, index for index. Entries with degree 0 never appear.
Json topConnected(const std::vector<StatisticsEntry>& entries, const std::vector<Degrees>& degrees,
                  const std::unordered_map<std::string_view, const StatisticsModule*>& moduleById) {
  std::vector<std::int64_t> all;
  for (const auto& d : degrees) {
    if (d.incoming + d.outgoing > 0) all.push_back(d.incoming + d.outgoing);
  }
  Json out = Json::array();
  if (all.empty()) return out;
  // Only entries at or above the eighth largest degree can make the list, so only they are keyed for
  // the collation order.
  const std::size_t nth = std::min(kMaxTopEntries, all.size()) - 1;
  std::nth_element(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(nth), all.end(), std::greater<>());
  const std::int64_t threshold = all[nth];
  std::vector<Ranked> ranked;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::int64_t degree = degrees[i].incoming + degrees[i].outgoing;
    if (degree > 0 && degree >= threshold) {
      ranked.push_back({degree, text::zhSortKey(displayTitle(entries[i])), entries[i].id, i});
    }
  }
  std::sort(ranked.begin(), ranked.end(), rankedBefore);
  if (ranked.size() > kMaxTopEntries) ranked.resize(kMaxTopEntries);
  for (const auto& r : ranked) {
    const auto& e = entries[r.index];
    const auto m = moduleById.find(e.moduleId);
    out.push_back(Json{{"entryId", e.id},
                       {"title", displayTitle(e)},
                       {"moduleName", m == moduleById.end() ? std::string("未知模块") : m->second->name},
                       {"degree", r.count},
                       {"incoming", degrees[r.index].incoming},
                       {"outgoing", degrees[r.index].outgoing}});
  }
  return out;
}

}  // namespace

// Indexes entries and modules by id, then makes one pass over relations, then one over index rows.
// The string_view keys point into the input vectors, which must stay unchanged during the call.
// With a duplicate entry id, emplace keeps the first index.
Json buildStatisticsReport(const std::vector<StatisticsModule>& modules, const std::vector<StatisticsEntry>& entries,
                           const std::vector<StatisticsRelation>& relations,
                           const std::vector<StatisticsIndexRow>& rows) {
  std::unordered_map<std::string_view, std::size_t> entryIndex;
  entryIndex.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) entryIndex.emplace(entries[i].id, i);
  std::unordered_map<std::string_view, const StatisticsModule*> moduleById;
  for (const auto& m : modules) moduleById.emplace(m.id, &m);

  std::vector<Degrees> degrees(entries.size());
  std::vector<const StatisticsRelation*> counted;
  for (const auto& r : relations) {
    const auto from = entryIndex.find(r.fromEntryId);
    const auto to = entryIndex.find(r.toEntryId);
    // A relation with an unknown end counts nowhere: not in degrees, the distribution or
    // relationCount. A relation from an entry to itself adds one outgoing and one incoming to it,
    // a degree of 2.
    if (from == entryIndex.end() || to == entryIndex.end()) continue;
    ++degrees[from->second].outgoing;
    ++degrees[to->second].incoming;
    counted.push_back(&r);
  }

  std::vector<bool> dated(entries.size(), false);
  std::vector<std::int64_t> days;
  std::int64_t timelineCount = 0;
  for (const auto& row : rows) {
    const auto e = entryIndex.find(row.entryId);
    if (e == entryIndex.end()) continue;
    // timelineCount counts rows, not entries, so an entry with two rows adds 2. A row without a
    // day still marks its entry as dated but adds no day to the buckets.
    ++timelineCount;
    dated[e->second] = true;
    if (row.day) days.push_back(*row.day);
  }

  StatisticsGaps gaps;
  gaps.entryCount = static_cast<std::int64_t>(entries.size());
  gaps.moduleCount = static_cast<std::int64_t>(modules.size());
  gaps.relationCount = static_cast<std::int64_t>(counted.size());
  gaps.timelineCount = timelineCount;
  std::int64_t totalTextLength = 0;
  const std::string* latest = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    totalTextLength += e.textLength;
    if (degrees[i].incoming + degrees[i].outgoing == 0) ++gaps.isolatedEntryCount;
    if (!e.described) ++gaps.undescribedEntryCount;
    if (!dated[i]) ++gaps.undatedEntryCount;
    // Compared as strings, so the result is the lexicographically greatest non-empty updatedAt. It
    // stays null when every entry lacks one.
    if (!e.updatedAt.empty() && (latest == nullptr || e.updatedAt > *latest)) latest = &e.updatedAt;
  }

  // The undescribed and undated counts go only to the suggestions, not to the summary.
  Json summary = {{"entryCount", gaps.entryCount},
                  {"moduleCount", gaps.moduleCount},
                  {"relationCount", gaps.relationCount},
                  {"timelineCount", gaps.timelineCount},
                  {"totalTextLength", totalTextLength},
                  {"isolatedEntryCount", gaps.isolatedEntryCount},
                  {"latestUpdatedAt", latest == nullptr ? Json() : Json(*latest)}};
  return Json{{"summary", std::move(summary)},
              {"moduleDistribution", moduleDistribution(modules, entries)},
              {"relationDistribution", relationDistribution(counted)},
              {"topConnectedEntries", topConnected(entries, degrees, moduleById)},
              {"timelineBuckets", timelineBuckets(days)},
              {"suggestions", statisticsSuggestions(gaps)}};
}

}  // namespace lk::worlds
