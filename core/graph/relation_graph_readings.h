// The relations at one node read from that node: the graph's side panel and its relation tree view.
#pragma once

#include <string>
#include <vector>

#include "core/graph/relation_graph_source.h"
#include "core/text/json.h"

namespace lk::graph {

// The counts of one node over the relations between nodes.
struct NodeDegree {
  int degree = 0;
  int incoming = 0;
  int outgoing = 0;
};

// Joined by "；": "职位/身份：<role>" when there is a role name, "状态：<label>" unless the status is
// unknown, "任期：<start or 未知> ~ <end, or 至今 when current, else 未知>" when a start or end is set.
std::string graphTermSummary(const GraphRelation& relation);

// The relations among `relations` (positions in source.relations) at the entry (its position in
// source.entries), read from it and
// grouped by category in category order: [{category, label, countText "N 条", items: [{relationId,
// otherId, otherTitle, direction, badge, semanticSentence, directionLine "方向：…", reverseNote
// ("这是反向引用，语义仍按原始方向读取：…" or ""), typeLine ("关系类型：…" or ""), termSummary, note,
// reference}]}]. Items keep the relations' order, or follow the other entry's title in Chinese order
// when `byOtherTitle`.
Json readingGroups(const GraphSource& source, const std::vector<std::size_t>& relations, std::size_t entry,
                   const Json& catalog, bool byOtherTitle);

// The side panel of the selected node: {entryId, title, moduleId, moduleName, tone, summary (or
// "这个条目暂时没有简介。"), figures [{key, label, value}] (总关系, 向外关联, 被关联), groups}.
Json sidePanel(const GraphSource& source, const std::vector<std::size_t>& passing, std::size_t entry,
               const NodeDegree& degree, const Json& catalog);

// The relation tree around the centre: {centerId, title, moduleName, tone, line "D 条关系 · O 条向外关联 ·
// I 条被关联", groups (by the other title), empty}.
Json relationTree(const GraphSource& source, const std::vector<std::size_t>& passing, std::size_t centre,
                  const NodeDegree& degree, const Json& catalog);

// The module's name, "未知模块" when it is not among the visible modules.
std::string moduleNameOf(const GraphSource& source, const std::string& moduleId);
// The module's colorTone when it is one the graph draws, else "item".
std::string graphToneOf(const GraphSource& source, const std::string& moduleId);

}  // namespace lk::graph
