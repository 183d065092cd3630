// The terms of relations and career records: status labels, the term summary of a relation row, the
// meta line of a career record, and the order career records are listed in.
#pragma once

#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::graph {

// [{value, label, description}] for unknown, current, former, vacant.
Json termStatusOptions();

// "未指定", "现任", "曾任", "空缺"; any other status reads as unknown.
std::string termStatusLabel(std::string_view status);

// Joined by "；": "职业/身份：<role>" when there is a role name, "状态：<label>" when the status is not
// unknown, "任期：<start or 未知> ~ <end, or 至今 when current, else 未知>" when a start or end is set.
std::string termSummary(const Json& relation);

// A career record's meta line, joined by " · ": the status label when not unknown, then
// "<start or 未知> ~ <end, or 至今 when current, else 未知>".
std::string careerMetaLine(const Json& relation);

// "<rank>|<start>|<role name>|<target title>", the rank 1 current, 2 unknown, 3 former, 4 vacant.
std::string careerOrderKey(const Json& relation, const std::string& targetTitle);

// The career records ordered by careerOrderKey in Chinese collation (ties keep their order); the
// target titles come from titlesById (entry id -> title), the target id standing in when unknown.
Json sortCareerRecords(const Json& records, const Json& titlesById);

}  // namespace lk::graph
