// The consistency rules' ids, categories, severities and texts.
#include "core/checks/consistency_rule_texts.h"

#include <stdexcept>

namespace lk::checks {
namespace {

// Each row gives id, category, severity, then the title, description and suggestion templates;
// braces name the values fillText puts in, and allRuleTexts hands out the rows in exactly this
// order, so a new rule's place in the table is its place in that list.
const std::vector<RuleText> kRules = {
    {"ENTRY_TITLE_EMPTY", "entry", "error", "条目名称为空",
     "有条目没有填写名称，后续关系、时间线、地图索引都难以定位到这个对象。", "打开条目并补充一个清晰的名称。"},
    {"ENTRY_MODULE_MISSING", "entry", "error", "条目「{ET}」归属的模块不存在",
     "该条目仍保留了 moduleId，但对应模块已经不存在，可能会导致列表筛选、编辑表单和导出结果异常。",
     "请确认模块是否被误删，或重新将该条目迁移到有效模块。"},
    {"ENTRY_SUMMARY_EMPTY", "entry", "suggestion", "条目「{ET}」缺少简介",
     "条目简介为空时，在列表、导出文档、百科整理和搜索结果中都不容易被快速理解。",
     "建议补充一句话简介，说明这个条目的核心作用。"},
    {"ENTRY_DUPLICATE_NAME_IN_MODULE", "entry", "warning", "同一模块下存在重复条目「{first}」",
     "系统发现 {count} 个同名条目，容易造成关系绑定、地图绑定和时间线引用混乱。",
     "请确认它们是否为同一对象；如果不是，建议通过别名、编号或限定词区分。"},
    {"ENTRY_DUPLICATE_NAME_ACROSS_MODULES", "entry", "suggestion", "不同模块中存在同名条目「{first}」",
     "跨模块同名不一定是错误，但在百科整理、搜索和导出时可能让读者误解为同一个对象。",
     "如果这是刻意设计，可以忽略；否则建议增加前缀、别名或说明。"},
    {"FIELD_REQUIRED_EMPTY", "field", "warning", "条目「{ET}」缺少必填字段「{label}」",
     "模块「{module}」将「{label}」设置为必填，但当前条目没有填写。", "请补充该字段，或在模块编辑中取消必填约束。"},
    {"FIELD_NUMBER_INVALID", "field", "warning", "字段「{label}」不是有效数字", "条目「{ET}」的字段值无法按数字理解。",
     "请改为纯数字，或将模块字段类型改为文本。"},
    {"FIELD_SINGLE_SELECT_INVALID", "field", "warning", "字段「{label}」的选项值不在当前模块选项中",
     "条目「{ET}」保存的值是「{value}」，但模块选项中找不到这个值。", "请重新选择选项，或在模块编辑中补充该选项。"},
    {"FIELD_MULTI_SELECT_INVALID", "field", "warning", "字段「{label}」包含无效多选值",
     "条目「{ET}」的多选字段存在不在当前选项中的值。", "请重新选择选项，或在模块编辑中补充对应选项。"},
    {"FIELD_TAGS_INVALID", "field", "warning", "字段「{label}」不是有效标签列表",
     "条目「{ET}」的标签字段不是数组结构，可能影响搜索和导出。", "请重新保存该条目，或将字段类型改为文本。"},
    {"FIELD_ENTRY_REF_MISSING", "field", "error", "字段「{label}」引用了不存在的条目",
     "条目「{ET}」中有 {count} 个引用目标已经不存在。", "请重新选择有效条目，或清理这个引用字段。"},
    {"FIELD_ENTRY_REF_MODULE_INVALID", "field", "warning", "字段「{label}」引用了不符合模块限制的条目",
     "该字段限制了可引用模块，但条目「{ET}」中仍保存了旧的或不匹配的引用。",
     "请重新选择符合模块限制的条目，或调整该字段的允许模块。"},
    {"FIELD_WORLD_DATE_INVALID", "field", "warning", "字段「{label}」不是有效世界日期",
     "条目「{ET}」的世界日期结构不完整，时间线可能无法正常展示。", "请重新打开条目并保存一次该日期字段。"},
    {"FIELD_WORLD_DATE_RANGE_INVALID", "field", "warning", "字段「{label}」不是有效世界日期范围",
     "条目「{ET}」的世界日期范围结构不完整，时间线可能无法正常展示。", "请重新打开条目并保存一次该日期范围字段。"},
    {"FIELD_WORLD_DATE_RANGE_REVERSED", "timeline", "error", "字段「{label}」的开始时间晚于结束时间",
     "条目「{ET}」的时间范围顺序异常。", "请检查开始日期和结束日期是否填反。"},
    {"RELATION_FROM_ENTRY_MISSING", "relation", "error", "关系起点条目不存在",
     "有一条关系仍引用了已经不存在的起点条目，关系图谱可能出现孤立边或渲染异常。",
     "请删除这条关系，或重新绑定有效的起点条目。"},
    {"RELATION_TO_ENTRY_MISSING", "relation", "error", "关系终点条目不存在",
     "有一条关系仍引用了已经不存在的终点条目，关系图谱可能出现孤立边或渲染异常。",
     "请删除这条关系，或重新绑定有效的终点条目。"},
    {"RELATION_TYPE_EMPTY", "relation", "warning", "关系「{FT} → {TT}」缺少关系类型",
     "关系类型为空时，关系图谱和导出文档无法说明两个条目的具体连接方式。",
     "请补充如“隶属”“敌对”“亲属”“发生于”等关系类型。"},
    {"RELATION_SELF_LINK", "relation", "suggestion", "条目「{FT}」存在自关联",
     "自关联不一定是错误，但多数情况下会让关系图谱难以阅读。", "如果这是刻意表达循环、分身或自指设定，可以忽略。"},
    {"RELATION_DUPLICATE", "relation", "warning", "存在重复关系「{FT} → {TT}」",
     "系统发现 {count} 条起点、终点和关系类型都相同的关系。", "请确认是否需要合并，避免关系图谱重复显示。"},
    {"TIMELINE_ENTRY_MISSING", "timeline", "error", "时间线索引引用了不存在的条目",
     "有时间线索引仍指向已删除条目，可能会导致时间线出现空白事件。", "请重建时间线索引，或删除异常索引。"},
    {"TIMELINE_MODULE_MISSING", "timeline", "error", "时间线索引「{TL}」归属模块不存在",
     "有时间线索引仍指向已删除模块，可能会导致时间线筛选和分组异常。", "请重建时间线索引，或确认该条目的模块归属。"},
    {"TIMELINE_CALENDAR_SYSTEM_MISSING", "timeline", "error", "时间「{TL}」引用的历法不存在",
     "该时间线索引保存了 calendarSystemId，但对应历法系统已经不存在。", "请重新设置该条目的世界日期，或恢复对应历法。"},
    {"TIMELINE_CALENDAR_REGIME_MISSING", "timeline", "warning", "时间「{TL}」引用的纪年规则不存在",
     "该时间线索引保存了 calendarRegimeId，但对应纪年规则已经不存在。",
     "请重新设置该条目的世界日期，或恢复对应纪年规则。"},
    {"TIMELINE_RANGE_REVERSED", "timeline", "error", "时间「{TL}」开始时间晚于结束时间",
     "时间范围顺序异常，会影响时间线排序和持续时间展示。", "请检查对应条目的日期范围字段。"},
    {"TIMELINE_BIRTH_AFTER_EVENT", "timeline", "error", "角色「{ET}」出生时间晚于其参与时间",
     "该条目的出生时间在「{rowLabel}」之后，可能存在年龄或事件顺序冲突。",
     "请检查出生时间，或确认该时间字段是否不应作为人物参与事件。"},
    {"TIMELINE_DEATH_BEFORE_EVENT", "timeline", "error", "角色「{ET}」死亡时间早于其参与时间",
     "该条目的死亡时间早于「{rowLabel}」，可能存在人物状态或事件顺序冲突。",
     "如果这是复活、亡灵或回忆事件，可以忽略；否则请检查死亡时间或事件参与关系。"},
    {"MAP_FEATURE_MAP_MISSING", "map", "error", "地图对象「{FN}」归属的地图不存在",
     "该地图对象仍保存 mapId，但对应地图已经不存在。", "请删除该地图对象，或重新创建并绑定到有效地图。"},
    {"MAP_FEATURE_LAYER_MISSING", "map", "error", "地图对象「{FN}」归属的图层不存在",
     "该地图对象仍保存 layerId，但对应图层已经不存在，可能无法正常显示或编辑。", "请删除该地图对象，或重新绑定到有效图层。"},
    {"MAP_FEATURE_NAME_EMPTY", "map", "warning", "地图对象缺少名称",
     "地图对象没有名称时，用户很难从地图列表或导出结果中识别它。", "请为该点、线或区域补充名称。"},
    {"MAP_FEATURE_ENTRY_MISSING", "map", "error", "地图对象「{FN}」绑定的条目不存在",
     "该地图对象仍指向一个已经不存在的世界观条目，点击跳转和导出索引可能失效。",
     "请重新绑定有效条目，或清除该地图对象的条目绑定。"},
    {"LOCATION_ENTRY_NOT_ON_MAP", "map", "suggestion", "地点条目「{ET}」尚未绑定地图位置",
     "该条目属于「{module}」，但当前没有任何地图对象绑定它。",
     "如果这是主舞台、常用城市或路线节点，建议在世界地图中添加点、线或区域并绑定；如果只是概念地点、传闻地点或暂未确定的位置，可以忽略。"},
    {"WIKI_SUMMARY_EMPTY", "wiki", "suggestion", "百科词条「{WT}」缺少摘要",
     "百科摘要为空时，分享预览和词条列表的可读性会下降。", "建议补充一句话摘要，说明这个词条代表什么。"},
    {"WIKI_RELATED_ENTRY_MISSING", "wiki", "error", "百科词条「{WT}」关联了不存在的条目",
     "百科词条仍保存了一个已删除条目的关联 ID，可能导致跳转失效。", "请重新选择关联条目，或移除这个失效关联。"},
    {"WIKI_SOURCE_FRAGMENT_MISSING", "wiki", "warning", "百科词条「{WT}」来源片段不存在",
     "该词条保留了来源片段 ID，但片段已经不存在，影响来源追溯。", "请重新整理来源，或移除失效来源。"},
    {"WIKI_TITLE_DUPLICATE_ENTRY", "wiki", "warning", "百科词条「{title}」与已有条目同名",
     "百科词条和世界观条目同名不一定错误，但如果没有明确关联，可能形成重复维护。",
     "建议将百科词条关联到对应条目，或合并为正式条目。"},
    {"WIKI_DUPLICATE_TITLE", "wiki", "warning", "存在重复百科词条「{first}」",
     "系统发现 {count} 个同名百科词条，可能是候选整理或重复创建造成的。", "请确认是否需要合并为一个词条。"},
    {"WIKI_ALIAS_DUPLICATE", "wiki", "suggestion", "多个百科词条共享别名「{alias}」",
     "同一个别名被多个词条使用时，后续搜索、分享和引用可能产生歧义。",
     "如果这是刻意的同名梗或称号，可以忽略；否则建议调整别名。"},
};

}  // namespace

// Returns the table itself, which lives for the whole run, so references to its rows stay valid.
const std::vector<RuleText>& allRuleTexts() { return kRules; }

const RuleText& ruleText(std::string_view ruleId) {
  for (const auto& r : kRules) {
    // A linear scan that compares by content, not by pointer, since a string_view meets a C
    // string; the first matching row wins, so a caller passing "RELATION_DUPLICATE" from any
    // buffer finds the same row.
    if (ruleId == r.ruleId) return r;
  }
  // Reached only for an id not in the table; the message carries that id.
  throw std::logic_error("unknown consistency rule " + std::string(ruleId));
}

std::string fillText(std::string_view pattern, const TextValues& values) {
  std::string out;
  // The 32 spare bytes leave room for short values; longer results just grow.
  out.reserve(pattern.size() + 32);
  // i is the first pattern byte not yet copied to out.
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t open = pattern.find('{', i);
    // With no '{' left the loop ends and the tail is copied below.
    if (open == std::string_view::npos) break;
    // The nearest '}' closes the name, so "{a{b}" looks up the name "a{b".
    const std::size_t close = pattern.find('}', open);
    // An unclosed '{' ends the scan, and the rest, brace included, is copied as written.
    if (close == std::string_view::npos) break;
    out.append(pattern.substr(i, open - i));
    // The name spans the bytes between the braces; byte searches suffice because '{' and '}' never
    // occur inside a multi-byte UTF-8 sequence.
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    bool found = false;
    // A linear search over the values; with a repeated key the first value wins.
    for (const auto& [key, value] : values) {
      if (key == name) {
        // The value is appended as is and never scanned for braces.
        out += value;
        found = true;
        break;
      }
    }
    // An unknown name keeps its braces; e.g. "x {ET} {zz}" with only ET = "A" gives "x A {zz}".
    if (!found) out.append(pattern.substr(open, close - open + 1));
    // Scanning resumes in the pattern after the '}', so an empty name "{}" is looked up like any
    // other.
    i = close + 1;
  }
  // Appends what follows the last placeholder, or the whole pattern when it has none.
  out.append(pattern.substr(i));
  return out;
}

}  // namespace lk::checks
