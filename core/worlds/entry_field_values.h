// How an entry keeps the values of its fields: the normal form of a typed value (empty values are
// never stored), the one reading of reference values, tags of `tags`-type fields and of the entry
// itself, and the role position the editor derives for an entry. Whether a module holds characters is
// isCharacterModule of core/worlds/module_visibility.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

// The most tags a `tags`-type field or an entry keeps; a longer list is refused, never cut.
inline constexpr std::size_t kMaxFieldTags = 500;

// The value a field stores for what the editor sent, or null when the key must be removed: null, a
// string blank after trimming, an empty list or an empty map. Other strings stay untrimmed. A field of
// type `tags` stores normaliseTagList(value) (null when that is empty). Throws INVALID_ARGUMENT when a
// tag is longer than a label or there are more than kMaxFieldTags of them.
Json normaliseFieldValue(const Json& field, const Json& value);

// fieldValues (an object; anything else reads as {}) with the key set to normaliseFieldValue of the
// value, or removed when that is null. Other keys keep their order; a new key goes last.
Json withFieldValue(const Json& fieldValues, const std::string& fieldKey, const Json& field, const Json& value);

// Trimmed, non-empty tags, unique ignoring letter case (the first form kept), in the order given. A
// string is split at ",", "，" and "、"; a list keeps its string elements; anything else gives none.
Json normaliseTagList(const Json& value);

// The entry's tags after the user typed `text`: unchanged when the trimmed text is empty or equals a
// present tag ignoring letter case, else with the trimmed text appended. Throws INVALID_ARGUMENT for a
// tag longer than a label or a list that would pass kMaxFieldTags.
Json addEntryTag(const Json& tags, const std::string& text);

// The entry ids a reference value names. A list: each element read as a single value, empty results
// dropped, duplicates removed keeping the first. A string: trimmed, nothing when empty. A map: the first
// of `id`, `entryId`, `value`, `refId` holding a non-blank string, trimmed. Anything else: nothing.
std::vector<std::string> readReferenceIds(const Json& value);

// A multi-select value after a click on the option: the string elements of the current list with the
// option removed when present, else appended; null when nothing is left.
Json toggleMultiSelectOption(const Json& current, const std::string& option);

// A reference value after a click on an entry: in single mode (the default) the id alone, replacing
// whatever was stored; with referenceMode "multiple" the ids read from the current value with the id
// removed when present, else appended, null when none is left. A blank id changes nothing.
Json chooseReference(const Json& field, const Json& current, const std::string& entryId);

// "primary" -> "main", "tertiary" -> "npc", anything else (missing included) -> "secondary".
std::string deriveRolePosition(const Json& timelineImportance);

// The entry's role position: its own `rolePosition` when it is a non-empty string, else derived.
std::string rolePositionOf(const Json& entry);

}  // namespace lk::worlds
