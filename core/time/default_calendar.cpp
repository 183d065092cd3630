// The default calendar and the regime builder.
#include "core/time/default_calendar.h"

namespace lk::time {

// Built fresh on each call; makeDefaultRegime stores it under yearRule.
Json fixedYearRule() { return {{"mode", "signed_world_year"}, {"allowYearZero", true}, {"zeroYearLabel", "公元元年"}}; }

// Any status other than "retired" gets the current-stage description, including "active" and
// unknown values.
std::string generatedRegimeDescription(const std::string& status) {
  return status == "retired" ? "改制前使用的制度阶段。" : "当前使用的历法制度阶段。";
}

// Only builds the record: the clock supplies every id, and createdAt and updatedAt both come from
// shape.now, so the caller picks the timestamp.
Json makeDefaultRegime(const DefaultRegimeShape& shape, const store::Clock& clock) {
  Json months = Json::array();
  // Months are numbered from 1. With the default 12 months of 30 days, a year holds 360 days, and
  // a monthCount of zero or less gives an empty months array.
  for (int m = 1; m <= shape.monthCount; ++m) {
    months.push_back({{"id", clock.newId("calendar_month")}, {"order", m}, {"name", "第" + std::to_string(m) + "月"},
                      {"days", shape.daysPerMonth}});
  }
  Json weekdays = Json::array();
  int order = 0;
  // order is pre-incremented, so the seven names get orders 1 to 7 in array order.
  for (const char* name : kWeekdayNames) {
    weekdays.push_back({{"id", clock.newId("calendar_weekday")}, {"order", ++order}, {"name", name}});
  }
  Json regime = {{"id", clock.newId("calendar_regime")},
                 {"worldId", shape.worldId},
                 {"calendarSystemId", shape.calendarSystemId},
                 {"name", shape.name},
                 {"description", generatedRegimeDescription(shape.status)},
                 {"status", shape.status},
                 {"effectiveFromDay", shape.effectiveFromDay}};
  // An open-ended regime has no effectiveToDay key at all, rather than a null value.
  if (shape.effectiveToDay) regime["effectiveToDay"] = *shape.effectiveToDay;
  regime["reformYear"] = shape.reformYear;
  regime["transitionMode"] = "continuous";
  regime["yearRule"] = fixedYearRule();
  regime["months"] = std::move(months);
  regime["weekdays"] = std::move(weekdays);
  regime["leapRule"] = {{"type", "none"}};
  regime["createdAt"] = shape.now;
  regime["updatedAt"] = shape.now;
  return regime;
}

Json makeDefaultSystem(const std::string& worldId, const std::string& now, const store::Clock& clock) {
  return {{"id", clock.newId("calendar_system")},
          {"worldId", worldId},
          {"name", kDefaultSystemName},
          {"description", "这个世界默认使用的历法体系。"},
          {"type", "main"},
          {"isDefault", true},
          {"createdAt", now},
          {"updatedAt", now}};
}

}  // namespace lk::time
