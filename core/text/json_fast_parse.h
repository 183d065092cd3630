// A quicker reader of the JSON text that SQLite hands over (compact, valid UTF-8, plain numbers): it
// gives exactly what parseJson gives, and hands anything outside that common shape to parseJson.
#pragma once

#include <optional>
#include <string_view>

#include "core/text/json.h"

namespace lk::text {

// The same answer as parseJson(text) for every text: the same values, member order, number kinds
// (unsigned, signed, float), a repeated member's last value kept at its first place, nothing for
// invalid JSON or too deep nesting. Texts whose numbers, escapes or nesting the quick reader does not
// cover (long integers, lone surrogates, a byte-order mark, deep nesting) go through parseJson whole.
std::optional<Json> parseJsonFast(std::string_view text);

// Well-formed UTF-8 without control characters (below U+0020): the texts a JSON string token holding
// these bytes as they are reads back as, unchanged.
bool isCleanJsonText(std::string_view text);

}  // namespace lk::text
