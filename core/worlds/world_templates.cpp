// The world templates.
#include "core/worlds/world_templates.h"

namespace lk::worlds {

// The list is built once, on the first call, and returned by reference, so pointers from
// findWorldTemplate stay valid for the rest of the program.
const std::vector<WorldTemplate>& worldTemplates() {
  static const std::vector<WorldTemplate> templates = {
      {"fantasy", "西幻模板", "适合从国家、种族、神系、势力、历史事件开始搭建。", {"国家", "种族", "神系", "事件"}},
      {"scifi", "科幻模板", "适合从星区、组织、技术体系、舰队和规则设定展开。", {"星区", "组织", "科技", "规则"}},
      {"xianxia", "修仙模板", "适合从宗门、境界、法器、秘境、世界法则开始整理。", {"宗门", "境界", "法器", "秘境"}},
  };
  return templates;
}

// Linear search by exact id; an unknown id gives nullptr.
const WorldTemplate* findWorldTemplate(std::string_view id) {
  for (const auto& t : worldTemplates()) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

// Copies every template, in list order, into a JSON array.
Json worldTemplatesJson() {
  Json out = Json::array();
  for (const auto& t : worldTemplates()) {
    out.push_back(Json{{"id", t.id}, {"name", t.name}, {"description", t.description}, {"tags", t.tags}});
  }
  return out;
}

}  // namespace lk::worlds
