// The calendar every world gets on first use, and the regime builder that reforms and defaults share.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/store/clock.h"
#include "core/text/json.h"

namespace lk::time {

inline constexpr const char* kDefaultSystemName = "默认历法";
inline constexpr const char* kDefaultRegimeName = "默认制度";
// The seven weekday names of a generated week, in order.
inline constexpr const char* kWeekdayNames[] = {"晨日", "火日", "水日", "木日", "金日", "土日", "星日"};

struct DefaultRegimeShape {
  std::string worldId;
  std::string calendarSystemId;
  std::string name = kDefaultRegimeName;
  std::string status = "active";
  std::string effectiveFromDay = "0";
  std::optional<std::string> effectiveToDay;
  std::int64_t reformYear = 0;
  int monthCount = 12;
  int daysPerMonth = 30;
  std::string now;
};

// A regime record, not stored: months 第1月 … of equal length and a 7-day week 晨日 … 星日 with fresh
// ids, no leap rule, the fixed transition mode and year rule, the description of its status.
Json makeDefaultRegime(const DefaultRegimeShape& shape, const store::Clock& clock);

// The default system record of a world (默认历法, type "main", isDefault), not stored.
Json makeDefaultSystem(const std::string& worldId, const std::string& now, const store::Clock& clock);

// {mode "signed_world_year", allowYearZero true, zeroYearLabel "公元元年"}: stored for the record only.
Json fixedYearRule();

// "当前使用的历法制度阶段。" for an active regime, "改制前使用的制度阶段。" for a retired one.
std::string generatedRegimeDescription(const std::string& status);

}  // namespace lk::time
