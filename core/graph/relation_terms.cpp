// Term texts of relations and the order of career records.
#include "core/graph/relation_terms.h"

#include <algorithm>
#include <vector>

#include "core/text/collation.h"
#include "core/text/js_string.h"

namespace lk::graph {
namespace {

using text::textOf;

// Any termStatus other than current, former or vacant, including a missing or non-text one, reads
// as "unknown", so the functions below only ever see four statuses.
std::string statusOf(const Json& relation) {
  const std::string s = textOf(relation, "termStatus");
  return s == "current" || s == "former" || s == "vacant" ? s : "unknown";
}

// A blank start reads 未知; a blank end reads 至今 only for a current relation, else 未知. For example,
// a current relation starting "1020" with no end gives "1020 ~ 至今", and a former one with no dates
// gives "未知 ~ 未知".
std::string span(const Json& relation) {
  const std::string start = textOf(relation, "termStartText");
  const std::string end = textOf(relation, "termEndText");
  const std::string open = statusOf(relation) == "current" ? "至今" : "未知";
  return (text::isBlank(start) ? "未知" : start) + " ~ " + (text::isBlank(end) ? open : end);
}

}  // namespace

Json termStatusOptions() {
  // The JSON is parsed again on each call, so every caller gets its own array.
  return Json::parse(R"([
    {"value":"unknown","label":"未指定","description":"普通关系，不记录任期状态"},
    {"value":"current","label":"现任","description":"当前仍然有效，例如现任职位 / 当前管辖"},
    {"value":"former","label":"曾任","description":"历史上曾经有效，现已结束"},
    {"value":"vacant","label":"空缺","description":"职位或关系位当前空缺，可用于组织职位记录"}
  ])");
}

std::string termStatusLabel(std::string_view status) {
  if (status == "current") return "现任";
  if (status == "former") return "曾任";
  if (status == "vacant") return "空缺";
  return "未指定";
}

// Each part is left out when it has nothing to show. For example, role "将军", status former and
// start "1020" give "职业/身份：将军；状态：曾任；任期：1020 ~ 未知".
std::string termSummary(const Json& relation) {
  std::vector<std::string> parts;
  const std::string role = textOf(relation, "roleName");
  if (!text::isBlank(role)) parts.push_back("职业/身份：" + role);
  const std::string status = statusOf(relation);
  if (status != "unknown") parts.push_back("状态：" + termStatusLabel(status));
  // The term part appears only when a start or end is set, so a current relation without dates
  // shows no "至今" span here.
  if (!text::isBlank(textOf(relation, "termStartText")) || !text::isBlank(textOf(relation, "termEndText"))) {
    parts.push_back("任期：" + span(relation));
  }
  std::string out;
  // The separator goes only between parts; with no parts the result is "".
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "；" : "") + parts[i];
  return out;
}

// Unlike termSummary, the span is always present, so a record with no status and no dates reads
// "未知 ~ 未知".
std::string careerMetaLine(const Json& relation) {
  const std::string status = statusOf(relation);
  return (status != "unknown" ? termStatusLabel(status) + " · " : std::string()) + span(relation);
}

std::string careerOrderKey(const Json& relation, const std::string& targetTitle) {
  const std::string status = statusOf(relation);
  // statusOf yields only four values, so the final "4" is the vacant rank.
  const char* rank = status == "current" ? "1" : status == "unknown" ? "2" : status == "former" ? "3" : "4";
  return std::string(rank) + "|" + textOf(relation, "termStartText") + "|" + textOf(relation, "roleName") + "|" + targetTitle;
}

Json sortCareerRecords(const Json& records, const Json& titlesById) {
  std::vector<std::pair<std::string, Json>> keyed;
  if (records.is_array()) {
    for (const auto& r : records) {
      // Entries that are not objects are dropped from the sorted result.
      if (!r.is_object()) continue;
      const std::string target = textOf(r, "toEntryId");
      const std::string title = titlesById.is_object() && titlesById.contains(target) ? textOf(titlesById, target.c_str()) : target;
      keyed.emplace_back(careerOrderKey(r, title), r);
    }
  }
  // stable_sort keeps records with equal keys in their input order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return text::compareZh(a.first, b.first) < 0; });
  Json out = Json::array();
  for (auto& [key, r] : keyed) out.push_back(std::move(r));
  return out;
}

}  // namespace lk::graph
