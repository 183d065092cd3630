// Visibility conditions of fields: their normal form, the splitting of typed values, the sources a
// field may depend on, values that are no longer options of their source, and the clean-up of rules
// when options or fields go away.
#pragma once

#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

// Typed values split at "、", ",", "，" and line breaks, each trimmed, empties dropped, duplicates
// removed in first-seen order. A list is split element by element.
std::vector<std::string> splitConditionValues(const Json& typed);

// The stored form: null (always shown) for a missing or disabled condition or mode "always";
// {enabled, mode "byTag", tags} with the trimmed non-empty tags, null when none is left;
// {enabled, mode "byFieldValue", sourceFieldKey, operator, values} with the trimmed key and values,
// operator "includes" unless "equals", null when the key or the values are empty.
Json normaliseCondition(const Json& condition);

// The allowed values of a select field: the options of its groups when it has a group, otherwise its
// flat options; trimmed, empties and duplicates dropped.
std::vector<std::string> selectOptionsOf(const Json& field);

// Fields the given one may depend on: every other field that is conditionable, or a text or textarea
// field, or its current source. Each as {key, label, type, select, options}.
Json conditionSourcesFor(const Json& field, const Json& fields);

// The values of a by-field-value condition that are not options of its select source (with options).
std::vector<std::string> invalidConditionValues(const Json& field, const Json& fields);

// A rule of another field that names some of the removed options of a source.
struct DependentRule {
  std::string fieldId;
  std::string label;
};

// Fields (other than the source) whose by-field-value condition on sourceKey names one of the values.
std::vector<DependentRule> rulesUsingValues(const Json& fields, const std::string& sourceKey,
                                            const std::vector<std::string>& values);

// "要删除的选项 “A”、“B” 正被 “X” 的显示规则使用。\n\n继续后，…\n\n确认继续吗？"
std::string optionRemovalQuestion(const std::vector<std::string>& options, const std::vector<DependentRule>& rules);

// "已从“X、Y”的显示规则中移除失效选项；没有剩余选项的规则已恢复为始终显示。"
std::string rulesAdjustedText(const std::vector<DependentRule>& rules);

// Takes the values out of every rule on sourceKey: a rule left without values becomes absent, the
// others keep the rest with operator "equals". Returns the rules that changed.
std::vector<DependentRule> dropValuesFromRules(Json& fields, const std::string& sourceKey,
                                               const std::vector<std::string>& values);

// Clears every by-field-value condition whose source key names no field of the list; returns the
// fields whose rule was cleared.
std::vector<DependentRule> clearOrphanConditions(Json& fields);

// Points the rules on oldKey at newKey (a key edited where no entry holds values under it yet).
void repointConditions(Json& fields, const std::string& oldKey, const std::string& newKey);

}  // namespace lk::worlds
