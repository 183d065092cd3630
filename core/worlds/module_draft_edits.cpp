// Edits of a module draft and of the new-field form.
#include "core/worlds/module_draft_edits.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/common/core_error.h"
#include "core/text/js_string.h"
#include "core/worlds/field_builder.h"
#include "core/worlds/field_keys.h"
#include "core/worlds/field_options.h"
#include "core/worlds/field_types.h"
#include "core/worlds/module_templates.h"
#include "core/worlds/visibility_conditions.h"

namespace lk::worlds {
namespace {

// The {title, text} pair used for every notice, warning and refusal in this file.
Json message(const std::string& title, const std::string& text) { return Json{{"title", title}, {"text", text}}; }

// The result of one draft edit. A null Json member or an empty confirm means there is nothing of
// that kind to tell the user.
struct Answer {
  Json draft;
  Json notice;
  Json warning;
  Json refused;
  std::string confirm;

  // Rvalue-qualified, so the members are moved out. Only parts that are set are written, so the
  // presence of a key is itself the signal to the client.
  Json json() && {
    Json out{{"draft", std::move(draft)}};
    if (!notice.is_null()) out["notice"] = std::move(notice);
    if (!warning.is_null()) out["warning"] = std::move(warning);
    if (!refused.is_null()) out["refused"] = std::move(refused);
    if (!confirm.empty()) out["confirm"] = confirm;
    return out;
  }
};

// Returns the draft exactly as received, plus the refusal message; the caller's draft is not
// changed.
Answer refusedWith(const Json& draft, const std::string& title, const std::string& text) {
  return {draft, nullptr, nullptr, message(title, text), {}};
}

// Returns the first object element whose id matches, skipping non-objects, or nullptr. The pointer
// aims into the array, so use it before fields() is reassigned.
Json* findField(Json& fields, const std::string& id) {
  for (auto& f : fields) {
    if (f.is_object() && textOf(f, "id") == id) return &f;
  }
  return nullptr;
}

// A lone string is kept untrimmed, array strings are trimmed and non-strings dropped; any other
// value gives an empty list. Example: ["  a ", 3, "b"] gives ["a", "b"].
std::vector<std::string> stringsOf(const Json& list) {
  std::vector<std::string> out;
  if (list.is_string()) out.push_back(list.get<std::string>());
  if (list.is_array()) {
    for (const auto& v : list) {
      if (v.is_string()) out.push_back(text::jsTrim(v.get<std::string>()));
    }
  }
  return out;
}

std::string labelOf(const Json& field) {
  const std::string label = text::jsTrim(textOf(field, "label"));
  return label.empty() ? "未命名填写项" : label;
}

// The option edits shared by stored fields and the new-field form; nothing for another operation.
std::optional<OptionEdit> applyOptionEdit(Json& field, const std::string& op, const Json& edit, bool form,
                                          const GroupIdMaker& groupId) {
  // The form flag reaches only addOption. The group-id maker reaches only the operations that
  // create or rebuild option groups.
  if (op == "addOption") return addOption(field, textOf(edit, "option"), form);
  // A missing options member becomes null, which stringsOf turns into an empty list.
  if (op == "removeOptions") return removeOptions(field, stringsOf(edit.value("options", Json())));
  if (op == "replaceOptions") return replaceOptions(field, edit.value("options", Json::array()));
  if (op == "setOptionMode") return setOptionMode(field, textOf(edit, "mode"), groupId);
  if (op == "addOptionGroup") return addOptionGroup(field, textOf(edit, "name"), groupId);
  if (op == "renameOptionGroup") return renameOptionGroup(field, textOf(edit, "groupId"), textOf(edit, "name"));
  if (op == "removeOptionGroup") return removeOptionGroup(field, textOf(edit, "groupId"), groupId);
  if (op == "addGroupedOption") return addGroupedOption(field, textOf(edit, "groupId"), textOf(edit, "option"));
  if (op == "removeGroupedOption") {
    return removeGroupedOption(field, textOf(edit, "groupId"), textOf(edit, "option"));
  }
  // nullopt means "not an option operation", which lets each caller throw its own unknown-edit
  // error.
  return std::nullopt;
}

// Shared by the draft editor and the form editor so both refuse with the same wording.
constexpr const char* kPrecisionRefusal = "日期填写项至少要允许一种精度。";

// Works on its own copy of the draft. The edit, context and clock are held by reference, so an
// editor must not outlive its arguments; editModuleDraft uses it as a temporary.
class DraftEditor {
 public:
  DraftEditor(const Json& draft, const Json& edit, const DraftContext& context, const store::Clock& clock)
      : draft_(draft), edit_(edit), context_(context), clock_(clock) {
    // A missing or non-array fields member becomes [], so every operation can iterate it. Sorting
    // first makes array positions, which moveField and duplicateField rely on, match the display
    // order.
    if (!draft_.contains("fields") || !draft_["fields"].is_array()) draft_["fields"] = Json::array();
    sortByOrder(draft_["fields"]);
  }

