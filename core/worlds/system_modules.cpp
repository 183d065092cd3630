// The default and law modules of a world.
#include "core/worlds/system_modules.h"

#include <initializer_list>

#include "core/common/core_error.h"
#include "core/store/repository_support.h"

namespace lk::worlds {
namespace {

// A field of a system module as written down here; field() makes the stored record of it.
struct DefaultField {
  const char* key;
  const char* label;
  const char* type;
  const char* placeholder;  // nullptr when the field has none
  std::vector<const char*> options;
};

// Each call takes a fresh field id. Every field is not required. allowedModuleIds is written only
// when a non-null value is passed, and order is whatever the caller gives.
Json field(const store::Database& db, const DefaultField& d, int order, const Json& allowedModuleIds = Json()) {
  Json f = {{"id", db.newId("field")}, {"key", d.key}, {"label", d.label}, {"type", d.type},
            {"required", false}};
  if (d.placeholder != nullptr) f["placeholder"] = d.placeholder;
  if (!d.options.empty()) {
    Json options = Json::array();
    for (const char* o : d.options) options.push_back(o);
    f["options"] = std::move(options);
  }
  if (!allowedModuleIds.is_null()) f["allowedModuleIds"] = allowedModuleIds;
  f["order"] = order;
  return f;
}

// Orders run 1, 2, 3, … in list order. Fields built here never get allowedModuleIds, which is why
// the character fields are built one by one.
Json fields(const store::Database& db, std::initializer_list<DefaultField> defaults) {
  Json out = Json::array();
  int order = 0;
  for (const auto& d : defaults) out.push_back(field(db, d, ++order));
  return out;
}

// Every record built here has isSystem true, which isLawSystemModule relies on.
Json moduleRecord(const std::string& id, const std::string& worldId, const char* name, const char* description,
                  const char* tone, const char* group, int sortOrder, Json fieldList, const std::string& now) {
  return Json{{"id", id},
              {"worldId", worldId},
              {"name", name},
              {"description", description},
              {"colorTone", tone},
              {"isSystem", true},
              {"groupName", group},
              {"sortOrder", sortOrder},
              {"fields", std::move(fieldList)},
              {"createdAt", now},
              {"updatedAt", now}};
}

}  // namespace

// All seven ids are taken first, so the character module's affiliation field can name the faction
// and profession modules before their records exist. Nothing is stored. The seven records come
// back in sortOrder 1000, 2000, 3000, 3500, 4000, 5000, 6000.
std::vector<Json> buildSystemDefaults(const store::Database& db, const std::string& worldId, const std::string& now) {
  const std::string character = db.newId("module");
  const std::string location = db.newId("module");
  const std::string faction = db.newId("module");
  const std::string profession = db.newId("module");
  const std::string event = db.newId("module");
  const std::string item = db.newId("module");
  const std::string rule = db.newId("module");

  Json characterFields = Json::array();
  characterFields.push_back(field(db, {"identity", "身份", "text", "输入角色身份", {}}, 1));
  // The entry reference is limited to the faction and profession modules, by their new ids.
  characterFields.push_back(field(db, {"affiliation", "所属势力", "entryRef", "选择或关联已有势力、职业或身份条目", {}}, 2,
                                  Json::array({faction, profession})));
  characterFields.push_back(
      field(db, {"profile", "角色备注", "textarea", "补充角色的长期目标、创作定位或特殊说明", {}}, 3));

  std::vector<Json> out;
  out.push_back(moduleRecord(character, worldId, "人物", "用于记录角色、身份、所属势力、立场、人物备注等结构化信息。",
                             "character", "人物与势力", 1000, std::move(characterFields), now));
  out.push_back(moduleRecord(location, worldId, "地点", "用于整理大陆、城市、区域、遗迹与地理结构。", "location",
                             "世界结构", 2000,
                             fields(db, {{"regionType", "地点类型", "singleSelect", nullptr,
                                          {"大陆", "城市", "港口", "遗迹", "群岛"}},
                                         {"climate", "环境特征", "text", "输入环境或气候特征", {}}}),
                             now));
  out.push_back(moduleRecord(faction, worldId, "势力", "用于整理组织、议会、阵营、家族与权力结构。", "faction",
                             "人物与势力", 3000,
                             fields(db, {{"factionType", "势力类型", "singleSelect", nullptr,
                                          {"议会", "国家机构", "商会", "家族", "宗教组织"}}}),
                             now));
  // The profession module also has tone "faction", so two of the seven modules share that tone.
  out.push_back(moduleRecord(
      profession, worldId, "职业与身份",
      "用于整理职业、职位、称号、位阶与特殊身份。默认分类只是示例，用户可在填写项里自行增删改。", "faction", "人物与势力",
      3500,
      fields(db, {{"identityCategory", "分类", "singleSelect", "选择或维护自己的分类", {"职业", "职位", "身份", "称号", "位阶"}},
                  {"systemName", "所属体系", "text", "例如：王国军职体系 / 七环魔法体系 / 青玄宗门", {}},
                  {"rankLabel", "等级 / 位阶", "text", "例如：第三环 / 副团长 / 外门弟子", {}},
                  {"requirement", "获得条件", "textarea", "记录考试、血统、授封、契约、功绩或其他条件", {}}}),
      now));
  out.push_back(moduleRecord(event, worldId, "事件", "用于串联战争、会议、灾难与关键历史节点。", "event", "剧情资料",
                             4000, fields(db, {{"timeText", "时间", "dateText", "例如：第三纪元 214 年", {}}}), now));
  // The item and rule modules start with no fields.
  out.push_back(moduleRecord(item, worldId, "物品", "用于管理关键道具、遗物、法器、武器与媒介。", "item", "剧情资料",
                             5000, Json::array(), now));
  out.push_back(moduleRecord(rule, worldId, "规则", "用于沉淀世界法则、能力边界、社会规则与底层逻辑。", "rule",
                             "世界结构", 6000, Json::array(), now));
  return out;
}

std::vector<Json> createSystemDefaults(store::Store& store, const std::string& worldId, const std::string& now) {
  // Gets the writable database, then delegates to the Database overload.
  return createSystemDefaults(store::detail::writable(store, "create system defaults"), worldId, now);
}

std::vector<Json> createSystemDefaults(store::Database& db, const std::string& worldId, const std::string& now) {
  // The records are built and added inside one transaction, and the returned vector holds exactly
  // the records that were added.
  return db.transaction([&] {
    auto modules = buildSystemDefaults(db, worldId, now);
    auto table = db.table("modules");
    for (const auto& m : modules) table.add(m);
    return modules;
  });
}

// Only builds the record; ensureLawSystemModule stores it. sortOrder 6500 places it after the rule
// module's 6000, and its tone is "rule".
Json buildLawSystemModule(const store::Database& db, const std::string& worldId, const std::string& now) {
  return moduleRecord(
      db.newId("module"), worldId, kLawModuleName, "用于记录这个世界里的法律、门规、禁忌、惩罚、条约和组织制度。", "rule",
      "世界结构", 6500,
      fields(db, {{"ruleType", "类型", "singleSelect", nullptr,
                   {"法律", "戒律", "禁忌", "组织制度", "惩罚规则", "权利义务", "习俗规范", "条约协议", "其他"}},
                  {"scope", "管谁 / 用在哪", "textarea", "例如：只适用于北境王国、魔法师协会成员或第三纪元之后", {}},
                  {"content", "具体规则", "textarea", "用普通话写清楚这条规矩是什么，不需要写得像正式法条", {}},
                  {"consequence", "违反后果", "textarea", "例如：罚款、流放、剥夺身份、被组织追杀、失去魔法资格", {}},
                  {"notes", "补充说明", "textarea", "记录例外情况、争议点、历史原因或创作提示", {}}}),
      now);
}

// Requires isSystem to be a real boolean true, not just a truthy value, plus the exact
// kLawModuleName. A user module with that name but without isSystem is not matched.
bool isLawSystemModule(const Json& module) {
  if (!module.is_object()) return false;
  const auto system = module.find("isSystem");
  return system != module.end() && system->is_boolean() && system->get<bool>() &&
         store::detail::stringOf(module, "name") == kLawModuleName;
}

// Returns the world's first existing law module with created false; otherwise it adds one and
// returns it with created true. The lookup and the add run in the same transaction.
LawModule ensureLawSystemModule(store::Store& store, const std::string& worldId) {
  store::Database& db = store::detail::writable(store, "create law module");
  return store::detail::logged("ModuleRepository", "Failed to ensure the law module of world " + worldId + ":", [&] {
    return db.transaction([&] {
      // The world is checked first, so no module is written for a missing world; the notFound
      // error leaves through the transaction and logged.
      if (!db.table("worlds").exists(worldId)) throw CoreError(codes::notFound, "World " + worldId + " not found.");
      auto table = db.table("modules");
      for (auto& m : table.where("worldId", worldId)) {
        if (isLawSystemModule(m)) return LawModule{std::move(m), false};
      }
      Json module = buildLawSystemModule(db, worldId, db.now());
      table.add(module);
      return LawModule{std::move(module), true};
    });
  });
}

}  // namespace lk::worlds
