// The entry editor's calendar.
#include "core/worlds/entry_editor_calendar.h"

#include "core/time/calendar_repository.h"
#include "core/time/default_calendar.h"

namespace lk::worlds {
namespace {

Json defaultCalendar(const std::string& worldId) {
  Json months = Json::array();
  for (int m = 1; m <= 12; ++m) {
    months.push_back({{"id", ""}, {"order", m}, {"name", "第" + std::to_string(m) + "月"}, {"days", 30}});
  }
  Json weekdays = Json::array();
  int order = 0;
  for (const char* name : time::kWeekdayNames) weekdays.push_back({{"id", ""}, {"order", ++order}, {"name", name}});
  return Json{{"system", {{"id", ""}, {"worldId", worldId}, {"name", "默认历法"}, {"type", "main"}, {"isDefault", true}}},
              {"regime",
               {{"id", ""}, {"worldId", worldId}, {"calendarSystemId", ""}, {"name", "默认制度"}, {"status", "active"},
                {"effectiveFromDay", "0"}, {"reformYear", 0}, {"months", std::move(months)},
                {"weekdays", std::move(weekdays)}, {"leapRule", {{"type", "none"}}}}},
              {"stored", false}};
}

}  // namespace

Json editorCalendar(store::Database& db, const std::string& worldId) {
  // The world's calendar is made on first need, in one transaction with the look for it, so dates
  // entered now carry ids that a later calendar page or timeline load finds again.
  if (!db.table("worlds").exists(worldId)) return defaultCalendar(worldId);
  const auto current = db.transaction([&] { return time::calendarStore::currentCalendar(db, worldId); });
  return Json{{"system", current.system}, {"regime", current.regime}, {"stored", true}};
}

}  // namespace lk::worlds