  Answer run() {
    const std::string op = textOf(edit_, "op");
    // These three operations name no single field, so they are dispatched before the fieldId
    // lookup.
    if (op == "addField") return addField();
    if (op == "applyTemplate") return applyTemplate();
    if (op == "reorderFields") return reorderFields();
    Json* field = findField(fields(), textOf(edit_, "fieldId"));
    if (field == nullptr) {
      // An unknown operation is a caller error. A known one whose field is gone is only refused,
      // because the field may have been removed in the meantime.
      if (!isKnown(op)) throw CoreError(codes::invalidArgument, "Unknown module draft edit: " + op);
      return refusedWith(draft_, "没有找到这个填写项", "它可能已经被移除，请刷新后再试。");
    }
    if (op == "setFieldKey") return setFieldKey(*field);
    if (op == "duplicateField") return duplicateField(*field);
    if (op == "removeField") return removeField(*field);
    if (op == "changeFieldType") return changeFieldType(*field);
    // Up is step -1 and down is step +1 in array position.
    if (op == "moveFieldUp" || op == "moveFieldDown") return moveField(*field, op == "moveFieldUp" ? -1 : 1);
    if (op == "setCondition") return setCondition(*field);
    if (op == "clearInvalidConditionValues") return clearInvalidValues(*field);
    if (op == "togglePrecision") return toggle(*field);
    return optionEdit(*field, op);
  }

 private:
  // The operations that require a fieldId. This set must stay in step with run() and
  // applyOptionEdit; otherwise a valid operation on a missing field throws instead of being
  // refused.
  static bool isKnown(const std::string& op) {
    static const std::set<std::string> ops = {
        "setFieldKey", "duplicateField", "removeField", "changeFieldType", "moveFieldUp", "moveFieldDown",
        "setCondition", "clearInvalidConditionValues", "togglePrecision", "addOption", "removeOptions",
        "replaceOptions", "setOptionMode", "addOptionGroup", "renameOptionGroup", "removeOptionGroup",
        "addGroupedOption", "removeGroupedOption"};
    return ops.count(op) > 0;
  }

  Json& fields() { return draft_["fields"]; }
  // Leaves the fields unrenumbered, in the order they were sorted into on construction.
  Answer unchanged() { return {draft_, nullptr, nullptr, nullptr, {}}; }
  // renumber runs on every changed answer, and only on those, so a field's stored order always
  // follows its array position after a change.
  Answer changed(Json notice = nullptr, Json warning = nullptr) {
    renumber(fields());
    return {draft_, std::move(notice), std::move(warning), nullptr, {}};
  }

  Answer addField() {
    const Json partial = edit_.value("field", Json::object());
    const std::string label = text::jsTrim(textOf(partial, "label"));
    if (label.empty()) return refusedWith(draft_, "还不能添加填写项", "请先写下填写项名称。");
    std::string key = text::jsTrim(textOf(partial, "key"));
    // A key is generated from the label only when none is given. Either way, the key must still
    // pass the duplicate check below.
    if (key.empty()) key = generateKey(label, fields());
    if (const Json* holder = fieldWithKey(fields(), key)) {
      return refusedWith(draft_, "内部标识重复", duplicateKeyMessage(key, *holder));
    }
    Json field = buildField(partial, fields(), clock_);
    // The checked key overrides anything buildField set, so the stored key is the one tested for
    // duplicates.
    field["key"] = key;
    fields().push_back(std::move(field));
    return changed();
  }

