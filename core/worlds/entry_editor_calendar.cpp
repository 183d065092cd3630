// The entry editor's calendar.
#include "core/worlds/entry_editor_calendar.h"

#include <algorithm>

#include "core/store/repository_support.h"
#include "core/text/js_number.h"

namespace lk::worlds {
namespace {

constexpr const char* kWeekdays[] = {"晨日", "火日", "水日", "木日", "金日", "土日", "星日"};

Json defaultCalendar(const std::string& worldId) {
  Json months = Json::array();
  for (int m = 1; m <= 12; ++m) {
    months.push_back({{"id", ""}, {"order", m}, {"name", "第" + std::to_string(m) + "月"}, {"days", 30}});
  }
  Json weekdays = Json::array();
  int order = 0;
  for (const char* name : kWeekdays) weekdays.push_back({{"id", ""}, {"order", ++order}, {"name", name}});
  return Json{{"system", {{"id", ""}, {"worldId", worldId}, {"name", "默认历法"}, {"type", "main"}, {"isDefault", true}}},
              {"regime",
               {{"id", ""}, {"worldId", worldId}, {"calendarSystemId", ""}, {"name", "默认制度"}, {"status", "active"},
                {"effectiveFromDay", "0"}, {"reformYear", 0}, {"months", std::move(months)},
                {"weekdays", std::move(weekdays)}, {"leapRule", {{"type", "none"}}}}},
              {"stored", false}};
}

double startOf(const Json& regime) {
  const auto it = regime.find("effectiveFromDay");
  if (it == regime.end()) return 0;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return text::parseJsNumber(it->get_ref<const std::string&>()).value_or(0);
  return 0;
}

}  // namespace

Json editorCalendar(store::Database& db, const std::string& worldId) {
  auto systems = db.table("calendarSystems").where("worldId", worldId);
  if (systems.empty()) return defaultCalendar(worldId);
  const auto chosen = std::find_if(systems.begin(), systems.end(), [](const Json& s) { return s.value("isDefault", Json()) == true; });
  const Json system = chosen != systems.end() ? *chosen : systems.front();
  auto regimes = db.table("calendarRegimes").where("calendarSystemId", store::detail::stringOf(system, "id"));
  if (regimes.empty()) return defaultCalendar(worldId);
  std::stable_sort(regimes.begin(), regimes.end(), [](const Json& a, const Json& b) { return startOf(a) < startOf(b); });
  const auto active = std::find_if(regimes.begin(), regimes.end(), [](const Json& r) { return r.value("status", Json()) == "active"; });
  return Json{{"system", system}, {"regime", active != regimes.end() ? *active : regimes.back()}, {"stored", true}};
}

}  // namespace lk::worlds
