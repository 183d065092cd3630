// The readable text of a stored field value, for documents made of entries: reference ids become
// titles, world dates their display text, lists their elements joined by "、", maps their label. The
// text of a value the document cannot show and the month names differ between documents, so both are
// the caller's.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/text/json.h"
#include "core/time/month_name_resolver.h"

namespace lk::worlds {

struct FieldValueText {
  // The title of the entry with that id, or nothing when there is no such entry.
  std::function<std::optional<std::string>(const std::string& id)> entryTitle;
  // What a map without anything to show reads as.
  std::string fallback;
  // Names the months of world dates; none reads them "第{order}月".
  time::MonthNameResolver monthNames;
};

// "关联条目已不存在（{id}）", an id longer than 18 UTF-16 units shortened to its first 8 and "…".
std::string missingReferenceText(const std::string& id);

// The value of the field as text, "" for an absent, null or "" value. Fields of type `entryRef` read
// ids (strings, `entryId` or `id` of maps) as titles; other fields format world dates and ranges,
// lists (joined by "、", empty parts dropped), maps (`displaySnapshot`, `label`, `title` or `name`,
// else the title of the entry their `entryId` or `id` names, else the fallback), numbers, booleans
// and strings as they read.
std::string formatFieldValue(const Json& field, const Json& value, const FieldValueText& how);

}  // namespace lk::worlds