  Answer setFieldKey(Json& field) {
    const std::string key = text::jsTrim(textOf(edit_, "key"));
    const std::string old = text::jsTrim(textOf(field, "key"));
    // Keys are compared after trimming, so resending the same key is a no-op even when the key is
    // locked.
    if (key == old) return unchanged();
    // The lock is checked before emptiness and duplicates, so a locked field always gets the lock
    // refusal.
    if (isKeyLocked(context_.storedModule, context_.entryCount, textOf(field, "id"))) {
      return refusedWith(draft_, "暂不能修改内部标识",
                         "该模块已有条目在使用。为避免旧数据丢失，暂不允许直接修改字段 key；可以只修改“填写项名称”，或后续通过迁移工具处理。");
    }
    if (key.empty()) return refusedWith(draft_, "内部标识不能为空", "条目按内部标识保存填写内容，请写下一个标识。");
    // The field's own id is excluded from the search, so keeping a key it already holds does not
    // count as a clash.
    if (const Json* holder = fieldWithKey(fields(), key, textOf(field, "id"))) {
      return refusedWith(draft_, "内部标识重复", duplicateKeyMessage(key, *holder));
    }
    field["key"] = key;
    // Rules follow the field they were written for; no entry holds values under the old key yet.
    repointConditions(fields(), old, key);
    return changed();
  }

  Answer duplicateField(const Json& source) {
    // The copy gets a fresh id, and its option groups get fresh ids too, so no group id is shared
    // with the source. Example: label "阵营" becomes "阵营副本".
    Json copy = source;
    copy["id"] = clock_.newId("field");
    const std::string label = text::jsTrim(textOf(source, "label"));
    copy["label"] = label.empty() ? std::string("未命名填写项副本") : label + "副本";
    copy["key"] = duplicateKey(textOf(source, "key"), fields());
    if (copy.contains("optionGroups") && copy["optionGroups"].is_array()) {
      for (auto& g : copy["optionGroups"]) {
        if (g.is_object()) g["id"] = clock_.newId("option_group");
      }
    }
    const std::string sourceId = textOf(source, "id");
    Json next = Json::array();
    for (const auto& f : fields()) {
      next.push_back(f);
      // The copy is inserted directly after its source rather than at the end.
      if (textOf(f, "id") == sourceId) next.push_back(copy);
    }
    fields() = next;
    return changed(message("已复制填写项", "已生成“" + textOf(copy, "label") + "”，内部标识为 " + textOf(copy, "key") + "。"));
  }

  Answer removeField(const Json& field) {
    const std::string label = labelOf(field);
    // Confirmation is needed only when the module has entries. A module without entries loses the
    // field at once.
    if (context_.entryCount > 0 && !context_.confirmed) {
      Answer a = unchanged();
      a.confirm = "确认从设定卡片中移除“" + label +
                  "”吗？\n删除后，新建和编辑条目时将不再显示这个填写项。\n已有条目里曾填写过的历史内容会先保留为隐藏数据，不会立刻清空。\n"
                  "如果只是想改显示名称，建议取消后直接修改“填写项名称”。";
      return a;
    }
    const std::string id = textOf(field, "id");
    Json next = Json::array();
    for (const auto& f : fields()) {
      if (textOf(f, "id") != id) next.push_back(f);
    }
    fields() = next;
    // Runs after the removal, so the rules of remaining fields that depended on the removed field
    // are found; their labels are reported in the warning.
    const auto cleared = clearOrphanConditions(fields());
    Json warning = nullptr;
    if (!cleared.empty()) {
      std::string labels;
      // Labels are joined with "、". Example: two cleared fields 甲 and 乙 read "甲、乙".
      for (std::size_t i = 0; i < cleared.size(); ++i) labels += (i > 0 ? "、" : "") + cleared[i].label;
      warning = message("已同步调整显示规则", "“" + labels + "”的显示规则依赖被移除的填写项，已恢复为始终显示。");
    }
    return changed(message("已移除填写项", "该填写项已从设定卡片中移除；已有条目里的历史内容已保留，不会立刻清空。"), warning);
  }

