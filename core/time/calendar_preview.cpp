// The preview wall of the calendar page.
#include "core/time/calendar_preview.h"

#include <cmath>

#include "core/text/js_string.h"
#include "core/time/calendar_editor_state.h"
#include "core/time/calendar_regime.h"
#include "core/time/date_conversion.h"
#include "core/time/date_format.h"
#include "core/time/regime_checks.h"
#include "core/time/year_arithmetic.h"

namespace lk::time {
namespace {

std::string textAt(const Json& record, const char* key) { return text::textOf(record, key); }

Json card(const char* key, const char* title, const char* eyebrow, const char* tone, std::string body, std::string note) {
  return {{"key", key}, {"title", title}, {"eyebrow", eyebrow}, {"tone", tone}, {"body", std::move(body)},
          {"note", std::move(note)}};
}

// Joins every message after the first with "；", because the first one already fills the card body.
// For {"a","b","c"} it gives "b；c", and a single message gives "".
std::string joinRest(const std::vector<std::string>& messages) {
  std::string out;
  for (std::size_t i = 1; i < messages.size(); ++i) out += (i > 1 ? "；" : "") + messages[i];
  return out;
}

// Falls back to "未设置" when the list is missing or empty, or when the chosen month has an empty
// name. last picks the final month instead of the first.
std::string monthNameAt(const Json& months, bool last) {
  if (!months.is_array() || months.empty()) return "未设置";
  const std::string name = textAt(last ? months.back() : months.front(), "name");
  return name.empty() ? "未设置" : name;
}

}  // namespace

// The draft is read leniently, so a half-filled editor still gets all nine cards. Any faults reach
// the page through the check cards, not as exceptions from the conversions.
Json previewCards(const Json& editor, const std::vector<Json>& systemRegimes, const std::string& now) {
  const Json draft = draftRegime(editor, now);
  const Regime regime = readRegime(draft, RegimeReading::Lenient);
  const std::string name = textAt(draft, "name");
  const auto monthCount = static_cast<std::int64_t>(draft["months"].size());
  // yearDays also feeds the rounded average below. For example, 365 days over 12 months gives
  // floor(30.42 + 0.5) = 30.
  const std::int64_t yearDays = getYearDays(regime);
  // leapDays − yearDays is the extra length shown on the year card. For example, 366 − 365 gives
  // "增加 1 天".
  const std::int64_t leapDays = getLeapYearDays(regime);
  const std::int64_t weekLength = static_cast<std::int64_t>(draft["weekdays"].size());
  // The leap sentence is driven by the editor's leapInterval, not by the draft's leapRule. When it
  // is 0 or missing, the year card says every year has the same length.
  const std::int64_t leapInterval = editorInteger(editor, "leapInterval", 0);
  const std::string yearText = formatSignedWorldYear(regime.reformYear);
  // An empty dayName in the draft shows as "闰日", which matches the default the regime reading
  // describes.
  const std::string leapDayName = textAt(draft["leapRule"], "dayName").empty() ? "闰日" : textAt(draft["leapRule"], "dayName");
  // Imported regimes may have no months at all; the average then reads 0 instead of dividing by zero.
  const std::int64_t average =
      monthCount == 0 ? 0 : static_cast<std::int64_t>(std::floor(static_cast<double>(yearDays) / monthCount + 0.5));
  // The preview day defaults to day 0 when the editor has none.
  const std::int64_t previewDay = editorInteger(editor, "previewDay", 0);

  Json cards = Json::array();
  cards.push_back(card("current", "正在编辑的历法", "当前制度", "primary",
                       "《" + name + "》把一年分为 " + std::to_string(monthCount) + " 个月，共 " + std::to_string(yearDays) +
                           " 天，每 " + std::to_string(weekLength) + " 天为一周。",
                       "这套规则从 " + yearText + " 开始使用。"));
  cards.push_back(card("year", "这一年有多长？", "年度结构", "success",
                       "平均每个月约 " + std::to_string(average) + " 天，全年共 " + std::to_string(yearDays) + " 天。",
                       leapInterval > 0 ? "每 " + std::to_string(leapInterval) + " 年会增加 " +
                                              std::to_string(leapDays - yearDays) + " 天，新增日期显示为“" + leapDayName + "”。"
                                        : "当前没有启用闰年或额外日期，所有年份长度保持一致。"));
  // The date is converted under the lenient draft regime, so a faulty draft still produces some
  // display text.
  cards.push_back(card("preview", "日期会怎样显示？", "日期预览", "neutral",
                       "参考时间 " + std::to_string(previewDay) + " 会显示为：" + fromAbsoluteDay(regime, previewDay).displayText,
                       "你可以用这里检查某个历史时间在当前历法下会被写成什么日期。"));
  cards.push_back(card("reform", "改历会影响什么？", "改制影响", "warn",
                       "创建改制后，旧历史仍按旧规则显示；新制度只会影响生效日期之后的时间。",
                       "当前从“" + monthNameAt(draft["months"], false) + "”开始，到“" + monthNameAt(draft["months"], true) +
                           "”结束。"));

  // A valid regime gives a fixed success text. An invalid one puts its first message in the body
  // and the rest in the note.
  const CheckResult check = checkRegime(regime);
  cards.push_back(check.valid ? card("check", "这套规则能用吗？", "规则检查", "success",
                                     "当前规则完整，可以用于条目日期、时间线和后续改制。",
                                     "如果想改变月份数量、每月天数或生效时间，建议通过“创建历法改制”保留历史连续性。")
                              : card("check", "这套规则能用吗？", "规则检查", "danger", check.messages.front(),
                                     joinRest(check.messages)));

  // The stage list keeps the caller's order of system regimes, skips non-object records, and puts
  // the draft in place of the record with the same id. A draft whose id is not among them is
  // appended at the end.
  std::vector<Regime> stages;
  bool replaced = false;
  for (const auto& r : systemRegimes) {
    if (!r.is_object()) continue;
    if (textAt(r, "id") == textAt(draft, "id")) {
      stages.push_back(regime);
      replaced = true;
    } else {
      stages.push_back(readRegime(r, RegimeReading::Lenient));
    }
  }
  if (!replaced) stages.push_back(regime);
  const CheckResult timeline = checkRegimeTimeline(stages);
  cards.push_back(timeline.valid ? card("stages", "多次改历是否衔接？", "阶段检查", "success",
                                        "目前没有发现制度重叠或断档，时间线可以按不同阶段正确显示。",
                                        "当一个世界经历多次改历时，系统会按时间自动选择当时生效的规则。")
                                 : card("stages", "多次改历是否衔接？", "阶段检查", "danger", timeline.messages.front(),
                                        joinRest(timeline.messages)));

  cards.push_back(card("timeline", "哪些内容会进入时间线？", "时间线联动", "neutral",
                       "只要条目填写了“世界日期”或“世界日期范围”，就可以出现在时间线中。",
                       "事件、人物、王朝、组织，甚至抽象设定，都可以通过时间字段和这套历法关联起来。"));
  // A missing or non-array holidays value counts as 0, which switches the card to its neutral tone
  // and the generic hint.
  const Json holidays = editor.value("holidays", Json::array());
  const std::size_t holidayCount = holidays.is_array() ? holidays.size() : 0;
  cards.push_back(card("holidays", "节日怎么处理？", "节日与纪念日", holidayCount > 0 ? "success" : "neutral",
                       holidayCount > 0 ? "当前已维护 " + std::to_string(holidayCount) + " 个节日 / 纪念日。"
                                        : "可以在历法里直接维护节日、纪念日和季节节点，不必额外新建一个普通模块来绕过。",
                       "勾选“显示到时间线”后，周期性节日会在时间线中按年份动态展示。"));
  cards.push_back(card("summary", "可直接用于设定说明", "设定摘要", "primary",
                       yearText + "起，世界开始使用《" + name + "》。这套历法将一年划分为 " + std::to_string(monthCount) + " 个月。",
                       "这段摘要可以作为设定草稿，后续可继续补充制定者、改历原因和历史影响。"));
  return cards;
}

}  // namespace lk::time
