// Month names for formatted dates, looked up under the regime that each date names.
#include "core/time/month_name_resolver.h"

#include <memory>

#include "core/time/absolute_day.h"

namespace lk::time {

MonthNameResolver createMonthNameResolver(std::vector<Regime> regimes) {
  // Held in a shared_ptr so that copies of the returned function share one regime list.
  auto shared = std::make_shared<const std::vector<Regime>>(std::move(regimes));
  return [shared](const Json& value) -> std::optional<std::string> {
    if (!value.is_object()) return std::nullopt;
    const auto regimeId = value.find("calendarRegimeId");
    const auto monthOrder = value.find("monthOrder");
    // The value needs a string calendarRegimeId and a monthOrder that wholeNumber accepts.
    if (regimeId == value.end() || !regimeId->is_string() || monthOrder == value.end()) return std::nullopt;
    const auto order = wholeNumber(*monthOrder);
    if (!order) return std::nullopt;
    // Only the first regime with a matching id is searched; if it lacks the month, the result is
    // nothing even when a later regime shares that id.
    for (const Regime& r : *shared) {
      if (r.id != regimeId->get_ref<const std::string&>()) continue;
      for (const auto& m : r.months) {
        if (m.order == *order) return m.name;
      }
      return std::nullopt;
    }
    return std::nullopt;
  };
}

}  // namespace lk::time
