// The module draft the schema editor edits, its normal form on save and the validation that refuses
// what would lose data. The editor's dirty test compares normal forms, so that a draft counts as
// changed exactly when saving it would change the stored module.
#pragma once

#include <string>

#include "core/text/json.h"

namespace lk::worlds {

// Every field in its stored form: texts trimmed (empty optional texts absent), conditions normalised
// (a by-field-value rule on a select source compares with "equals"), options trimmed and distinct,
// option groups trimmed (an empty name becomes "未命名分组") with distinct options, reference settings
// only on entryRef, required, advanced, filterable and conditionable booleans (the last two false
// where the type does not allow them). Fields with an empty key or label are dropped; the rest are
// sorted by `order` and renumbered; rules whose source key no remaining field has are cleared.
Json normaliseFieldsForSave(const Json& fields);

// Throws FIELD_KEY_DUPLICATE naming the key and both fields when two fields share a trimmed key.
void checkUniqueKeys(const Json& fields);

// The editor's copy of a stored module: worldId, name, description, colorTone, icon, isSystem,
// fields sorted by order, capabilities. Read tolerantly: a text of another kind reads as its default,
// a field that is no object is left out, and a field's known properties of another kind read as
// missing (record_shapes.h).
Json moduleDraftFrom(const Json& module);

// The draft of a new module: name and description from the seed, tone "rule", no fields, no
// capabilities, isSystem false.
Json newModuleDraft(const std::string& worldId, const Json& seed = Json::object());

// The JSON of worldId, name, description (""), colorTone ("rule"), icon (""), isSystem, the normalised
// fields and capabilities ({}), in that order: what the dirty test compares.
Json comparableModule(const Json& module);

// Editing: the comparable forms of the stored module and the draft differ. Creating (no stored
// module): the new-module test (a name, a description, a field or a capability switched on).
bool isModuleDraftDirty(const Json& storedModule, const Json& draft);

}  // namespace lk::worlds
