// Building the relation graph model.
#include "core/graph/relation_graph_view.h"

#include <algorithm>
#include <unordered_map>

#include "core/common/core_error.h"
#include "core/graph/relation_categories.h"
#include "core/graph/relation_graph_cache.h"
#include "core/graph/relation_graph_filter.h"
#include "core/graph/relation_graph_layout.h"
#include "core/graph/relation_graph_noise.h"
#include "core/graph/relation_graph_readings.h"
#include "core/graph/relation_graph_source.h"
#include "core/graph/relation_type_catalog.h"
#include "core/graph/relation_type_store.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

// A module rank equal to this value is laid out on ring 0 and counted in the extra slot of
// `nodesPerModule`.
constexpr int kModuleNotFound = 999;

// The catalogue read once per answer: categories and directions by type text.
class TypeFacts {
 public:
  // Maps each catalogue item's type key to its category; items with a blank name are skipped, and
  // when two names share a key the first item wins because `emplace` keeps the existing one.
  explicit TypeFacts(const Json& catalog) : catalog_(catalog) {
    for (const auto& item : catalog) {
      const std::string name = text::textOf(item, "name");
      if (!text::isBlank(name)) {
        categoryByKey_.emplace(relationTypeKey(name),
                               readRelationCategoryValue(item.contains("category") ? item["category"] : Json()));
      }
    }
  }
  // Memoised by the raw type text. An empty result, cached for types the catalogue does not name,
  // falls back to the relation's own stored category on each call, so the catalogue's category
  // takes precedence over the stored one.
  std::string category(const GraphRelation& r) {
    auto it = known_.find(r.type);
    if (it == known_.end()) {
      const auto found = categoryByKey_.find(relationTypeKey(r.type));
      it = known_.emplace(r.type, found == categoryByKey_.end() ? std::string() : found->second).first;
    }
    return it->second.empty() ? readRelationCategoryValue(r.storedCategory) : it->second;
  }
  // Memoised by type, so each distinct type asks the catalogue only once per answer.
  bool directional(const std::string& type) {
    auto it = directional_.find(type);
    if (it == directional_.end()) it = directional_.emplace(type, isDirectionalRelationType(type, &catalog_)).first;
    return it->second;
  }

 private:
  // Held by reference: a TypeFacts must not outlive the catalogue it was built from, which here is
  // the local `catalog` declared before it.
  const Json& catalog_;
  std::unordered_map<std::string, std::string> categoryByKey_;
  std::unordered_map<std::string, std::string> known_;
  std::unordered_map<std::string, bool> directional_;
};

// The merge is first tried on a local copy; only when it adds items (the size changes) is the
// merge repeated through the store, which writes the catalogue.
Json catalogFor(store::Store& store, const GraphSource& source, const std::string& worldId) {
  RelationTypeCatalogStore catalogs(store);
  Json catalog = catalogs.read(worldId);
  // Written back only when a type in use was missing, so an unchanged world costs no write.
  if (mergeRelationTypesFromRelations(catalog, source.typesInUse).size() != catalog.size()) {
    catalog = catalogs.mergeFromRelations(worldId, source.typesInUse);
  }
  return catalog;
}

// Any value other than "focus" or "full" gets the balanced text.
std::string noiseLine(const std::string& noise) {
  if (noise == "focus") return "当前为重点模式：优先保留已选节点周边关系，未选节点时只显示关联较多的核心节点。";
  if (noise == "full") return "当前为完整模式：尽量展示所有符合筛选条件的关系，适合做全面检查。";
  return "当前为均衡模式：保留主要关系，同时避免图谱被过多弱关联淹没。";
}

Json option(const std::string& value, const std::string& label) { return {{"value", value}, {"label", label}}; }

}  // namespace

