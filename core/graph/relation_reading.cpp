// Readings of a relation from its source and from its target.
#include "core/graph/relation_reading.h"

#include "core/graph/relation_type_catalog.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

// Gives "" for a relation that is not an object and for a key that is missing or not a string.
std::string stringField(const Json& relation, const char* key) {
  if (!relation.is_object()) return {};
  const auto it = relation.find(key);
  return it != relation.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Joins three parts with single spaces, for example "甲 师从 乙".
std::string sentence(std::string_view a, std::string_view b, std::string_view c) {
  std::string out(a);
  out += ' ';
  out += b;
  out += ' ';
  out += c;
  return out;
}

std::string arrow(std::string_view from, std::string_view to) {
  std::string out(from);
  out += " → ";
  out += to;
  return out;
}

}  // namespace

Json relationReadingJson(const RelationReading& r) {
  return {{"direction", r.direction},
          {"label", r.label},
          {"badge", r.badge},
          {"semanticLabel", r.semanticLabel},
          {"semanticSentence", r.semanticSentence},
          {"recordedSentence", r.recordedSentence},
          {"directionSummary", r.directionSummary},
          {"hasReverseLabel", r.hasReverseLabel},
          {"directional", r.directional}};
}

RelationReading describeRelationForEntry(const Json& relation, std::string_view currentId, std::string_view currentTitle,
                                         std::string_view otherTitle, const Json* catalog) {
  std::string type = text::jsTrim(stringField(relation, "relationType"));
  if (type.empty()) type = "关联";
  // The direction depends only on the source. Any relation whose fromEntryId is not currentId is
  // read as incoming, including a draft that still carries another source.
  const bool outgoing = stringField(relation, "fromEntryId") == currentId;
  // The role label is taken from the current entry's side of the relation.
  const std::string role = text::jsTrim(stringField(relation, outgoing ? "fromRoleLabel" : "toRoleLabel"));

  RelationReading r;
  r.directional = isDirectionalRelationType(type, catalog);
  if (outgoing) {
    r.direction = "outgoing";
    r.label = "本条目指向";
    r.badge = "主动关系";
    r.semanticLabel = role.empty() ? type : role;
    r.semanticSentence = sentence(currentTitle, r.semanticLabel, otherTitle);
    r.recordedSentence = arrow(currentTitle, otherTitle);
    // From the source, the summary is the same arrow as the recorded sentence.
    r.directionSummary = r.recordedSentence;
    return r;
  }
  // Seen from the target: the target's own role label first, then the type's reverse name, and only
  // then the relation as recorded, source first.
  const auto reverse = reverseRelationName(type, catalog);
  r.direction = "incoming";
  r.label = "来源指向本条目";
  r.badge = "被引用";
  // For example, take current entry 甲, source 乙 and type 师从. A role label or a reverse name R
  // gives "甲 R 乙". Without either, the sentence stays "乙 师从 甲", the same as the recorded one.
  if (!role.empty()) {
    r.semanticLabel = role;
    r.semanticSentence = sentence(currentTitle, role, otherTitle);
  } else if (reverse) {
    r.semanticLabel = *reverse;
    r.semanticSentence = sentence(currentTitle, *reverse, otherTitle);
  } else {
    r.semanticLabel = type;
    r.semanticSentence = sentence(otherTitle, type, currentTitle);
  }
  r.recordedSentence = sentence(otherTitle, type, currentTitle);
  r.directionSummary = arrow(otherTitle, currentTitle);
  // Stays false for every outgoing reading, since the outgoing branch never sets it.
  r.hasReverseLabel = !role.empty() || reverse.has_value();
  return r;
}

}  // namespace lk::graph
