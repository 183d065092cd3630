// What the entry editor's relation panel shows, in one answer: the rows of the outgoing relation
// drafts and career records with their readings, the incoming relations, the field reference links
// that name the entry, and the confirmation of a catalogue pruning.
#pragma once

#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::graph {

// Past this many rows a list is cut and its total reported; an entry that thousands point at is a hub
// the graph shows better than one page of rows.
inline constexpr std::size_t kMaxPanelRows = 1000;
// As many relation drafts as one save takes.
inline constexpr std::size_t kMaxPanelDrafts = 5000;

struct RelationPanelQuery {
  std::string worldId;
  std::string entryId;   // the stored entry, or "" / "new" while creating
  std::string moduleId;  // the entry's module (decides whether the career section shows)
  std::string title;     // the draft's title; "本条目" when blank
  Json drafts;           // the relation drafts in their current order
};

// {outgoing: [{id, toEntryId, targetTitle, targetKnown, relationType, badge, semanticLabel,
//   semanticSentence, directionLine "方向：…", typeLine ("关系类型：…" or ""), termSummary, note}]
//   (the non-career drafts in their order),
//  career: [{id, toEntryId, roleName ("未命名身份" when blank), targetLine "关联对象：<title> · <module>",
//   metaLine, note}] (the career records in career order),
//  showCareer (the module's `career` capability when set, else a character module or any career record),
//  incoming: [{id, fromEntryId, sourceTitle, relationType, badge, semanticLabel, semanticSentence,
//   directionLine "原始方向：…", reverseNote ("这是反向引用，语义仍按“…”读取。" or ""), typeLine, termSummary,
//   note}], incomingTotal,
//  fieldLinks: [{id, sourceEntryId, sourceTitle, sourceModuleName, fieldKey, fieldLabel, sentence,
//   moduleLine "来源分类：…", listUrl}], fieldLinkTotal, fieldLinkCount (N + " 条"),
//  emptyText (when nothing points at the entry, else null)}.
// Readings use the world's stored catalogue; an unknown entry reads as its id; an entry of another
// world has nothing pointing at it. Errors:
// INVALID_ARGUMENT for more drafts than a save takes. Other failures are logged and give an empty view.
Json relationPanelView(store::Store& store, const RelationPanelQuery& query);

// The question asked before the ticked types leave the pickers: "确定从可选关系里删除 " + count text +
// " 关系类型吗？", a line break, the first 8 names in “ ” joined by "、", then, when K of them (by key) are
// used by the drafts or the incoming relations, two line breaks and the note on the K types already
// in use, then two line breaks and the way back. The count text is "等 N 个" past 8 names, else "N 个".
// Names are taken once per key, blanks dropped; "" when none is left.
std::string pruneConfirmation(const std::vector<std::string>& selectedTypes, const Json& entryDrafts, const Json& incoming);

}  // namespace lk::graph
