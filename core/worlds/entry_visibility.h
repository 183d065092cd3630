// Which of a module's fields the entry editor shows for a draft, the tips of their display
// conditions, and the groups the shown fields are arranged in.
#pragma once

#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::worlds {

// The fields (objects of the list, by `order`, missing 0, ties in list order) split by their display
// conditions against the draft's tags and field values. Answers
// {visibleFields, hiddenCount, hiddenNotice, tips}: hiddenNotice is "" when nothing is hidden, else
// " 当前有 N 个填写项因显示条件未满足而暂时隐藏，已有数据不会被删除。 "; tips maps the key of each visible
// field that has a condition to its sentence. A by-field-value condition compares with "equals" when
// its source is a select field, else with its own operator. Throws INVALID_ARGUMENT when the fields and
// the draft are too large to compare in bounded work.
Json evaluateVisibility(const Json& fields, const Json& draft);

// Whether the condition (as stored on a field) lets the field show for the draft.
bool conditionHolds(const Json& condition, const Json& fields, const Json& draft);

// The visible fields grouped by trimmed `groupName` ("高级字段" for an advanced field without one,
// else "基础字段"), groups in the order of their first field: [{name, advanced, fields}], a group
// being advanced when all its fields are.
Json groupFields(const Json& visibleFields);

// "文本", "长文本", "单选", "多选", "条目引用", "世界日期", "时间范围"; any other type is its own key.
std::string entryFieldTypeLabel(std::string_view type);

}  // namespace lk::worlds
