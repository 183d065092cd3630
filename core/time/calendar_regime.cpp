// Reading calendar regime records into the engine's form, strictly for input and leniently for storage.
#include "core/time/calendar_regime.h"

#include "core/common/core_error.h"
#include "core/time/absolute_day.h"

namespace lk::time {
namespace {

// Returns a shared static null for a non-object or a missing key. Nested lookups on a malformed
// month or rule therefore read as null, not failing.
const Json& field(const Json& object, const char* key) {
  static const Json null;
  if (!object.is_object()) return null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}

// A value that is not a string reads as "".
std::string text(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// Builds messages such as "leapRule must be an object.", naming the field path given.
[[noreturn]] void refuse(const std::string& what, const char* expected) {
  throw CoreError(codes::invalidArgument, what + " must be " + expected + ".");
}

// A count of the calendar (month length, order, year, leap step): absent stays absent.
std::optional<std::int64_t> count(const Json& value, const std::string& what, RegimeReading reading) {
  // An absent value is absent in both readings. A present value that is not a whole number throws
  // in the strict reading and reads as absent in the lenient one.
  if (value.is_null()) return std::nullopt;
  auto v = wholeNumber(value);
  if (!v && reading == RegimeReading::Strict) refuse(what, "a whole number within ±9007199254740991");
  return v;
}

// A day boundary: absent, null and "" mean "not given".
std::optional<std::int64_t> boundary(const Json& value, const std::string& what, RegimeReading reading) {
  // "" counts as not given here too, so an empty start or end field in a form is not a parse
  // error.
  if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) return std::nullopt;
  auto v = parseAbsoluteDay(value);
  if (!v && reading == RegimeReading::Strict) {
    refuse(what, "a whole number of days (digits with an optional sign) within ±9007199254740991");
  }
  return v;
}

}  // namespace

Regime readRegime(const Json& record, RegimeReading reading) {
  if (!record.is_object()) throw CoreError(codes::invalidArgument, "A calendar regime must be an object.");
  Regime r;
  r.id = text(field(record, "id"));
  r.name = text(field(record, "name"));
  // A missing or unreadable start becomes day 0, and a missing or unreadable end becomes an open
  // end.
  r.effectiveFromDay = boundary(field(record, "effectiveFromDay"), "effectiveFromDay", reading).value_or(0);
  r.effectiveToDay = boundary(field(record, "effectiveToDay"), "effectiveToDay", reading);
  r.reformYear = count(field(record, "reformYear"), "reformYear", reading).value_or(0);

  const Json& months = field(record, "months");
  if (months.is_array()) {
    r.months.reserve(months.size());
    for (std::size_t i = 0; i < months.size(); ++i) {
      const Json& m = months[i];
      const std::string where = "months[" + std::to_string(i) + "]";
      // In the lenient reading a non-object month is still kept, with no order, name or days.
      // Month positions therefore stay aligned with the record.
      if (!m.is_object() && reading == RegimeReading::Strict) refuse(where, "an object");
      CalendarMonth month;
      month.order = count(field(m, "order"), where + ".order", reading);
      month.name = text(field(m, "name"));
      month.days = count(field(m, "days"), where + ".days", reading);
      r.months.push_back(std::move(month));
    }
  } else if (!months.is_null() && reading == RegimeReading::Strict) {
    refuse("months", "a list");
  }

  const Json& weekdays = field(record, "weekdays");
  if (weekdays.is_array()) {
    // Only the length of the weekday list is kept; the names are not read.
    r.weekdayCount = weekdays.size();
  } else if (!weekdays.is_null() && reading == RegimeReading::Strict) {
    refuse("weekdays", "a list");
  }

  const Json& rule = field(record, "leapRule");
  if (rule.is_object()) {
    // Only the exact type "interval" reads every, addDays and dayName. Any other type leaves the
    // rule with no step and no added days.
    r.leapRule.interval = field(rule, "type") == "interval";
    if (r.leapRule.interval) {
      r.leapRule.every = count(field(rule, "every"), "leapRule.every", reading);
      r.leapRule.addDays = count(field(rule, "addDays"), "leapRule.addDays", reading);
      r.leapRule.dayName = text(field(rule, "dayName"));
    }
  } else if (!rule.is_null() && reading == RegimeReading::Strict) {
    refuse("leapRule", "an object");
  }
  return r;
}

// The first strict refusal stops the whole list.
std::vector<Regime> readRegimes(const Json& records, RegimeReading reading) {
  if (!records.is_array()) throw CoreError(codes::invalidArgument, "The calendar regimes must be a list.");
  std::vector<Regime> out;
  out.reserve(records.size());
  for (const Json& record : records) out.push_back(readRegime(record, reading));
  return out;
}

}  // namespace lk::time
