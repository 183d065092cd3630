// Visibility conditions of fields.
#include "core/worlds/visibility_conditions.h"

#include <algorithm>
#include <set>

#include "core/text/js_string.h"
#include "core/worlds/field_keys.h"
#include "core/worlds/field_types.h"

namespace lk::worlds {
namespace {

// Deduplicates on the trimmed text. Sharing out and seen lets callers merge several sources into
// one duplicate-free list.
void addUnique(std::vector<std::string>& out, std::set<std::string>& seen, const std::string& raw) {
  std::string v = text::jsTrim(raw);
  if (!v.empty() && seen.insert(v).second) out.push_back(std::move(v));
}

// Trimmed, non-empty, first occurrence of each.
std::vector<std::string> trimmedList(const Json& list) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  // A non-array yields an empty list, and non-string elements are skipped.
  if (!list.is_array()) return out;
  for (const auto& v : list) {
    if (v.is_string()) addUnique(out, seen, v.get<std::string>());
  }
  return out;
}

void splitInto(std::vector<std::string>& out, std::set<std::string>& seen, const std::string& s) {
  // Separators are matched as byte sequences at every position, "\r\n" before its single
  // characters. UTF-8 is self-synchronising, so "、" and "，" never match inside another character.
  // Example: "甲、乙,甲\n 丙 " gives 甲, 乙, 丙.
  static const std::vector<std::string> separators = {"、", "，", ",", "\r\n", "\n", "\r"};
  std::string part;
  for (std::size_t i = 0; i < s.size();) {
    bool cut = false;
    for (const auto& sep : separators) {
      if (s.compare(i, sep.size(), sep) == 0) {
        addUnique(out, seen, part);
        part.clear();
        i += sep.size();
        cut = true;
        break;
      }
    }
    if (!cut) part += s[i++];
  }
  // Flushes the text after the last separator.
  addUnique(out, seen, part);
}

// The condition of a field when it is by field value; null otherwise.
const Json* byFieldValue(const Json& field) {
  if (!field.is_object()) return nullptr;
  const auto it = field.find("visibilityCondition");
  // Checks only the mode, not enabled. The pointer refers into field and stays valid while field
  // is unchanged.
  if (it == field.end() || !it->is_object() || textOf(*it, "mode") != "byFieldValue") return nullptr;
  return &*it;
}

bool contains(const std::vector<std::string>& list, const std::string& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

std::string quotedJoin(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += "、";
    // Example: ["A","B"] becomes “A”、“B”.
    out += "“" + items[i] + "”";
  }
  return out;
}

std::string labelOf(const Json& field) {
  const std::string label = text::jsTrim(textOf(field, "label"));
  return label.empty() ? "未命名填写项" : label;
}

}  // namespace

std::vector<std::string> splitConditionValues(const Json& typed) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  // One seen set spans all list elements, so a value repeated across elements appears once.
  if (typed.is_string()) {
    splitInto(out, seen, typed.get<std::string>());
  } else if (typed.is_array()) {
    for (const auto& v : typed) {
      if (v.is_string()) splitInto(out, seen, v.get<std::string>());
    }
  }
  return out;
}

Json normaliseCondition(const Json& condition) {
  // enabled must be the JSON value true; a string "true" counts as disabled. Any mode other than
  // the two handled below, including "always", also gives null.
  if (!condition.is_object() || condition.value("enabled", Json()) != true) return nullptr;
  const std::string mode = textOf(condition, "mode");
  if (mode == "byTag") {
    const auto tags = trimmedList(condition.value("tags", Json()));
    if (tags.empty()) return nullptr;
    return Json{{"enabled", true}, {"mode", "byTag"}, {"tags", Json(tags)}};
  }
  if (mode == "byFieldValue") {
    const std::string key = text::jsTrim(textOf(condition, "sourceFieldKey"));
    const auto values = trimmedList(condition.value("values", Json()));
    if (key.empty() || values.empty()) return nullptr;
    // Any operator other than "equals", including a missing one, is stored as "includes".
    const std::string op = textOf(condition, "operator") == "equals" ? "equals" : "includes";
    return Json{{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", key}, {"operator", op},
                {"values", Json(values)}};
  }
  return nullptr;
}

std::vector<std::string> selectOptionsOf(const Json& field) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  const auto groups = field.find("optionGroups");
  // A non-empty optionGroups array is used alone, even when its groups yield no option. The flat
  // options are read only when groups are absent, not an array, or empty.
  if (groups != field.end() && groups->is_array() && !groups->empty()) {
    for (const auto& g : *groups) {
      if (!g.is_object() || !g.contains("options") || !g["options"].is_array()) continue;
      for (const auto& o : g["options"]) {
        if (o.is_string()) addUnique(out, seen, o.get<std::string>());
      }
    }
    return out;
  }
  for (const auto& o : trimmedList(field.value("options", Json()))) addUnique(out, seen, o);
  return out;
}

Json conditionSourcesFor(const Json& field, const Json& fields) {
  Json out = Json::array();
  if (!fields.is_array()) return out;
  const Json* own = byFieldValue(field);
  const std::string current = own ? text::jsTrim(textOf(*own, "sourceFieldKey")) : std::string();
  const std::string id = textOf(field, "id");
  for (const auto& f : fields) {
    // The field itself is skipped by id, so it can never be listed as its own source.
    if (!f.is_object() || textOf(f, "id") == id) continue;
    const std::string type = fieldTypeOf(f);
    const std::string key = text::jsTrim(textOf(f, "key"));
    if (key.empty()) continue;
    const bool flagged = f.value("conditionable", Json()) == true && isConditionableType(type);
    // The current source stays listed even when it no longer qualifies, so an existing rule can
    // still be shown and edited.
    if (!flagged && type != "text" && type != "textarea" && key != current) continue;
    out.push_back({{"key", key},
                   {"label", labelOf(f)},
                   {"type", type},
                   {"select", isSelectType(type)},
                   {"options", Json(selectOptionsOf(f))}});
  }
  return out;
}

