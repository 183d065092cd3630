// Option editing of a select field.
#include "core/worlds/field_options.h"

#include <algorithm>
#include <set>

#include "core/text/js_string.h"
#include "core/worlds/field_keys.h"

namespace lk::worlds {
namespace {

// Keeps only the string elements, silently dropping others; a non-array yields an empty list.
std::vector<std::string> strings(const Json& list) {
  std::vector<std::string> out;
  if (!list.is_array()) return out;
  for (const auto& v : list) {
    if (v.is_string()) out.push_back(v.get<std::string>());
  }
  return out;
}

// Writes an empty array into the field when optionGroups is missing or not an array. Even the
// lookups built on it (findGroup, groupNameTaken, groupedOptionTaken) therefore add the key.
Json& groupsOf(Json& field) {
  if (!field.contains("optionGroups") || !field["optionGroups"].is_array()) field["optionGroups"] = Json::array();
  return field["optionGroups"];
}

// Returns a pointer into the field's own groups array, which the caller edits in place; null when
// no group has the id.
Json* findGroup(Json& field, const std::string& groupId) {
  for (auto& g : groupsOf(field)) {
    if (g.is_object() && textOf(g, "id") == groupId) return &g;
  }
  return nullptr;
}

// newGroupId is called exactly once for each group built.
Json newGroup(const GroupIdMaker& newGroupId, const std::string& name, Json options = Json::array()) {
  return Json{{"id", newGroupId()}, {"name", name}, {"options", std::move(options)}};
}

// Names are matched through comparisonKey; the group whose id is exceptId is skipped, so a rename
// does not clash with itself.
bool groupNameTaken(Json& field, const std::string& name, const std::string& exceptId) {
  const std::string key = text::comparisonKey(name);
  for (const auto& g : groupsOf(field)) {
    if (g.is_object() && textOf(g, "id") != exceptId && text::comparisonKey(textOf(g, "name")) == key) return true;
  }
  return false;
}

// Searches every group, so a grouped option is unique across the whole field, not just within its
// group.
bool groupedOptionTaken(Json& field, const std::string& option) {
  const std::string key = text::comparisonKey(option);
  for (const auto& g : groupsOf(field)) {
    for (const auto& o : strings(g.value("options", Json()))) {
      if (text::comparisonKey(o) == key) return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> groupOptions(const Json& field, const std::string& groupId) {
  const auto groups = field.find("optionGroups");
  if (groups == field.end() || !groups->is_array()) return {};
  for (const auto& g : *groups) {
    if (g.is_object() && textOf(g, "id") == groupId) return strings(g.value("options", Json()));
  }
  return {};
}

// An empty or duplicate option returns a default OptionEdit: unchanged and with no refusal. The
// list is rewritten from its string elements, so any non-string entries are dropped when an option
// is added.
OptionEdit addOption(Json& field, const std::string& option, bool caseInsensitive) {
  const std::string v = text::jsTrim(option);
  if (v.empty()) return {};
  auto options = strings(field.value("options", Json()));
  for (const auto& o : options) {
    if (caseInsensitive ? text::comparisonKey(o) == text::comparisonKey(v) : text::jsTrim(o) == v) return {};
  }
  options.push_back(v);
  field["options"] = Json(options);
  return {true, {}, {}};
}

OptionEdit removeOptions(Json& field, const std::vector<std::string>& removing) {
  OptionEdit edit;
  std::vector<std::string> kept;
  for (const auto& o : strings(field.value("options", Json()))) {
    // Stored options are trimmed before they are looked up in `removing`, so its entries must
    // already be trimmed; `removed` reports the trimmed form.
    const bool gone = std::find(removing.begin(), removing.end(), text::jsTrim(o)) != removing.end();
    if (gone) {
      edit.removed.push_back(text::jsTrim(o));
    } else {
      kept.push_back(o);
    }
  }
  edit.changed = !edit.removed.empty();
  if (edit.changed) field["options"] = Json(kept);
  return edit;
}

OptionEdit replaceOptions(Json& field, const Json& options) {
  std::vector<std::string> next;
  std::set<std::string> seen;
  for (const auto& o : strings(options)) {
    std::string v = text::jsTrim(o);
    // The first occurrence of each trimmed value wins; [" a", "a", "", "b"] becomes ["a", "b"].
    if (!v.empty() && seen.insert(v).second) next.push_back(std::move(v));
  }
  OptionEdit edit;
  for (const auto& o : strings(field.value("options", Json()))) {
    // Reports the stored options whose trimmed form is absent from the new list.
    if (!seen.count(text::jsTrim(o))) edit.removed.push_back(text::jsTrim(o));
  }
  // The comparison is made before the write; the options are written even when unchanged, which
  // replaces the stored list with its trimmed, distinct form.
  edit.changed = Json(next) != field.value("options", Json());
  field["options"] = Json(next);
  return edit;
}

OptionEdit setOptionMode(Json& field, const std::string& mode, const GroupIdMaker& newGroupId) {
  // Counts as grouped only when optionGroups is a non-empty array.
  const bool grouped = field.contains("optionGroups") && field["optionGroups"].is_array() &&
                       !field["optionGroups"].empty();
  if (mode == "grouped") {
    if (!grouped) {
      Json groups = Json::array();
      groups.push_back(newGroup(newGroupId, kDefaultOptionGroup, Json(strings(field.value("options", Json())))));
      field["optionGroups"] = groups;
    }
    // Flat options are erased even when groups already existed, and the edit always reports a
    // change.
    field.erase("options");
    return {true, {}, {}};
  }
  if (mode == "flat") {
    std::vector<std::string> flat;
    std::set<std::string> seen;
    // groupsOf may create an empty array here, but it is erased below. Duplicates are removed by
    // exact match, not through comparisonKey.
    for (const auto& g : groupsOf(field)) {
      for (const auto& o : strings(g.value("options", Json()))) {
        if (seen.insert(o).second) flat.push_back(o);
      }
    }
    field["options"] = Json(flat);
    field.erase("optionGroups");
    return {true, {}, {}};
  }
  // Any other mode leaves the field untouched.
  return {};
}

OptionEdit addOptionGroup(Json& field, const std::string& name, const GroupIdMaker& newGroupId) {
  const std::string v = text::jsTrim(name);
  if (v.empty()) return {false, "请先写下分组名称。", {}};
  if (groupNameTaken(field, v, {})) return {false, "已有同名分组“" + v + "”。", {}};
  groupsOf(field).push_back(newGroup(newGroupId, v));
  // Adding a group switches the field to grouped options by dropping the flat list.
  field.erase("options");
  return {true, {}, {}};
}

OptionEdit renameOptionGroup(Json& field, const std::string& groupId, const std::string& name) {
  Json* group = findGroup(field, groupId);
  if (group == nullptr) return {};
  const std::string v = text::jsTrim(name);
  // An empty name skips the duplicate check. The raw, untrimmed name is what gets compared and
  // stored below, so surrounding spaces stay.
  if (!v.empty() && groupNameTaken(field, v, groupId)) return {false, "已有同名分组“" + v + "”。", {}};
  if (textOf(*group, "name") == name) return {};
  (*group)["name"] = name;
  return {true, {}, {}};
}

OptionEdit removeOptionGroup(Json& field, const std::string& groupId, const GroupIdMaker& newGroupId) {
  Json& groups = groupsOf(field);
  OptionEdit edit;
  Json kept = Json::array();
  for (auto& g : groups) {
    if (g.is_object() && textOf(g, "id") == groupId) {
      edit.removed = strings(g.value("options", Json()));
      edit.changed = true;
    } else {
      kept.push_back(g);
    }
  }
  if (!edit.changed) return edit;
  // Once a group is removed, the field never has zero groups: a fresh default group with a new id
  // takes the last one's place.
  if (kept.empty()) kept.push_back(newGroup(newGroupId, kDefaultOptionGroup));
  groups = kept;
  return edit;
}

OptionEdit addGroupedOption(Json& field, const std::string& groupId, const std::string& option) {
  const std::string v = text::jsTrim(option);
  Json* group = findGroup(field, groupId);
  // A missing group, an empty option or one taken in any group gives no change and no refusal.
  if (group == nullptr || v.empty() || groupedOptionTaken(field, v)) return {};
  if (!group->contains("options") || !(*group)["options"].is_array()) (*group)["options"] = Json::array();
  (*group)["options"].push_back(v);
  return {true, {}, {}};
}

OptionEdit removeGroupedOption(Json& field, const std::string& groupId, const std::string& option) {
  Json* group = findGroup(field, groupId);
  if (group == nullptr) return {};
  OptionEdit edit;
  Json kept = Json::array();
  for (const auto& o : strings(group->value("options", Json()))) {
    // Matching is exact and untrimmed, and every copy of the option is removed.
    if (o == option) {
      edit.removed.push_back(o);
    } else {
      kept.push_back(o);
    }
  }
  edit.changed = !edit.removed.empty();
  // The group is rewritten only when something was removed, dropping its non-string entries at the
  // same time.
  if (edit.changed) (*group)["options"] = kept;
  return edit;
}

}  // namespace lk::worlds
