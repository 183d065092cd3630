// Side panel and relation tree of the graph.
#include "core/graph/relation_graph_readings.h"

#include <algorithm>
#include <array>

#include "core/graph/relation_categories.h"
#include "core/graph/relation_reading.h"
#include "core/graph/relation_terms.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

// Returns a reference, so an id that is not a visible entry yields a function-level static empty
// string rather than a temporary; callers may keep the reference for the whole call.
const std::string& titleOf(const GraphSource& source, const std::string& id) {
  static const std::string none;
  const std::size_t at = source.entryAt(id);
  return at == GraphSource::kNoEntry ? none : source.entries[at]->title;
}

// The relation reads as outgoing when its `from` is the entry; for a relation from the entry to
// itself that holds too, and `otherId` is then the entry's own id.
Json readingItem(const GraphSource& source, const GraphRelation& r, const std::string& entryId, const Json& catalog) {
  const bool outgoing = r.from == entryId;
  const std::string& otherId = outgoing ? r.to : r.from;
  const std::string& otherTitle = titleOf(source, otherId);
  // The reading takes the stored record shape from `record()`, both titles and the catalogue, so
  // the badge and sentences follow the catalogue of this answer.
  const RelationReading reading =
      describeRelationForEntry(r.record(), entryId, titleOf(source, entryId), otherTitle, &catalog);
  // A blank type after trimming reads as "关联"; `typeLine` below is filled only when the reading's
  // semantic label differs from this type, so a label that already is the type is not said twice.
  std::string type = text::jsTrim(r.type);
  if (type.empty()) type = "关联";
  return {{"relationId", r.id},
          {"otherId", otherId},
          {"otherTitle", otherTitle},
          {"direction", reading.direction},
          {"badge", reading.badge},
          {"semanticSentence", reading.semanticSentence},
          {"directionLine", "方向：" + reading.directionSummary},
          {"reverseNote", reading.direction == "incoming" && !reading.hasReverseLabel
                              ? "这是反向引用，语义仍按原始方向读取：" + reading.recordedSentence
                              : std::string()},
          {"typeLine", reading.semanticLabel != type ? "关系类型：" + type : std::string()},
          {"termSummary", graphTermSummary(r)},
          {"note", text::jsTrim(r.note)},
          {"reference", r.reference}};
}

}  // namespace

// Example: role "队长", status "current", start "2001", blank end gives "职位/身份：队长；状态：<label of
// current>；任期：2001 ~ 至今"; any status other than current, former or vacant is treated as unknown
// and leaves the status part out.
std::string graphTermSummary(const GraphRelation& r) {
  std::vector<std::string> parts;
  if (!text::isBlank(r.roleName)) parts.push_back("职位/身份：" + r.roleName);
  const std::string status = r.termStatus == "current" || r.termStatus == "former" || r.termStatus == "vacant"
                                 ? r.termStatus
                                 : "unknown";
  if (status != "unknown") parts.push_back("状态：" + termStatusLabel(status));
  if (!text::isBlank(r.termStartText) || !text::isBlank(r.termEndText)) {
    const std::string open = status == "current" ? "至今" : "未知";
    parts.push_back("任期：" + (text::isBlank(r.termStartText) ? std::string("未知") : r.termStartText) + " ~ " +
                    (text::isBlank(r.termEndText) ? open : r.termEndText));
  }
  std::string out;
  // The "；" separator goes before every part except the first, so one part has no separator and no
  // parts give "".
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "；" : "") + parts[i];
  return out;
}

