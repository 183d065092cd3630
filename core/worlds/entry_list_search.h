// The texts the entry list's free-text search looks through beyond title, summary, notes and tags:
// the search text of field values and the role search text of characters.
#pragma once

#include <string>

#include "core/text/json.h"

namespace lk::worlds {

// "" for an absent or null value; the text of a string, number (as JavaScript prints it) or boolean;
// for a list the texts of its elements, for a map those of its values, non-empty ones joined by a
// space (so a world date contributes its shown text and its parts, a map-encoded reference its id).
std::string fieldValueSearchText(const Json& value);

// "主要人物", "NPC" or "次要人物" for the role position "main", "npc" or any other.
std::string roleLabel(const std::string& rolePosition);

// The role label, "NPC角色" for npc, "高亮 高亮角色 重点角色" when highlighted; joined by spaces and
// lower-cased. Only entries of character modules have one; the caller decides.
std::string roleSearchText(const std::string& rolePosition, bool highlighted);

}  // namespace lk::worlds
