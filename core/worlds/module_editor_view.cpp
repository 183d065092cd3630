// The schema editor's derived view.
#include "core/worlds/module_editor_view.h"

#include <map>
#include <vector>

#include "core/text/js_string.h"
#include "core/worlds/field_builder.h"
#include "core/worlds/field_keys.h"
#include "core/worlds/field_types.h"
#include "core/worlds/module_normalise.h"
#include "core/worlds/visibility_conditions.h"

namespace lk::worlds {
namespace {

// Takes the first two non-blank string options, trimmed; a non-array gives none. Example: ["", " 红
// ", 5, "蓝", "绿"] gives ["红", "蓝"].
std::vector<std::string> firstTwo(const Json& options) {
  std::vector<std::string> out;
  if (!options.is_array()) return out;
  for (const auto& o : options) {
    if (!o.is_string() || text::isBlank(o.get_ref<const std::string&>())) continue;
    out.push_back(text::jsTrim(o.get<std::string>()));
    if (out.size() == 2) break;
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? separator : "") + parts[i];
  return out;
}

// A non-empty optionGroups array takes precedence over flat options. At most two groups are shown,
// each as "name：a / b" and joined with "；"; an unnamed group shows "未命名分组" and a group without
// options shows "未配置".
std::string multiSample(const Json& field) {
  const auto groups = field.find("optionGroups");
  if (groups != field.end() && groups->is_array() && !groups->empty()) {
    std::vector<std::string> parts;
    for (const auto& g : *groups) {
      if (parts.size() == 2) break;
      const auto two = firstTwo(g.value("options", Json()));
      const std::string name = text::jsTrim(textOf(g, "name"));
      parts.push_back((name.empty() ? "未命名分组" : name) + "：" + (two.empty() ? "未配置" : joined(two, " / ")));
    }
    return joined(parts, "；");
  }
  const auto two = firstTwo(field.value("options", Json()));
  return two.empty() ? "未选择" : joined(two, " / ");
}

// A field with a blank label or key is reported once and skips the duplicate check. Since the
// search excludes only the field's own id, both fields sharing a key are reported.
Json problemsOf(const Json& fields) {
  Json problems = Json::array();
  for (const auto& f : fields) {
    const std::string id = textOf(f, "id");
    const std::string key = text::jsTrim(textOf(f, "key"));
    if (text::isBlank(textOf(f, "label")) || key.empty()) {
      problems.push_back({{"fieldId", id}, {"text", "填写项名称或内部标识为空，保存时会移除这个填写项。"}});
      continue;
    }
    if (const Json* holder = fieldWithKey(fields, key, id)) {
      problems.push_back({{"fieldId", id}, {"text", duplicateKeyMessage(key, *holder)}});
    }
  }
  return problems;
}

}  // namespace

std::string previewSample(const Json& field) {
  const std::string type = fieldTypeOf(field);
  if (type == "textarea") return "这里展示较长说明内容，用于模拟条目编辑页中的输入效果。";
  if (type == "singleSelect") {
    const auto first = firstTwo(field.value("options", Json()));
    // A single select shows only its first usable option.
    return first.empty() ? "未选择" : first.front();
  }
  if (type == "multiSelect") return multiSample(field);
  if (type == "number") return "12";
  if (type == "dateText") return "第三纪元 214 年";
  if (type == "worldDate") return "公元元年 第1月1日";
  if (type == "worldDateRange") return "公元元年 第1月1日 ~ 公元2年 第2月8日";
  if (type == "tags") return "议会 / 港口 / 航线";
  if (type == "entryRef") return "星港议会";
  return "示例文本";
}

Json moduleEditorView(const Json& draft, const Json& storedModule, std::int64_t entryCount) {
  // Works on a sorted copy of the fields, so the draft passed in is not reordered.
  Json fields = draft.value("fields", Json::array());
  if (!fields.is_array()) fields = Json::array();
  sortByOrder(fields);
  Json perField = Json::array();
  std::vector<std::string> sectionOrder;
  std::map<std::string, Json> sections;
  for (const auto& f : fields) {
    // Non-object fields are left out of both the per-field rows and the preview.
    if (!f.is_object()) continue;
    const std::string id = textOf(f, "id");
    const std::string type = fieldTypeOf(f);
    Json row{{"id", id},
             {"keyLocked", isKeyLocked(storedModule, entryCount, id)},
             {"canFilter", isFilterableType(type)},
             {"canCondition", isConditionableType(type)},
             {"conditionSources", conditionSourcesFor(f, fields)},
             {"invalidConditionValues", Json(invalidConditionValues(f, fields))}};
    // Only date types get a precisions member.
    if (isDateType(type)) row["precisions"] = Json(readPrecisions(f));
    perField.push_back(std::move(row));

    std::string title = text::jsTrim(textOf(f, "groupName"));
    // Only a JSON true in advanced puts a field under "进阶填写项".
    if (title.empty()) title = f.value("advanced", Json()) == true ? "进阶填写项" : "基础填写项";
    // sectionOrder records first appearance, because std::map alone would order sections by title.
    if (!sections.count(title)) {
      sectionOrder.push_back(title);
      sections[title] = Json::array();
    }
    Json item{{"id", id}, {"label", text::jsTrim(textOf(f, "label"))}, {"type", type},
              {"required", f.value("required", Json()) == true}, {"sample", previewSample(f)}};
    // placeholder and helpText appear only when non-blank after trimming.
    for (const char* key : {"placeholder", "helpText"}) {
      const std::string v = text::jsTrim(textOf(f, key));
      if (!v.empty()) item[key] = v;
    }
    sections[title].push_back(std::move(item));
  }
  Json preview = Json::array();
  for (const auto& title : sectionOrder) preview.push_back({{"title", title}, {"fields", sections[title]}});
  return Json{{"dirty", isModuleDraftDirty(storedModule, draft)},
              {"problems", problemsOf(fields)},
              {"fields", perField},
              {"preview", preview}};
}

}  // namespace lk::worlds
