// The module templates.
#include "core/worlds/module_templates.h"

#include "core/common/core_error.h"
#include "core/worlds/field_builder.h"
#include "core/worlds/field_keys.h"
#include "core/worlds/field_types.h"

namespace lk::worlds {
namespace {

// One template field. The defaulted members let shorter initializers leave out the placeholder,
// options and referencedModule.
struct TemplateField {
  const char* key;
  const char* label;
  const char* type;
  const char* group;
  const char* placeholder = "";
  std::vector<const char*> options = {};
  const char* referencedModule = "";  // entryRef fields: the name of the module they may reference
};

// One template. moduleName, tone and description go into the draft, while label and summary appear
// only on the template card.
struct ModuleTemplate {
  const char* id;
  const char* label;
  const char* moduleName;
  const char* tone;
  const char* description;
  const char* summary;
  std::vector<TemplateField> fields;
};

// A function-local static built on first call. findTemplate hands out pointers into it, and these
// stay valid for the rest of the run.
const std::vector<ModuleTemplate>& templates() {
  static const std::vector<ModuleTemplate> all = {
      {"race", "种族设定", "种族", "character", "用于记录种族起源、力量体系、生活习性、文化、分布区域、关系与代表人物。",
       "适合记录起源、力量体系、生活习性、文化与分布。",
       {{"origin", "起源", "textarea", "基础资料", "记录诞生来源、神话起源、演化或创造过程"},
        {"raceType", "种族类型", "singleSelect", "基础资料", "", {"智慧种族", "亚种", "混血", "古代种族", "人造种族"}},
        {"lifespan", "寿命", "text", "基础资料", "例如：约 300 年 / 近乎不老"},
        {"appearance", "外貌特征", "textarea", "基础资料", "描述体貌、标志、肤色、器官、变体等"},
        {"habitat", "分布地区", "entryRef", "地理与社会", "", {}, "地点"},
        {"culture", "文化习俗", "textarea", "地理与社会", "记录语言、礼仪、制度、禁忌、节庆等"},
        {"powerSystem", "力量体系", "textarea", "能力设定", "记录天赋来源、能力分类、成长方式、弱点与限制"},
        {"abilities", "能力特性", "textarea", "能力设定", "记录身体特性、魔法/科技适性、特殊感知等"},
        {"relations", "与其他种族关系", "textarea", "关系", "记录盟友、敌对、歧视、贸易、通婚等关系"},
        {"representatives", "代表人物", "entryRef", "关系", "", {}, "人物"}}},
      {"identity", "职业与身份", "职业与身份", "faction",
       "用于整理人物可关联的职业、职位、称号、位阶与特殊身份。系统只提供起步示例，具体分类与体系由用户自己维护。",
       "适合记录职业、职位、称号、位阶和特殊身份；默认分类可编辑、可删除。",
       {{"identityCategory", "分类", "singleSelect", "基础资料", "默认示例可删除或改名", {"职业", "职位", "身份", "称号", "位阶"}},
        {"systemName", "所属体系", "text", "基础资料", "例如：王国军职体系 / 七环魔法体系 / 青玄宗门"},
        {"rankLabel", "等级 / 位阶", "text", "基础资料", "例如：第三环 / 副团长 / 外门弟子"},
        {"requirement", "获得条件", "textarea", "规则", "记录考试、授封、契约、血统、功绩或其他条件"},
        {"rights", "权限 / 待遇", "textarea", "规则", "记录这个身份带来的权力、义务、待遇或限制"},
        {"relatedFactions", "关联势力", "entryRef", "关系", "", {}, "势力"}}},
      {"power", "力量体系", "力量体系", "rule", "用于沉淀魔法、异能、神秘学、科技力量或超自然能力的来源、规则、限制与代价。",
       "适合记录力量来源、使用条件、等级、限制与副作用。",
       {{"source", "力量来源", "textarea", "核心规则"},
        {"activation", "发动方式", "textarea", "核心规则"},
        {"cost", "代价", "textarea", "限制"},
        {"limitations", "限制与禁忌", "textarea", "限制"},
        {"schools", "流派/分类", "multiSelect", "分类", "", {"元素", "精神", "召唤", "炼金", "预言", "治愈"}},
        {"relatedItems", "关联媒介/物品", "entryRef", "关系", "", {}, "物品"}}},
      {"religion", "宗教神祇", "宗教/神祇", "rule", "用于记录宗教、神祇、信仰体系、教义、仪式与组织结构。",
       "适合记录信仰、神祇、教义、教派、仪式与禁忌。",
       {{"beliefType", "信仰类型", "singleSelect", "基础资料", "", {"多神", "一神", "祖灵", "自然崇拜", "哲学教派", "邪教"}},
        {"doctrine", "核心教义", "textarea", "教义"},
        {"rituals", "仪式与禁忌", "textarea", "教义"},
        {"believers", "主要信众", "textarea", "社会"},
        {"relatedFactions", "关联组织", "entryRef", "关系", "", {}, "势力"}}},
  };
  return all;
}

// A linear search by id; it returns nullptr for an unknown id.
const ModuleTemplate* findTemplate(const std::string& id) {
  for (const auto& t : templates()) {
    if (id == t.id) return &t;
  }
  return nullptr;
}

// position is 0-based, and the field's order is position + 1. Example: the third field gets order
// 3.
Json buildTemplateField(const TemplateField& t, std::size_t position, const std::vector<Json>& worldModules,
                        const store::Clock& clock) {
  // Each field gets a clock-based id from timeStampedId and starts not required.
  Json f{{"id", timeStampedId("field", clock)}, {"key", t.key}, {"label", t.label}, {"type", t.type},
         {"required", false}, {"groupName", t.group}};
  // Tests the first character, so an empty placeholder leaves the property absent.
  if (*t.placeholder) f["placeholder"] = t.placeholder;
  f["advanced"] = false;
  // Select types always get an options array, even when the template lists none.
  if (isSelectType(t.type)) {
    f["options"] = Json::array();
    for (const char* o : t.options) f["options"].push_back(o);
  }
  if (std::string_view(t.type) == "entryRef") {
    // Collects every world module whose name matches exactly. When none matches, the field gets an
    // empty list, and the reference mode is always "multiple".
    Json ids = Json::array();
    for (const auto& m : worldModules) {
      if (textOf(m, "name") == t.referencedModule) ids.push_back(textOf(m, "id"));
    }
    f["allowedModuleIds"] = ids;
    f["referenceMode"] = "multiple";
  }
  // Filter and condition flags come straight from the type rules.
  f["filterable"] = isFilterableType(t.type);
  f["conditionable"] = isConditionableType(t.type);
  f["order"] = static_cast<std::int64_t>(position + 1);
  return f;
}

}  // namespace

Json listModuleTemplates() {
  Json out = Json::array();
  for (const auto& t : templates()) {
    Json labels = Json::array();
    // Cards carry only the field labels, not the full field definitions.
    for (const auto& f : t.fields) labels.push_back(f.label);
    out.push_back({{"id", t.id},
                   {"label", t.label},
                   {"moduleName", t.moduleName},
                   {"tone", t.tone},
                   {"description", t.description},
                   {"summary", t.summary},
                   {"fieldLabels", labels}});
  }
  return out;
}

std::string moduleTemplateLabel(const std::string& templateId) {
  const auto* t = findTemplate(templateId);
  return t ? t->label : "";
}

Json applyModuleTemplate(const std::string& templateId, const Json& draft, const std::vector<Json>& worldModules,
                         const store::Clock& clock) {
  const auto* t = findTemplate(templateId);
  if (t == nullptr) throw CoreError("MODULE_TEMPLATE_NOT_FOUND", "没有找到这个模块模板。");
  // Copies the draft so that properties the template does not set, such as worldId and isSystem,
  // are kept.
  Json out = draft;
  out["name"] = t->moduleName;
  out["description"] = t->description;
  out["colorTone"] = t->tone;
  // Capabilities are replaced as a whole. career is on only for the "character" tone, which among
  // these templates is race alone.
  out["capabilities"] = {{"timeline", false}, {"calendarBindable", false}, {"career", std::string_view(t->tone) == "character"}};
  Json fields = Json::array();
  // Any existing fields are discarded, not merged.
  for (std::size_t i = 0; i < t->fields.size(); ++i) fields.push_back(buildTemplateField(t->fields[i], i, worldModules, clock));
  out["fields"] = fields;
  return out;
}

}  // namespace lk::worlds
