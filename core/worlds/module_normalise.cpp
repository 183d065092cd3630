// The module draft's normal form, validation and dirty test.
#include "core/worlds/module_normalise.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/common/core_error.h"
#include "core/store/editor_draft_dirty.h"
#include "core/store/record_shapes.h"
#include "core/text/js_string.h"
#include "core/worlds/field_builder.h"
#include "core/worlds/field_keys.h"
#include "core/worlds/field_types.h"
#include "core/worlds/visibility_conditions.h"

namespace lk::worlds {
namespace {

// A stored or drafted field with the kinds the editor relies on, down to its option groups and
// visibility rule; anything of another kind reads as missing.
Json fieldForEditing(const Json& field) {
  return store::detail::readRecordShape(store::detail::RecordKind::Field, field);
}

// Keeps only string items, trimmed, and drops blank ones and later duplicates while keeping
// first-seen order. A non-array gives []. Example: [" a", "a ", "", 3, "b"] gives ["a", "b"].
Json distinctTrimmed(const Json& list) {
  Json out = Json::array();
  std::set<std::string> seen;
  if (!list.is_array()) return out;
  for (const auto& o : list) {
    if (!o.is_string()) continue;
    std::string v = text::jsTrim(o.get<std::string>());
    if (!v.empty() && seen.insert(v).second) out.push_back(std::move(v));
  }
  return out;
}

// Drops non-object entries and keeps every other property of each group. The name is trimmed, with
// "未命名分组" for a blank one, and the options go through distinctTrimmed. The caller checks that
// groups is an array.
Json normaliseGroups(const Json& groups) {
  Json out = Json::array();
  for (const auto& g : groups) {
    if (!g.is_object()) continue;
    Json n = g;
    const std::string name = text::jsTrim(textOf(g, "name"));
    n["name"] = name.empty() ? "未命名分组" : name;
    n["options"] = distinctTrimmed(g.value("options", Json()));
    out.push_back(std::move(n));
  }
  return out;
}

Json normaliseField(const Json& given) {
  // What is saved has the kinds every reader relies on, whatever an old draft carried.
  const Json f = fieldForEditing(given);
  // Starts from all properties of the shaped copy, so properties of the wrong kind are already
  // gone; the normalised ones are then overwritten.
  Json n = f;
  const std::string type = fieldTypeOf(f);
  n["key"] = text::jsTrim(textOf(f, "key"));
  n["label"] = text::jsTrim(textOf(f, "label"));
  // Blank optional texts are removed rather than stored as empty strings.
  for (const char* key : {"placeholder", "helpText", "groupName"}) {
    const std::string v = text::jsTrim(textOf(f, key));
    if (v.empty()) {
      n.erase(key);
    } else {
      n[key] = v;
    }
  }
  // A null answer means there is no usable rule, and the property is then removed.
  const Json condition = normaliseCondition(f.value("visibilityCondition", Json()));
  if (condition.is_null()) {
    n.erase("visibilityCondition");
  } else {
    n["visibilityCondition"] = condition;
  }
  // Options are normalised only when present; a non-array value becomes [].
  if (f.contains("options")) n["options"] = distinctTrimmed(f["options"]);
  if (f.contains("optionGroups") && f["optionGroups"].is_array()) n["optionGroups"] = normaliseGroups(f["optionGroups"]);
  // Reference settings survive only on entryRef fields.
  if (type != "entryRef") {
    n.erase("allowedModuleIds");
    n.erase("referenceMode");
  }
  // Only JSON true counts: a missing value or the string "true" becomes false.
  n["required"] = f.value("required", Json()) == true;
  n["advanced"] = f.value("advanced", Json()) == true;
  // filterable and conditionable also need a type that allows them, so switching to a type without
  // those rules clears the flags.
  n["filterable"] = isFilterableType(type) && f.value("filterable", Json()) == true;
  n["conditionable"] = isConditionableType(type) && f.value("conditionable", Json()) == true;
  return n;
}

// The module's text, or the fallback when it has none of that kind.
Json textOr(const Json& module, const char* key, const char* fallback) {
  const auto it = module.find(key);
  return it != module.end() && it->is_string() ? *it : Json(fallback);
}

Json capabilitiesOf(const Json& module) {
  const auto it = module.find("capabilities");
  return it != module.end() && it->is_object() ? *it : Json::object();
}

}  // namespace

// Normalises each object field and drops those whose key or label ends up empty. It then sorts by
// order and clears rules whose source field is gone. Last, it sets "equals" on by-field-value
// rules whose source is a select field.
Json normaliseFieldsForSave(const Json& fields) {
  Json kept = Json::array();
  if (fields.is_array()) {
    for (const auto& f : fields) {
      if (!f.is_object()) continue;
      Json n = normaliseField(f);
      if (textOf(n, "key").empty() || textOf(n, "label").empty()) continue;
      kept.push_back(std::move(n));
    }
  }
  sortByOrder(kept);
  clearOrphanConditions(kept);
  for (auto& f : kept) {
    if (!f.contains("visibilityCondition")) continue;
    Json& c = f["visibilityCondition"];
    if (textOf(c, "mode") != "byFieldValue") continue;
    const Json* source = fieldWithKey(kept, textOf(c, "sourceFieldKey"), textOf(f, "id"));
    // A rule whose source is not found keeps its operator.
    if (source != nullptr && isSelectType(fieldTypeOf(*source))) c["operator"] = "equals";
  }
  return kept;
}

// Compares every pair by trimmed key and throws on the first pair found (lowest i, then lowest j);
// blank keys are never compared. Example: keys "a" and " a" throw naming fields 0 and 1.
void checkUniqueKeys(const Json& fields) {
  if (!fields.is_array()) return;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string key = text::jsTrim(textOf(fields[i], "key"));
    if (key.empty()) continue;
    for (std::size_t j = i + 1; j < fields.size(); ++j) {
      if (text::jsTrim(textOf(fields[j], "key")) != key) continue;
      auto label = [](const Json& f) {
        const std::string l = text::jsTrim(textOf(f, "label"));
        return l.empty() ? std::string("未命名填写项") : l;
      };
      throw CoreError("FIELD_KEY_DUPLICATE", "“" + label(fields[i]) + "”和“" + label(fields[j]) + "”使用了同一个内部标识“" +
                                                 key + "”。请先改成不同的标识再保存。");
    }
  }
}

