// The calendar page's holiday rules: a new holiday card, the checks before a save, and the holiday as
// stored.
#pragma once

#include <string>
#include <vector>

#include "core/store/clock.h"
#include "core/text/json.h"

namespace lk::time {

// "节日", "纪念日", "季节节点", "其他" for festival, memorial, seasonal, custom; "节日" for anything else.
std::string holidayTypeLabel(const std::string& type);
// "每年重复" for yearly, "只发生一次" for once.
std::string holidayRecurrenceLabel(const std::string& recurrence);

// The card "添加节日" appends to the editor's holidays: a fresh id, the world, the editor's system and
// regime (if any), 新节日{count + 1}, a yearly festival on day 1 of the first month (or month 1),
// lasting one day, in the effective year, shown on the timeline. Without a system: CoreError
// CALENDAR_SYSTEM_MISSING "请先读取或保存历法体系，再添加节日。".
Json newHoliday(const Json& editor, const std::string& worldId, const std::string& now, const store::Clock& clock);

// The messages for the holidays against the months, in list order: blank name, a month that does not
// exist (nothing more is checked for that holiday), a day outside the month, a duration below 1, and a
// one-off holiday without a year. An empty day or duration counts as 1.
std::vector<std::string> validateHolidays(const Json& holidays, const Json& months);

// The holiday as saved: world and system set, the regime its own else the editor's else none, name and
// description trimmed, month and day numbers (1 when empty), duration at least 1, the year only for a
// one-off holiday (the effective year when unset), updatedAt now.
Json normaliseHoliday(const Json& holiday, const Json& editor, const std::string& worldId, const std::string& now);

}  // namespace lk::time