// Flow: cached source, catalogue and categories, then filter, noise reduction, degrees, node order
// and ring layout, nodes and edges, labels, legends, side panel and tree.
Json relationGraphView(store::Store& store, const RelationGraphQuery& asked) {
  GraphSource* held = cachedGraphSource(store, asked.worldId);
  if (!held) throw CoreError(codes::worldNotFound, "World " + asked.worldId + " was not found.");
  // Categories follow the catalogue of this answer; they are set again on the kept source each time.
  GraphSource& source = *held;
  const Json catalog = catalogFor(store, source, asked.worldId);
  TypeFacts facts(catalog);
  // Asked again with other filters, the source and catalogue are the same and so are the categories.
  if (source.categoriesFrom != catalog) {
    for (GraphRelation* r : source.relations) r->category = facts.category(*r);
    source.categoriesFrom = catalog;
  }

  RelationGraphQuery query = asked;
  // A selection that is not a visible entry is dropped from a copy of the query, leaving `asked`
  // unchanged, and is reported through `selectionCleared`.
  const bool selectionCleared = !query.selectedId.empty() && source.entryAt(query.selectedId) == GraphSource::kNoEntry;
  if (selectionCleared) query.selectedId.clear();

  const GraphFilterResult filtered = filterGraph(source, query);
  const std::vector<std::size_t> kept = reduceNoise(source, filtered.shown, filtered.passing, query);

  // Degrees of the drawing count only relations whose two ends are both drawn.
  std::vector<int> nodeOf(source.entries.size(), -1);
  // `nodeOf` maps an entry position to its node index in `kept`, or -1 when the entry is not
  // drawn.
  for (std::size_t n = 0; n < kept.size(); ++n) nodeOf[kept[n]] = static_cast<int>(n);
  std::vector<NodeDegree> degrees(kept.size());
  std::vector<std::size_t> drawn;
  std::vector<char> shownEntry(source.entries.size(), 0);
  for (const std::size_t i : filtered.shown) shownEntry[i] = 1;
  std::size_t hiddenEdges = 0;
  // Example of a self-relation: the entry gets degree 1, outgoing 1 and incoming 1, since degree
  // is not counted twice but both directions are. A relation with both ends shown but an end left
  // out by the noise step counts as hidden.
  for (const std::size_t p : filtered.passing) {
    const GraphRelation& r = *source.relations[p];
    const std::size_t from = r.fromAt, to = r.toAt;
    if (nodeOf[from] >= 0 && nodeOf[to] >= 0) {
      drawn.push_back(p);
      auto& a = degrees[static_cast<std::size_t>(nodeOf[from])];
      auto& b = degrees[static_cast<std::size_t>(nodeOf[to])];
      ++a.degree;
      ++a.outgoing;
      if (to != from) ++b.degree;
      ++b.incoming;
    } else if (shownEntry[from] && shownEntry[to]) {
      ++hiddenEdges;
    }
  }

  // Node order: module position, degree descending, title in Chinese order; ties keep entry order.
  const auto moduleRank = [&](std::size_t entry) { return static_cast<int>(source.moduleOfEntry[entry]); };
  std::vector<std::size_t> order(kept.size());
  for (std::size_t n = 0; n < order.size(); ++n) order[n] = n;
  // Stable, so nodes equal in module, degree and title keep their order in `kept`.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int ma = moduleRank(kept[a]), mb = moduleRank(kept[b]);
    if (ma != mb) return ma < mb;
    if (degrees[a].degree != degrees[b].degree) return degrees[a].degree > degrees[b].degree;
    return text::compareZh(source.entries[kept[a]]->title, source.entries[kept[b]]->title) < 0;
  });
  // Built in sorted order, so `ring[k]` is the place of the k-th node in `order`.
  std::vector<int> ringIndexes;
  for (const std::size_t n : order) {
    const int m = moduleRank(kept[n]);
    ringIndexes.push_back(m == kModuleNotFound ? 0 : m);
  }
  const std::vector<GraphPoint> ring = ringLayout(ringIndexes);

  Json nodes = Json::array();
  std::unordered_map<std::string, std::pair<GraphPoint, double>> placed;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::size_t n = order[k];
    const GraphEntry& e = *source.entries[kept[n]];
    GraphPoint at = ring[k];
    // A dragged position replaces the ring place, clamped into the drawing; positions for ids that
    // are not drawn are ignored.
    if (const auto manual = query.manualPositions.find(e.id); manual != query.manualPositions.end()) {
      at = clampToDrawing(manual->second);
    }
    // The position and radius are recorded by id so that each edge below can be cut at its two
    // nodes' edges.
    const double size = nodeRadius(degrees[n].degree);
    placed.emplace(e.id, std::make_pair(at, size));
    const std::string moduleName = moduleNameOf(source, e.moduleId);
    nodes.push_back({{"id", e.id},
                     {"title", e.title},
                     {"summary", e.summary},
                     {"moduleId", e.moduleId},
                     {"moduleName", moduleName},
                     {"tone", graphToneOf(source, e.moduleId)},
                     {"x", at.x},
                     {"y", at.y},
                     {"size", size},
                     {"degree", degrees[n].degree},
                     {"incoming", degrees[n].incoming},
                     {"outgoing", degrees[n].outgoing},
                     {"caption", moduleName + " · " + std::to_string(degrees[n].degree) + " 关系"}});
  }

  Json edges = Json::array();
  for (const std::size_t p : drawn) {
    const GraphRelation& r = *source.relations[p];
    // Every drawn relation has both ends among the kept nodes, so both lookups find a placed node.
    const auto& [fromAt, fromSize] = placed.at(r.from);
    const auto& [toAt, toSize] = placed.at(r.to);
    const EdgeLine line = edgeLine(fromAt, fromSize, toAt, toSize);
    std::string type = text::jsTrim(r.type);
    if (type.empty()) type = "关联";
    const std::string& fromTitle = source.entries[r.fromAt]->title;
    const std::string& toTitle = source.entries[r.toAt]->title;
    // Example: "甲", type "盟友", "乙" gives the sentence "甲 盟友 乙" and the summary "甲 → 乙".
    const std::string sentence = fromTitle + " " + type + " " + toTitle;
    const std::string summary = fromTitle + " → " + toTitle;
    edges.push_back({{"id", r.id},
                     {"from", r.from},
                     {"to", r.to},
                     {"relationType", type},
                     {"relationTypeCategory", r.category},
                     {"categoryLabel", relationCategoryLabel(r.category)},
                     {"directional", facts.directional(type)},
                     {"reference", r.reference},
                     {"fromTitle", fromTitle},
                     {"toTitle", toTitle},
                     {"semanticSentence", sentence},
                     {"directionSummary", summary},
                     {"tooltip", sentence + "；方向：" + summary},
                     {"fromRoleLabel", r.fromRoleLabel},
                     {"toRoleLabel", r.toRoleLabel},
                     {"roleName", r.roleName},
                     {"termStatus", r.termStatus.empty() ? std::string("unknown") : r.termStatus},
                     {"termStartText", r.termStartText},
                     {"termEndText", r.termEndText},
                     {"termSummary", graphTermSummary(r)},
                     {"note", r.note},
                     {"x1", line.x1},
                     {"y1", line.y1},
                     {"x2", line.x2},
                     {"y2", line.y2},
                     {"labelX", line.labelX},
                     {"labelY", line.labelY}});
  }

  const bool allModules = query.moduleId == "all";
  const std::string moduleName = allModules ? std::string() : moduleNameOf(source, query.moduleId);
  // Example: module "人物" with scope "module" gives "只显示人物节点"; any other scope gives "人物节点 + 关联条目".
  const std::string scopeLabel = allModules                 ? std::string("全部模块")
                                 : query.scope == "module" ? "只显示" + moduleName + "节点"
                                                           : moduleName + "节点 + 关联条目";
  // The shown entries minus the nodes kept after noise reduction.
  const std::size_t hiddenNodes = filtered.shown.size() - kept.size();

  Json out = Json::object();
  out["worldId"] = query.worldId;
  // "noRelations" looks at every relation of the source regardless of filters; "noNodes" means
  // relations exist but the filters and noise left no node drawn.
  if (source.relations.empty()) {
    out["state"] = "noRelations";
    out["emptyTitle"] = "还没有可显示的关系图谱";
    out["emptyText"] =
        "当前世界还没有关系或条目引用。先在条目编辑页新增关系，或填写“所属势力”等条目引用字段，再回来查看图谱。";
  } else if (nodes.empty()) {
    out["state"] = "noNodes";
    out["emptyTitle"] = "";
    out["emptyText"] = !allModules && query.scope == "module"
                           ? "当前筛选条件下没有可显示的关系节点。可以清空筛选，切换到“显示关联条目”，或切换到“包含孤立条目”。"
                           : "当前筛选条件下没有可显示的关系节点。可以清空筛选，或切换到“包含孤立条目”。";
  } else {
    out["state"] = "ready";
    out["emptyTitle"] = "";
    out["emptyText"] = "";
  }
  out["counts"] = {{"nodes", nodes.size()},          {"edges", edges.size()},
                   {"shownEntries", filtered.shown.size()}, {"passingRelations", filtered.passing.size()},
                   {"hiddenNodes", hiddenNodes},      {"hiddenEdges", hiddenEdges},
                   {"relations", source.relations.size()}};
  out["heading"] = "当前显示 " + std::to_string(nodes.size()) + " 个节点、" + std::to_string(edges.size()) + " 条关系/引用。" +
                   scopeLabel + "。箭头表示原始关系方向。";
  out["noiseLine"] = noiseLine(query.noise);
  // Empty in full mode or when nothing was hidden.
  out["hiddenLine"] = query.noise == "full" || (hiddenNodes == 0 && hiddenEdges == 0)
                          ? std::string()
                          : "已为阅读清晰度暂时收起 " + std::to_string(hiddenNodes) + " 个节点、" + std::to_string(hiddenEdges) +
                                " 条关系；切换到“完整”可全部查看。";

  const std::vector<std::size_t>& perModule = source.entriesPerModule;
  // Each visible module is listed with its visible entry count, for example "人物（12）", and not with
  // the count of drawn nodes.
  Json moduleOptions = Json::array({option("all", "全部模块")});
  for (std::size_t m = 0; m < source.modules.size(); ++m) {
    moduleOptions.push_back(option(text::textOf(source.modules[m], "id"),
                                   text::textOf(source.modules[m], "name") + "（" + std::to_string(perModule[m]) + "）"));
  }
  out["moduleOptions"] = std::move(moduleOptions);
  out["scopeEnabled"] = !allModules;
  out["categoryOptions"] = relationCategoryOptions(true);
  Json typeOptions = Json::array({option("all", "全部关系类型")});
  for (const auto& t : filtered.typeOptions) typeOptions.push_back(option(t, t));
  out["typeOptions"] = std::move(typeOptions);
  out["type"] = filtered.type;

  // One extra slot collects the nodes whose rank is kModuleNotFound; the legend only walks the
  // real modules, so that slot is never listed.
  std::vector<std::size_t> nodesPerModule(source.modules.size() + 1, 0);
  for (const std::size_t i : kept) {
    const int m = moduleRank(i);
    ++nodesPerModule[m == kModuleNotFound ? source.modules.size() : static_cast<std::size_t>(m)];
  }
  Json moduleLegend = Json::array();
  for (std::size_t m = 0; m < source.modules.size(); ++m) {
    if (nodesPerModule[m] == 0) continue;
    const std::string id = text::textOf(source.modules[m], "id");
    moduleLegend.push_back({{"moduleId", id}, {"name", text::textOf(source.modules[m], "name")},
                            {"tone", graphToneOf(source, id)}, {"count", nodesPerModule[m]}});
  }
  out["moduleLegend"] = std::move(moduleLegend);
  // Counted over all relations of the source, not only the passing ones, using the same 1-based
  // category positions as the reading groups.
  std::array<std::size_t, 5> perCategory{};
  for (const GraphRelation* r : source.relations) ++perCategory[static_cast<std::size_t>(relationCategoryPosition(r->category) - 1)];
  Json categoryLegend = Json::array();
  for (const auto& c : relationCategoryOptions(false)) {
    const std::size_t count = perCategory[static_cast<std::size_t>(relationCategoryPosition(c["key"].get<std::string>()) - 1)];
    if (count > 0) categoryLegend.push_back({{"key", c["key"]}, {"label", c["label"]}, {"count", count}});
  }
  out["categoryLegend"] = std::move(categoryLegend);

  // Sends null rather than "" when nothing is selected.
  out["selectedId"] = query.selectedId.empty() ? Json() : Json(query.selectedId);
  out["selectionCleared"] = selectionCleared;
  const auto degreeOf = [&](std::size_t entry) {
    return nodeOf[entry] >= 0 ? degrees[static_cast<std::size_t>(nodeOf[entry])] : NodeDegree{};
  };
  const std::size_t selected = source.entryAt(query.selectedId);
  // The panel appears only when the selected entry is a drawn node; a visible selection that the
  // filters leave out keeps `selectedId` but gets a null panel.
  const bool selectedIsNode = selected != GraphSource::kNoEntry && nodeOf[selected] >= 0;
  out["panel"] = selectedIsNode ? sidePanel(source, filtered.passing, selected, degreeOf(selected), catalog)
                                : Json();
  // The tree's centre: the selected node, else the node of highest degree (ties by title).
  std::optional<std::size_t> centre;
  if (selectedIsNode) {
    centre = selected;
  } else {
    // The first kept node starts as the centre and is replaced by a node of higher degree, or of
    // equal degree with a title earlier in Chinese order.
    for (std::size_t n = 0; n < kept.size(); ++n) {
      if (!centre) {
        centre = kept[n];
        continue;
      }
      const NodeDegree a = degrees[n], b = degreeOf(*centre);
      if (a.degree > b.degree ||
          (a.degree == b.degree && text::compareZh(source.entries[kept[n]]->title, source.entries[*centre]->title) < 0)) {
        centre = kept[n];
      }
    }
  }
  // Null only when no node is drawn, since otherwise the loop always picks a centre.
  out["tree"] = centre ? relationTree(source, filtered.passing, *centre, degreeOf(*centre), catalog) : Json();
  out["nodes"] = std::move(nodes);
  out["edges"] = std::move(edges);
  // The catalogue goes back in full, including any types merged in for this answer.
  out["catalog"] = catalog;
  return out;
}

}  // namespace lk::graph
