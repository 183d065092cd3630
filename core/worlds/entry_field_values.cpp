// Normal forms of entry field values, tag lists and reference values.
#include "core/worlds/entry_field_values.h"

#include <string_view>
#include <unordered_set>

#include "core/common/input_bounds.h"
#include "core/store/editor_draft_dirty.h"
#include "core/text/js_string.h"
#include "core/worlds/field_types.h"

namespace lk::worlds {
namespace {

// The separators a person types between tags in one line, Latin and full-width alike.
constexpr std::string_view kTagSeparators[] = {",", "，", "、"};

// Calls take(piece) for each piece of s between separators, without holding them all at once.
template <typename Take>
void forEachTagPiece(const std::string& s, Take take) {
  // The scan compares bytes at each position against each separator, so the multi-byte full-width
  // separators match as byte sequences. "a，b" yields "a" and "b". The final take after the loop
  // always emits the last piece, so an empty string or a trailing separator yields an empty piece,
  // which callers drop after trimming.
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t sepLength = 0;
    for (const auto sep : kTagSeparators) {
      // substr shortens the view near the end, so a separator longer than what remains does not
      // match.
      if (std::string_view(s).substr(i, sep.size()) == sep) {
        sepLength = sep.size();
        break;
      }
    }
    if (sepLength == 0) {
      ++i;
      continue;
    }
    take(std::string_view(s).substr(start, i - start));
    i += sepLength;
    start = i;
  }
  take(std::string_view(s).substr(start));
}

// One reference element: a string or a map, never a nested list.
std::string readOneReference(const Json& value) {
  // A string is only trimmed; a blank one gives "", which callers drop.
  if (value.is_string()) return text::jsTrim(value.get_ref<const std::string&>());
  if (value.is_object()) {
    // Keys are tried in this order and the first non-blank string wins, e.g. {"id": " ",
    // "entryId": "e1"} gives "e1".
    for (const char* key : {"id", "entryId", "value", "refId"}) {
      const auto it = value.find(key);
      if (it != value.end() && it->is_string() && !text::isBlank(it->get_ref<const std::string&>())) {
        return text::jsTrim(it->get_ref<const std::string&>());
      }
    }
  }
  return "";
}

// Numbers and booleans, 0 and false included, count as values and are stored.
bool isEmptyValue(const Json& value) {
  if (value.is_null()) return true;
  if (value.is_string()) return text::isBlank(value.get_ref<const std::string&>());
  if (value.is_array() || value.is_object()) return value.empty();
  return false;
}

}  // namespace

Json normaliseTagList(const Json& value) {
  Json out = Json::array();
  std::unordered_set<std::string> seen;
  const auto take = [&](std::string_view piece) {
    std::string tag = text::jsTrim(piece);
    if (tag.empty()) return;
    // The length is checked before the duplicate test, so an over-long tag throws even when it
    // repeats an earlier one.
    requireTextWithin(tag, kMaxLabelLength, "A tag");
    if (!seen.insert(text::toLower(tag)).second) return;
    out.push_back(std::move(tag));
    // The count is checked after the push, so the throw comes on the first unique tag past
    // kMaxFieldTags; duplicates and blanks never count.
    requireCountWithin(out.size(), kMaxFieldTags, "A tag list");
  };
  if (value.is_string()) {
    forEachTagPiece(value.get_ref<const std::string&>(), take);
  } else if (value.is_array()) {
    for (const auto& v : value) {
      if (v.is_string()) take(v.get_ref<const std::string&>());
    }
  }
  return out;
}

Json normaliseFieldValue(const Json& field, const Json& value) {
  if (fieldTypeOf(field) == "tags") {
    Json tags = normaliseTagList(value);
    // An empty tag list becomes null so that the field key is removed rather than stored as [].
    return tags.empty() ? Json() : tags;
  }
  return isEmptyValue(value) ? Json() : value;
}

Json withFieldValue(const Json& fieldValues, const std::string& fieldKey, const Json& field, const Json& value) {
  Json out = fieldValues.is_object() ? fieldValues : Json::object();
  Json stored = normaliseFieldValue(field, value);
  if (stored.is_null()) out.erase(fieldKey);
  else out[fieldKey] = std::move(stored);
  return out;
}

Json addEntryTag(const Json& tags, const std::string& typed) {
  // Tags that are not an array read as an empty list.
  Json out = tags.is_array() ? tags : Json::array();
  const std::string tag = text::jsTrim(typed);
  if (tag.empty()) return out;
  requireTextWithin(tag, kMaxLabelLength, "A tag");
  // Checked before the scan, so an oversized list is refused without lower-casing all of it.
  requireCountWithin(out.size() + 1, kMaxFieldTags, "A tag list");
  const std::string key = text::toLower(tag);
  for (const auto& t : out) {
    // Comparison is on lower-cased forms, so typing "foo" when "Foo" is present returns the list
    // unchanged.
    if (t.is_string() && text::toLower(t.get_ref<const std::string&>()) == key) return out;
  }
  out.push_back(tag);
  return out;
}

std::vector<std::string> readReferenceIds(const Json& value) {
  std::vector<std::string> ids;
  if (value.is_array()) {
    std::unordered_set<std::string> seen;
    for (const auto& element : value) {
      std::string id = readOneReference(element);
      if (!id.empty() && seen.insert(id).second) ids.push_back(std::move(id));
    }
    return ids;
  }
  std::string id = readOneReference(value);
  if (!id.empty()) ids.push_back(std::move(id));
  return ids;
}

Json toggleMultiSelectOption(const Json& current, const std::string& option) {
  Json out = Json::array();
  bool removed = false;
  if (current.is_array()) {
    for (const auto& v : current) {
      if (!v.is_string()) continue;
      // The equality test is exact and case-sensitive; every copy of the option is removed, and
      // the option is appended only when none was found.
      if (v == option) removed = true;
      else out.push_back(v);
    }
  }
  if (!removed) out.push_back(option);
  return out.empty() ? Json() : out;
}

Json chooseReference(const Json& field, const Json& current, const std::string& entryId) {
  const std::string id = text::jsTrim(entryId);
  if (id.empty()) return current;
  // Only the exact string "multiple" switches modes; a missing field or any other value means
  // single.
  const bool multiple = field.is_object() && field.value("referenceMode", Json()) == "multiple";
  if (!multiple) return id;
  Json out = Json::array();
  bool removed = false;
  // The current value is read through readReferenceIds, so a single string or map becomes a
  // one-element list. Current "e1" with a click on e2 gives ["e1","e2"]; clicking e1 next gives
  // ["e2"].
  for (auto& known : readReferenceIds(current)) {
    if (known == id) removed = true;
    else out.push_back(std::move(known));
  }
  if (!removed) out.push_back(id);
  return out.empty() ? Json() : out;
}

std::string deriveRolePosition(const Json& timelineImportance) {
  return store::derivedRolePosition(timelineImportance);
}

std::string rolePositionOf(const Json& entry) {
  if (entry.is_object()) {
    const auto it = entry.find("rolePosition");
    // An empty rolePosition string falls through to derivation, from timelineImportance when
    // present, else from null.
    if (it != entry.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) return it->get<std::string>();
    const auto importance = entry.find("timelineImportance");
    if (importance != entry.end()) return deriveRolePosition(*importance);
  }
  return deriveRolePosition(Json());
}

}  // namespace lk::worlds
