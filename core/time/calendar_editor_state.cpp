// The calendar page's editor state and its draft regime.
#include "core/time/calendar_editor_state.h"

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/text/js_string.h"
#include "core/time/absolute_day.h"
#include "core/time/default_calendar.h"

namespace lk::time {
namespace {

// Far beyond a usable calendar; a page that sends more is refused before anything is built.
constexpr std::size_t kMaxEditorMonths = 1000;
// Bounds the weekday loop of draftRegime, which builds one record for each day of the week.
constexpr std::int64_t kMaxWeekLength = 1000;

std::string textAt(const Json& record, const char* key) { return text::textOf(record, key); }

// Only null and "" count as empty; " " is not empty, and boxInteger then refuses it as text that
// is not a whole number.
bool isEmptyBox(const Json& value) {
  return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty());
}

// Strings follow the text rule ("12", "-3"), other values follow wholeNumber (7 or 7.0). Anything
// else throws with the key in the message, so "7.5" under days gives "days must be a whole
// number.".
std::int64_t boxInteger(const Json& value, const std::string& what, std::int64_t fallback) {
  if (isEmptyBox(value)) return fallback;
  const auto whole = value.is_string() ? parseAbsoluteDayText(value.get_ref<const std::string&>()) : wholeNumber(value);
  if (!whole) throw CoreError(codes::invalidArgument, what + " must be a whole number.");
  return *whole;
}

// An absent or null list reads as no months. Any other non-array is refused. The count is checked
// before the list is copied out.
Json monthsOf(const Json& editor) {
  const auto it = editor.find("months");
  if (it == editor.end() || it->is_null()) return Json::array();
  if (!it->is_array()) throw CoreError(codes::invalidArgument, "months must be a list.");
  requireCountWithin(it->size(), kMaxEditorMonths, "months");
  return *it;
}

}  // namespace

// An editor that is not an object, or that lacks the key, gives the fallback without an error; a
// present key goes through the box rules and may throw.
std::int64_t editorInteger(const Json& editor, const char* key, std::int64_t fallback) {
  if (!editor.is_object()) return fallback;
  const auto it = editor.find(key);
  return it == editor.end() ? fallback : boxInteger(*it, key, fallback);
}

Json defaultEditorState() {
  Json months = Json::array();
  // The month ids are left empty; giveMonthIds in the page service fills them when a regime built
  // from them is saved.
  for (int m = 1; m <= 12; ++m) months.push_back({{"id", ""}, {"order", m}, {"name", "第" + std::to_string(m) + "月"}, {"days", 30}});
  return {{"systemId", ""},       {"regimeId", ""},         {"name", kDefaultRegimeName}, {"reformYear", 0},
          {"weekLength", 7},      {"effectiveFromDay", 0},  {"previewDay", 0},            {"months", std::move(months)},
          {"leapInterval", 0},    {"leapDayName", "闰日"},  {"holidays", Json::array()}};
}

Json applyRegimeToEditor(const Json& editor, const Json& regime, const std::string& systemId) {
  // A non-object editor is replaced by the default state, so in that case the holidays kept at the
  // end are the default empty list.
  Json out = editor.is_object() ? editor : defaultEditorState();
  const std::int64_t start = parseAbsoluteDay(regime.value("effectiveFromDay", Json())).value_or(0);
  const auto weekdays = regime.find("weekdays");
  // The week length is the number of stored weekday records; with none it is 0 here, then raised
  // to 1 below.
  const std::size_t weekLength = weekdays != regime.end() && weekdays->is_array() ? weekdays->size() : 0;
  const Json leap = regime.value("leapRule", Json::object());
  std::int64_t interval = 0;
  // An interval rule whose `every` is missing or not whole gives 1. Any other rule type gives 0,
  // which draftRegime turns back into a "none" rule.
  if (leap.is_object() && textAt(leap, "type") == "interval") interval = wholeNumber(leap.value("every", Json())).value_or(1);
  const std::string dayName = leap.is_object() ? textAt(leap, "dayName") : std::string();
  out["systemId"] = systemId;
  out["regimeId"] = textAt(regime, "id");
  out["name"] = textAt(regime, "name");
  out["reformYear"] = wholeNumber(regime.value("reformYear", Json())).value_or(0);
  out["effectiveFromDay"] = start;
  out["previewDay"] = start;
  out["weekLength"] = std::max<std::size_t>(weekLength, 1);
  out["leapInterval"] = interval;
  out["leapDayName"] = dayName.empty() ? "闰日" : dayName;
  const auto months = regime.find("months");
  // The stored months, ids included, are copied as they are, so a later draft keeps the ids and
  // giveMonthIds adds none for them.
  out["months"] = months != regime.end() && months->is_array() ? *months : Json::array();
  // The holidays are taken from the editor; only an editor without them gets an empty list.
  if (!out.contains("holidays")) out["holidays"] = Json::array();
  return out;
}

