// Reference rewriting for imported field values.
#include "core/exchange/reference_remap.h"

#include "core/text/js_string.h"

namespace lk::exchange {
namespace {

// Each of these keys is checked on its own, and every one that resolves is rewritten.
constexpr const char* kRefKeys[] = {"id", "entryId", "value", "refId"};

const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string textMember(const Json& object, const char* key) {
  const Json* v = member(object, key);
  return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

// The transparent hash and equal_to<> let a string_view be looked up without building a
// std::string. The new id is returned as a copy.
std::optional<std::string> IdMap::findText(std::string_view oldId) const {
  const auto it = ids_.find(oldId);
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> IdMap::find(const Json& oldId) const {
  // Numbers, objects and null never match, even when their text would.
  if (!oldId.is_string()) return std::nullopt;
  return findText(oldId.get_ref<const std::string&>());
}

std::optional<Json> remapImportedEntryRef(const Json& value, const IdMap& entries) {
  if (value.is_string()) {
    // The id is trimmed before lookup, so " e1 " finds "e1", and the result is the mapped new id.
    auto id = entries.findText(text::jsTrim(value.get_ref<const std::string&>()));
    if (!id) return std::nullopt;
    return Json(*id);
  }
  if (!value.is_object()) return std::nullopt;
  // Rewriting a copy keeps every other member, and any key that does not resolve, as it was.
  Json out = value;
  bool resolved = false;
  for (const char* key : kRefKeys) {
    const Json* v = member(value, key);
    if (v == nullptr || !v->is_string()) continue;
    // With {id: "a", value: "b"} and only "a" mapped, id is rewritten, value keeps "b", and the
    // reference counts as resolved.
    if (auto id = entries.findText(text::jsTrim(v->get_ref<const std::string&>()))) {
      out[key] = *id;
      resolved = true;
    }
  }
  if (!resolved) return std::nullopt;
  return out;
}

Json remapImportedEntryRefValue(const Json& value, const std::string& referenceMode, const IdMap& entries) {
  // Each element is remapped as a single reference, and unresolved elements are dropped. An array
  // of only stale ids becomes [].
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& element : value) {
      if (auto mapped = remapImportedEntryRef(element, entries)) out.push_back(std::move(*mapped));
    }
    return out;
  }
  if (auto mapped = remapImportedEntryRef(value, entries)) return *mapped;
  // Any mode other than "multiple" gives "" for an unresolved reference.
  return referenceMode == "multiple" ? Json::array() : Json("");
}

Json remapImportedWorldDateValue(const Json& value, const IdMap& systems, const IdMap& regimes) {
  // The type must be exactly "world_date"; anything else comes back untouched.
  if (!value.is_object() || textMember(value, "type") != "world_date") return value;
  Json out = value;
  // Absent members stay absent, and ids not in their map, or not strings, keep their old value.
  if (const Json* system = member(value, "calendarSystemId")) {
    if (auto id = systems.find(*system)) out["calendarSystemId"] = *id;
  }
  if (const Json* regime = member(value, "calendarRegimeId")) {
    if (auto id = regimes.find(*regime)) out["calendarRegimeId"] = *id;
  }
  return out;
}

Json remapImportedWorldDateRangeValue(const Json& value, const IdMap& systems, const IdMap& regimes) {
  if (!value.is_object() || textMember(value, "type") != "world_date_range") return value;
  Json out = value;
  if (const Json* system = member(value, "calendarSystemId")) {
    if (auto id = systems.find(*system)) out["calendarSystemId"] = *id;
  }
  for (const char* end : {"start", "end"}) {
    // Each end is remapped as a world date, so an end whose type is not "world_date" is kept
    // unchanged.
    if (const Json* date = member(value, end)) out[end] = remapImportedWorldDateValue(*date, systems, regimes);
  }
  return out;
}

Json remapImportedEntryFieldValues(const Json& fieldValues, const Json& fields, const FieldValueMaps& maps) {
  // A non-object fieldValues is replaced by an empty object, which drops its content.
  Json out = fieldValues.is_object() ? fieldValues : Json::object();
  if (!fields.is_array()) return out;
  for (const auto& field : fields) {
    const std::string key = textMember(field, "key");
    const auto it = out.find(key);
    // Fields with no key, and values that are absent or null, are left as they are; no key is ever
    // added.
    if (key.empty() || it == out.end() || it->is_null()) continue;
    const std::string type = textMember(field, "type");
    if (type == "entryRef") {
      // A missing or empty referenceMode is treated as "single", so an unresolved reference
      // becomes "".
      std::string mode = textMember(field, "referenceMode");
      *it = remapImportedEntryRefValue(*it, mode.empty() ? "single" : mode, maps.entries);
    } else if (type == "worldDate") {
      *it = remapImportedWorldDateValue(*it, maps.calendarSystems, maps.calendarRegimes);
    } else if (type == "worldDateRange") {
      *it = remapImportedWorldDateRangeValue(*it, maps.calendarSystems, maps.calendarRegimes);
    }
  }
  // Keys that no field defines are returned unchanged.
  return out;
}

}  // namespace lk::exchange
