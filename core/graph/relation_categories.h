// The five relation categories in their fixed order, with labels and descriptions.
#pragma once

#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::graph {

// "character", "faction", "location", "general" or "custom"; any other value (or none) reads as "custom".
std::string readRelationCategory(std::string_view category);
std::string readRelationCategoryValue(const Json& category);

// 1 to 5 in the fixed order; the position of the category that the value reads as.
int relationCategoryPosition(std::string_view category);

// "人物关系", "势力关系", "地点关系", "通用关系", "自定义" for the category that the value reads as.
std::string relationCategoryLabel(std::string_view category);

// [{key, label, description}] of the five categories in order; with the filter entry
// {"all", "全部分类", "显示所有关系分类"} first when asked for.
Json relationCategoryOptions(bool withAll);

}  // namespace lk::graph
