// The rules that turn an entry's dated field values into temporal index rows.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/text/json.h"
#include "core/time/month_name_resolver.h"

namespace lk::time {

struct IndexRowContext {
  std::string worldId;
  std::string moduleId;
  std::string entryId;
  std::string now;
  const MonthNameResolver* resolver = nullptr;
  // The ids the entry's rows had, by field key: a row for the same field keeps its id, so that what
  // names an index row (an annotation, a writing context) survives a rebuild.
  const std::map<std::string, std::string>* previousIds = nullptr;
  std::function<std::string()> newId;
};

// The keys of the fields that can produce a row (date and range fields neither hidden nor taken off the
// timeline), in field order: only their values need reading, and a module without one none at all.
std::vector<std::string> indexedKeys(const Json& fields);

// The rows of one entry, in the module's field-array order:
// - a field whose `timelineDisplay` is "hidden" or whose `timeline` is false gives nothing;
// - a `worldDate` field holding a "world_date" value gives one "fixed" row on its day with the value's
//   precision and confidence (absent when the value has none); approximate unless they are "exact_day"
//   and "confirmed";
// - a `worldDateRange` field holding a "world_date_range" value gives one row from the smaller to the
//   larger day (a missing side stays missing), side precisions and confidences from the range, else from
//   its dates, the row's precision the start's, else the end's, else "unknown", its confidence likewise
//   with "estimated", approximate also when the side precisions differ;
// - a day that is not a whole number (a fraction, text) is left out: the row is undated, never NaN;
// - `isPrimaryTime` is the field's `timeline` flag when it has one, else true for the entry's first row
//   and for a field whose `calendarRole` is "primary_time".
std::vector<Json> buildIndexRows(const IndexRowContext& context, const Json& fields, const Json& fieldValues);

}  // namespace lk::time
