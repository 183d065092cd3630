// Reading the relation graph query.
#include "core/graph/relation_graph_query.h"

#include <cmath>
#include <initializer_list>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"

namespace lk::graph {
namespace {

CoreError invalid(const std::string& message) { return CoreError(codes::invalidArgument, message); }

// The member as text, or the default when it is absent or null.
std::string textMember(const Json& query, const char* name, std::string fallback) {
  // Absent and null both give the fallback; any other non-string kind is refused rather than
  // turned into text.
  const auto it = query.find(name);
  if (it == query.end() || it->is_null()) return fallback;
  if (!it->is_string()) throw invalid(std::string(name) + " must be a string.");
  const std::string value = it->get<std::string>();
  requireTextWithin(value, kMaxLabelLength, name);
  return value;
}

std::string choice(const Json& query, const char* name, const char* fallback, std::initializer_list<const char*> allowed) {
  // The fallback passes through the allowed list too, so each default given here must be among
  // them; matching is exact, case included.
  std::string value = textMember(query, name, fallback);
  for (const char* a : allowed) {
    if (value == a) return value;
  }
  throw invalid(std::string(name) + " is not one of its choices.");
}

double coordinate(const Json& point, const char* axis) {
  const auto it = point.find(axis);
  // Missing members, non-numbers, NaN and infinities are all refused, so every kept point has two
  // finite coordinates.
  if (it == point.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
    throw invalid(std::string("manualPositions need a finite ") + axis + ".");
  }
  return it->get<double>();
}

}  // namespace

RelationGraphQuery relationGraphQueryFromJson(const std::string& worldId, const Json& query) {
  RelationGraphQuery q;
  q.worldId = worldId;
  // A null query keeps every default from RelationGraphQuery's own initialisers, with only the
  // world id set.
  if (query.is_null()) return q;
  if (!query.is_object()) throw invalid("query must be an object.");
  q.search = textMember(query, "search", "");
  q.moduleId = textMember(query, "moduleId", "all");
  // An empty module id means no module filter, the same as leaving it out.
  if (q.moduleId.empty()) q.moduleId = "all";
  q.scope = choice(query, "scope", "related", {"related", "module"});
  q.category = choice(query, "category", "all", {"all", "character", "faction", "location", "general", "custom"});
  q.type = textMember(query, "type", "all");
  if (q.type.empty()) q.type = "all";
  q.source = choice(query, "source", "all", {"all", "manual", "reference"});
  q.noise = choice(query, "noise", "balanced", {"focus", "balanced", "full"});
  q.range = choice(query, "range", "linked", {"linked", "all"});
  q.selectedId = textMember(query, "selectedId", "");
  const auto positions = query.find("manualPositions");
  if (positions != query.end() && !positions->is_null()) {
    if (!positions->is_object()) throw invalid("manualPositions must be an object.");
    // The count is checked before any point is read, so an oversized object is refused before any
    // work is done on it.
    requireCountWithin(positions->size(), kMaxManualPositions, "manualPositions");
    for (auto it = positions->begin(); it != positions->end(); ++it) {
      requireTextWithin(it.key(), kMaxLabelLength, "manualPositions");
      if (!it->is_object()) throw invalid("manualPositions need {x, y} points.");
      // Points are kept as given, not clamped to the drawing; each key is length-checked above.
      q.manualPositions[it.key()] = GraphPoint{coordinate(*it, "x"), coordinate(*it, "y")};
    }
  }
  return q;
}

}  // namespace lk::graph
