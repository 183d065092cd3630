// How a stored relation reads from one of its two entries.
#pragma once

#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::graph {

struct RelationReading {
  std::string direction;         // "outgoing" when the current entry is the source, else "incoming"
  std::string label;             // "本条目指向" / "来源指向本条目"
  std::string badge;             // "主动关系" / "被引用"
  std::string semanticLabel;     // the role label of the current side, else (incoming) the reverse name, else the type
  std::string semanticSentence;  // the relation read from the current entry
  std::string recordedSentence;  // the relation as it was recorded: source, type, target
  std::string directionSummary;  // source title " → " target title
  bool hasReverseLabel = false;  // an incoming relation that reads through a role label or reverse name
  bool directional = true;       // whether the type has a direction
};

// {direction, label, badge, semanticLabel, semanticSentence, recordedSentence, directionSummary,
// hasReverseLabel, directional}
Json relationReadingJson(const RelationReading& reading);

// The relation seen from the entry currentId (with its title) towards the entry at its other end.
// The type reads "关联" when blank; the catalogue (null for none) supplies reverse names and direction.
RelationReading describeRelationForEntry(const Json& relation, std::string_view currentId, std::string_view currentTitle,
                                         std::string_view otherTitle, const Json* catalog);

}  // namespace lk::graph
