// Display texts of world dates, ranges and indexed days.
#include "core/time/date_format.h"

#include "core/text/js_number.h"
#include "core/text/js_string.h"
#include "core/time/absolute_day.h"
#include "core/time/date_conversion.h"

namespace lk::time {
namespace {

// Returns a reference to one shared static null for a non-object or a missing key, so lookups can
// be chained and their type tested without checks, and the reference stays valid after return.
const Json& at(const Json& object, const char* key) {
  static const Json null;
  if (!object.is_object()) return null;
  const auto it = object.find(key);
  return it == object.end() ? null : *it;
}

// Any non-string value, null and numbers included, reads as empty, which the callers treat as "not
// set".
std::string str(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

// Negating in unsigned arithmetic gives the magnitude even for the most negative int64, where -v
// would overflow; -10 gives 10.
std::uint64_t magnitude(std::int64_t v) {
  return v < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// A text year goes through parseAbsoluteDayText and anything else through wholeNumber; when either
// yields nothing the year is 0.
std::int64_t yearOf(const Json& value) {
  if (value.is_string()) return parseAbsoluteDayText(value.get_ref<const std::string&>()).value_or(0);
  return wholeNumber(value).value_or(0);
}

// Parts as the value stores them: numbers print as a script would print them, text stays text.
std::string partText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Integers print through dump; floats go through formatJsNumber instead, and any other type
  // gives empty text.
  if (value.is_number_integer()) return value.dump();
  if (value.is_number_float()) return text::formatJsNumber(value.get<double>());
  return {};
}

// The resolver's answer counts only when present and non-empty; otherwise monthOrder 3 reads
// "第3月", and a missing order reads "第月".
std::string monthLabel(const Json& value, const MonthNameResolver& resolver) {
  if (resolver) {
    auto name = resolver(value);
    if (name && !name->empty()) return *name;
  }
  return "第" + partText(at(value, "monthOrder")) + "月";
}

// Precision is tested in a fixed order: unknown, century, year or era, month; anything else, an
// empty precision included, is a day-level date. Example: year -4, monthOrder 1, day 1, no
// snapshot, confidence "estimated" gives "约 前4年 第1月1日".
std::string formatDate(const Json& value, const std::string& precision, const std::string& confidence,
                       const MonthNameResolver& resolver) {
  const std::string prefix = confidencePrefix(confidence);
  if (precision == "unknown") return prefix + "未知时间";
  const std::int64_t year = yearOf(at(value, "year"));
  if (precision == "century") return prefix + formatCenturyLabel(year);
  if (precision == "year" || precision == "era") return prefix + formatSignedWorldYear(year);
  if (precision == "month") return prefix + formatSignedWorldYear(year) + " " + monthLabel(value, resolver);
  // A stored snapshot is used only at day precision and replaces the text built from the parts.
  const std::string snapshot = str(at(value, "displaySnapshot"));
  if (!snapshot.empty()) return prefix + snapshot;
  return prefix + formatSignedWorldYear(year) + " " + monthLabel(value, resolver) + partText(at(value, "day")) + "日";
}

// One end of a range, with the range's own precision and confidence for that end when it sets them.
std::string formatEnd(const Json& range, const char* side, const char* precisionKey, const char* confidenceKey,
                      const MonthNameResolver& resolver) {
  const Json& date = at(range, side);
  // An end that is not an object gives empty text, which joinEnds and the open range types treat
  // as absent.
  if (!date.is_object()) return {};
  std::string precision = str(at(range, precisionKey));
  if (precision.empty()) precision = str(at(date, "precision"));
  std::string confidence = str(at(range, confidenceKey));
  if (confidence.empty()) confidence = str(at(date, "confidence"));
  return formatDate(date, precision, confidence, resolver);
}

std::string joinEnds(const std::string& start, const std::string& end) {
  if (start.empty()) return end;
  if (end.empty()) return start;
  return start + " — " + end;
}

}  // namespace

std::string formatSignedWorldYear(std::int64_t year) {
  if (year < 0) return "前" + std::to_string(magnitude(year)) + "年";
  return std::to_string(year) + "年";
}

std::string formatCenturyLabel(std::int64_t year) {
  if (year == 0) return "第 0 百年段";
  // Hundred-year blocks counted from 1: year 100 gives (99)/100+1 = 1 and year 101 gives
  // (100)/100+1 = 2; the sign only chooses the "前" form.
  const std::uint64_t period = (magnitude(year) - 1) / 100 + 1;
  return std::string(year < 0 ? "前第 " : "第 ") + std::to_string(period) + " 世纪 / 百年段";
}

std::string confidencePrefix(std::string_view confidence) {
  if (confidence == "estimated") return "约 ";
  if (confidence == "legendary") return "据传 ";
  if (confidence == "disputed") return "有争议：";
  if (confidence == "symbolic") return "象征日期：";
  return {};
}

std::string formatWorldDate(const Json& value, const MonthNameResolver& resolver) {
  if (!value.is_object()) return {};
  return formatDate(value, str(at(value, "precision")), str(at(value, "confidence")), resolver);
}

std::string formatWorldDateRange(const Json& range, const MonthNameResolver& resolver) {
  const std::string start = formatEnd(range, "start", "startPrecision", "startConfidence", resolver);
  const std::string end = formatEnd(range, "end", "endPrecision", "endConfidence", resolver);
  const std::string label = text::jsTrim(str(at(range, "label")));
  const auto orLabel = [&](const char* fallback) { return label.empty() ? std::string(fallback) : label; };

  const std::string type = str(at(range, "rangeType"));
  // An open start shows only its end with "以前" and an open end only its start with "以后"; the other
  // end is ignored even when set.
  if (type == "open_start") return end.empty() ? orLabel("开始时间未定") : end + "以前";
  if (type == "open_end" || type == "ongoing") return start.empty() ? orLabel("持续中，开始时间未定") : start + "以后";
  // Cyclic and symbolic ranges show their ends when they have any; the trimmed label or the type's
  // text is used only when both ends are empty.
  const std::string joined = joinEnds(start, end);
  if (!joined.empty()) return joined;
  if (type == "cyclic") return orLabel("周期性时间");
  if (type == "symbolic") return orLabel("象征性时间");
  return orLabel("时间未定");
}

std::string formatIndexedDay(std::int64_t day, std::span<const Regime> regimes, std::string_view precision,
                             std::string_view fallback, std::string_view confidence, IndexedDayStyle style) {
  const std::string prefix = confidencePrefix(confidence);
  if (precision == "unknown") return prefix + "未知时间";
  const auto parts = fromAbsoluteDayWithRegimes(regimes, day);
  // There are no parts only when the regime list is empty; the timeline branch then returns the
  // fallback or the raw text without the confidence prefix.
  if (!parts) {
    const std::string raw = "内部日序号 " + absoluteDayText(day);
    if (style == IndexedDayStyle::Document) return prefix + raw;
    return fallback.empty() ? raw : std::string(fallback);
  }
  if (precision == "century") return prefix + formatCenturyLabel(parts->year);
  if (precision == "year" || precision == "era") return prefix + formatSignedWorldYear(parts->year);
  // In the leap days at a year's end the month name is the leap rule's day name, not a month's.
  if (precision == "month") return prefix + formatSignedWorldYear(parts->year) + " " + parts->monthName;
  // At day precision the timeline shows the row's stored text when it has one; a document always
  // shows the day as converted now.
  if (style == IndexedDayStyle::Timeline && !fallback.empty()) return prefix + std::string(fallback);
  return prefix + parts->displayText;
}

std::string explainDateError(std::string_view error, const Regime* regime, std::optional<std::int64_t> monthOrder) {
  if (error == dateErrors::monthNotFound) return "这个月份在当前历法制度中不存在。";
  if (error == dateErrors::dayOutOfRange) {
    // The month is found again by its order to name its length; a month with no length reads as 0
    // days. Any other code, ABSOLUTE_DAY_OUT_OF_RANGE included, gets the general sentence.
    if (regime && monthOrder) {
      for (const auto& m : regime->months) {
        if (m.order == *monthOrder) {
          return m.name + "只有 " + std::to_string(m.days.value_or(0)) + " 天，不能填写这个日期。";
        }
      }
    }
    return "这个日期超过了当前月份的天数。";
  }
  return "这个日期无法换算，请检查年份、月份和日期。";
}

}  // namespace lk::time
