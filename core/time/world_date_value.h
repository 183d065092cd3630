// The values a world date or date range field stores, built part by part as the editor changes them:
// a date through the calendar engine, a range side by side with its range type, and the precision and
// confidence chosen for a date or for one side of a range.
#pragma once

#include <string>
#include <string_view>

#include "core/text/json.h"
#include "core/time/calendar_regime.h"
#include "core/time/month_name_resolver.h"

namespace lk::time {

// The outcome of changing one part: the new value, or, when the date does not exist in the regime,
// the unchanged value and the sentence that explains why.
struct DateEdit {
  Json value;
  std::string error;  // explainDateError's text; empty on success
  bool ok() const { return error.empty(); }
};

// A world date value after the part ("year", "month" or "day") was set to input: a whole JSON number,
// or null / "" for an empty box (year 0, month and day 1). The other parts come from the current value,
// else from the regime's first day. The new value carries the editor's system id, the regime's id, the
// absolute day as text, the parts converted back, the display text of that day, and the current
// precision and confidence (defaults "exact_day", "confirmed"). Throws INVALID_ARGUMENT for an unknown
// part or an input that is not a whole number within ±(2^53 - 1).
DateEdit applyWorldDatePart(const Regime& regime, const std::string& calendarSystemId, const Json& current,
                            std::string_view part, const Json& input);

// A world date range value after one part of the side ("start" or "end") was set as above. The side's
// date keeps its own precision and confidence, else the range's for that side, else the defaults.
// rangeType is "fixed" when the other side exists, else "open_end" (start set) or "open_start" (end
// set); the side's precision and confidence keys follow the new date, the other side's are kept, and so
// is the label. Throws INVALID_ARGUMENT for an unknown side, part or input.
DateEdit applyRangeDatePart(const Regime& regime, const std::string& calendarSystemId, const Json& currentRange,
                            std::string_view side, std::string_view part, const Json& input);

// The range without that side: "open_start" when only the end remains, "open_end" when only the
// start does, null (remove the value) when neither does. A value that is no map stays as it is.
Json clearRangeSide(const Json& range, std::string_view side);

// The value with its precision (or confidence) set; a value that is no map is returned unchanged.
// Throws INVALID_ARGUMENT for a precision or confidence the editors do not store.
Json setDatePrecision(const Json& value, std::string_view precision);
Json setDateConfidence(const Json& value, std::string_view confidence);

// For a range value: the side's own precision (or confidence) when the side exists, and always the
// range's startPrecision / endPrecision (startConfidence / endConfidence). No range: unchanged.
Json setRangeSidePrecision(const Json& range, std::string_view side, std::string_view precision);
Json setRangeSideConfidence(const Json& range, std::string_view side, std::string_view confidence);

// The precisions a date field offers, as [{value, label}] in the fixed order exact_day, month, year,
// century, unknown: those of its allowedPrecisions, or all five when the list is absent, empty, names
// none of them, or is exactly the older set exact_day, month, year, unknown.
Json allowedPrecisionsFor(const Json& field);

// What the date field shows as its current value: the formatted value, or "未设置日期".
std::string currentDateText(const Json& value, const MonthNameResolver& resolver = {});

// What the range field shows: "未设置时间范围" when neither side is set, else the start's text (or
// "未知开始"), " ~ ", the end's (or "未知结束").
std::string currentRangeText(const Json& range, const MonthNameResolver& resolver = {});

// "精确到日", …, "未知时间"; "确认", …, "象征日期". Unknown keys give themselves.
std::string precisionLabel(std::string_view precision);
std::string confidenceLabel(std::string_view confidence);

}  // namespace lk::time
