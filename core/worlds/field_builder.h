// Making and converting field definitions: a new field from the new-field form's partial definition,
// the copy of a field, a change of type with the conversion of its settings, date precisions, and the
// ids of fields and option groups.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/store/clock.h"
#include "core/text/json.h"

namespace lk::worlds {

// prefix + "_" + the clock's time in milliseconds in base 36 + "_" + 6 random base-36 characters.
std::string timeStampedId(std::string_view prefix, const store::Clock& clock);

// A field built from the partial definition: id createId("field"); key, label, placeholder, helpText
// and groupName trimmed (empty optional texts absent); type "text" unless a known one is given;
// required and advanced false unless true; options for select types and option groups for
// multiSelect copied; date types get timeline (default true), calendarRole ("custom") and the given
// or all precisions; entryRef gets its non-empty allowedModuleIds and referenceMode ("single");
// filterable and conditionable on where the type allows; order = field count + 1. The key is taken
// as given: the caller generates one for an empty key.
Json buildField(const Json& partial, const Json& fields, const store::Clock& clock);

// A blank partial definition for the new-field form: a text field with the five precisions ready.
Json blankFieldForm();

// The field with `type` newType and its settings converted: flattened options for select types
// (groups kept only for multiSelect), date settings kept or defaulted for date types, reference
// settings kept or defaulted for entryRef, each removed otherwise; filterable and conditionable kept
// only where the new type allows them.
Json convertFieldType(const Json& field, const std::string& newType);

// The options a type change takes away: all of a select field's options when the new type keeps none.
std::vector<std::string> optionsLostByTypeChange(const Json& field, const std::string& newType);

// The precisions a date field allows: all five when the list is missing or empty, or is exactly
// exact_day, month, year and unknown (the list older modules stored); else the known ones given.
std::vector<std::string> readPrecisions(const Json& field);

// Switches one precision on or off, keeping the offered order. The last one cannot be switched off:
// false is returned and the field is unchanged.
bool togglePrecision(Json& field, const std::string& precision, bool on);

// Gives the fields order 1..n in their current list order.
void renumber(Json& fields);

// Sorts the fields by `order` (stable; a missing order goes last) and renumbers them.
void sortByOrder(Json& fields);

}  // namespace lk::worlds
