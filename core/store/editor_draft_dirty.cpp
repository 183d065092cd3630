// Canonical forms and dirty tests of the editors.
#include "core/store/editor_draft_dirty.h"

#include <algorithm>
#include <vector>

#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

// Absent and null are treated alike, so valueOr falls back in both cases.
bool missing(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it == record.end() || it->is_null();
}

Json valueOr(const Json& record, const char* key, Json fallback) {
  return missing(record, key) ? std::move(fallback) : record.at(key);
}

// Both sides are sorted the same way, so any fixed order serves the comparison; JSON text is one.
Json sortedArray(const Json& value) {
  // Anything that is not an array compares as an empty list, so a missing or malformed tags list
  // equals [].
  if (!value.is_array()) return Json::array();
  std::vector<std::pair<std::string, Json>> items;
  // Equal JSON texts mean equal values, so the order of ties cannot change the result.
  for (const auto& v : value) items.emplace_back(text::jsonStringify(v), v);
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Json out = Json::array();
  for (auto& [key, v] : items) out.push_back(std::move(v));
  return out;
}

Json sortedKeys(const Json& value) {
  // Null becomes an empty map; any other non-object is passed through unchanged and so still
  // differs from a map.
  if (!value.is_object()) return value.is_null() ? Json::object() : value;
  std::vector<std::string> keys;
  for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  Json out = Json::object();
  // Inserting keys in sorted order keeps the stringified form the same for maps that hold the same
  // pairs in different orders.
  for (const auto& k : keys) out[k] = value.at(k);
  return out;
}

constexpr const char* kOptionalTexts[] = {"fromRoleLabel", "toRoleLabel", "roleName", "termStartText", "termEndText", "note"};

// A category or term status that is absent, null or empty takes its default.
std::string withDefault(const Json& record, const char* key, const char* fallback) {
  const std::string v = detail::stringOf(record, key);
  return v.empty() ? fallback : v;
}

Json reducedRelation(const Json& r) {
  // Only the editable fields plus worldId and fromEntryId are kept, so other stored fields never
  // make a relation look changed.
  Json out{{"worldId", detail::stringOf(r, "worldId")},
           {"fromEntryId", detail::stringOf(r, "fromEntryId")},
           {"toEntryId", detail::stringOf(r, "toEntryId")},
           {"relationType", detail::stringOf(r, "relationType")},
           {"relationTypeCategory", withDefault(r, "relationTypeCategory", "custom")},
           {"fromRoleLabel", detail::stringOf(r, "fromRoleLabel")},
           {"toRoleLabel", detail::stringOf(r, "toRoleLabel")},
           {"roleName", detail::stringOf(r, "roleName")},
           {"termStatus", withDefault(r, "termStatus", "unknown")},
           {"termStartText", detail::stringOf(r, "termStartText")},
           {"termEndText", detail::stringOf(r, "termEndText")},
           {"note", detail::stringOf(r, "note")}};
  return out;
}

// Numbers and booleans always count as values, including 0 and false.
bool hasValue(const Json& v) {
  if (v.is_null()) return false;
  if (v.is_string()) return !text::isBlank(v.get_ref<const std::string&>());
  if (v.is_array() || v.is_object()) return !v.empty();
  return true;
}

// A save never stores an empty value, so a draft holding one (a box typed blank) equals the entry
// without the key.
Json storedFieldValues(const Json& values) {
  // A fieldValues that is not a map is returned as it is.
  if (!values.is_object()) return values;
  Json out = Json::object();
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (hasValue(it.value())) out[it.key()] = it.value();
  }
  return out;
}

bool nonEmptyArray(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_array() && !it->empty();
}

}  // namespace

std::string derivedRolePosition(const Json& timelineImportance) {
  // A non-string or absent importance never equals these texts and so gets "secondary".
  if (timelineImportance == "primary") return "main";
  if (timelineImportance == "tertiary") return "npc";
  return "secondary";
}

Json canonicalEntryForm(const Json& entry) {
  // The default "none" also drives the derived role position, which is then "secondary".
  const Json importance = valueOr(entry, "timelineImportance", "none");
  return Json{{"worldId", valueOr(entry, "worldId", "")},
              {"moduleId", valueOr(entry, "moduleId", "")},
              {"title", valueOr(entry, "title", "")},
              {"summary", valueOr(entry, "summary", "")},
              {"notes", valueOr(entry, "notes", "")},
              {"tags", sortedArray(valueOr(entry, "tags", Json::array()))},
              {"fieldValues", sortedKeys(storedFieldValues(valueOr(entry, "fieldValues", Json::object())))},
              {"timelineImportance", importance},
              {"timelineHighlighted", valueOr(entry, "timelineHighlighted", false)},
              {"rolePosition", valueOr(entry, "rolePosition", derivedRolePosition(importance))},
              {"roleHighlighted", valueOr(entry, "roleHighlighted", false)},
              {"eraIds", sortedArray(valueOr(entry, "eraIds", Json::array()))}};
}

