// Date to day and back under one regime, and which regime of a calendar's history reads a given day.
#include "core/time/date_conversion.h"

#include <algorithm>

#include "core/time/absolute_day.h"
#include "core/time/date_format.h"
#include "core/time/year_arithmetic.h"

namespace lk::time {
namespace {

using Wide = __int128;

constexpr const char* kDefaultLeapDayName = "闰日";

std::string displayText(std::int64_t year, const std::string& monthName, std::int64_t day) {
  return formatSignedWorldYear(year) + " " + monthName + std::to_string(day) + "日";
}

}  // namespace

Json datePartsJson(const DateParts& p) {
  Json out = Json::object();
  out["year"] = p.year;
  if (p.monthOrder) out["monthOrder"] = *p.monthOrder;
  out["monthName"] = p.monthName;
  out["day"] = p.day;
  out["regimeId"] = p.regimeId;
  out["regimeName"] = p.regimeName;
  out["displayText"] = p.displayText;
  return out;
}

AbsoluteDayResult toAbsoluteDay(const Regime& regime, std::int64_t year, std::int64_t monthOrder, std::int64_t day) {
  const auto month = std::find_if(regime.months.begin(), regime.months.end(),
                                  [&](const CalendarMonth& m) { return m.order == monthOrder; });
  if (month == regime.months.end()) return {0, dateErrors::monthNotFound};
  if (day < 1 || day > month->days.value_or(0)) return {0, dateErrors::dayOutOfRange};

  const auto years = getDaysBetweenYears(regime, regime.reformYear, year);
  if (!years) return {0, dateErrors::absoluteDayOutOfRange};
  Wide result = Wide(regime.effectiveFromDay) + *years + (day - 1);
  for (auto it = regime.months.begin(); it != month; ++it) result += std::max<std::int64_t>(it->days.value_or(0), 0);
  if (result > kMaxSafeDay || result < -kMaxSafeDay) return {0, dateErrors::absoluteDayOutOfRange};
  return {static_cast<std::int64_t>(result), {}};
}

DateParts fromAbsoluteDay(const Regime& regime, std::int64_t day) {
  day = std::clamp(day, -kMaxSafeDay, kMaxSafeDay);
  const YearPosition at = locateYear(regime, Wide(day) - regime.effectiveFromDay);

  DateParts parts;
  parts.year = at.year;
  parts.regimeId = regime.id;
  parts.regimeName = regime.name;
  // Here a month of no or negative length still takes one day, as the year walk always did.
  Wide rest = at.dayOfYear;
  for (const auto& m : regime.months) {
    const Wide length = std::max<std::int64_t>(m.days.value_or(0), 1);
    if (rest < length) {
      parts.monthOrder = m.order;
      parts.monthName = m.name;
      parts.day = static_cast<std::int64_t>(rest) + 1;
      parts.displayText = displayText(parts.year, parts.monthName, parts.day);
      return parts;
    }
    rest -= length;
  }
  // Past the last month: the leap days at the end of a leap year. A regime without months reads
  // every day as such a day of a stand-in first month, whose own name is never shown.
  parts.monthOrder = regime.months.empty() ? std::optional<std::int64_t>(1) : regime.months.back().order;
  const auto& dayName = regime.leapRule.dayName;
  parts.monthName = regime.leapRule.interval && !dayName.empty() ? dayName : kDefaultLeapDayName;
  parts.day = static_cast<std::int64_t>(rest) + 1;
  parts.displayText = displayText(parts.year, parts.monthName, parts.day);
  return parts;
}

const Regime* getActiveRegime(std::span<const Regime> regimes, std::int64_t day) {
  if (regimes.empty()) return nullptr;
  // A stable sort by start would put equal starts in list order; comparing (start, index) pairs
  // picks the same regimes without sorting a copy on every call.
  const Regime* covering = nullptr;
  const Regime* lastStarted = nullptr;
  const Regime* earliest = &regimes.front();
  for (const Regime& r : regimes) {
    const bool started = r.effectiveFromDay <= day;
    if (started && (!r.effectiveToDay || day <= *r.effectiveToDay)) {
      if (!covering || r.effectiveFromDay < covering->effectiveFromDay) covering = &r;
    }
    if (started && (!lastStarted || r.effectiveFromDay >= lastStarted->effectiveFromDay)) lastStarted = &r;
    if (r.effectiveFromDay < earliest->effectiveFromDay) earliest = &r;
  }
  if (covering) return covering;
  if (lastStarted) return lastStarted;
  return earliest;
}

std::optional<DateParts> fromAbsoluteDayWithRegimes(std::span<const Regime> regimes, std::int64_t day) {
  const Regime* regime = getActiveRegime(regimes, day);
  if (!regime) return std::nullopt;
  return fromAbsoluteDay(*regime, day);
}

}  // namespace lk::time
