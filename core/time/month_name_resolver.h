// The month-name resolver: the name of a world date value's month under the value's own regime.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/text/json.h"
#include "core/time/calendar_regime.h"

namespace lk::time {

// From a world date value to its month's name, or nothing when it cannot tell.
using MonthNameResolver = std::function<std::optional<std::string>(const Json& worldDateValue)>;

// The standard resolver over a calendar's regimes: the regime named by the value's calendarRegimeId,
// then its first month whose order equals the value's monthOrder. The regimes are copied in.
MonthNameResolver createMonthNameResolver(std::vector<Regime> regimes);

}  // namespace lk::time
