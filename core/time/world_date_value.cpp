// World date and date range values built part by part through the calendar engine.
#include "core/time/world_date_value.h"

#include <algorithm>
#include <optional>
#include <set>

#include "core/common/core_error.h"
#include "core/time/absolute_day.h"
#include "core/time/date_conversion.h"
#include "core/time/date_format.h"
#include "core/time/date_vocabulary.h"

namespace lk::time {
namespace {

// The three parts being edited; startingParts replaces these defaults with the regime's first day
// before any stored part is read.
struct Parts {
  std::int64_t year = 0;
  std::int64_t month = 1;
  std::int64_t day = 1;
};

// Only a non-empty string stored under key is returned. A missing key, a non-string entry, an
// empty string or a record that is not a map all give the fallback, so an empty stored precision
// never hides the default.
std::string textOr(const Json& record, const char* key, const char* fallback) {
  if (!record.is_object()) return fallback;
  const auto it = record.find(key);
  return it != record.end() && it->is_string() && !it->get_ref<const std::string&>().empty() ? it->get<std::string>()
                                                                                              : std::string(fallback);
}

// Gives nothing for a value that is not a map or a missing key, else whatever wholeNumber makes of
// the entry; a part that gives nothing keeps its earlier value in startingParts.
std::optional<std::int64_t> partOf(const Json& value, const char* key) {
  if (!value.is_object()) return std::nullopt;
  const auto it = value.find(key);
  return it == value.end() ? std::nullopt : wholeNumber(*it);
}

// An empty box counts as the part's empty value; anything else must be a whole number, so that a
// fraction can never reach the absolute day and a year past the safe range never reaches the engine.
std::int64_t readInput(const Json& input, std::string_view part, std::int64_t emptyValue) {
  // Null and "" both mean the box was cleared, so the part takes its empty value (year 0, month or
  // day 1).
  if (input.is_null() || (input.is_string() && input.get_ref<const std::string&>().empty())) return emptyValue;
  // A number that wholeNumber rejects falls through to the throw, as does every non-number; the
  // string "12" throws even though it reads as a number.
  if (input.is_number()) {
    if (const auto n = wholeNumber(input)) return *n;
  }
  throw CoreError(codes::invalidArgument, "The " + std::string(part) + " must be a whole number.");
}

// The regime's effective first day, with month 1 when that day has no month order, is the base;
// each part present in current then replaces its counterpart, so editing the day of an empty value
// takes year and month from the regime start.
Parts startingParts(const Regime& regime, const Json& current) {
  const DateParts first = fromAbsoluteDay(regime, regime.effectiveFromDay);
  Parts p{first.year, first.monthOrder.value_or(1), first.day};
  if (const auto y = partOf(current, "year")) p.year = *y;
  if (const auto m = partOf(current, "monthOrder")) p.month = *m;
  if (const auto d = partOf(current, "day")) p.day = *d;
  return p;
}

// Exact, case-sensitive match; anything else throws before any value is touched.
void requireSide(std::string_view side) {
  if (side != "start" && side != "end") throw CoreError(codes::invalidArgument, "The side must be start or end.");
}

void requireOneOf(const std::vector<std::string>& allowed, std::string_view value, const char* what) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end()) {
    throw CoreError(codes::invalidArgument, std::string("Unknown ") + what + ".");
  }
}

// A side counts as present only when its entry is a map; a null or string entry is treated as
// absent.
bool isMap(const Json& range, const char* key) {
  const auto it = range.find(key);
  return it != range.end() && it->is_object();
}

// Builds the value for the changed parts, or explains why the date does not exist.
DateEdit buildDate(const Regime& regime, const std::string& systemId, const Json& current, std::string_view part,
                   const Json& input, const std::string& precision, const std::string& confidence) {
  // Only the named part is replaced; the other two come from startingParts.
  Parts p = startingParts(regime, current);
  if (part == "year") p.year = readInput(input, part, 0);
  else if (part == "month") p.month = readInput(input, part, 1);
  else if (part == "day") p.day = readInput(input, part, 1);
  else throw CoreError(codes::invalidArgument, "The part must be year, month or day.");

  const AbsoluteDayResult absolute = toAbsoluteDay(regime, p.year, p.month, p.day);
  // On failure the caller gets the current value back untouched, and the month passed in lets the
  // explanation name the month that was asked for.
  if (!absolute.ok()) return {current, explainDateError(absolute.error, &regime, p.month)};
  // Converting the absolute day back gives the parts and display text the regime itself produces
  // for that day; the entered month is used only when the day has no month order.
  const DateParts back = fromAbsoluteDay(regime, absolute.day);
  Json value{{"type", "world_date"},
             {"calendarSystemId", systemId},
             {"calendarRegimeId", regime.id},
             {"absoluteDay", absoluteDayText(absolute.day)},
             {"year", back.year},
             {"monthOrder", back.monthOrder.value_or(p.month)},
             {"day", back.day},
             {"displaySnapshot", back.displayText},
             {"precision", precision},
             {"confidence", confidence}};
  return {std::move(value), ""};
}

