// Edits of a module draft in the schema editor: each takes the draft and one edit and answers with
// the new draft and what the user should be told. Nothing is stored. An edit that would break a rule
// of other fields (removing options that display rules use) first answers with a question; sent
// again with `confirmed`, it is applied and the rules are cleaned up.
#pragma once

#include <string>
#include <vector>

#include "core/store/clock.h"
#include "core/text/json.h"

namespace lk::worlds {

// What an edit may consult beside the draft.
struct DraftContext {
  Json storedModule;              // the module as stored; null while creating
  std::int64_t entryCount = 0;    // entries of the stored module
  std::vector<Json> worldModules; // for the reference fields of templates
  bool confirmed = false;         // the user agreed to the question of an earlier answer
};

// Applies one edit {op, ...} to the draft. Answers {draft} and, where there is something to say,
// notice {title, text}, warning {title, text} (a change to other fields' rules), refused {title, text}
// (nothing changed) or confirm (the question; nothing changed until sent again confirmed).
// Operations: addField {field}, setFieldKey {fieldId, key}, duplicateField, removeField,
// changeFieldType {type}, moveFieldUp, moveFieldDown, reorderFields {ids}, addOption {option},
// removeOptions {options}, replaceOptions {options}, setOptionMode {mode}, addOptionGroup {name},
// renameOptionGroup {groupId, name}, removeOptionGroup {groupId}, addGroupedOption {groupId, option},
// removeGroupedOption {groupId, option}, setCondition {condition}, clearInvalidConditionValues,
// togglePrecision {precision, on}, applyTemplate {templateId}; field edits name the field by fieldId.
// Errors: INVALID_ARGUMENT for an unknown operation.
Json editModuleDraft(const Json& draft, const Json& edit, const DraftContext& context, const store::Clock& clock);

// The same edits on the new-field form's partial definition (options compare case-insensitively
// there and no other field depends on it): addOption, removeOptions, setOptionMode, addOptionGroup,
// renameOptionGroup, removeOptionGroup, addGroupedOption, removeGroupedOption, changeFieldType,
// togglePrecision. Answers {field} and, for a refusal, refused.
Json editFieldForm(const Json& form, const Json& edit, const store::Clock& clock);

}  // namespace lk::worlds