  Answer changeFieldType(Json& field) {
    const std::string type = textOf(edit_, "type");
    // An unknown type throws before any check or change, whether or not the user confirmed.
    if (!isKnownFieldType(type)) throw CoreError(codes::invalidArgument, "Unknown field type: " + type);
    if (type == fieldTypeOf(field)) return unchanged();
    const auto lost = optionsLostByTypeChange(field, type);
    const std::string key = text::jsTrim(textOf(field, "key"));
    const auto rules = rulesUsingValues(fields(), key, lost);
    // Only options that display rules actually use call for confirmation. Losing unused options
    // converts the field at once.
    if (!rules.empty() && !context_.confirmed) {
      Answer a = unchanged();
      a.confirm = optionRemovalQuestion(lost, rules);
      return a;
    }
    // The conversion and the rule cleanup happen together, and only once nothing is left to
    // confirm.
    field = convertFieldType(field, type);
    dropValuesFromRules(fields(), key, lost);
    return changed(nullptr, rules.empty() ? Json() : message("已同步调整显示规则", rulesAdjustedText(rules)));
  }

  Answer moveField(const Json& field, int step) {
    const std::string id = textOf(field, "id");
    Json& list = fields();
    std::size_t at = 0;
    while (at < list.size() && textOf(list[at], "id") != id) ++at;
    // The field was found by run(), so at is a valid index. Example: with three fields, moving
    // index 2 down gives 3 >= 3, which answers unchanged.
    const bool atEnd = step < 0 ? at == 0 : at + 1 >= list.size();
    if (atEnd) return unchanged();
    std::swap(list[at], list[step < 0 ? at - 1 : at + 1]);
    return changed();
  }

  // Listed ids come first in the given order; repeated or unknown ids are skipped and unlisted
  // fields follow in their current order. Example: fields A, B, C with ids [C, X, C] become C, A,
  // B.
  Answer reorderFields() {
    std::vector<Json> ordered;
    std::set<std::string> placed;
    for (const auto& id : stringsOf(edit_.value("ids", Json::array()))) {
      if (placed.count(id)) continue;
      if (const Json* f = findField(fields(), id)) {
        ordered.push_back(*f);
        placed.insert(id);
      }
    }
    for (const auto& f : fields()) {
      if (!placed.count(textOf(f, "id"))) ordered.push_back(f);
    }
    Json next = Json::array();
    for (auto& f : ordered) next.push_back(std::move(f));
    fields() = next;
    return changed(message("字段顺序已调整", "新的顺序会进入当前草稿，点击保存后正式生效。"));
  }

  Answer setCondition(Json& field) {
    const Json c = edit_.value("condition", Json::object());
    const std::string mode = textOf(c, "mode");
    // byTag and byFieldValue set an enabled condition; any other mode, including an empty one,
    // removes the condition.
    if (mode == "byTag") {
      field["visibilityCondition"] = {{"enabled", true}, {"mode", "byTag"},
                                      {"tags", Json(splitConditionValues(c.value("tags", Json())))}};
    } else if (mode == "byFieldValue") {
      const std::string key = text::jsTrim(textOf(c, "sourceFieldKey"));
      // The field itself is excluded, so it can never be its own source.
      const Json* source = fieldWithKey(fields(), key, textOf(field, "id"));
      // A select source is compared option by option; free text may also be searched for words.
      const bool select = source != nullptr && isSelectType(fieldTypeOf(*source));
      // A select source forces "equals". Otherwise "equals" is kept only when asked for, and
      // anything else becomes "includes"; for example, a text source with operator "contains" gets
      // "includes".
      const std::string op = select || textOf(c, "operator") == "equals" ? "equals" : "includes";
      field["visibilityCondition"] = {{"enabled", true}, {"mode", "byFieldValue"}, {"sourceFieldKey", key},
                                      {"operator", op},
                                      {"values", Json(splitConditionValues(c.value("values", Json())))}};
    } else {
      field.erase("visibilityCondition");
    }
    return changed();
  }

  Answer clearInvalidValues(Json& field) {
    const auto invalid = invalidConditionValues(field, fields());
    if (invalid.empty()) return unchanged();
    Json& c = field["visibilityCondition"];
    std::vector<std::string> kept;
    for (const auto& v : stringsOf(c.value("values", Json()))) {
      // Empty values are dropped along with the invalid ones, so only usable values survive.
      if (!v.empty() && std::find(invalid.begin(), invalid.end(), v) == invalid.end()) kept.push_back(v);
    }
    // If no value survives, the rule is removed entirely; survivors are compared with "equals".
    if (kept.empty()) {
      field.erase("visibilityCondition");
    } else {
      c["values"] = Json(kept);
      c["operator"] = "equals";
    }
    return changed();
  }

