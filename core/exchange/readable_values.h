// Field values as the world dossier shows them: references by their entries' titles, world dates and
// ranges through the calendar formatters, anything else as plain text or a fallback sentence.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/exchange/readable_html.h"
#include "core/text/json.h"
#include "core/time/month_name_resolver.h"

namespace lk::exchange {

inline constexpr const char* kComplexValueText = "复杂内容暂不能直接显示，请回到应用内查看。";

// What formatting looks up: every entry's title by id, and the month names of the world's regimes.
struct ReadableValueContext {
  const TextIndex* titles = nullptr;
  const time::MonthNameResolver* monthNames = nullptr;
};

// "关联条目已不存在（{id}）", an id longer than 18 characters cut to its first 8 and "…".
std::string missingReferenceText(std::string_view id);

// A value of an entryRef field: titles of the entries it names, joined by "、".
std::string formatEntryReferenceValue(const Json& value, const ReadableValueContext& context);

// A value of any other field.
std::string formatValue(const Json& value, const ReadableValueContext& context);

// The value by its field's type; "" for an empty value.
std::string formatFieldValue(const Json& field, const Json& value, const ReadableValueContext& context);

}  // namespace lk::exchange
