// Display conditions of fields evaluated against an entry draft, and the field groups of the editor.
#include "core/worlds/entry_visibility.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/common/core_error.h"
#include "core/text/js_number.h"
#include "core/text/js_string.h"
#include "core/worlds/field_types.h"
#include "core/worlds/visibility_conditions.h"

namespace lk::worlds {
namespace {

using text::textOf;

// Fields by key, the first of a key winning, so that a long list costs one pass and not one per
// condition.
using FieldIndex = std::unordered_map<std::string, const Json*>;

// Builds the index in one pass. Non-object elements are skipped, a non-array gives an empty index,
// and emplace keeps the first field for a repeated key.
FieldIndex indexFields(const Json& fields) {
  FieldIndex index;
  if (fields.is_array()) {
    for (const auto& f : fields) {
      if (f.is_object()) index.emplace(textOf(f, "key"), &f);
    }
  }
  return index;
}

const Json* fieldByKey(const FieldIndex& index, const std::string& key) {
  const auto it = index.find(key);
  return it == index.end() ? nullptr : it->second;
}

// Keeps only the string elements, in list order. Anything that is not an array gives an empty
// vector.
std::vector<std::string> stringsOf(const Json& list) {
  std::vector<std::string> out;
  if (list.is_array()) {
    for (const auto& v : list) {
      if (v.is_string()) out.push_back(v.get<std::string>());
    }
  }
  return out;
}

// For example, {"a","b"} with "、" gives "a、b", and an empty list gives "".
std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

// Work left for one evaluation, in elements compared and bytes scanned. A page never comes near it;
// a crafted request (many fields with conditions on one huge text) is refused instead of occupying
// the core for minutes.
class WorkBudget {
 public:
  // Throws before deducting anything, so left_ never wraps below zero.
  void charge(std::size_t units) {
    if (units > left_) throw CoreError(codes::invalidArgument, "The display conditions are too large to evaluate.");
    left_ -= units;
  }

