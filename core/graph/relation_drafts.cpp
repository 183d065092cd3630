// Career records, faction-like modules and relation type options.
#include "core/graph/relation_drafts.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/graph/relation_categories.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

using text::textOf;

// A plain byte substring search: the Chinese words match as their UTF-8 byte sequences anywhere in
// the text.
bool containsAny(std::string_view haystack, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return haystack.find(w) != std::string_view::npos; });
}

double sortOrderOf(const Json& item) {
  const auto it = item.find("sortOrder");
  // A missing or non-numeric sortOrder sorts as 999, after every smaller number.
  return it != item.end() && it->is_number() ? it->get<double>() : 999.0;
}

bool enabled(const Json& item) {
  const auto it = item.find("enabled");
  // A missing key counts as enabled; only a value equal to false turns the item off.
  return it == item.end() || *it != false;
}

std::vector<Json> enabledOfCategory(const Json& catalog, const std::string& category) {
  std::vector<Json> out;
  if (!catalog.is_array()) return out;
  for (const auto& item : catalog) {
    // Items with a blank name are dropped. A missing category is passed as a null Json, which
    // reads as "custom".
    if (!item.is_object() || !enabled(item) || text::isBlank(textOf(item, "name"))) continue;
    if (readRelationCategoryValue(item.contains("category") ? item.at("category") : Json()) == category) out.push_back(item);
  }
  std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
    const double sa = sortOrderOf(a), sb = sortOrderOf(b);
    if (sa != sb) return sa < sb;
    const int byName = text::compareZh(textOf(a, "name"), textOf(b, "name"));
    if (byName != 0) return byName < 0;
    // The final tie-break on id fixes the order among equal orders and names.
    return textOf(a, "id") < textOf(b, "id");
  });
  return out;
}

}  // namespace

bool isCareerRelation(const Json& relation) {
  const std::string type = text::jsTrim(textOf(relation, "relationType"));
  // Only the trimmed type is compared, so surrounding spaces still match the career type.
  if (type == kCareerRelationType) return true;
  return textOf(relation, "relationTypeCategory") == "faction" && !text::isBlank(textOf(relation, "roleName")) &&
         containsAny(type, {"职业", "身份", "任职", "职位", "职务", "称号", "位阶", "就任", "任命"});
}

bool isFactionLikeModule(const Json& module) {
  if (!module.is_object()) return false;
  if (textOf(module, "colorTone") == "faction") return true;
  const std::string name = text::toLower(textOf(module, "name"));
  return containsAny(name, {"势力", "组织", "阵营", "国家", "王国", "帝国", "家族", "宗门", "门派", "军团", "公会",
                            "商会", "机构", "学院", "职业", "身份", "称号", "位阶", "职务", "职位"});
}

Json typeOptions(const Json& catalog, const std::string& category) {
  // The category is read first, so an unknown one offers the "custom" types.
  const std::vector<Json> options = enabledOfCategory(catalog, readRelationCategory(category));
  Json out{{"options", Json::array()}, {"quick", Json::array()}, {"preselect", ""}};
  for (std::size_t i = 0; i < options.size(); ++i) {
    out["options"].push_back(options[i]);
    if (i < 8) out["quick"].push_back(options[i]);
  }
  if (!options.empty()) {
    out["preselect"] = textOf(options.front(), "name");
  } else {
    const std::vector<Json> general = enabledOfCategory(catalog, "general");
    if (!general.empty()) out["preselect"] = textOf(general.front(), "name");
  }
  return out;
}

}  // namespace lk::graph
