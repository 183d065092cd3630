// Search texts of field values and of character roles.
#include "core/worlds/entry_list_search.h"

#include "core/text/js_number.h"
#include "core/text/js_string.h"

namespace lk::worlds {

// Recurses into lists and maps, so nested values count at any depth; null and any other kind give
// the empty text. Example: ["north", null, 2.5] yields "north 2.5".
std::string fieldValueSearchText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number()) return text::formatJsNumber(value.get<double>());
  if (!value.is_array() && !value.is_object()) return {};
  std::string out;
  for (const auto& element : value) {
    const std::string part = fieldValueSearchText(element);
    // Empty parts are dropped before joining, so a null or empty element adds no extra space.
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

std::string roleLabel(const std::string& rolePosition) {
  if (rolePosition == "main") return "主要人物";
  if (rolePosition == "npc") return "NPC";
  return "次要人物";
}

std::string roleSearchText(const std::string& rolePosition, bool highlighted) {
  std::string out = roleLabel(rolePosition);
  if (rolePosition == "npc") out += " NPC角色";
  if (highlighted) out += " 高亮 高亮角色 重点角色";
  return text::toLower(out);
}

}  // namespace lk::worlds