std::vector<std::string> invalidConditionValues(const Json& field, const Json& fields) {
  const Json* c = byFieldValue(field);
  if (c == nullptr) return {};
  const Json* source = fieldWithKey(fields, textOf(*c, "sourceFieldKey"), textOf(field, "id"));
  // A missing or non-select source yields no invalid values, since only select sources restrict
  // what a rule may name.
  if (source == nullptr || !isSelectType(fieldTypeOf(*source))) return {};
  const auto allowed = selectOptionsOf(*source);
  std::vector<std::string> invalid;
  for (const auto& v : trimmedList(c->value("values", Json()))) {
    // Both sides are trimmed and then compared exactly, case included.
    if (!contains(allowed, v)) invalid.push_back(v);
  }
  return invalid;
}

std::vector<DependentRule> rulesUsingValues(const Json& fields, const std::string& sourceKey,
                                            const std::vector<std::string>& values) {
  std::vector<DependentRule> out;
  const std::string key = text::jsTrim(sourceKey);
  // values are compared as given against each rule's trimmed values, so callers must pass them
  // trimmed.
  if (key.empty() || values.empty() || !fields.is_array()) return out;
  for (const auto& f : fields) {
    const Json* c = byFieldValue(f);
    // The source field's own condition is skipped, even when it names its own key.
    if (c == nullptr || text::jsTrim(textOf(f, "key")) == key) continue;
    if (text::jsTrim(textOf(*c, "sourceFieldKey")) != key) continue;
    const auto used = trimmedList(c->value("values", Json()));
    const bool hit = std::any_of(used.begin(), used.end(), [&](const std::string& v) { return contains(values, v); });
    if (hit) out.push_back({textOf(f, "id"), labelOf(f)});
  }
  return out;
}

std::string optionRemovalQuestion(const std::vector<std::string>& options, const std::vector<DependentRule>& rules) {
  std::vector<std::string> labels;
  for (const auto& r : rules) labels.push_back(r.label);
  return "要删除的选项 " + quotedJoin(options) + " 正被 " + quotedJoin(labels) +
         " 的显示规则使用。\n\n继续后，系统会同时从这些显示规则中移除对应选项；如果某条规则没有剩余选项，该填写项会恢复为始终显示。"
         "\n\n确认继续吗？";
}

std::string rulesAdjustedText(const std::vector<DependentRule>& rules) {
  std::string labels;
  for (std::size_t i = 0; i < rules.size(); ++i) labels += (i > 0 ? "、" : "") + rules[i].label;
  return "已从“" + labels + "”的显示规则中移除失效选项；没有剩余选项的规则已恢复为始终显示。";
}

std::vector<DependentRule> dropValuesFromRules(Json& fields, const std::string& sourceKey,
                                               const std::vector<std::string>& values) {
  // The affected rules are collected before any change, so the returned list names each rule that
  // lost at least one value.
  const auto rules = rulesUsingValues(fields, sourceKey, values);
  for (const auto& rule : rules) {
    for (auto& f : fields) {
      if (textOf(f, "id") != rule.fieldId) continue;
      Json& c = f["visibilityCondition"];
      std::vector<std::string> kept;
      // Example: a rule on A, B, C with B removed keeps A and C and is set to "equals". With A, B
      // and C all removed, the whole condition is erased and the field is always shown.
      for (const auto& v : trimmedList(c.value("values", Json()))) {
        if (!contains(values, v)) kept.push_back(v);
      }
      if (kept.empty()) {
        f.erase("visibilityCondition");
      } else {
        c["values"] = Json(kept);
        c["operator"] = "equals";
      }
    }
  }
  return rules;
}

std::vector<DependentRule> clearOrphanConditions(Json& fields) {
  std::vector<DependentRule> cleared;
  if (!fields.is_array()) return cleared;
  std::set<std::string> keys;
  // Every trimmed key is collected, so a rule whose source is its own field is not orphaned.
  for (const auto& f : fields) keys.insert(text::jsTrim(textOf(f, "key")));
  for (auto& f : fields) {
    const Json* c = byFieldValue(f);
    if (c == nullptr) continue;
    const std::string source = text::jsTrim(textOf(*c, "sourceFieldKey"));
    // A blank source key is left untouched.
    if (source.empty() || keys.count(source)) continue;
    cleared.push_back({textOf(f, "id"), labelOf(f)});
    f.erase("visibilityCondition");
  }
  return cleared;
}

void repointConditions(Json& fields, const std::string& oldKey, const std::string& newKey) {
  const std::string from = text::jsTrim(oldKey);
  if (from.empty() || !fields.is_array()) return;
  for (auto& f : fields) {
    if (byFieldValue(f) == nullptr) continue;
    Json& c = f["visibilityCondition"];
    // Only by-field-value rules are rewritten; keys are compared trimmed, and the new key is
    // stored trimmed.
    if (text::jsTrim(textOf(c, "sourceFieldKey")) == from) c["sourceFieldKey"] = text::jsTrim(newKey);
  }
}

}  // namespace lk::worlds
