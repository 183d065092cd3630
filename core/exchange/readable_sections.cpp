// Era, holiday, relation, map and wiki sections of the world dossier.
#include "core/exchange/readable_sections.h"

#include <optional>

#include "core/exchange/readable_html.h"
#include "core/text/js_number.h"
#include "core/time/date_format.h"

namespace lk::exchange {


namespace {

// The title is written unescaped; this file passes only fixed literals.
void heading(std::string& out, const char* title) {
  out += "<h2>";
  out += title;
  out += "</h2>\n";
}

// Also unescaped, and only ever given fixed literals here.
void empty(std::string& out, const char* text) {
  out += "<p class=\"empty\">";
  out += text;
  out += "</p>\n";
}

// Opens the table and its tbody; each caller closes them with kTableEnd after its rows.
void tableHead(std::string& out, std::initializer_list<const char*> columns) {
  out += "<table>\n<thead><tr>";
  for (const char* c : columns) {
    out += "<th>";
    out += c;
    out += "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
}

// Every cell is HTML-escaped, because its text comes from user records.
void cell(std::string& out, std::string_view text) {
  out += "<td>";
  appendHtmlEscaped(out, text);
  out += "</td>";
}

const char* kTableEnd = "</tbody>\n</table>\n";

}  // namespace

// Any other type, including an empty or missing one, falls back to "节日".
std::string holidayTypeLabel(std::string_view type) {
  if (type == "memorial") return "纪念日";
  if (type == "seasonal") return "季节节点";
  if (type == "custom") return "其他";
  return "节日";
}

void renderEraSection(std::string& out, const std::vector<Json>& eras, const time::MonthNameResolver& months) {
  heading(out, "时代");
  // Returning the void call ends the section with only its empty text, so no table is opened and
  // none is left unclosed.
  if (eras.empty()) return empty(out, "暂无时代。");
  tableHead(out, {"名称", "开始", "结束", "说明"});
  for (const Json& era : eras) {
    out += "<tr>";
    cell(out, textView(era, "name"));
    // A missing date is passed on as JSON null, and formatWorldDate decides its text.
    cell(out, time::formatWorldDate(era.value("startDate", Json()), months));
    cell(out, time::formatWorldDate(era.value("endDate", Json()), months));
    cell(out, textView(era, "description"));
    out += "</tr>\n";
  }
  out += kTableEnd;
}

void renderHolidaySection(std::string& out, const std::vector<Json>& holidays) {
  heading(out, "历法节日与纪念日");
  if (holidays.empty()) return empty(out, "暂无历法节日或纪念日。");
  tableHead(out, {"名称", "类型", "日期", "重复", "说明"});
  for (const Json& h : holidays) {
    out += "<tr>";
    cell(out, textView(h, "name"));
    cell(out, holidayTypeLabel(textView(h, "type")));
    // For example, monthOrder 3 and day 15 give "第3月 15日".
    std::string date = "第" + plainTextOf(h, "monthOrder") + "月 " + plainTextOf(h, "day") + "日";
    const Json duration = h.value("durationDays", Json());
    std::optional<double> days;
    // durationDays may be a number or a numeric string; the string is read with JavaScript number
    // rules.
    if (duration.is_number()) days = duration.get<double>();
    else if (duration.is_string()) days = text::parseJsNumber(duration.get_ref<const std::string&>());
    // Only a duration above 1 is added, shown as stored: "3" gives "，持续 3 天". A duration of 1 or
    // less, a non-numeric value or a missing one adds nothing.
    if (days && *days > 1) date += "，持续 " + plainText(duration) + " 天";
    cell(out, date);
    // Any recurrence other than "yearly" is shown as a cycle of years: year 4 gives "4年一次".
    cell(out, textView(h, "recurrence") == "yearly" ? std::string("每年重复") : plainTextOf(h, "year") + "年一次");
    cell(out, textView(h, "description"));
    out += "</tr>\n";
  }
  out += kTableEnd;
}

void renderRelationSection(std::string& out, const std::vector<Json>& relations,
                           const TextIndex& titles) {
  heading(out, "关系记录");
  if (relations.empty()) return empty(out, "暂无关系记录。");
  tableHead(out, {"来源", "关系", "来源称谓", "目标", "目标称谓", "备注"});
  // An id not in `titles`, or one mapped to an empty title, is shown as "未知条目" instead of a blank
  // cell.
  const auto title = [&](const Json& r, const char* key) -> std::string_view {
    const auto it = titles.find(textView(r, key));
    return it == titles.end() || it->second.empty() ? std::string_view("未知条目") : it->second;
  };
  for (const Json& r : relations) {
    out += "<tr>";
    cell(out, title(r, "fromEntryId"));
    cell(out, textView(r, "relationType"));
    cell(out, textView(r, "fromRoleLabel"));
    cell(out, title(r, "toEntryId"));
    cell(out, textView(r, "toRoleLabel"));
    cell(out, textView(r, "note"));
    out += "</tr>\n";
  }
  out += kTableEnd;
}

void renderMapSection(std::string& out, const std::vector<Json>& maps, const std::vector<Json>& layers,
                      const std::vector<Json>& features) {
  heading(out, "世界地图索引");
  if (maps.empty()) return empty(out, "暂无地图。");
  // Counts are keyed by views into the layer and feature records. A record without a mapId counts
  // under the empty key.
  std::unordered_map<std::string_view, std::size_t> layerCount, featureCount;
  for (const Json& l : layers) ++layerCount[textView(l, "mapId")];
  for (const Json& f : features) ++featureCount[textView(f, "mapId")];
  for (const Json& m : maps) {
    const std::string_view id = textView(m, "id");
    out += "<article class=\"card\">\n<h5 class=\"entry-title\">";
    appendHtmlEscaped(out, textView(m, "name"));
    out += "</h5>\n";
    const std::string_view description = textView(m, "description");
    if (!description.empty()) {
      out += "<p class=\"summary\">";
      appendHtmlEscaped(out, description);
      out += "</p>\n";
    }
    const Json coordinates = m.value("coordinateSystem", Json());
    // operator[] inserts a 0 for a map with no layers or features. This only grows the local maps
    // and prints "0".
    out += "<dl class=\"fields\">\n<dt>图层数</dt><dd>" + std::to_string(layerCount[id]) + "</dd>\n";
    out += "<dt>标注数</dt><dd>" + std::to_string(featureCount[id]) + "</dd>\n<dt>画布尺寸</dt><dd>";
    // Prints as, for example, "800 × 600". The text is escaped because both numbers come from the
    // record.
    appendHtmlEscaped(out, plainTextOf(coordinates, "width") + " × " + plainTextOf(coordinates, "height"));
    out += "</dd>\n</dl>\n</article>\n";
  }
}

void renderWikiSection(std::string& out, const std::vector<Json>& wikiEntries) {
  heading(out, "百科候选");
  if (wikiEntries.empty()) return empty(out, "暂无百科候选。");
  // Unlike the map cards, the summary paragraph is written even when it is empty.
  for (const Json& w : wikiEntries) {
    out += "<article class=\"card\">\n<h5 class=\"entry-title\">";
    appendHtmlEscaped(out, textView(w, "title"));
    out += "</h5>\n<p class=\"summary\">";
    appendHtmlEscaped(out, textView(w, "summary"));
    out += "</p>\n</article>\n";
  }
}

}  // namespace lk::exchange
