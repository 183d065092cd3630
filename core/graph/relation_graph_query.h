// What the relation graph page asks for: its filters, noise level, range, selection and the positions
// the user dragged nodes to, read from a caller's JSON within bounds.
#pragma once

#include <string>
#include <unordered_map>

#include "core/text/json.h"

namespace lk::graph {

// Far more than a page ever drags; the positions only matter for drawn nodes (at most a world's size).
inline constexpr std::size_t kMaxManualPositions = 5000;

struct GraphPoint {
  double x = 0;
  double y = 0;
};

struct RelationGraphQuery {
  std::string worldId;
  std::string search;               // as typed; trimmed and lower-cased when matched
  std::string moduleId = "all";     // "all" or a module id
  std::string scope = "related";    // "related" (显示关联条目) or "module" (只看选中模块)
  std::string category = "all";     // "all" or a category key
  std::string type = "all";         // "all" or a trimmed relation type
  std::string source = "all";       // "all", "manual" or "reference"
  std::string noise = "balanced";   // "focus", "balanced" or "full"
  std::string range = "linked";     // "linked" (只看有关联) or "all" (包含孤立条目)
  std::string selectedId;           // "" for no selection
  std::unordered_map<std::string, GraphPoint> manualPositions;
};

// The query of {search?, moduleId?, scope?, category?, type?, source?, noise?, range?, selectedId?,
// manualPositions?: {entryId: {x, y}}}; absent or null members keep their defaults. Throws
// INVALID_ARGUMENT for a member of the wrong kind, a value outside its choices, a text longer than a
// label or more positions than kMaxManualPositions.
RelationGraphQuery relationGraphQueryFromJson(const std::string& worldId, const Json& query);

}  // namespace lk::graph