Json setSideKey(const Json& range, std::string_view side, const char* ownKey, const std::string& rangeKey,
                std::string_view value) {
  // A value that is not a map comes back unchanged, so no range is created from nothing here.
  if (!range.is_object()) return range;
  Json out = range;
  const std::string sideKey(side);
  // The side's own key is written only when that side exists, but the range-level key on the next
  // line is always written.
  if (isMap(out, sideKey.c_str())) out[sideKey][ownKey] = std::string(value);
  out[rangeKey] = std::string(value);
  return out;
}

}  // namespace

DateEdit applyWorldDatePart(const Regime& regime, const std::string& calendarSystemId, const Json& current,
                            std::string_view part, const Json& input) {
  // Precision and confidence carry over from the current value, with "exact_day" and "confirmed"
  // when it has none.
  return buildDate(regime, calendarSystemId, current, part, input, textOr(current, "precision", "exact_day"),
                   textOr(current, "confidence", "confirmed"));
}

DateEdit applyRangeDatePart(const Regime& regime, const std::string& calendarSystemId, const Json& currentRange,
                            std::string_view side, std::string_view part, const Json& input) {
  // The side is checked first, so an unknown side throws even when the range is null.
  requireSide(side);
  // A range that is not a map is treated as empty, so the first edit of either side creates the
  // range.
  const Json range = currentRange.is_object() ? currentRange : Json::object();
  const bool start = side == "start";
  const char* sideKey = start ? "start" : "end";
  const char* otherKey = start ? "end" : "start";
  const std::string precisionKey = std::string(sideKey) + "Precision";
  const std::string confidenceKey = std::string(sideKey) + "Confidence";
  // When the side is absent, currentSide is null and startingParts falls back to the regime's
  // first day.
  const Json currentSide = isMap(range, sideKey) ? range.at(sideKey) : Json();

  // Precedence is the side's own value, then the range's startPrecision or endPrecision, then the
  // default; confidence resolves the same way.
  const std::string precision = textOr(currentSide, "precision", textOr(range, precisionKey.c_str(), "exact_day").c_str());
  const std::string confidence =
      textOr(currentSide, "confidence", textOr(range, confidenceKey.c_str(), "confirmed").c_str());
  DateEdit edit = buildDate(regime, calendarSystemId, currentSide, part, input, precision, confidence);
  // The original currentRange is returned, not the normalized one, so a failed edit changes
  // nothing.
  if (!edit.ok()) return {currentRange, edit.error};

  // rangeType is recomputed on every edit: setting the start while no end exists gives "open_end",
  // and once both exist it is "fixed".
  const bool otherExists = isMap(range, otherKey);
  Json out{{"type", "world_date_range"},
           {"calendarSystemId", calendarSystemId},
           {"rangeType", otherExists ? "fixed" : (start ? "open_end" : "open_start")}};
  // Each pointer refers either to the new date or to the other side's stored date, and is null for
  // a side that does not exist.
  const Json* startDate = start ? &edit.value : (otherExists ? &range.at("start") : nullptr);
  const Json* endDate = start ? (otherExists ? &range.at("end") : nullptr) : &edit.value;
  if (startDate) out["start"] = *startDate;
  if (endDate) out["end"] = *endDate;
  // Only the edited side's two keys take the resolved values; the other side's keys are copied
  // only when the old range has them.
  for (const char* key : {"startPrecision", "endPrecision", "startConfidence", "endConfidence"}) {
    if (key == precisionKey) out[key] = precision;
    else if (key == confidenceKey) out[key] = confidence;
    else if (range.contains(key)) out[key] = range.at(key);
  }
  // The label is kept; any other key of the old range is dropped from the rebuilt value.
  if (range.contains("label")) out["label"] = range.at("label");
  return {std::move(out), ""};
}

Json clearRangeSide(const Json& range, std::string_view side) {
  requireSide(side);
  if (!range.is_object()) return range;
  Json out = range;
  // Erasing a side that is not there changes nothing, and rangeType is then rederived from what
  // remains.
  out.erase(std::string(side));
  const bool hasStart = isMap(out, "start");
  const bool hasEnd = isMap(out, "end");
  // Null tells the caller to remove the value entirely.
  if (!hasStart && !hasEnd) return nullptr;
  // When both sides remain, the stored rangeType is left as it was; clearing the end of a "fixed"
  // range gives "open_end".
  if (hasStart != hasEnd) out["rangeType"] = hasEnd ? "open_start" : "open_end";
  return out;
}

