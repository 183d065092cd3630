// The chronicle: every shown record grouped into chapters (the chosen or the entry's era, else the
// start year, and the undated last), and the plain-text document exported from it.
#include <algorithm>
#include <map>

#include "core/common/core_error.h"
#include "core/text/js_string.h"
#include "core/time/timeline_view.h"

namespace lk::time {
namespace timeline {
namespace {

std::string eraSubtitle(const TimelineSource& source, const TimelineEra& era) {
  // Each side shows the era's text, else the year of its day, else nothing, which gives for
  // example " — 300".
  const auto side = [&](const std::string& text, const std::optional<std::int64_t>& day) {
    if (!text.empty()) return text;
    return day ? yearText(axisPoint(source.regimes, *day).year) : std::string();
  };
  return side(era.startText, era.startDay) + " — " + side(era.endText, era.endDay);
}

// The era an item's chapter is: the filter's era, else the entry's era with the smallest sortOrder.
const TimelineEra* chapterEra(const TimelineSource& source, const TimelineState& state, const TimelineItem& item) {
  // A filter naming an unknown era falls through to the entry's own eras.
  if (state.eraFilter != "all") {
    if (const TimelineEra* era = findEra(source, state.eraFilter)) return era;
  }
  if (item.entry == nullptr) return nullptr;
  const TimelineEra* best = nullptr;
  // Unknown era ids are ignored; ties on sortOrder keep the first one listed.
  for (const auto& id : item.entry->eraIds)
    if (const TimelineEra* era = findEra(source, id); era && (best == nullptr || era->sortOrder < best->sortOrder))
      best = era;
  return best;
}

}  // namespace

std::vector<Chapter> chronicleChapters(const TimelineSource& source, const TimelineState& state,
                                       const TimelineAxis& axis) {
  const bool descending = state.direction == "desc";
  std::vector<const TimelineItem*> dated = axis.axisItems;
  // Items are sorted first, so chapters are created in list order and each chapter keeps its items
  // in that order.
  sortForList(dated, descending);
  // Chapters are found by (era, year) rather than by a built text: this runs once per record.
  std::map<std::pair<const TimelineEra*, std::int64_t>, std::size_t> byKey;
  std::vector<Chapter> chapters;
  for (const TimelineItem* item : dated) {
    const TimelineEra* era = chapterEra(source, state, *item);
    // Era chapters key on (era, 0), so all of an era's items share one chapter whatever their
    // year. Items without an era key on (null, startYear).
    auto [it, added] = byKey.emplace(std::make_pair(era, era ? 0 : item->startYear), chapters.size());
    if (added) {
      Chapter c;
      c.id = era ? "era:" + era->id : "year:" + std::to_string(item->startYear);
      if (era) {
        c.title = era->name;
        c.subtitle = eraSubtitle(source, *era);
        c.description = era->description;
        c.color = era->color.empty() ? "#9a8f7a" : era->color;
        // An era chapter's day is its start day or, when the era has none, the sortDay of the
        // first item placed in it, and it is not lowered later. A year chapter's day drops to the
        // smallest sortDay among its items.
        c.day = era->startDay.value_or(item->sortDay);
      } else {
        c.title = yearText(item->startYear);
        c.subtitle = "未归入具体时代的时间记录";
        c.day = item->sortDay;
      }
      chapters.push_back(std::move(c));
    }
    Chapter& c = chapters[it->second];
    if (!era) c.day = std::min(c.day, item->sortDay);
    c.items.push_back(item);
  }
  // The stable sort follows the list direction; chapters with equal days keep their creation
  // order.
  std::stable_sort(chapters.begin(), chapters.end(),
                   [&](const Chapter& a, const Chapter& b) { return descending ? a.day > b.day : a.day < b.day; });
  if (!axis.undated.empty()) {
    Chapter u;
    u.id = "undated";
    u.title = "未定时间";
    u.subtitle = "还没有确定具体年份的记录";
    u.order = 1;
    u.items = axis.undated;
    // The single undated chapter goes at the end when ascending and at the front when descending.
    if (descending) chapters.insert(chapters.begin(), std::move(u));
    else chapters.push_back(std::move(u));
  }
  return chapters;
}

std::string chronicleSummary(const std::vector<Chapter>& chapters) {
  std::size_t items = 0, primaries = 0, highlighted = 0;
  for (const auto& c : chapters)
    for (const TimelineItem* i : c.items) {
      ++items;
      // The boolean tests add as 0 or 1.
      primaries += i->importance == "primary";
      highlighted += i->highlighted;
    }
  return std::to_string(chapters.size()) + " 个章节 · " + std::to_string(items) + " 条记录 · " +
         std::to_string(primaries) + " 个一级事件 · " + std::to_string(highlighted) + " 个高亮";
}

}  // namespace timeline

namespace {

// Runs of three or more line feeds become two; trailing white space goes; one line feed ends it.
std::string tidyDocument(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t feeds = 0;
  for (char c : text) {
    // feeds counts consecutive '\n' characters, and the third and later are dropped, so
    // "a\n\n\n\nb" becomes "a\n\nb". A '\r' between them resets the count.
    feeds = c == '\n' ? feeds + 1 : 0;
    if (feeds <= 2) out.push_back(c);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ' || out.back() == '\t' || out.back() == '\r'))
    out.pop_back();
  // Trailing ECMAScript white space beyond ASCII (U+3000 and the like) goes the same way.
  out = text::jsTrim("x" + out).substr(1);
  return out + "\n";
}

}  // namespace

Json buildChronicleDocument(const TimelineSource& source, const TimelineState& state, const std::string& localDate) {
  std::string date;
  // Only digits are kept. A YYYY-MM-DD text passes with 8 digits in 10 characters, while anything
  // longer than 10 characters fails even with 8 digits.
  for (char c : localDate)
    if (c >= '0' && c <= '9') date.push_back(c);
  if (date.size() != 8 || localDate.size() > 10) throw CoreError(codes::invalidArgument, "The local date must be YYYYMMDD.");
  const TimelineAxis axis = computeTimelineAxis(source, state);
  const auto chapters = timeline::chronicleChapters(source, state, axis);
  std::size_t items = 0;
  for (const auto& c : chapters) items += c.items.size();
  // With no records at all, only a warning notice is returned, and no file.
  if (items == 0)
    return {{"notice", {{"type", "warning"}, {"title", "暂无可导出内容"}, {"text", "当前筛选条件下没有编年史记录。"}}}};
  std::string doc = "世界编年史\n\n根据当前时间线筛选自动整理，共 " + std::to_string(chapters.size()) + " 个章节、" +
                    std::to_string(items) + " 条记录。\n提示：如果想导出完整世界史，请先在时间线页面清空筛选，再重新导出。\n\n";
  for (const auto& c : chapters) {
    doc += "【" + c.title + "】\n";
    if (!c.subtitle.empty()) doc += c.subtitle + "\n";
    const std::string description = text::jsTrim(c.description);
    if (!description.empty()) doc += description + "\n";
    doc += "\n";
    for (const TimelineItem* i : c.items) {
      doc += i->rangeLabel + "｜" + (i->highlighted ? "重点：" : "") + i->title + "\n";
      std::string info;
      // The non-empty parts are joined with " · ".
      for (const std::string* part : {&i->moduleName, &i->fieldLabel, &i->importanceLabel, &i->confidenceLabel})
        if (!part->empty()) info += (info.empty() ? "" : " · ") + *part;
      if (!info.empty()) doc += "分类信息：" + info + "\n";
      const std::string summary = text::jsTrim(i->summary);
      if (!summary.empty()) doc += "内容摘要：" + summary + "\n";
      doc += "\n";
    }
  }
  // The file name uses only the digits taken from the date.
  return {{"fileName", "世界编年史-" + date + ".txt"}, {"mime", "text/plain;charset=utf-8"}, {"text", tidyDocument(doc)}};
}

}  // namespace lk::time
