// The text forms of world dates: years, centuries, confidence prefixes, dates, ranges, indexed days,
// and the explanation of a failed conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/text/json.h"
#include "core/time/calendar_regime.h"
#include "core/time/month_name_resolver.h"

namespace lk::time {

// "前10年" for -10, "0年", "25年".
std::string formatSignedWorldYear(std::int64_t year);

// "第 1 世纪 / 百年段" for 1..100, "第 2 …" for 101..200, "前第 1 世纪 / 百年段" for -1..-100,
// "第 0 百年段" for year 0.
std::string formatCenturyLabel(std::int64_t year);

// "约 ", "据传 ", "有争议：", "象征日期：", or "" for "confirmed" and anything else.
std::string confidencePrefix(std::string_view confidence);

// A world date value ({precision, confidence, year, monthOrder, day, displaySnapshot, …}) as shown at
// its precision, behind its confidence prefix; "" when there is no value (null or not an object). The
// resolver names the month; without one, or when it has no answer, the month reads "第{order}月".
// A year that is not a whole number reads as year 0.
std::string formatWorldDate(const Json& value, const MonthNameResolver& resolver = {});

// A world date range value by its range type: "… 以前", "… 以后", the two ends joined by " — ", or the
// range's label, or the fallback text of its type when there is nothing to show.
std::string formatWorldDateRange(const Json& range, const MonthNameResolver& resolver = {});

// The two places an indexed day is shown. The timeline prefers the row's stored text; a document always
// shows the day as converted now, and shows the raw day behind the prefix when there is no calendar.
enum class IndexedDayStyle { Timeline, Document };

// An absolute day of the temporal index at a precision, converted under the regime in force on it.
// An empty fallback counts as none.
std::string formatIndexedDay(std::int64_t day, std::span<const Regime> regimes, std::string_view precision,
                             std::string_view fallback, std::string_view confidence,
                             IndexedDayStyle style = IndexedDayStyle::Timeline);

// The Chinese sentence shown beside a date field for an error of toAbsoluteDay (its code), naming the
// month's length when the day was out of range.
std::string explainDateError(std::string_view error, const Regime* regime, std::optional<std::int64_t> monthOrder);

}  // namespace lk::time
