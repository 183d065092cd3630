// The tidying suggestions of the world statistics.
#include "core/worlds/statistics_suggestions.h"

#include <string>

namespace lk::worlds {
namespace {

constexpr std::size_t kMaxSuggestions = 5;

// Every suggestion has the same four keys; only the title may be built at run time, for counts.
Json suggestion(const char* key, std::string title, const char* desc, const char* severity) {
  return Json{{"key", key}, {"title", std::move(title)}, {"desc", desc}, {"severity", severity}};
}

}  // namespace

Json statisticsSuggestions(const StatisticsGaps& gaps) {
  Json out = Json::array();
  // An empty world gets only this suggestion, even if it has modules or relation records.
  if (gaps.entryCount == 0) {
    out.push_back(suggestion("empty-world", "先从一个核心角色或地点开始",
                             "统计会随着条目、关系和时间线逐步变丰富。当前不需要一次性补齐全部模块。", "info"));
    return out;
  }
  if (gaps.isolatedEntryCount > 0) {
    out.push_back(suggestion("isolated-entries", std::to_string(gaps.isolatedEntryCount) + " 个条目暂时没有关系",
                             "可以给关键人物、势力、地点补充一两条关联，让世界网络更容易被图谱和沙盒使用。", "notice"));
  }
  if (gaps.undescribedEntryCount > 0) {
    out.push_back(suggestion("summary-missing", std::to_string(gaps.undescribedEntryCount) + " 个条目还缺少简介或备注",
                             "补一句“这个条目是什么、为什么重要”即可，不需要写成长文。", "info"));
  }
  // A single entry gets no "relation-empty"; "isolated-entries" already covers it.
  if (gaps.relationCount == 0 && gaps.entryCount >= 2) {
    out.push_back(suggestion("relation-empty", "关系图谱还没有形成基础网络",
                             "可以先给两个核心角色、一个势力或一个地点建立关系，后续统计会更有参考价值。", "notice"));
  }
  // Stays quiet when the world has no timeline rows at all. In that case every entry is undated,
  // and the gap is not worth listing.
  if (gaps.undatedEntryCount > 0 && gaps.timelineCount > 0) {
    out.push_back(suggestion("time-missing", std::to_string(gaps.undatedEntryCount) + " 个条目尚未进入时间线",
                             "不需要所有资料都有时间，但关键事件、人物生卒或势力兴衰可以优先绑定。", "info"));
  }
  // Compares only totals. With 3 modules and 2 entries it fires, whichever modules hold those
  // entries.
  if (gaps.moduleCount > 0 && gaps.entryCount < gaps.moduleCount) {
    out.push_back(suggestion("module-underused", "部分模块还没有沉淀资料",
                             "如果这些模块暂时用不上，可以保留为空；如果是核心模块，可以先各补一个代表条目。", "info"));
  }
  while (out.size() > kMaxSuggestions) out.erase(out.end() - 1);
  return out;
}

}  // namespace lk::worlds