Json setDatePrecision(const Json& value, std::string_view precision) {
  // Validation runs before the map check, so an unknown precision throws even for a non-map value.
  requireOneOf(storedDatePrecisions(), precision, "precision");
  if (!value.is_object()) return value;
  Json out = value;
  out["precision"] = std::string(precision);
  return out;
}

Json setDateConfidence(const Json& value, std::string_view confidence) {
  requireOneOf(dateConfidences(), confidence, "confidence");
  if (!value.is_object()) return value;
  Json out = value;
  out["confidence"] = std::string(confidence);
  return out;
}

// Side and precision are both checked before setSideKey runs, so invalid input throws even when
// the range is no map.
Json setRangeSidePrecision(const Json& range, std::string_view side, std::string_view precision) {
  requireSide(side);
  requireOneOf(storedDatePrecisions(), precision, "precision");
  return setSideKey(range, side, "precision", std::string(side) + "Precision", precision);
}

Json setRangeSideConfidence(const Json& range, std::string_view side, std::string_view confidence) {
  requireSide(side);
  requireOneOf(dateConfidences(), confidence, "confidence");
  return setSideKey(range, side, "confidence", std::string(side) + "Confidence", confidence);
}

// Entries that are not strings are ignored, as are names that storedDatePrecisions does not list.
Json allowedPrecisionsFor(const Json& field) {
  std::set<std::string> listed;
  const auto it = field.is_object() ? field.find("allowedPrecisions") : field.end();
  if (field.is_object() && it != field.end() && it->is_array()) {
    for (const auto& p : *it) {
      if (p.is_string()) listed.insert(p.get<std::string>());
    }
  }
  const std::vector<std::string>& all = storedDatePrecisions();
  // anyKnown is false when the list is absent, empty or names nothing stored, and that case offers
  // every precision.
  const bool anyKnown = std::any_of(all.begin(), all.end(), [&](const std::string& p) { return listed.count(p) > 0; });
  // Fields saved before "century" existed carry exactly the other four; they meant "every precision".
  const bool olderSet = listed == std::set<std::string>{"exact_day", "month", "year", "unknown"};
  Json out = Json::array();
  for (const auto& p : all) {
    // The output follows the order of storedDatePrecisions, not the field's order: ["year",
    // "month", "bogus"] yields month, then year.
    if (!anyKnown || olderSet || listed.count(p)) out.push_back({{"value", p}, {"label", precisionLabel(p)}});
  }
  return out;
}

std::string currentDateText(const Json& value, const MonthNameResolver& resolver) {
  // A non-map value or formatted text that comes out empty both show the unset placeholder.
  const std::string text = value.is_object() ? formatWorldDate(value, resolver) : "";
  return text.empty() ? "未设置日期" : text;
}

std::string currentRangeText(const Json& range, const MonthNameResolver& resolver) {
  // Both flags are false for a non-map range, so it shows the unset-range text.
  const bool hasStart = range.is_object() && isMap(range, "start");
  const bool hasEnd = range.is_object() && isMap(range, "end");
  if (!hasStart && !hasEnd) return "未设置时间范围";
  // The range's own precision and confidence of a side override the side's, as in every range display.
  const auto sideText = [&](const char* side, const char* precisionKey, const char* confidenceKey) {
    // A copy, so the overrides below never change the stored range.
    Json date = range.at(side);
    for (const auto& [rangeKey, ownKey] : {std::pair{precisionKey, "precision"}, std::pair{confidenceKey, "confidence"}}) {
      const auto it = range.find(rangeKey);
      // Only a non-empty string override is applied; an empty or non-string range key leaves the
      // side's own value.
      if (it != range.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) date[ownKey] = *it;
    }
    return formatWorldDate(date, resolver);
  };
  const std::string start = hasStart ? sideText("start", "startPrecision", "startConfidence") : "";
  const std::string end = hasEnd ? sideText("end", "endPrecision", "endConfidence") : "";
  // A side whose text formats as empty shows the same placeholder as a missing side.
  return (start.empty() ? "未知开始" : start) + " ~ " + (end.empty() ? "未知结束" : end);
}

std::string precisionLabel(std::string_view precision) {
  if (precision == "exact_day") return "精确到日";
  if (precision == "month") return "精确到月";
  if (precision == "year") return "精确到年";
  if (precision == "century") return "精确到世纪 / 百年段";
  if (precision == "unknown") return "未知时间";
  // An unknown key is returned as itself, so an unlisted stored value still displays as written.
  return std::string(precision);
}

std::string confidenceLabel(std::string_view confidence) {
  if (confidence == "confirmed") return "确认";
  if (confidence == "estimated") return "约";
  if (confidence == "legendary") return "传说";
  if (confidence == "disputed") return "有争议";
  if (confidence == "symbolic") return "象征日期";
  return std::string(confidence);
}

}  // namespace lk::time
