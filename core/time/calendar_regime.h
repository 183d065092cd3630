// A calendar regime as the engine reads it, and the two ways a regime record is read into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::time {

struct CalendarMonth {
  std::optional<std::int64_t> order;  // 1-based and unique in a valid regime
  std::string name;
  std::optional<std::int64_t> days;   // at least 1 in a valid regime
};

struct LeapRule {
  bool interval = false;  // type "interval"; "none" and every other type add no days
  std::optional<std::int64_t> every;
  std::optional<std::int64_t> addDays;
  std::string dayName;  // the name under which the added days are shown; "闰日" when empty
};

struct Regime {
  std::string id;
  std::string name;
  std::int64_t effectiveFromDay = 0;             // day 1 of month 1 of reformYear
  std::optional<std::int64_t> effectiveToDay;    // inclusive; nothing = open-ended
  std::int64_t reformYear = 0;
  std::vector<CalendarMonth> months;             // array order is the order inside a year
  std::size_t weekdayCount = 0;                  // only the week's length matters
  LeapRule leapRule;
};

enum class RegimeReading {
  // What a user or a page sends: a value that is present but not a whole number (a fraction, a
  // string where a number belongs, a day string that is not an integer, anything beyond ±(2^53 - 1))
  // is refused with INVALID_ARGUMENT naming the field. Absent values stay absent so that the regime
  // checks can report them with their own messages.
  Strict,
  // What is already stored or imported: such values read as absent, a bad start as day 0 and a bad
  // end as an open end, so that old or foreign data always converts.
  Lenient,
};

// Reads a regime record (or a draft of one). Unknown fields are ignored; the record itself is never
// changed. Throws CoreError INVALID_ARGUMENT only in the strict reading, or when the record is not an
// object.
Regime readRegime(const Json& record, RegimeReading reading);

// Reads a list of regime records; a non-array is refused.
std::vector<Regime> readRegimes(const Json& records, RegimeReading reading);

}  // namespace lk::time
