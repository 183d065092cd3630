// Field keys: the key generated from a label, the key of a duplicated field, and the uniqueness rule
// (a trimmed key names one field of a module, since entries keep one value slot per key).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/json.h"

namespace lk::worlds {

// The label reduced to an identifier: trimmed; only ASCII letters, digits, "_", "-" and white space
// kept; each run of white space and hyphens one "_"; "_" stripped at both ends; lower-cased. May be empty.
std::string keyFromLabel(std::string_view label);

// The key for a new field labelled so: keyFromLabel, "field_{n}" (n = field count + 1) when that is
// empty, then "_2", "_3", ... appended until no field of the list has it.
std::string generateKey(std::string_view label, const Json& fields);

// The key for a copy of a field keyed so: every character other than ASCII letters, digits and "_"
// becomes "_" ("field" when empty), then "{base}_copy", "{base}_copy_2", ... whichever is free first.
std::string duplicateKey(std::string_view sourceKey, const Json& fields);

// The field of the list, other than the one with id exceptId, whose trimmed key is the trimmed key;
// null when none is (or the key is blank).
const Json* fieldWithKey(const Json& fields, std::string_view key, std::string_view exceptId = {});

// The refusal of a key another field has: "内部标识“{key}”已被“{label}”使用，请换一个。".
std::string duplicateKeyMessage(std::string_view key, const Json& holder);

// Whether the field's key may no longer change: the field is stored in the module and the module has
// entries, whose values sit under that key.
bool isKeyLocked(const Json& storedModule, std::int64_t entryCount, const std::string& fieldId);

using text::textOf;

}  // namespace lk::worlds
