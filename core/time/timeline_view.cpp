// The timeline's whole view in one pure step: the pipeline filters → holidays of the visible years →
// base range → zoom → declutter → lanes → clip → clusters, then everything the page shows from it.
#include "core/time/timeline_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "core/time/timeline_layout.h"

namespace lk::time {

using namespace timeline;

namespace {

// Lanes sent to the page at most; the rest are counted, so a day holding thousands of records cannot
// make the answer unbounded.
constexpr std::size_t kMaxLanes = 40;
// Bars sent at most; more than a screen can tell apart. The rest are counted in hiddenBars.
constexpr std::size_t kMaxBars = 1500;
// The chronicle view shows the start of each chapter and a bounded number of chapters; the export
// carries everything.
constexpr std::size_t kChapterItems = 30;
constexpr std::size_t kChronicleCards = 300;
constexpr std::size_t kChronicleChapters = 200;

// One decimal place: a zoom of 3 gives "3.0".
std::string zoomText(double zoom) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", zoom);
  return buf;
}

// In auto mode this is the all-modules label. In manual mode it joins the selected names in the
// source's module order, or gives the none-selected label when no selected id matches a module.
std::string moduleLabel(const TimelineSource& source, const TimelineState& state) {
  if (state.moduleDisplayMode != "manual") return "全部模块";
  std::string out;
  for (const auto& m : source.modules)
    if (std::find(state.selectedModuleIds.begin(), state.selectedModuleIds.end(), m.id) != state.selectedModuleIds.end())
      out += (out.empty() ? "" : "、") + m.name;
  return out.empty() ? "未选择模块" : out;
}

// Width thresholds pick the bar's compact (<5) and tiny (<2.4) styles. The hover title joins
// title, range and importance.
Json bar(const Laid& placed, const std::string& selectedId) {
  const TimelineItem& i = *placed.item;
  return {{"id", i.id},
          {"left", placed.left},
          {"width", placed.width},
          {"point", !i.isRange},
          {"compact", placed.width < 5},
          {"tiny", placed.width < 2.4},
          {"active", i.id == selectedId},
          {"primary", i.importance == "primary"},
          {"tertiary", i.importance == "tertiary"},
          {"highlighted", i.highlighted},
          {"holiday", i.holiday},
          {"tone", i.moduleTone},
          {"title", i.title + "｜" + i.rangeLabel + "｜" + i.importanceLabel},
          {"text", (i.highlighted ? "● " : "") + i.title}};
}

Json figure(const char* label, std::size_t value, std::string hint) {
  return {{"label", label}, {"value", value}, {"hint", std::move(hint)}};
}

// 前一个 / 后一个 / 同年事件 / 重叠时期 of the selected item among the laid-out items.
Json neighbours(const TimelineItem& selected, std::vector<const TimelineItem*> laidOut) {
  // Sorts by day, then importance rank. The vector is taken by value, so the caller's order is
  // untouched.
  std::stable_sort(laidOut.begin(), laidOut.end(), [](const TimelineItem* a, const TimelineItem* b) {
    if (a->sortDay != b->sortDay) return a->sortDay < b->sortDay;
    return a->importanceRank < b->importanceRank;
  });
  Json out = {{"previous", Json()}, {"next", Json()}, {"sameYear", Json::array()}, {"overlapping", Json::array()}};
  // An undated selection gets no neighbours. The find below compares pointers, so a selected item
  // that is not laid out gets no previous or next.
  if (!selected.dated) return out;
  const auto at = std::find(laidOut.begin(), laidOut.end(), &selected);
  if (at != laidOut.end()) {
    if (at != laidOut.begin()) out["previous"] = card(**(at - 1));
    if (at + 1 != laidOut.end()) out["next"] = card(**(at + 1));
  }
  for (const TimelineItem* i : laidOut) {
    if (i == &selected) continue;
    // Same year and overlapping items are limited to four each. Overlap includes touching ends: a
    // selection from 100 to 200 overlaps an item from 200 to 300.
    if (i->startYear == selected.startYear && out["sameYear"].size() < 4) out["sameYear"].push_back(card(*i));
    if (i->sortDay <= selected.endDay && i->endDay >= selected.sortDay && out["overlapping"].size() < 4)
      out["overlapping"].push_back(card(*i));
  }
  return out;
}

// The selected card plus a badge for range, undated or point, and its neighbours among the
// laid-out items.
Json drawer(const TimelineItem& i, const std::vector<const TimelineItem*>& laidOut) {
  Json d = card(i);
  d["badge"] = i.isRange ? "时间范围" : (!i.dated ? "未定时间" : "时间点");
  d["neighbours"] = neighbours(i, laidOut);
  return d;
}

}  // namespace

