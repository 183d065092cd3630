// JSON values written out with the kind of every number.
#include "support/json_typed.h"

#include <cstdio>

namespace lk::testing {

// Objects and arrays are written member by member, with a comma after each one. An empty object or
// array therefore comes out as {} or [].
std::string typedJson(const Json& v) {
  switch (v.type()) {
    case Json::value_t::object: {
      std::string out = "{";
      for (const auto& [key, member] : v.items()) out += Json(key).dump() + ":" + typedJson(member) + ",";
      return out + "}";
    }
    case Json::value_t::array: {
      std::string out = "[";
      for (const auto& element : v) out += typedJson(element) + ",";
      return out + "]";
    }
    // Numbers get a prefix for their kind, so 1 as unsigned reads u1 and as signed reads i1.
    case Json::value_t::number_unsigned: return "u" + v.dump();
    case Json::value_t::number_integer: return "i" + v.dump();
    case Json::value_t::number_float: {
      char buffer[40];
      // %a writes the double in hexadecimal with every bit, so two values that print alike in
      // decimal still differ here.
      std::snprintf(buffer, sizeof buffer, "f%a", v.get<double>());
      return buffer;
    }
    // Strings are wrapped in s<...> as they are, without escaping, so a string never reads the
    // same as a number.
    case Json::value_t::string: return "s<" + v.get<std::string>() + ">";
    default: return v.dump();
  }
}

// No value is written as (refused), which cannot be confused with any written value.
std::string describeJson(const std::optional<Json>& v) { return v ? typedJson(*v) : std::string("(refused)"); }

}  // namespace lk::testing
