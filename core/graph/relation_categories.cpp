// The relation category table.
#include "core/graph/relation_categories.h"

#include <array>

namespace lk::graph {
namespace {

struct Category {
  const char* key;
  const char* label;
  const char* description;
};

constexpr std::array<Category, 5> kCategories = {{
    {"character", "人物关系", "亲属、师徒、同伴、敌对等人物之间的关系"},
    {"faction", "势力关系", "同盟、敌对、隶属、管辖等组织或势力关系"},
    {"location", "地点关系", "位于、接壤、包含、路线等地点关系"},
    {"general", "通用关系", "影响、关联、起源、参与等通用关系"},
    {"custom", "自定义", "暂未归类或用户自定义的关系类型"},
}};

// Scans the five rows in order. Any value that matches no key, the empty one included, falls to
// the last row, "custom", so that row must stay last.
const Category& lookup(std::string_view category) {
  for (const auto& c : kCategories) {
    if (category == c.key) return c;
  }
  return kCategories.back();
}

}  // namespace

std::string readRelationCategory(std::string_view category) { return lookup(category).key; }

std::string readRelationCategoryValue(const Json& category) {
  // A null, number or any other non-string value reads as "custom".
  if (!category.is_string()) return "custom";
  return readRelationCategory(std::string_view(category.get_ref<const std::string&>()));
}

int relationCategoryPosition(std::string_view category) {
  const Category& c = lookup(category);
  // The position comes from the row's offset in the table. For example, "faction" is at index 1
  // and gives 2, while an unknown value reads as custom and gives 5.
  return static_cast<int>(&c - kCategories.data()) + 1;
}

std::string relationCategoryLabel(std::string_view category) { return lookup(category).label; }

Json relationCategoryOptions(bool withAll) {
  Json out = Json::array();
  if (withAll) out.push_back({{"key", "all"}, {"label", "全部分类"}, {"description", "显示所有关系分类"}});
  for (const auto& c : kCategories) out.push_back({{"key", c.key}, {"label", c.label}, {"description", c.description}});
  return out;
}

}  // namespace lk::graph