// Runs axis, declutter, lanes and clusters in that order, because each step consumes the previous
// result. The rest of the view is read from these results.
Json buildTimelineView(const TimelineSource& source, const TimelineState& input) {
  // A module that is no longer offered leaves the manual selection.
  TimelineState state = input;
  // Counts index rows per module of visible entries. Selected modules with no rows are dropped
  // from this copy of the state. The counts also build the module list.
  std::unordered_map<std::string, std::size_t> rowsPerModule;
  for (const Json& row : source.rows) {
    const auto e = source.entries.find(row.value("entryId", std::string()));
    if (e != source.entries.end()) rowsPerModule[e->second.moduleId]++;
  }
  std::erase_if(state.selectedModuleIds, [&](const std::string& id) { return !rowsPerModule.contains(id); });

  TimelineAxis axis = computeTimelineAxis(source, state);
  const YearRange& visible = axis.visible;
  const double span = visible.span();
  std::size_t removed = 0;
  // removed receives how many low-priority items declutter dropped. It feeds the declutter line
  // and the figures.
  auto kept = declutter(axis.axisItems, state, span, removed);
  const auto laidOut = layoutLanes(std::move(kept), state, visible);
  const auto clusters = clusterItems(source, laidOut, visible);
  std::vector<const TimelineItem*> laid;
  laid.reserve(laidOut.size());
  for (const Laid& l : laidOut) laid.push_back(l.item);

  // The selected item: the chosen id among laid-out, chronicle and undated items, else the first.
  const TimelineItem* selected = nullptr;
  // Looks for the chosen id among laid-out items first, then axis items, then undated ones. If
  // none matches, the first of those groups that is non-empty gives the selection.
  for (const TimelineItem* i : laid)
    if (i->id == state.selectedId) selected = i;
  if (selected == nullptr)
    for (const TimelineItem* i : axis.axisItems)
      if (i->id == state.selectedId) selected = i;
  if (selected == nullptr)
    for (const TimelineItem* i : axis.undated)
      if (i->id == state.selectedId) selected = i;
  if (selected == nullptr) {
    if (!laid.empty()) selected = laid.front();
    else if (!axis.axisItems.empty()) selected = axis.axisItems.front();
    else if (!axis.undated.empty()) selected = axis.undated.front();
  }
  const std::string selectedId = selected ? selected->id : std::string();

  // Lanes of bars; clustered items are drawn by their cluster.
  std::unordered_set<const TimelineItem*> clustered;
  const Cluster* chosenCluster = nullptr;
  Json clusterJson = Json::array();
  // Items inside any cluster are recorded so they get no bar of their own. The cluster whose id
  // equals state.clusterId opens the panel.
  for (const auto& c : clusters) {
    for (const TimelineItem* i : c.items) clustered.insert(i);
    if (c.id == state.clusterId) chosenCluster = &c;
    clusterJson.push_back({{"id", c.id},
                           {"lane", c.lane},
                           {"left", c.left},
                           {"width", c.width},
                           {"label", c.label},
                           {"count", c.items.size()},
                           {"year", c.bucketStart},
                           {"firstId", c.items.front()->id},
                           {"active", c.id == state.clusterId}});
  }
  // The lane count covers both bars and clusters, but only the first kMaxLanes lanes get bar
  // arrays.
  int laneCount = 0;
  for (const Laid& l : laidOut) laneCount = std::max(laneCount, l.lane + 1);
  for (const auto& c : clusters) laneCount = std::max(laneCount, c.lane + 1);
  const int lanesSent = std::min(laneCount, static_cast<int>(kMaxLanes));
  std::vector<Json> lanes(static_cast<std::size_t>(lanesSent), Json::array());
  std::size_t barsSent = 0, hiddenBars = 0;
  for (const Laid& l : laidOut) {
    if (clustered.contains(l.item)) continue;
    // Bars on lanes past the cap, or past kMaxBars, count as hidden. Clustered items are not
    // counted.
    if (l.lane >= lanesSent || barsSent >= kMaxBars) {
      ++hiddenBars;
      continue;
    }
    lanes[static_cast<std::size_t>(l.lane)].push_back(bar(l, selectedId));
    ++barsSent;
  }
  Json laneJson = Json::array();
  for (int l = 0; l < lanesSent; ++l) {
    laneJson.push_back({{"lane", l}, {"bars", std::move(lanes[static_cast<std::size_t>(l)])}});
  }

  // The list: laid-out items in the direction, undated after (ascending) or before (descending).
  const bool descending = state.direction == "desc";
  // Ascending order gives the dated items then the undated ones. Descending order gives the
  // undated items, then the dated items from latest to earliest.
  std::vector<const TimelineItem*> list = laid;
  sortForList(list, descending);
  const std::vector<const TimelineItem*>& undated = axis.undated;
  if (descending) list.insert(list.begin(), undated.begin(), undated.end());
  else list.insert(list.end(), undated.begin(), undated.end());
  Json listCards = Json::array();
  // Pages the list: offset 60 with limit 60 gives items 60 to 119. An offset past the end gives no
  // items, while total still reports the full size.
  for (std::size_t k = static_cast<std::size_t>(state.listOffset);
       k < list.size() && listCards.size() < static_cast<std::size_t>(state.listLimit); ++k)
    listCards.push_back(card(*list[k]));

  // Macro figures over the axis items; 宏观重点 from the laid-out ones.
  std::size_t primaries = 0, ranges = 0, highlighted = 0;
  // These counts cover every axis item, holiday occurrences included, not only the visible ones.
  for (const TimelineItem* i : axis.axisItems) {
    primaries += i->importance == "primary";
    ranges += i->isRange;
    highlighted += i->highlighted;
  }
  // Key items are laid-out primary, highlighted or range items. They are ordered by importance
  // rank, then day, and at most six are sent.
  std::vector<const TimelineItem*> key;
  for (const TimelineItem* i : laid)
    if (i->importance == "primary" || i->highlighted || i->isRange) key.push_back(i);
  std::stable_sort(key.begin(), key.end(), [](const TimelineItem* a, const TimelineItem* b) {
    if (a->importanceRank != b->importanceRank) return a->importanceRank < b->importanceRank;
    return a->sortDay < b->sortDay;
  });
  Json keyCards = Json::array();
  for (std::size_t k = 0; k < key.size() && k < 6; ++k) keyCards.push_back(card(*key[k]));

  const std::string rangeLabel = positionText(source, visible.min, span) + " — " + positionText(source, visible.max, span);
  // At zoom 1 or below the label shows 1; otherwise it shows the axis's zoom.
  const std::string zoom = zoomText(state.zoom <= 1 ? 1 : axis.zoom);
  const std::string heading = rangeLabel + " · 缩放 " + zoom + "x · " +
                              (state.displayCount == "auto" ? std::string("自动密度") : state.displayCount + " 条轨道") +
                              " · " + moduleLabel(source, state);

  // Null when something is shown. Otherwise one text distinguishes a world with no dated rows or
  // holidays from filters that matched nothing.
  Json emptyPanel;
  if (!axis.anyRows && !axis.anyHolidays)
    emptyPanel = {{"title", "暂无可显示的时间条目"},
                  {"text", "还没有任何条目写入世界日期，也没有可显示的历法节日。请先在模块中添加时间字段，或在历法中添加节日。"}};
  else if (axis.axisItems.empty() && axis.undated.empty())
    emptyPanel = {{"title", "暂无可显示的时间条目"}, {"text", "当前筛选条件下没有匹配的时间条目。"}};

  // Lists only modules with index rows, in source order, with their row counts.
  Json modules = Json::array();
  for (const auto& m : source.modules)
    if (const auto n = rowsPerModule.find(m.id); n != rowsPerModule.end())
      modules.push_back({{"id", m.id},
                         {"name", m.name},
                         {"count", n->second},
                         {"selected", std::find(state.selectedModuleIds.begin(), state.selectedModuleIds.end(), m.id) !=
                                          state.selectedModuleIds.end()}});
  Json eras = Json::array();
  for (const auto& e : source.eras) eras.push_back(e.record);

  const double baseSpan = axis.base.span();
  // The slider maps zoom to 0 to 100 on a log scale: 1 gives 0, 120 gives 100, and about 10.95
  // gives 50. laneHeight is the count × 52 + 8, so "3" gives 164, or null for auto. The minimap
  // window is at least 2 percent wide.
  Json view = {
      {"state", timelineStateJson(state)},
      {"emptyPanel", emptyPanel},
      {"baseRange", {{"min", axis.base.min}, {"max", axis.base.max}}},
      {"visibleRange", {{"min", visible.min}, {"max", visible.max}, {"label", rangeLabel}}},
      {"zoom", state.zoom},
      {"zoomLabel", zoom + "x"},
      {"slider", static_cast<int>(std::lround(std::log(std::max(state.zoom, 1.0)) / std::log(120.0) * 100))},
      {"canStep", state.zoom > 1.001},
      {"heading", heading},
      {"declutterLine", removed > 0 ? "当前尺度已自动收起 " + std::to_string(removed) + " 条低优先级事件"
                                    : std::string("当前尺度显示全部事件")},
      {"laneHeight", state.displayCount == "auto" ? Json() : Json(std::stoi(state.displayCount) * 52 + 8)},
      {"laneCount", laneCount},
      {"hiddenBars", hiddenBars},
      {"lanes", laneJson},
      {"clusters", clusterJson},
      {"ticks", ticks(source, visible)},
      {"eraBands", state.showEraBands ? eraBands(source, state, visible) : Json::array()},
      {"minimap",
       {{"left", std::clamp(percentOf(visible.min, axis.base), 0.0, 100.0)},
        {"width", std::clamp(baseSpan > 0 ? visible.span() / baseSpan * 100 : 100, 2.0, 100.0)},
        {"movable", state.zoom > 1.001 && visible.span() < baseSpan}}},
      {"density", densityStrip(source, axis.axisItems, axis.base, span)},
      {"macro",
       {{"figures",
         Json::array({figure("全部记录", axis.axisItems.size(), "当前筛选下的时间记录总数"),
                      figure("当前可见", laid.size(),
                             removed > 0 ? "已按尺度收起 " + std::to_string(removed) + " 条低优先级记录"
                                         : std::string("当前尺度没有隐藏记录")),
                      figure("一级事件", primaries, "适合标记历史主节点"),
                      figure("持续时期", ranges, "人物任期、王朝阶段、战争周期等"),
                      figure("重点标记", highlighted, "用户手动标记的关键记录")})},
        {"keyItems", keyCards}}},
      {"list", {{"total", list.size()}, {"offset", state.listOffset}, {"items", listCards}}},
      {"undatedCount", axis.undated.size()},
      {"selected", selected ? drawer(*selected, laid) : Json()},
      {"modules", modules},
      {"moduleLabel", moduleLabel(source, state)},
      {"eras", eras},
      {"canExportChronicle", !axis.axisItems.empty() || !axis.undated.empty()},
  };
  // The panel key is always present and is null when no cluster is chosen.
  if (chosenCluster != nullptr) {
    Json items = Json::array();
    for (const TimelineItem* i : chosenCluster->items) items.push_back(card(*i));
    view["clusterPanel"] = {{"id", chosenCluster->id}, {"label", chosenCluster->label}, {"items", items}};
  } else {
    view["clusterPanel"] = Json();
  }
  // Chapters are capped at kChronicleChapters, with at most kChapterItems cards each and
  // kChronicleCards cards overall. Each count still gives the chapter's full size. Once the
  // overall budget runs out, later chapters are still listed, but with empty items.
  if (state.viewMode == "chronicle") {
    const auto chapters = chronicleChapters(source, state, axis);
    Json chapterJson = Json::array();
    std::size_t cards = 0;
    for (const auto& c : chapters) {
      if (chapterJson.size() >= kChronicleChapters) break;
      Json items = Json::array();
      for (std::size_t k = 0; k < c.items.size() && k < kChapterItems && cards < kChronicleCards; ++k, ++cards)
        items.push_back(card(*c.items[k]));
      chapterJson.push_back({{"id", c.id},
                             {"title", c.title},
                             {"subtitle", c.subtitle},
                             {"description", c.description},
                             {"color", c.color.empty() ? Json() : Json(c.color)},
                             {"count", c.items.size()},
                             {"items", items}});
    }
    view["chronicle"] = {{"summary", chronicleSummary(chapters)}, {"chapterCount", chapters.size()}, {"chapters", chapterJson}};
  }
  // Compare lines are built only in compare mode, over the laid-out items.
  if (state.viewMode == "compare") view["compare"] = compareLines(source, state, laid);
  return view;
}

}  // namespace lk::time