Json normalizeRelationDrafts(const Json& drafts) {
  std::vector<std::pair<std::string, Json>> kept;
  if (drafts.is_array()) {
    for (const auto& d : drafts) {
      if (!d.is_object()) continue;
      Json n = d;
      const std::string type = text::jsTrim(detail::stringOf(d, "relationType"));
      // A draft is dropped when its target is blank or its type is empty after trimming.
      if (text::isBlank(detail::stringOf(d, "toEntryId")) || type.empty()) continue;
      n["relationType"] = type;
      n["relationTypeCategory"] = withDefault(d, "relationTypeCategory", "custom");
      n["termStatus"] = withDefault(d, "termStatus", "unknown");
      // Whitespace-only optional texts are erased rather than stored as "", matching a missing
      // key.
      for (const char* key : kOptionalTexts) {
        const std::string trimmed = text::jsTrim(detail::stringOf(d, key));
        if (trimmed.empty()) n.erase(key);
        else n[key] = trimmed;
      }
      // The sort key lists the content fields in a fixed order and leaves out worldId and
      // fromEntryId, so drafts order first by target id, then by type.
      const Json content{detail::stringOf(n, "toEntryId"), detail::stringOf(n, "relationType"), detail::stringOf(n, "relationTypeCategory"),
                         detail::stringOf(n, "fromRoleLabel"), detail::stringOf(n, "toRoleLabel"), detail::stringOf(n, "roleName"),
                         detail::stringOf(n, "termStatus"), detail::stringOf(n, "termStartText"), detail::stringOf(n, "termEndText"),
                         detail::stringOf(n, "note")};
      kept.emplace_back(text::jsonStringify(content), std::move(n));
    }
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Json out = Json::array();
  for (auto& [key, n] : kept) out.push_back(std::move(n));
  return out;
}

Json canonicalRelations(const Json& relations) {
  Json reduced = Json::array();
  if (relations.is_array()) {
    for (const auto& r : relations) {
      if (r.is_object()) reduced.push_back(reducedRelation(r));
    }
  }
  return sortedArray(reduced);
}

bool isEntryDraftDirty(const Json& storedEntry, const Json& storedOutgoing, const Json& draft,
                       const Json& draftOutgoing) {
  // Normalised once: the creating branch tests whether any draft survives, and the editing branch
  // compares the drafts with the stored relations.
  const Json relations = normalizeRelationDrafts(draftOutgoing);
  // Anything that is not an object means the entry is being created.
  if (!storedEntry.is_object()) {
    for (const char* key : {"title", "summary", "notes"}) {
      if (!text::isBlank(detail::stringOf(draft, key))) return true;
    }
    if (nonEmptyArray(draft, "tags") || nonEmptyArray(draft, "eraIds")) return true;
    const auto values = draft.find("fieldValues");
    if (values != draft.end() && values->is_object()) {
      for (const auto& v : *values) {
        if (hasValue(v)) return true;
      }
    }
    // The canonical form supplies the defaults. For example, a draft with only timelineImportance
    // "primary" differs from "none"; its derived rolePosition "main" would flag it as well.
    const Json form = canonicalEntryForm(draft);
    return form["timelineImportance"] != "none" || form["timelineHighlighted"] == true ||
           form["rolePosition"] != "secondary" || form["roleHighlighted"] == true || !relations.empty();
  }
  // Both sides go through the same canonical form and are compared as JSON text, so key order, tag
  // order and blank field values do not make a draft dirty.
  return text::jsonStringify(canonicalEntryForm(storedEntry)) != text::jsonStringify(canonicalEntryForm(draft)) ||
         text::jsonStringify(canonicalRelations(storedOutgoing)) != text::jsonStringify(canonicalRelations(relations));
}

bool isNewModuleDraftDirty(const Json& draft) {
  if (!text::isBlank(detail::stringOf(draft, "name")) || !text::isBlank(detail::stringOf(draft, "description"))) return true;
  if (nonEmptyArray(draft, "fields")) return true;
  const auto capabilities = draft.find("capabilities");
  if (capabilities != draft.end() && capabilities->is_object()) {
    for (const auto& on : *capabilities) {
      // Only a literal true counts; other values, such as 1, leave the draft clean.
      if (on == true) return true;
    }
  }
  // Nothing the editor can set differs from an empty new module.
  return false;
}

}  // namespace lk::store
