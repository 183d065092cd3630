// How the consistency rules read record values: emptiness, numbers, name keys, the texts shown for a
// record that has no name, and which modules hold places. Null reads as absent throughout.
#pragma once

#include <optional>
#include <string>

#include "core/text/json.h"

namespace lk::checks {

// Absent, null, a string blank after trimming, or an empty list. Numbers, maps and other lists are not.
bool isEmptyValue(const Json* value);

// A number, or a non-blank string that Number() turns into a finite number (" 12 ", "1e3", "0x10").
std::optional<double> readNumber(const Json* value);

// The value as String(value) prints it: lists joined by "," (null elements as ""), maps as
// "[object Object]", numbers as JavaScript prints them.
std::string jsToString(const Json& value);

// The text a value adds to a message when concatenated: "undefined" when absent, else jsToString.
std::string concatText(const Json* value);

// JavaScript truthiness: absent, null, false, 0 and "" are false.
bool isTruthy(const Json* value);

// The text trimmed and lower-cased; absent and null give "".
std::string nameKey(const Json* value);

// The member of an object, or null when the record is not an object or the member is absent or null.
const Json* memberOf(const Json& record, const char* key);

// A text member as shown: the string itself, jsToString for other values, the fallback when the member
// is absent, null or the empty string (a title of spaces is shown as it is).
std::string shownText(const Json& record, const char* key, const std::string& fallback);

// A string member, or nothing when absent or not a string.
std::optional<std::string> stringMember(const Json& record, const char* key);

// colorTone "location", or a name containing 地点, 地理 or 城市.
bool isLocationModule(const Json& module);

}  // namespace lk::checks
