// The field types of a module and what each allows (filter, condition source, options, dates,
// references), with the other closed lists the module editor offers: tones, capabilities, date roles,
// precisions and timeline displays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

struct FieldTypeInfo {
  const char* type;
  const char* label;  // as the type picker shows it
  bool filterable;    // the entry list may offer the field as a filter
  bool conditionable; // the field may drive other fields' visibility
};

// The ten types in picker order.
const std::vector<FieldTypeInfo>& fieldTypes();
bool isKnownFieldType(std::string_view type);
bool isFilterableType(std::string_view type);
bool isConditionableType(std::string_view type);
// singleSelect and multiSelect: the types that keep options.
bool isSelectType(std::string_view type);
// worldDate and worldDateRange: the types with timeline settings.
bool isDateType(std::string_view type);

// exact_day, month, year, century, unknown: every precision, in the order they are offered.
const std::vector<std::string>& allPrecisions();

// The field's `type`, "text" when it has none.
std::string fieldTypeOf(const Json& field);

// Everything the editor lists: types with their rules, tones, capabilities, date roles, precisions,
// timeline displays and reference modes, each with its label.
Json moduleSchemaCatalogue();

}  // namespace lk::worlds
