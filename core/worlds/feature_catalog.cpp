// The feature catalogue and its resolution.
#include "core/worlds/feature_catalog.h"

namespace lk::worlds {

// A function-local static built once, on first use. The references and the pointers that
// findWorldFeature returns stay valid for the rest of the program.
const std::vector<WorldFeature>& worldFeatureCatalog() {
  // Each row gives key, label, group, groupLabel, description, defaultEnabled, newWorldValue and
  // routeSegment, in that order. "law" is the only row with an empty routeSegment.
  static const std::vector<WorldFeature> catalog = {
      {"guide", "全局指南", "guide", "入门帮助",
       "把新手路线、功能用途和常见问题放在一起。熟练以后可以隐藏，忘记怎么用时再打开。", true, false, "guide"},
      {"tags", "标签索引", "organize", "整理方式", "按标签快速查看相关设定，适合把人物、地点、事件轻量串起来。", true,
       true, "tags"},
      {"collections", "设定包", "organize", "整理方式", "把不同类型的设定收进同一个主题里，比如某个国家、章节或剧情线。",
       true, false, "collections"},
      {"materials", "设定整理台", "organize", "整理方式",
       "把 Word、Markdown、TXT、聊天记录等旧资料先生成迁移素材卡片，确认后再转成正式设定。", true, false, "materials"},
      {"annotations", "创作批注", "organize", "整理方式",
       "给条目或填写项留下旁注、待确认点、灵感和设定依据。批注默认只服务本地创作，不会变成公开评论。", true, false,
       "annotations"},
      {"timeline", "时间线", "time", "时间相关", "按时间查看事件、人物经历和重要设定，适合历史线比较多的世界。", true,
       true, "timeline"},
      {"calendar", "历法", "time", "时间相关", "设置这个世界怎么计算年月日，比如纪元、月份、节日和改历。", true, false,
       "calendar"},
      {"relations", "关系图谱", "view", "查看方式", "把人物、势力、地点、事件之间的连接画出来，适合排查关系网。", true,
       true, "relations"},
      {"map", "世界地图", "view", "查看方式", "整理地图图片、区域标注和地点索引，适合有地理结构的世界。", true, true,
       "map"},
      {"consistency", "设定检查", "advanced", "进阶工具", "检查设定里可能冲突、缺失或指向错误的地方，适合发布前自查。",
       true, false, "consistency"},
      {"ecology", "角色生态沙盒", "advanced", "进阶工具",
       "根据人物关系、地点和势力生成本地偶发事件。资料还少或暂时用不上时可以隐藏，不会删除已保存的灵感。", true, false,
       "ecology"},
      {"writing", "写作辅助", "advanced", "进阶工具", "根据已经整理好的设定生成写作上下文。需要开始写片段或场景时再打开即可。",
       true, false, "writing"},
      {"law", "律法与制度", "advanced", "进阶工具", "记录法律、门规、禁忌、惩罚、条约和组织制度。用不上可以不打开。", false,
       false, ""},
      {"lab", "实验功能", "lab", "实验室",
       "放还在测试中的功能。默认先隐藏，熟悉基础功能后再打开，避免新用户被 Beta 能力打断。", false, false, "lab"},
  };
  return catalog;
}

// A linear search that returns null for a key outside the catalogue.
const WorldFeature* findWorldFeature(std::string_view key) {
  for (const auto& f : worldFeatureCatalog()) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

Json worldFeatureCatalogJson() {
  Json rows = Json::array();
  for (const auto& f : worldFeatureCatalog()) {
    Json row = {{"key", f.key},
                {"label", f.label},
                {"group", f.group},
                {"groupLabel", f.groupLabel},
                {"description", f.description},
                {"defaultEnabled", f.defaultEnabled},
                {"newWorldValue", f.newWorldValue}};
    // Rows with an empty routeSegment, which here means "law", carry no routeSegment key at all.
    if (!f.routeSegment.empty()) row["routeSegment"] = f.routeSegment;
    rows.push_back(std::move(row));
  }
  return rows;
}

Json newWorldFeatureSettings() {
  Json settings = Json::object();
  // For example, "guide" gets false and "tags" gets true, whatever their defaultEnabled values
  // are.
  for (const auto& f : worldFeatureCatalog()) settings[f.key] = f.newWorldValue;
  return settings;
}

// Only a stored boolean is used. A missing featureSettings, a missing key or a non-boolean value
// all fall back to the default, so with no settings "law" is off and "guide" is on.
bool isWorldFeatureEnabled(const Json& world, std::string_view key) {
  const WorldFeature* feature = findWorldFeature(key);
  if (feature == nullptr) return true;
  if (world.is_object()) {
    const auto settings = world.find("featureSettings");
    if (settings != world.end() && settings->is_object()) {
      const auto stored = settings->find(std::string(key));
      if (stored != settings->end() && stored->is_boolean()) return stored->get<bool>();
    }
  }
  return feature->defaultEnabled;
}

Json resolveWorldFeatures(const Json& world) {
  Json out = Json::object();
  // Each key goes through findWorldFeature again, which means one linear search per catalogue row.
  for (const auto& f : worldFeatureCatalog()) out[f.key] = isWorldFeatureEnabled(world, f.key);
  return out;
}

}  // namespace lk::worlds