Json moduleDraftFrom(const Json& module) {
  const auto stored = module.find("fields");
  std::vector<Json> list;
  if (stored != module.end() && stored->is_array()) {
    for (const auto& f : *stored) {
      if (f.is_object()) list.push_back(fieldForEditing(f));
    }
  }
  const auto order = [](const Json& f) {
    // Fields without a numeric order get 1e300, which puts them after all numbered fields.
    // stable_sort keeps their stored order, and the stored order of fields with equal orders.
    return f.is_object() && f.value("order", Json()).is_number() ? f["order"].get<double>() : 1e300;
  };
  std::stable_sort(list.begin(), list.end(), [&](const Json& a, const Json& b) { return order(a) < order(b); });
  Json sorted = Json::array();
  for (auto& f : list) sorted.push_back(std::move(f));
  // Uses the same defaults as comparableModule: tone "rule", other texts "", and isSystem only for
  // JSON true.
  Json draft{{"worldId", textOr(module, "worldId", "")},
             {"name", textOr(module, "name", "")},
             {"description", textOr(module, "description", "")},
             {"colorTone", textOr(module, "colorTone", "rule")},
             {"icon", textOr(module, "icon", "")},
             {"isSystem", module.value("isSystem", Json()) == true},
             {"fields", sorted},
             {"capabilities", capabilitiesOf(module)}};
  return draft;
}

Json newModuleDraft(const std::string& worldId, const Json& seed) {
  return Json{{"worldId", worldId},
              {"name", textOf(seed, "name")},
              {"description", textOf(seed, "description")},
              {"colorTone", "rule"},
              {"icon", ""},
              {"isSystem", false},
              {"fields", Json::array()},
              {"capabilities", Json::object()}};
}

Json comparableModule(const Json& module) {
  // Both sides of the dirty test pass through here. Differences that saving would erase, such as
  // spaces around a label, therefore do not count as changes.
  return Json{{"worldId", textOr(module, "worldId", "")},
              {"name", textOr(module, "name", "")},
              {"description", textOr(module, "description", "")},
              {"colorTone", textOr(module, "colorTone", "rule")},
              {"icon", textOr(module, "icon", "")},
              {"isSystem", module.value("isSystem", Json()) == true},
              {"fields", normaliseFieldsForSave(module.value("fields", Json::array()))},
              {"capabilities", capabilitiesOf(module)}};
}

bool isModuleDraftDirty(const Json& storedModule, const Json& draft) {
  // Without a stored object the draft is judged by the new-module test.
  if (!storedModule.is_object()) return store::isNewModuleDraftDirty(draft);
  // Compares serialized text, so property order and number formatting take part in the comparison.
  return text::jsonStringify(comparableModule(storedModule)) != text::jsonStringify(comparableModule(draft));
}

}  // namespace lk::worlds
