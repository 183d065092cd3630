// The calendar page's holiday rules.
#include "core/time/calendar_holiday_rules.h"

#include "core/common/core_error.h"
#include "core/text/js_string.h"
#include "core/time/absolute_day.h"
#include "core/time/calendar_editor_state.h"

namespace lk::time {
namespace {

std::string textAt(const Json& record, const char* key) { return text::textOf(record, key); }

// A number box of a holiday card: its whole value, or the fallback when empty or not a number.
std::int64_t boxOr(const Json& holiday, const char* key, std::int64_t fallback) {
  // Unlike boxInteger in the editor state, this never throws: "", "abc", 2.5 or true all give the
  // fallback, so an empty day reads as 1.
  const auto it = holiday.find(key);
  if (it == holiday.end()) return fallback;
  if (it->is_string()) return parseAbsoluteDayText(it->get_ref<const std::string&>()).value_or(fallback);
  return wholeNumber(*it).value_or(fallback);
}

// Any JSON number counts as a year, even 2.5; a string counts only if it parses under the day-text
// rule, so "" does not.
bool hasNumericYear(const Json& holiday) {
  const auto it = holiday.find("year");
  if (it == holiday.end()) return false;
  if (it->is_number()) return true;
  return it->is_string() && parseAbsoluteDayText(it->get_ref<const std::string&>()).has_value();
}

// Returns the first month whose order is a whole number equal to `order`. A month whose order is
// the string "3" never matches, because wholeNumber gives nothing for a string.
const Json* monthWithOrder(const Json& months, std::int64_t order) {
  if (!months.is_array()) return nullptr;
  for (const auto& m : months) {
    if (m.is_object() && wholeNumber(m.value("order", Json())) == order) return &m;
  }
  return nullptr;
}

}  // namespace

// Any unknown type, empty included, falls to the festival label.
std::string holidayTypeLabel(const std::string& type) {
  if (type == "memorial") return "纪念日";
  if (type == "seasonal") return "季节节点";
  if (type == "custom") return "其他";
  return "节日";
}

std::string holidayRecurrenceLabel(const std::string& recurrence) {
  return recurrence == "once" ? "只发生一次" : "每年重复";
}

// The month used is the order of the first listed month, not the smallest order. A missing or
// non-whole order there gives 1.
Json newHoliday(const Json& editor, const std::string& worldId, const std::string& now, const store::Clock& clock) {
  const std::string systemId = textAt(editor, "systemId");
  if (systemId.empty()) throw CoreError("CALENDAR_SYSTEM_MISSING", "请先读取或保存历法体系，再添加节日。");
  const Json holidays = editor.value("holidays", Json::array());
  const Json months = editor.value("months", Json::array());
  std::int64_t firstOrder = 1;
  if (months.is_array() && !months.empty() && months[0].is_object()) {
    firstOrder = wholeNumber(months[0].value("order", Json())).value_or(1);
  }
  Json h = {{"id", clock.newId("calendar_holiday")}, {"worldId", worldId}, {"calendarSystemId", systemId}};
  if (!textAt(editor, "regimeId").empty()) h["calendarRegimeId"] = textAt(editor, "regimeId");
  // Named after the count: with two holidays already listed the card is 新节日3; a non-array list
  // counts as none, giving 新节日1.
  h["name"] = "新节日" + std::to_string((holidays.is_array() ? holidays.size() : 0) + 1);
  h["type"] = "festival";
  h["monthOrder"] = firstOrder;
  h["day"] = 1;
  h["durationDays"] = 1;
  h["recurrence"] = "yearly";
  // The year is read through editorInteger, so a reformYear that is not a whole number makes the
  // new card throw.
  h["year"] = editorInteger(editor, "reformYear", 0);
  h["description"] = "";
  h["showInTimeline"] = true;
  h["relatedEntryIds"] = Json::array();
  h["createdAt"] = now;
  h["updatedAt"] = now;
  return h;
}

std::vector<std::string> validateHolidays(const Json& holidays, const Json& months) {
  std::vector<std::string> out;
  // A non-array list gives no messages at all.
  if (!holidays.is_array()) return out;
  for (const auto& h : holidays) {
    const std::string trimmed = text::jsTrim(textAt(h, "name"));
    const std::string name = trimmed.empty() ? "未命名节日" : trimmed;
    if (trimmed.empty()) out.push_back("节日名称不能为空");
    // With no matching month, the day, duration and year checks for that holiday are skipped by
    // the continue below.
    const Json* month = monthWithOrder(months, boxOr(h, "monthOrder", 1));
    if (month == nullptr) {
      out.push_back("「" + name + "」选择的月份不存在");
      continue;
    }
    const std::int64_t day = boxOr(h, "day", 1);
    // A month whose days is not a whole number counts as 0 days, so every day fails. Against 30
    // days, day 31 fails and day 30 passes.
    if (day < 1 || day > wholeNumber(month->value("days", Json())).value_or(0)) {
      out.push_back("「" + name + "」日期超过“" + textAt(*month, "name") + "”的天数");
    }
    if (boxOr(h, "durationDays", 1) < 1) out.push_back("「" + name + "」持续天数必须大于 0");
    // Only one-off holidays need a year; a yearly one passes without it.
    if (textAt(h, "recurrence") == "once" && !hasNumericYear(h)) {
      out.push_back("「" + name + "」设为只发生一次时，需要填写年份");
    }
  }
  return out;
}

Json normaliseHoliday(const Json& holiday, const Json& editor, const std::string& worldId, const std::string& now) {
  Json h = holiday;
  h["worldId"] = worldId;
  h["calendarSystemId"] = textAt(editor, "systemId");
  // Precedence: the holiday's own regime, then the editor's, and with neither the key is removed
  // rather than left empty.
  const std::string regimeId = textAt(holiday, "calendarRegimeId").empty() ? textAt(editor, "regimeId")
                                                                           : textAt(holiday, "calendarRegimeId");
  if (regimeId.empty()) {
    h.erase("calendarRegimeId");
  } else {
    h["calendarRegimeId"] = regimeId;
  }
  h["name"] = text::jsTrim(textAt(holiday, "name"));
  h["monthOrder"] = boxOr(holiday, "monthOrder", 1);
  h["day"] = boxOr(holiday, "day", 1);
  // A duration of 0, a negative one or an unreadable one becomes 1.
  h["durationDays"] = std::max<std::int64_t>(boxOr(holiday, "durationDays", 1), 1);
  if (textAt(holiday, "recurrence") == "once") {
    // The year is kept only for one-off holidays, defaulting to the effective year. Yearly
    // holidays lose any stored year.
    h["year"] = boxOr(holiday, "year", editorInteger(editor, "reformYear", 0));
  } else {
    h.erase("year");
  }
  h["description"] = text::jsTrim(textAt(holiday, "description"));
  if (!h.contains("relatedEntryIds")) h["relatedEntryIds"] = Json::array();
  // An existing createdAt is kept, so re-saving does not change when the holiday was made.
  if (!h.contains("createdAt")) h["createdAt"] = now;
  h["updatedAt"] = now;
  return h;
}

}  // namespace lk::time