 private:
  // 2^25 = 33,554,432 units for each WorkBudget. Every evaluation creates a new one.
  std::size_t left_ = std::size_t{1} << 25;
};

using ValueSet = std::unordered_set<std::string>;

ValueSet setOf(const Json& list) {
  const std::vector<std::string> strings = stringsOf(list);
  return ValueSet(strings.begin(), strings.end());
}

// An array source matches when any string element is in values, and it costs one unit per element.
// A blank string never matches. Otherwise a string matches by exact membership when equals is set,
// else when it contains any value. A number matches by its formatted text, and every other type
// gives false.
bool valueMatches(const Json& source, const ValueSet& values, bool equals, WorkBudget& budget) {
  if (source.is_array()) {
    budget.charge(source.size());
    return std::any_of(source.begin(), source.end(),
                       [&](const Json& v) { return v.is_string() && values.count(v.get_ref<const std::string&>()) > 0; });
  }
  if (source.is_string()) {
    const std::string& s = source.get_ref<const std::string&>();
    if (text::isBlank(s)) return false;
    if (equals) return values.count(s) > 0;
    // any_of stops at the first hit, so only the values actually tried are charged, at s.size()+1
    // each.
    return std::any_of(values.begin(), values.end(), [&](const std::string& v) {
      budget.charge(s.size() + 1);
      return s.find(v) != std::string::npos;
    });
  }
  if (source.is_number()) return values.count(text::formatJsNumber(source.get<double>())) > 0;
  return false;
}

bool isSelectSource(const Json* source) { return source && isSelectType(fieldTypeOf(*source)); }

// A field without visibilityCondition gets a static null, and normaliseCondition then answers null
// for it, per the comment in holds.
const Json& conditionOf(const Json& field) {
  static const Json none;
  const auto it = field.find("visibilityCondition");
  return it == field.end() ? none : *it;
}

// Builds the tip sentence. A by-tag condition lists its tags. Otherwise the label is the source
// field's trimmed label, else its key, else "未配置字段". A select source always gets the "选中以下任意一项"
// wording, whatever the operator is.
std::string tipOf(const Json& normal, const FieldIndex& fields) {
  const std::vector<std::string> values = stringsOf(normal.value(normal["mode"] == "byTag" ? "tags" : "values", Json()));
  if (normal["mode"] == "byTag") return "仅当标签包含：" + joined(values, "、") + " 时显示";
  const std::string key = normal["sourceFieldKey"].get<std::string>();
  const Json* source = fieldByKey(fields, key);
  std::string label = source ? text::jsTrim(textOf(*source, "label")) : "";
  if (label.empty()) label = key.empty() ? "未配置字段" : key;
  if (isSelectSource(source)) return "仅当“" + label + "”选中以下任意一项时显示：" + joined(values, "、");
  const char* verb = normal["operator"] == "equals" ? "等于" : "包含";
  return "仅当“" + label + "”" + verb + "：" + joined(values, "、") + " 时显示";
}

// A missing or non-numeric order counts as 0, so such fields sort among the fields whose order is
// 0.
double orderOf(const Json& field) {
  const auto it = field.find("order");
  return it != field.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

namespace {

bool holds(const Json& normal, const FieldIndex& fields, const Json& draft, WorkBudget& budget) {
  // normaliseCondition answers null exactly for the conditions that always show the field: none,
  // disabled, "always", another mode, or nothing left to compare once trimmed.
  if (normal.is_null()) return true;
  if (normal["mode"] == "byTag") {
    const ValueSet tags = setOf(normal["tags"]);
    // A draft that is not an object, or has no tags array, fails a by-tag condition.
    const auto draftTags = draft.is_object() ? draft.find("tags") : draft.end();
    if (!draft.is_object() || draftTags == draft.end() || !draftTags->is_array()) return false;
    budget.charge(draftTags->size());
    return std::any_of(draftTags->begin(), draftTags->end(),
                       [&](const Json& t) { return t.is_string() && tags.count(t.get_ref<const std::string&>()) > 0; });
  }
  const std::string key = normal["sourceFieldKey"].get<std::string>();
  // Select sources compare by equality even when the stored operator is "contains".
  const bool equals = isSelectSource(fieldByKey(fields, key)) || normal["operator"] == "equals";
  static const Json none;
  // When the draft has no value for the key, source stays null, and valueMatches answers false for
  // null.
  const Json* source = &none;
  if (draft.is_object()) {
    const auto values = draft.find("fieldValues");
    if (values != draft.end() && values->is_object()) {
      const auto it = values->find(key);
      if (it != values->end()) source = &*it;
    }
  }
  return valueMatches(*source, setOf(normal["values"]), equals, budget);
}

}  // namespace

// Each call gets a new budget and a new index.
bool conditionHolds(const Json& condition, const Json& fields, const Json& draft) {
  WorkBudget budget;
  return holds(normaliseCondition(condition), indexFields(fields), draft, budget);
}

Json evaluateVisibility(const Json& fields, const Json& draft) {
  std::vector<const Json*> ordered;
  if (fields.is_array()) {
    for (const auto& f : fields) {
      if (f.is_object()) ordered.push_back(&f);
    }
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const Json* a, const Json* b) { return orderOf(*a) < orderOf(*b); });
  const FieldIndex index = indexFields(fields);
  // One budget is shared by every field's condition, so the bound covers the whole draft and not
  // just one field.
  WorkBudget budget;
  Json visible = Json::array();
  Json tips = Json::object();
  int hidden = 0;
  for (const Json* f : ordered) {
    // Hidden fields are only counted. Tips go only to visible fields whose normalised condition is
    // not null, and a later field with the same key overwrites the earlier tip.
    const Json normal = normaliseCondition(conditionOf(*f));
    if (!holds(normal, index, draft, budget)) {
      ++hidden;
      continue;
    }
    if (!normal.is_null()) tips[textOf(*f, "key")] = tipOf(normal, index);
    visible.push_back(*f);
  }
  const std::string notice =
      hidden > 0 ? " 当前有 " + std::to_string(hidden) + " 个填写项因显示条件未满足而暂时隐藏，已有数据不会被删除。 " : "";
  return Json{{"visibleFields", std::move(visible)}, {"hiddenCount", hidden}, {"hiddenNotice", notice}, {"tips", std::move(tips)}};
}

// positionOf maps each group name to its index in groups. A group starts as advanced and becomes
// non-advanced as soon as any non-advanced field joins it. For example, an advanced field followed
// by a plain one in "X" gives advanced false.
Json groupFields(const Json& visibleFields) {
  Json groups = Json::array();
  if (!visibleFields.is_array()) return groups;
  std::unordered_map<std::string, std::size_t> positionOf;
  for (const auto& f : visibleFields) {
    if (!f.is_object()) continue;
    // Only a JSON true marks a field as advanced; a string "true" or 1 does not.
    const bool advanced = f.value("advanced", Json()) == true;
    std::string name = text::jsTrim(textOf(f, "groupName"));
    if (name.empty()) name = advanced ? "高级字段" : "基础字段";
    const auto [at, added] = positionOf.emplace(name, groups.size());
    if (added) groups.push_back(Json{{"name", name}, {"advanced", true}, {"fields", Json::array()}});
    Json& group = groups[at->second];
    group["fields"].push_back(f);
    if (!advanced) group["advanced"] = false;
  }
  return groups;
}

std::string entryFieldTypeLabel(std::string_view type) {
  if (type == "text") return "文本";
  if (type == "textarea") return "长文本";
  if (type == "singleSelect") return "单选";
  if (type == "multiSelect") return "多选";
  if (type == "entryRef") return "条目引用";
  if (type == "worldDate") return "世界日期";
  if (type == "worldDateRange") return "时间范围";
  return std::string(type);
}

}  // namespace lk::worlds
