// What the schema editor shows beside the draft itself, derived by the core after every change: the
// dirty flag, problems that would refuse or lose a field on save, per-field settings the editor must
// respect (locked keys, allowed flags, condition sources, invalid rule values, precisions) and the
// form preview with a sample value per field.
#pragma once

#include <cstdint>

#include "core/text/json.h"

namespace lk::worlds {

// The sample a preview shows for a field: by type, or from its options for select fields.
std::string previewSample(const Json& field);

// {dirty, problems: [{fieldId, text}], fields: [{id, keyLocked, canFilter, canCondition,
// conditionSources, invalidConditionValues, precisions}], preview: [{title, fields: [{id, label, type,
// required, placeholder, helpText, sample}]}]}. Preview sections follow the fields' group names,
// "进阶填写项" or "基础填写项" for fields without one, in the order they first appear.
Json moduleEditorView(const Json& draft, const Json& storedModule, std::int64_t entryCount);

}  // namespace lk::worlds
