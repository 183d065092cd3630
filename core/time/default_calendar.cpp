// The default calendar and the regime builder.
#include "core/time/default_calendar.h"

namespace lk::time {

Json fixedYearRule() { return {{"mode", "signed_world_year"}, {"allowYearZero", true}, {"zeroYearLabel", "公元元年"}}; }

std::string generatedRegimeDescription(const std::string& status) {
  return status == "retired" ? "改制前使用的制度阶段。" : "当前使用的历法制度阶段。";
}

Json makeDefaultRegime(const DefaultRegimeSpec& spec, const store::Clock& clock) {
  Json months = Json::array();
  for (int m = 1; m <= spec.monthCount; ++m) {
    months.push_back({{"id", clock.newId("calendar_month")}, {"order", m}, {"name", "第" + std::to_string(m) + "月"},
                      {"days", spec.daysPerMonth}});
  }
  Json weekdays = Json::array();
  int order = 0;
  for (const char* name : kWeekdayNames) {
    weekdays.push_back({{"id", clock.newId("calendar_weekday")}, {"order", ++order}, {"name", name}});
  }
  Json regime = {{"id", clock.newId("calendar_regime")},
                 {"worldId", spec.worldId},
                 {"calendarSystemId", spec.calendarSystemId},
                 {"name", spec.name},
                 {"description", generatedRegimeDescription(spec.status)},
                 {"status", spec.status},
                 {"effectiveFromDay", spec.effectiveFromDay}};
  if (spec.effectiveToDay) regime["effectiveToDay"] = *spec.effectiveToDay;
  regime["reformYear"] = spec.reformYear;
  regime["transitionMode"] = "continuous";
  regime["yearRule"] = fixedYearRule();
  regime["months"] = std::move(months);
  regime["weekdays"] = std::move(weekdays);
  regime["leapRule"] = {{"type", "none"}};
  regime["createdAt"] = spec.now;
  regime["updatedAt"] = spec.now;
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