Json draftRegime(const Json& editor, const std::string& now) {
  if (!editor.is_object()) throw CoreError(codes::invalidArgument, "The editor state must be an object.");
  const std::string regimeId = textAt(editor, "regimeId");
  const std::string systemId = textAt(editor, "systemId");
  Json months = Json::array();
  // Each month keeps its order exactly as sent, unchecked. Its days go through the box rules, so
  // an empty box gives 0 and a non-whole value throws.
  for (const auto& m : monthsOf(editor)) {
    if (!m.is_object()) throw CoreError(codes::invalidArgument, "A month must be an object.");
    Json month = {{"id", textAt(m, "id")}, {"order", m.value("order", Json())}, {"name", textAt(m, "name")},
                  {"days", boxInteger(m.value("days", Json()), "days", 0)}};
    if (m.contains("alias")) month["alias"] = m["alias"];
    months.push_back(std::move(month));
  }
  // Zero or a negative length becomes 1; only then is the upper bound checked. For example, 9
  // gives the seven kWeekdayNames names, then 第8日 and 第9日.
  const std::int64_t weekLength = std::max<std::int64_t>(editorInteger(editor, "weekLength", 7), 1);
  if (weekLength > kMaxWeekLength) throw CoreError(codes::invalidArgument, "weekLength is longer than a week can be.");
  Json weekdays = Json::array();
  for (std::int64_t order = 1; order <= weekLength; ++order) {
    const std::string name = order <= 7 ? kWeekdayNames[order - 1] : "第" + std::to_string(order) + "日";
    weekdays.push_back({{"id", "calendar_weekday_" + std::to_string(order)}, {"order", order}, {"name", name}});
  }
  // An interval of 0 or below keeps the "none" rule; a positive one adds a day at the year's end
  // under the sent name, or 闰日 when the name is blank.
  const std::int64_t leapInterval = editorInteger(editor, "leapInterval", 0);
  const std::string leapDayName = textAt(editor, "leapDayName");
  Json leapRule = {{"type", "none"}};
  if (leapInterval > 0) {
    leapRule = {{"type", "interval"}, {"every", leapInterval}, {"addDays", 1},
                {"dayName", leapDayName.empty() ? "闰日" : leapDayName}, {"position", "year_end"}};
  }
  // The name's length is checked before the record is built, so an over-long name stops the draft.
  requireTextWithin(textAt(editor, "name"), kMaxLabelLength, "name");
  // The start is stored as a decimal string through absoluteDayText, while reformYear stays a JSON
  // number.
  return {{"id", regimeId.empty() ? kPendingRegimeId : regimeId},
          {"calendarSystemId", systemId.empty() ? kPendingSystemId : systemId},
          {"name", textAt(editor, "name")},
          {"description", kPageRegimeDescription},
          {"status", "active"},
          {"effectiveFromDay", absoluteDayText(editorInteger(editor, "effectiveFromDay", 0))},
          {"reformYear", editorInteger(editor, "reformYear", 0)},
          {"transitionMode", "continuous"},
          {"yearRule", fixedYearRule()},
          {"months", std::move(months)},
          {"weekdays", std::move(weekdays)},
          {"leapRule", std::move(leapRule)},
          {"createdAt", now},
          {"updatedAt", now}};
}

}  // namespace lk::time
