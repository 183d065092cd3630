// Display conditions of fields evaluated against an entry draft, and the field groups of the editor.
#include "core/worlds/entry_visibility.h"

#include <algorithm>
#include <vector>

#include "core/text/js_number.h"
#include "core/text/js_string.h"
#include "core/worlds/field_types.h"
#include "core/worlds/visibility_conditions.h"

namespace lk::worlds {
namespace {

std::string textOf(const Json& record, const char* key) {
  if (!record.is_object()) return "";
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json* fieldByKey(const Json& fields, const std::string& key) {
  if (!fields.is_array()) return nullptr;
  for (const auto& f : fields) {
    if (f.is_object() && textOf(f, "key") == key) return &f;
  }
  return nullptr;
}

std::vector<std::string> stringsOf(const Json& list) {
  std::vector<std::string> out;
  if (list.is_array()) {
    for (const auto& v : list) {
      if (v.is_string()) out.push_back(v.get<std::string>());
    }
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

bool isIn(const std::vector<std::string>& values, const std::string& s) {
  return std::find(values.begin(), values.end(), s) != values.end();
}

bool valueMatches(const Json& source, const std::vector<std::string>& values, bool equals) {
  if (source.is_array()) {
    return std::any_of(source.begin(), source.end(), [&](const Json& v) { return v.is_string() && isIn(values, v.get<std::string>()); });
  }
  if (source.is_string()) {
    const std::string& s = source.get_ref<const std::string&>();
    if (text::isBlank(s)) return false;
    if (equals) return isIn(values, s);
    return std::any_of(values.begin(), values.end(), [&](const std::string& v) { return s.find(v) != std::string::npos; });
  }
  if (source.is_number()) return isIn(values, text::formatJsNumber(source.get<double>()));
  return false;
}

bool isSelectSource(const Json* source) { return source && isSelectType(fieldTypeOf(*source)); }

const Json& conditionOf(const Json& field) {
  static const Json none;
  const auto it = field.find("visibilityCondition");
  return it == field.end() ? none : *it;
}

std::string tipOf(const Json& normal, const Json& fields) {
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

double orderOf(const Json& field) {
  const auto it = field.find("order");
  return it != field.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

bool conditionHolds(const Json& condition, const Json& fields, const Json& draft) {
  // normaliseCondition answers null exactly for the conditions that always show the field: none,
  // disabled, "always", another mode, or nothing left to compare once trimmed.
  const Json normal = normaliseCondition(condition);
  if (normal.is_null()) return true;
  if (normal["mode"] == "byTag") {
    const std::vector<std::string> tags = stringsOf(normal["tags"]);
    const auto draftTags = draft.is_object() ? draft.find("tags") : draft.end();
    if (!draft.is_object() || draftTags == draft.end() || !draftTags->is_array()) return false;
    return std::any_of(draftTags->begin(), draftTags->end(),
                       [&](const Json& t) { return t.is_string() && isIn(tags, t.get<std::string>()); });
  }
  const std::string key = normal["sourceFieldKey"].get<std::string>();
  const bool equals = isSelectSource(fieldByKey(fields, key)) || normal["operator"] == "equals";
  Json source;
  if (draft.is_object() && draft.contains("fieldValues") && draft["fieldValues"].is_object() &&
      draft["fieldValues"].contains(key)) {
    source = draft["fieldValues"][key];
  }
  return valueMatches(source, stringsOf(normal["values"]), equals);
}

Json evaluateVisibility(const Json& fields, const Json& draft) {
  std::vector<const Json*> ordered;
  if (fields.is_array()) {
    for (const auto& f : fields) {
      if (f.is_object()) ordered.push_back(&f);
    }
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const Json* a, const Json* b) { return orderOf(*a) < orderOf(*b); });
  Json visible = Json::array();
  Json tips = Json::object();
  int hidden = 0;
  for (const Json* f : ordered) {
    const Json& condition = conditionOf(*f);
    if (!conditionHolds(condition, fields, draft)) {
      ++hidden;
      continue;
    }
    const Json normal = normaliseCondition(condition);
    if (!normal.is_null()) tips[textOf(*f, "key")] = tipOf(normal, fields);
    visible.push_back(*f);
  }
  const std::string notice =
      hidden > 0 ? " 当前有 " + std::to_string(hidden) + " 个填写项因显示条件未满足而暂时隐藏，已有数据不会被删除。 " : "";
  return Json{{"visibleFields", std::move(visible)}, {"hiddenCount", hidden}, {"hiddenNotice", notice}, {"tips", std::move(tips)}};
}

Json groupFields(const Json& visibleFields) {
  Json groups = Json::array();
  if (!visibleFields.is_array()) return groups;
  for (const auto& f : visibleFields) {
    if (!f.is_object()) continue;
    const bool advanced = f.value("advanced", Json()) == true;
    std::string name = text::jsTrim(textOf(f, "groupName"));
    if (name.empty()) name = advanced ? "高级字段" : "基础字段";
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Json& g) { return g["name"] == name; });
    if (group == groups.end()) {
      groups.push_back(Json{{"name", name}, {"advanced", true}, {"fields", Json::array()}});
      group = groups.end() - 1;
    }
    (*group)["fields"].push_back(f);
    if (!advanced) (*group)["advanced"] = false;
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
