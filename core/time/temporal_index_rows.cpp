// Temporal index rows from an entry's field values.
#include "core/time/temporal_index_rows.h"

#include <algorithm>

#include "core/time/absolute_day.h"
#include "core/time/date_format.h"

namespace lk::time {
namespace {

std::string textAt(const Json& record, const char* key) { return text::textOf(record, key); }

// JavaScript's `a || b` over texts: an empty or absent text gives way to the next.
std::string firstText(std::initializer_list<std::string> texts) {
  // Returns the first non-empty text in list order, so callers put the preferred source first; for
  // example firstText({"", "day", "year"}) gives "day", and an all-empty list gives an empty
  // string.
  for (const auto& t : texts) {
    if (!t.empty()) return t;
  }
  return {};
}

// A field is skipped when it is not an object, when its timelineDisplay is "hidden", or when it
// has a `timeline` member equal to boolean false. A `timeline` of true, or of any non-boolean
// value, does not skip it.
bool skipped(const Json& field) {
  if (!field.is_object()) return true;
  if (textAt(field, "timelineDisplay") == "hidden") return true;
  const auto timeline = field.find("timeline");
  return timeline != field.end() && *timeline == false;
}

// The day of a date value as the decimal text rows store, or nothing for a day that is not whole.
std::optional<std::int64_t> dayOf(const Json& date) {
  // A non-object date, or one without absoluteDay, yields no day. Otherwise parseAbsoluteDay alone
  // decides whether the stored value counts as a day.
  if (!date.is_object()) return std::nullopt;
  const auto it = date.find("absoluteDay");
  return it == date.end() ? std::nullopt : parseAbsoluteDay(*it);
}

// Each side is written only when present, so an undated side leaves its key absent rather than
// null.
void setDays(Json& row, std::optional<std::int64_t> start, std::optional<std::int64_t> end) {
  if (start) row["absoluteDayStart"] = absoluteDayText(*start);
  if (end) row["absoluteDayEnd"] = absoluteDayText(*end);
}

// The id is reused by field key when previousIds holds a non-empty id for it; otherwise newId is
// called, so newId must be set whenever a key can be new. For example, with previousIds {"born":
// "r1"}, a field "born" gets "r1" and a field "died" gets newId().
Json baseRow(const IndexRowContext& c, const Json& field, const std::string& systemId, const std::string& regimeId) {
  const std::string key = textAt(field, "key");
  std::string id;
  if (c.previousIds != nullptr) {
    const auto kept = c.previousIds->find(key);
    if (kept != c.previousIds->end()) id = kept->second;
  }
  if (id.empty()) id = c.newId();
  // Member by member: an initializer list would copy every value once more, for each of tens of
  // thousands of rows in a world rebuild.
  Json row = Json::object();
  row["id"] = std::move(id);
  row["worldId"] = c.worldId;
  row["entryId"] = c.entryId;
  row["moduleId"] = c.moduleId;
  row["fieldKey"] = key;
  row["fieldLabel"] = textAt(field, "label");
  row["calendarSystemId"] = systemId;
  row["calendarRegimeId"] = regimeId;
  return row;
}

std::optional<Json> dateRow(const IndexRowContext& c, const Json& field, const Json& value) {
  // The value's own type is checked as well as the field's, so a worldDate field holding a range
  // value gives no row.
  if (textAt(value, "type") != "world_date") return std::nullopt;
  Json row = baseRow(c, field, textAt(value, "calendarSystemId"), textAt(value, "calendarRegimeId"));
  row["displaySnapshot"] = textAt(value, "displaySnapshot");
  row["rangeType"] = "fixed";
  const auto day = dayOf(value);
  setDays(row, day, day);
  // A date carries its own precision and confidence; one that lacks them (an imported value) keeps
  // them absent and counts as approximate, since nothing says it is an exact, confirmed day.
  const std::string precision = textAt(value, "precision");
  const std::string confidence = textAt(value, "confidence");
  if (!precision.empty()) row["precision"] = precision;
  if (!confidence.empty()) row["confidence"] = confidence;
  // For example, precision "exact_day" with no confidence gives true; only "exact_day" together
  // with "confirmed" gives false.
  row["isApproximate"] = confidence != "confirmed" || precision != "exact_day";
  return row;
}

std::optional<Json> rangeRow(const IndexRowContext& c, const Json& field, const Json& value) {
  if (textAt(value, "type") != "world_date_range") return std::nullopt;
  const Json start = value.value("start", Json());
  const Json end = value.value("end", Json());
  // The regime is taken only from the sides, start before end. The system id prefers the range's
  // own member over either side.
  const std::string regimeId = firstText({textAt(start, "calendarRegimeId"), textAt(end, "calendarRegimeId")});
  const std::string systemId = firstText(
      {textAt(value, "calendarSystemId"), textAt(start, "calendarSystemId"), textAt(end, "calendarSystemId")});
  Json row = baseRow(c, field, systemId, regimeId);
  // Without a resolver in the context, the range is formatted with a default-constructed
  // MonthNameResolver.
  row["displaySnapshot"] = formatWorldDateRange(value, c.resolver != nullptr ? *c.resolver : MonthNameResolver{});
  row["rangeType"] = firstText({textAt(value, "rangeType"), "fixed"});
  auto s = dayOf(start);
  auto e = dayOf(end);
  // Sides are ordered so that start never exceeds end: a start of 120 and an end of 80 store 80
  // and 120. With one side missing, the other is stored as it is, with no swap.
  if (s && e) {
    setDays(row, std::min(*s, *e), std::max(*s, *e));
  } else {
    setDays(row, s, e);
  }
  // Range-level members win over the side dates' own precision and confidence.
  const std::string startPrecision = firstText({textAt(value, "startPrecision"), textAt(start, "precision")});
  const std::string endPrecision = firstText({textAt(value, "endPrecision"), textAt(end, "precision")});
  const std::string startConfidence = firstText({textAt(value, "startConfidence"), textAt(start, "confidence")});
  const std::string endConfidence = firstText({textAt(value, "endConfidence"), textAt(end, "confidence")});
  const std::string precision = firstText({startPrecision, endPrecision, "unknown"});
  const std::string confidence = firstText({startConfidence, endConfidence, "estimated"});
  row["precision"] = precision;
  row["confidence"] = confidence;
  if (!startPrecision.empty()) row["startPrecision"] = startPrecision;
  if (!endPrecision.empty()) row["endPrecision"] = endPrecision;
  if (!startConfidence.empty()) row["startConfidence"] = startConfidence;
  if (!endConfidence.empty()) row["endConfidence"] = endConfidence;
  // For example, startPrecision "exact_day", an empty endPrecision and confidence "confirmed" give
  // precision "exact_day", but the sides differ, so the row is approximate.
  row["isApproximate"] = confidence != "confirmed" || precision != "exact_day" || startPrecision != endPrecision;
  return row;
}

}  // namespace

// Keys come deduplicated in first-seen order, and a field with an empty key adds "" once. The type
// checked here is the field's, not its value's.
std::vector<std::string> indexedKeys(const Json& fields) {
  std::vector<std::string> keys;
  if (!fields.is_array()) return keys;
  for (const Json& f : fields) {
    if (skipped(f)) continue;
    const std::string type = textAt(f, "type");
    if (type != "worldDate" && type != "worldDateRange") continue;
    std::string key = textAt(f, "key");
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  }
  return keys;
}

std::vector<Json> buildIndexRows(const IndexRowContext& context, const Json& fields, const Json& fieldValues) {
  std::vector<Json> rows;
  // A fields value that is not an array, or field values that are not an object, give no rows at
  // all.
  if (!fields.is_array() || !fieldValues.is_object()) return rows;
  for (const Json& field : fields) {
    if (skipped(field)) continue;
    const auto value = fieldValues.find(textAt(field, "key"));
    if (value == fieldValues.end() || !value->is_object()) continue;
    // `first` depends on rows already produced, so fields skipped or yielding no row do not use it
    // up. For example, with fields A (plain) and B (calendarRole "primary_time"), both rows are
    // primary, while a later plain field C is not.
    const bool first = rows.empty() || textAt(field, "calendarRole") == "primary_time";
    const std::string type = textAt(field, "type");
    std::optional<Json> row;
    if (type == "worldDate") row = dateRow(context, field, *value);
    if (type == "worldDateRange") row = rangeRow(context, field, *value);
    if (!row) continue;
    // Since a false `timeline` was skipped earlier, a boolean flag reaching here is true, so such
    // a field is always primary.
    const auto timeline = field.find("timeline");
    (*row)["isPrimaryTime"] = timeline != field.end() && timeline->is_boolean() ? timeline->get<bool>() : first;
    (*row)["createdAt"] = context.now;
    (*row)["updatedAt"] = context.now;
    rows.push_back(std::move(*row));
  }
  return rows;
}

}  // namespace lk::time