// Each relation goes into one of five fixed groups by its category's position (1 to 5, hence the
// minus one); relations with neither end at the entry are skipped, and one with both ends there is
// read once.
Json readingGroups(const GraphSource& source, const std::vector<std::size_t>& relations, std::size_t entry,
                   const Json& catalog, bool byOtherTitle) {
  const std::string& entryId = source.entries[entry]->id;
  std::array<std::vector<Json>, 5> groups;
  for (const std::size_t p : relations) {
    const GraphRelation& r = *source.relations[p];
    if (r.fromAt != entry && r.toAt != entry) continue;
    groups[static_cast<std::size_t>(relationCategoryPosition(r.category) - 1)].push_back(
        readingItem(source, r, entryId, catalog));
  }
  Json out = Json::array();
  // Index g of `groups` holds category position g + 1, so this order must match the positions that
  // `relationCategoryPosition` gives.
  static constexpr std::array<const char*, 5> kOrder = {"character", "faction", "location", "general", "custom"};
  for (std::size_t g = 0; g < groups.size(); ++g) {
    auto& items = groups[g];
    if (items.empty()) continue;
    if (byOtherTitle) {
      // Stable, so items with the same other title keep the order of `relations`.
      std::stable_sort(items.begin(), items.end(), [](const Json& a, const Json& b) {
        return text::compareZh(a["otherTitle"].get_ref<const std::string&>(), b["otherTitle"].get_ref<const std::string&>()) < 0;
      });
    }
    // Empty groups were skipped above, so every emitted group has at least one item and a count of
    // at least "1 条".
    out.push_back({{"category", kOrder[g]},
                   {"label", relationCategoryLabel(kOrder[g])},
                   {"countText", std::to_string(items.size()) + " 条"},
                   {"items", Json(std::move(items))}});
  }
  return out;
}

// `moduleIndex` holds only visible modules, so an entry of a hidden or deleted module is named
// "未知模块".
std::string moduleNameOf(const GraphSource& source, const std::string& moduleId) {
  const auto it = source.moduleIndex.find(moduleId);
  return it == source.moduleIndex.end() ? "未知模块" : text::textOf(source.modules[it->second], "name");
}

// Only these six tones are passed through; an unknown module, a missing colorTone or any other
// value falls back to "item".
std::string graphToneOf(const GraphSource& source, const std::string& moduleId) {
  const auto it = source.moduleIndex.find(moduleId);
  if (it == source.moduleIndex.end()) return "item";
  const std::string tone = text::textOf(source.modules[it->second], "colorTone");
  for (const char* t : {"character", "location", "faction", "event", "item", "rule"}) {
    if (tone == t) return tone;
  }
  return "item";
}

// Groups keep the order of the passing relations here, unlike the tree, which sorts by the other
// title.
Json sidePanel(const GraphSource& source, const std::vector<std::size_t>& passing, std::size_t entry,
               const NodeDegree& degree, const Json& catalog) {
  const GraphEntry& e = *source.entries[entry];
  return {{"entryId", e.id},
          {"title", e.title},
          {"moduleId", e.moduleId},
          {"moduleName", moduleNameOf(source, e.moduleId)},
          {"tone", graphToneOf(source, e.moduleId)},
          {"summary", text::isBlank(e.summary) ? std::string("这个条目暂时没有简介。") : e.summary},
          {"figures", Json::array({{{"key", "degree"}, {"label", "总关系"}, {"value", degree.degree}},
                                   {{"key", "outgoing"}, {"label", "向外关联"}, {"value", degree.outgoing}},
                                   {{"key", "incoming"}, {"label", "被关联"}, {"value", degree.incoming}}})},
          {"groups", readingGroups(source, passing, entry, catalog, false)}};
}

Json relationTree(const GraphSource& source, const std::vector<std::size_t>& passing, std::size_t centre,
                  const NodeDegree& degree, const Json& catalog) {
  const GraphEntry& e = *source.entries[centre];
  Json groups = readingGroups(source, passing, centre, catalog, true);
  // Read before `groups` is moved into the result, since the moved-from value can no longer be
  // relied on.
  const bool empty = groups.empty();
  return {{"centerId", e.id},
          {"title", e.title},
          {"moduleName", moduleNameOf(source, e.moduleId)},
          {"tone", graphToneOf(source, e.moduleId)},
          {"line", std::to_string(degree.degree) + " 条关系 · " + std::to_string(degree.outgoing) + " 条向外关联 · " +
                       std::to_string(degree.incoming) + " 条被关联"},
          {"groups", std::move(groups)},
          {"empty", empty}};
}

}  // namespace lk::graph
