// The table of built-in relation types.
#include "core/graph/relation_type_builtins.h"

#include <array>

namespace lk::graph {
namespace {

// The array's declared size must match the row count. Sort orders restart within each category
// (10, 20, …), and a directional row's reverse name is its reading from the other end: 父母 and 子女
// name each other.
constexpr std::array<BuiltinRelationType, 29> kBuiltins = {{
    {"reltype-character-partner", "伴侣", "character", false, "", 10, "适合恋人、配偶、同性伴侣或其他亲密关系"},
    {"reltype-character-spouse", "夫妻/配偶", "character", false, "", 20,
     "不限定性别，可配合称谓字段填写妻子、丈夫、夫夫、妻妻等"},
    {"reltype-character-family", "家人", "character", false, "", 30, "泛用家庭关系，不确定具体亲属时使用"},
    {"reltype-character-parent", "父母", "character", true, "子女", 40, ""},
    {"reltype-character-child", "子女", "character", true, "父母", 50, ""},
    {"reltype-character-sibling", "兄弟姐妹", "character", false, "", 60, ""},
    {"reltype-character-master", "师徒", "character", false, "", 70, ""},
    {"reltype-character-friend", "朋友", "character", false, "", 80, ""},
    {"reltype-character-ally", "盟友", "character", false, "", 90, ""},
    {"reltype-character-enemy", "仇敌", "character", false, "", 100, ""},
    {"reltype-faction-alliance", "同盟", "faction", false, "", 10, ""},
    {"reltype-faction-hostile", "敌对", "faction", false, "", 20, ""},
    {"reltype-faction-vassal", "附庸", "faction", true, "宗主/上级", 30, ""},
    {"reltype-faction-career", "职业/身份记录", "faction", true, "任职者", 35, ""},
    {"reltype-faction-belongs", "隶属于", "faction", true, "下辖/包含", 40, ""},
    {"reltype-faction-governs", "管辖", "faction", true, "受管辖", 50, ""},
    {"reltype-faction-split", "分裂自", "faction", true, "分裂出", 60, ""},
    {"reltype-location-in", "位于", "location", true, "包含", 10, ""},
    {"reltype-location-adjacent", "接壤", "location", false, "", 20, ""},
    {"reltype-location-contains", "包含", "location", true, "位于", 30, ""},
    {"reltype-location-route", "贸易路线", "location", false, "", 40, ""},
    {"reltype-general-related", "关联", "general", false, "", 10, ""},
    {"reltype-general-affects", "影响", "general", true, "受影响于", 20, ""},
    {"reltype-general-origin", "起源于", "general", true, "派生出", 30, ""},
    {"reltype-general-inherits", "继承自", "general", true, "被继承", 40, ""},
    {"reltype-general-participates", "参与", "general", true, "参与者", 50, ""},
    {"reltype-general-contract", "契约/约定", "general", false, "", 60, "适合契约、誓约、委托、交易等非血缘关系"},
    {"reltype-general-collaborates", "合作", "general", false, "", 70, ""},
    {"reltype-general-active-in", "活跃于", "general", true, "活跃者", 80, ""},
}};

}  // namespace

// The span views the static array, so pointers into it stay valid for the whole run.
std::span<const BuiltinRelationType> builtinRelationTypeRows() { return kBuiltins; }

// Built-in names contain no letters that lower-casing changes, so a key equals its name.
const BuiltinRelationType* findBuiltinRelationType(std::string_view key) {
  // This is an exact comparison against the stored name, so callers must pass an already-computed
  // key. The first matching row wins.
  for (const auto& row : kBuiltins) {
    if (key == row.name) return &row;
  }
  return nullptr;
}

Json builtinRelationTypeJson(const BuiltinRelationType& row) {
  Json item = {{"id", row.id}, {"name", row.name}, {"category", row.category}};
  // An empty C string marks an absent reverse name or description. Testing the first character
  // leaves the key out instead of writing "".
  if (*row.reverseName) item["reverseName"] = row.reverseName;
  item["directional"] = row.directional;
  if (*row.description) item["description"] = row.description;
  item["sortOrder"] = row.sortOrder;
  // A fresh built-in item is always enabled; a stored item of the same key may turn it off during
  // normalisation.
  item["enabled"] = true;
  return item;
}

Json builtinRelationTypes() {
  Json out = Json::array();
  for (const auto& row : kBuiltins) out.push_back(builtinRelationTypeJson(row));
  return out;
}

}  // namespace lk::graph
