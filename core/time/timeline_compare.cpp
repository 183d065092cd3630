// The compare view: each laid-out record placed on one or more lines (by module, module kind, related
// entry or era), lines counted and ordered by their earliest day.
#include <algorithm>
#include <map>

#include "core/text/collation.h"
#include "core/time/timeline_view.h"

namespace lk::time::timeline {
namespace {

// Any other tone, an empty one included, is labelled as a rule.
std::string kindLabel(const std::string& tone) {
  if (tone == "character") return "人物";
  if (tone == "location") return "地点 / 地区";
  if (tone == "faction") return "势力 / 组织";
  if (tone == "event") return "事件";
  if (tone == "item") return "物品";
  return "规则 / 设定";
}

struct Line {
  std::string id, label, subtitle, color;
  std::vector<const TimelineItem*> items;
  // firstDay starts at kUndatedDay and is lowered with each item's sortDay.
  std::int64_t firstDay = kUndatedDay;
};

const TimelineModule* moduleOf(const TimelineSource& source, const std::string& id) {
  for (const auto& m : source.modules)
    if (m.id == id) return &m;
  return nullptr;
}

}  // namespace

Json compareLines(const TimelineSource& source, const TimelineState& state,
                  const std::vector<const TimelineItem*>& laidOut) {
  std::vector<const TimelineItem*> items = laidOut;
  // Items are sorted ascending whatever the state's direction, so each line lists its items in
  // that order.
  sortForList(items, false);
  std::map<std::string, Line> lines;
  std::size_t placements = 0;
  // A line is created and described only on first use, so its label comes from its first item.
  // Every call counts one placement, so an item placed on three lines counts three.
  const auto place = [&](const std::string& id, const TimelineItem* item, auto&& describe) {
    auto [it, added] = lines.emplace(id, Line{});
    if (added) {
      it->second.id = id;
      describe(it->second);
    }
    it->second.items.push_back(item);
    it->second.firstDay = std::min(it->second.firstDay, item->sortDay);
    ++placements;
  };
  for (const TimelineItem* item : items) {
    const std::string& mode = state.compareMode;
    // Any compareMode other than module, tone or relatedEntry uses era lines.
    if (mode == "module") {
      place("module:" + item->moduleId, item, [&](Line& l) {
        l.label = item->moduleName;
        l.subtitle = "模块 · " + kindLabel(item->moduleTone);
      });
    } else if (mode == "tone") {
      place("tone:" + item->moduleTone, item, [&](Line& l) {
        l.label = kindLabel(item->moduleTone);
        l.subtitle = "按人物 / 地点 / 势力 / 事件等条目类型汇总";
      });
    } else if (mode == "relatedEntry") {
      // Holiday items go only to the holiday line.
      if (item->holiday) {
        place("related:holidays", item, [&](Line& l) {
          l.label = "历法标记";
          l.subtitle = "节日、纪念日和历法节点";
        });
        continue;
      }
      std::vector<std::string> related;
      const std::string& tone = item->moduleTone;
      // The item's own entry comes first when its module tone is character, faction or location,
      // followed by its references in order, without duplicates.
      if (tone == "character" || tone == "faction" || tone == "location") related.push_back(item->entryId);
      if (item->entry != nullptr)
        for (const auto& id : item->entry->references)
          if (std::find(related.begin(), related.end(), id) == related.end()) related.push_back(id);
      // The "none" line is used only when the list is empty. Listed ids missing from
      // source.entries are skipped, so an item whose related ids are all unknown lands on no line.
      if (related.empty()) {
        place("related:none", item, [&](Line& l) {
          l.label = "未关联对象";
          l.subtitle = "没有通过“引用其他条目”字段关联人物、势力、地区或组织";
        });
      }
      for (const auto& id : related) {
        const auto found = source.entries.find(id);
        if (found == source.entries.end()) continue;
        place("related:" + id, item, [&](Line& l) {
          const TimelineModule* m = moduleOf(source, found->second.moduleId);
          l.label = found->second.title.empty() ? "未命名条目" : found->second.title;
          l.subtitle = (m ? m->name : "未知模块") + " · " + kindLabel(m ? m->tone : "rule");
        });
      }
    } else {
      bool any = false;
      for (const auto& era : source.eras) {
        const bool listed = item->entry != nullptr && std::find(item->entry->eraIds.begin(), item->entry->eraIds.end(),
                                                                era.id) != item->entry->eraIds.end();
        // An item goes on every era it lists or overlaps, so it can land on several eras.
        if (!listed && !eraOverlaps(era, *item)) continue;
        any = true;
        place("era:" + era.id, item, [&](Line& l) {
          l.label = era.name;
          l.subtitle = (era.startText.empty() ? "?" : era.startText) + " — " + (era.endText.empty() ? "?" : era.endText);
          l.color = era.color.empty() ? "#9a8f7a" : era.color;
        });
      }
      if (!any)
        place("era:none", item, [&](Line& l) {
          l.label = "未归入时代";
          l.subtitle = "没有手动归入时代，且时间不落在现有时代范围内";
        });
    }
  }
  std::vector<Line*> ordered;
  for (auto& [id, line] : lines) ordered.push_back(&line);
  // Lines are ordered by earliest day, then by more items first, then by compareZh on the label;
  // lines still tied keep the map's id order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Line* a, const Line* b) {
    if (a->firstDay != b->firstDay) return a->firstDay < b->firstDay;
    if (a->items.size() != b->items.size()) return a->items.size() > b->items.size();
    return text::compareZh(a->label, b->label) < 0;
  });
  constexpr std::size_t kItemsPerLine = 40;
  Json out = Json::array();
  for (const Line* l : ordered) {
    std::size_t primary = 0, highlighted = 0, ranges = 0;
    Json cards = Json::array();
    for (const TimelineItem* i : l->items) {
      primary += i->importance == "primary";
      highlighted += i->highlighted;
      ranges += i->isRange;
      // At most 40 cards are emitted per line, but the counts cover all its items.
      if (cards.size() < kItemsPerLine) cards.push_back(card(*i));
    }
    // An empty color is emitted as null.
    out.push_back({{"id", l->id},
                   {"label", l->label},
                   {"subtitle", l->subtitle},
                   {"color", l->color.empty() ? Json() : Json(l->color)},
                   {"count", l->items.size()},
                   {"primary", primary},
                   {"highlighted", highlighted},
                   {"ranges", ranges},
                   {"items", cards}});
  }
  // Placements can exceed the number of records; the empty message appears only when nothing was
  // laid out.
  return {{"summary", std::to_string(ordered.size()) + " 条对照线 · " + std::to_string(laidOut.size()) +
                          " 条时间记录 · " + std::to_string(placements) + " 个落点"},
          {"empty", laidOut.empty() ? Json("当前筛选条件下没有可对照的已定时间记录。") : Json()},
          {"lines", out}};
}

}  // namespace lk::time::timeline
