// Rewriting the references inside imported records: the old-to-new identifier maps of one import
// and the rules for entry references, world dates and date ranges inside field values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/text/json.h"

namespace lk::exchange {

// Old identifier -> new identifier for one record kind.
class IdMap {
 public:
  void add(const std::string& oldId, std::string newId) { ids_.emplace(oldId, std::move(newId)); }
  // Room for that many ids, so filling the map never rehashes.
  void reserve(std::size_t count) { ids_.reserve(count); }
  // The new id of a string that is in the map; nothing for anything else (numbers, objects, unknown ids).
  std::optional<std::string> find(const Json& oldId) const;
  std::optional<std::string> findText(std::string_view oldId) const;
  bool has(const Json& oldId) const { return find(oldId).has_value(); }
  std::size_t size() const { return ids_.size(); }

 private:
  // Looked up by string_view: an import looks up several ids per record, none worth a copy.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> ids_;
};

// One entry reference rewritten: a string (trimmed) that is in the map becomes the new id; an object
// whose `id`, `entryId`, `value` or `refId` (trimmed) is in the map becomes a copy with each such
// property replaced. Nothing when it does not resolve.
std::optional<Json> remapImportedEntryRef(const Json& value, const IdMap& entries);

// A whole entryRef field value: an array keeps its resolving elements, rewritten; anything else is
// rewritten as one reference and, when it does not resolve, becomes "" (mode "single") or [] ("multiple").
Json remapImportedEntryRefValue(const Json& value, const std::string& referenceMode, const IdMap& entries);

// A world date ({type: "world_date"}): calendarSystemId mapped, and calendarRegimeId when present,
// each kept unchanged when not in its map. Any other value comes back unchanged.
Json remapImportedWorldDateValue(const Json& value, const IdMap& systems, const IdMap& regimes);

// A range ({type: "world_date_range"}): its calendarSystemId as above, start and end as world dates.
Json remapImportedWorldDateRangeValue(const Json& value, const IdMap& systems, const IdMap& regimes);

struct FieldValueMaps {
  const IdMap& entries;
  const IdMap& calendarSystems;
  const IdMap& calendarRegimes;
};

// The entry's fieldValues (an empty object when missing) rewritten by the module's field definitions,
// in definition order: entryRef, worldDate and worldDateRange values remapped, null or absent values and
// every other key left alone.
Json remapImportedEntryFieldValues(const Json& fieldValues, const Json& fields, const FieldValueMaps& maps);

}  // namespace lk::exchange
