// How the consistency rules read record values.
#include "core/checks/consistency_values.h"

#include <cmath>

#include "core/text/js_number.h"
#include "core/text/js_string.h"

namespace lk::checks {

// A member holding null gives nullptr just like an absent one, so callers test once for both. The
// pointer aims into `record` and lives only as long as it does.
const Json* memberOf(const Json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  if (it == record.end() || it->is_null()) return nullptr;
  return &*it;
}

// A string holding only spaces counts as empty. `false`, `0` and an empty map do not, because only
// null, strings and lists are tested.
bool isEmptyValue(const Json* value) {
  if (!value || value->is_null()) return true;
  if (value->is_string()) return text::isBlank(value->get_ref<const std::string&>());
  if (value->is_array()) return value->empty();
  return false;
}

std::optional<double> readNumber(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_number()) {
    const double d = value->get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  if (!value->is_string()) return std::nullopt;
  const auto& s = value->get_ref<const std::string&>();
  // Blank strings are refused before parsing, so "   " gives nothing rather than the 0 that
  // JavaScript's Number() would give.
  if (text::isBlank(s)) return std::nullopt;
  const auto d = text::parseJsNumber(s);
  if (!d || !std::isfinite(*d)) return std::nullopt;
  return d;
}

std::string jsToString(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "null";
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // Unsigned integers are tried before signed ones, so a value above the int64 range still prints
  // whole. Integers skip formatJsNumber and print every digit.
  if (value.is_number_integer() && value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_number()) return text::formatJsNumber(value.get<double>());
  if (value.is_array()) {
    std::string out;
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ",";
      first = false;
      // Nested lists flatten through the recursion, and a null element leaves an empty slot:
      // [1,[2,null],3] gives "1,2,,3".
      if (!element.is_null()) out += jsToString(element);
    }
    return out;
  }
  return "[object Object]";
}

bool isTruthy(const Json* value) {
  if (!value || value->is_null()) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) {
    const double d = value->get<double>();
    // NaN is falsy, like 0. Lists and maps reach `return true` below, even when empty.
    return d != 0 && !std::isnan(d);
  }
  if (value->is_string()) return !value->get_ref<const std::string&>().empty();
  return true;
}

// Absent prints as "undefined", while a null value prints as "null" through jsToString.
std::string concatText(const Json* value) { return value ? jsToString(*value) : "undefined"; }

std::string nameKey(const Json* value) {
  if (!value || value->is_null()) return "";
  // A string goes to comparisonKey by reference. Any other value is printed first, so the number
  // 12 keys as "12".
  return text::comparisonKey(value->is_string() ? value->get_ref<const std::string&>() : jsToString(*value));
}

std::string shownText(const Json& record, const char* key, const std::string& fallback) {
  const Json* value = memberOf(record, key);
  if (!value) return fallback;
  if (value->is_string()) {
    const auto& s = value->get_ref<const std::string&>();
    // Only the exact empty string falls back; a boolean false is shown as "false".
    return s.empty() ? fallback : s;
  }
  return jsToString(*value);
}

std::optional<std::string> stringMember(const Json& record, const char* key) {
  const Json* value = memberOf(record, key);
  // A number member such as 5 gives nothing here, not "5".
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

bool isLocationModule(const Json& module) {
  // An absent colorTone compares unequal to "location", so the check falls through to the name
  // test.
  if (stringMember(module, "colorTone") == std::optional<std::string>("location")) return true;
  const auto name = stringMember(module, "name");
  if (!name) return false;
  for (const char* word : {"地点", "地理", "城市"}) {
    // The name is searched byte by byte, and any one of the three words anywhere in it is enough.
    if (name->find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace lk::checks