  Answer toggle(Json& field) {
    // Only a JSON boolean true turns a precision on. A missing value or the string "true" counts
    // as off.
    if (!togglePrecision(field, textOf(edit_, "precision"), edit_.value("on", Json()) == true)) {
      return refusedWith(draft_, "至少保留一种精度", kPrecisionRefusal);
    }
    return changed();
  }

  Answer optionEdit(Json& field, const std::string& op) {
    // The edit runs on a copy, so a refusal or a pending question leaves the stored field
    // untouched.
    Json copy = field;
    const auto r = applyOptionEdit(copy, op, edit_, false, [this] { return clock_.newId("option_group"); });
    // This is reached only for an op that names an existing field yet is neither a field operation
    // nor an option operation.
    if (!r) throw CoreError(codes::invalidArgument, "Unknown module draft edit: " + op);
    if (!r->refusal.empty()) return refusedWith(draft_, "还不能修改选项", r->refusal);
    if (!r->changed) return unchanged();
    const std::string key = text::jsTrim(textOf(field, "key"));
    const auto rules = rulesUsingValues(fields(), key, r->removed);
    // The question is asked only when display rules use the removed options. Otherwise the edit
    // applies at once.
    if (!rules.empty() && !context_.confirmed) {
      Answer a = unchanged();
      a.confirm = optionRemovalQuestion(r->removed, rules);
      return a;
    }
    field = std::move(copy);
    dropValuesFromRules(fields(), key, r->removed);
    return changed(nullptr, rules.empty() ? Json() : message("已同步调整显示规则", rulesAdjustedText(rules)));
  }

  Answer applyTemplate() {
    // With any entries this is refused outright; unlike removeField, confirming does not help.
    if (context_.entryCount > 0) {
      return refusedWith(draft_, "暂不能套用模板",
                         "该模块已有条目在使用。为避免旧数据错位，暂不允许用模板覆盖字段；可以新建一个模块后再套用模板。");
    }
    const std::string id = textOf(edit_, "templateId");
    // The whole draft is replaced by the template's result, and changed() then renumbers its
    // fields.
    draft_ = applyModuleTemplate(id, draft_, context_.worldModules, clock_);
    return changed(message("已套用模板", "已套用「" + moduleTemplateLabel(id) + "」模板，可继续增删字段，确认后点击保存。"));
  }

  Json draft_;
  const Json& edit_;
  const DraftContext& context_;
  const store::Clock& clock_;
};

}  // namespace

Json editModuleDraft(const Json& draft, const Json& edit, const DraftContext& context, const store::Clock& clock) {
  return DraftEditor(draft, edit, context, clock).run().json();
}

Json editFieldForm(const Json& form, const Json& edit, const store::Clock& clock) {
  // A form that is not an object starts from blankFieldForm.
  Json field = form.is_object() ? form : blankFieldForm();
  const std::string op = textOf(edit, "op");
  if (op == "changeFieldType") {
    const std::string type = textOf(edit, "type");
    if (!isKnownFieldType(type)) throw CoreError(codes::invalidArgument, "Unknown field type: " + type);
    // No rule check happens here, since no other field depends on the form.
    return Json{{"field", convertFieldType(field, type)}};
  }
  if (op == "togglePrecision") {
    if (!togglePrecision(field, textOf(edit, "precision"), edit.value("on", Json()) == true)) {
      // A refusal answers with the form as received, not the working copy.
      return Json{{"field", form}, {"refused", message("至少保留一种精度", kPrecisionRefusal)}};
    }
    return Json{{"field", field}};
  }
  // Option groups on the form get time-stamped ids rather than clock.newId ids, and option
  // matching runs in form mode.
  const auto r = applyOptionEdit(field, op, edit, true, [&clock] { return timeStampedId("option_group", clock); });
  if (!r) throw CoreError(codes::invalidArgument, "Unknown field form edit: " + op);
  if (!r->refusal.empty()) return Json{{"field", form}, {"refused", message("还不能修改选项", r->refusal)}};
  return Json{{"field", field}};
}

}  // namespace lk::worlds
