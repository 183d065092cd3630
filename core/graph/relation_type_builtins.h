// The built-in relation types every catalogue holds, and the direction and reverse readings of their
// names that stand in for types a catalogue does not carry.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::graph {

struct BuiltinRelationType {
  const char* id;
  const char* name;
  const char* category;
  bool directional;
  const char* reverseName;  // "" when the type reads the same from both ends
  int sortOrder;
  const char* description;  // "" when there is none
};

// The 29 rows in their fixed order.
std::span<const BuiltinRelationType> builtinRelationTypeRows();

// The built-in row whose name has this catalogue key (trimmed, lower-cased), or null.
const BuiltinRelationType* findBuiltinRelationType(std::string_view key);

// A built-in row as a catalogue item: {id, name, category, reverseName?, directional, description?,
// sortOrder, enabled: true}.
Json builtinRelationTypeJson(const BuiltinRelationType& row);

// A fresh copy of all 29 items in their fixed order.
Json builtinRelationTypes();

}  // namespace lk::graph
