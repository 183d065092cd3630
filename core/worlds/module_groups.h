// The module list's group tree: modules by their trimmed navigation group, the ungrouped ones last.
#pragma once

#include "core/text/json.h"

namespace lk::worlds {

inline constexpr const char* kUngroupedModules = "未分组分类";

// Groups modules (or module summaries: id, name, groupName, sortOrder) by trimmed `groupName`; those
// without one go to "未分组分类", which is always last. Within a group modules go by sortOrder (missing
// is 0), then name (Chinese collation), then id; groups by the sortOrder of their first module, then
// name. Answers [{name, ungrouped, moduleIds}].
Json groupModulesForTree(const Json& modules);

}  // namespace lk::worlds
