// Field types and the editor's closed lists.
#include "core/worlds/field_types.h"

#include "core/worlds/module_templates.h"

namespace lk::worlds {
namespace {

// A linear search of the static table; the returned pointer stays valid for the program's
// lifetime.
const FieldTypeInfo* find(std::string_view type) {
  for (const auto& t : fieldTypes()) {
    if (type == t.type) return &t;
  }
  return nullptr;
}

// Builds an array of {value, label} objects in the order given.
Json labelled(std::initializer_list<std::pair<const char*, const char*>> rows) {
  Json out = Json::array();
  for (const auto& [value, label] : rows) out.push_back({{"value", value}, {"label", label}});
  return out;
}

}  // namespace

const std::vector<FieldTypeInfo>& fieldTypes() {
  // The two flags are filterable, then conditionable. Only worldDate and worldDateRange have both
  // false; text and textarea are conditionable but not filterable. The table is built once, on
  // first call.
  static const std::vector<FieldTypeInfo> types = {
      {"text", "单行文本", false, true},          {"textarea", "多行文本", false, true},
      {"singleSelect", "单选", true, true},       {"multiSelect", "多选", true, true},
      {"number", "数字", true, true},             {"dateText", "年代/日期文本", true, true},
      {"worldDate", "世界日期", false, false},    {"worldDateRange", "世界日期范围", false, false},
      {"tags", "标签", true, true},               {"entryRef", "引用其他条目", true, true},
  };
  return types;
}

// An unknown type name is neither filterable nor conditionable, because find returns null.
bool isKnownFieldType(std::string_view type) { return find(type) != nullptr; }

bool isFilterableType(std::string_view type) {
  const auto* t = find(type);
  return t != nullptr && t->filterable;
}

bool isConditionableType(std::string_view type) {
  const auto* t = find(type);
  return t != nullptr && t->conditionable;
}

// Decided by name alone, independent of the table, so it also answers for strings that are not
// known types.
bool isSelectType(std::string_view type) { return type == "singleSelect" || type == "multiSelect"; }

bool isDateType(std::string_view type) { return type == "worldDate" || type == "worldDateRange"; }

const std::vector<std::string>& allPrecisions() {
  static const std::vector<std::string> precisions = {"exact_day", "month", "year", "century", "unknown"};
  return precisions;
}

// A missing, non-string or empty type reads as "text"; an unknown non-empty type is returned
// unchanged.
std::string fieldTypeOf(const Json& field) {
  const auto it = field.find("type");
  return it != field.end() && it->is_string() && !it->get_ref<const std::string&>().empty() ? it->get<std::string>()
                                                                                            : std::string("text");
}

Json moduleSchemaCatalogue() {
  Json types = Json::array();
  for (const auto& t : fieldTypes()) {
    // The select, date and reference flags come from the same predicates the field code uses, so
    // the editor's catalogue agrees with how fields are converted.
    types.push_back({{"value", t.type},
                     {"label", t.label},
                     {"filterable", t.filterable},
                     {"conditionable", t.conditionable},
                     {"select", isSelectType(t.type)},
                     {"date", isDateType(t.type)},
                     {"reference", std::string_view(t.type) == "entryRef"}});
  }
  // The empty value in timelineDisplays stands for displaying by field type; templates come from
  // listModuleTemplates on each call.
  return Json{
      {"fieldTypes", types},
      {"tones", labelled({{"rule", "默认灰"},
                          {"location", "雾蓝"},
                          {"faction", "松绿"},
                          {"item", "暖砂"},
                          {"event", "晨橙"},
                          {"character", "柔紫"}})},
      {"capabilities",
       labelled({{"timeline", "可进入时间线"}, {"calendarBindable", "可使用世界日期"}, {"career", "显示职业与身份"}})},
      {"calendarRoles", labelled({{"primary_time", "主时间"},
                                  {"birth", "出生"},
                                  {"death", "死亡"},
                                  {"active_period", "活跃期"},
                                  {"existence_period", "存在期"},
                                  {"custom", "自定义"}})},
      {"precisions", labelled({{"exact_day", "日"},
                               {"month", "月"},
                               {"year", "年"},
                               {"century", "世纪 / 百年段"},
                               {"unknown", "未知"}})},
      {"timelineDisplays",
       labelled({{"", "按字段类型显示"}, {"point", "时间点"}, {"range", "时间区间"}, {"hidden", "不显示到时间线"}})},
      {"referenceModes", labelled({{"single", "单选引用：一个条目只能关联一个目标。"},
                                   {"multiple", "多选引用：一个条目可以同时关联多个目标。"}})},
      {"templates", listModuleTemplates()},
  };
}

}  // namespace lk::worlds
