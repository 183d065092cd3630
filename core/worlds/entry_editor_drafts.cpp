// The entry editor's draft ids and the saved form of its draft.
#include "core/worlds/entry_editor_drafts.h"

#include "core/graph/relation_drafts.h"
#include "core/store/editor_draft_dirty.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_field_values.h"

namespace lk::worlds {
namespace {

Json trimmedText(const Json& draft, const char* key) {
  const auto it = draft.find(key);
  if (it == draft.end() || it->is_null()) return "";
  return it->is_string() ? Json(text::jsTrim(it->get_ref<const std::string&>())) : *it;
}

Json valueOr(const Json& draft, const char* key, Json fallback) {
  const auto it = draft.find(key);
  return it == draft.end() || it->is_null() ? std::move(fallback) : *it;
}

// The module's field of that key, or an empty definition for a key the module does not know.
Json fieldOf(const Json& module, const std::string& key) {
  const auto fields = module.find("fields");  // a module that is not an object has none
  if (fields != module.end() && fields->is_array()) {
    for (const auto& f : *fields) {
      if (f.is_object() && f.value("key", Json()) == key) return f;
    }
  }
  return Json::object();
}

// Each value in its stored form; keys whose value is empty are dropped, the others keep their order.
Json storedFieldValues(const Json& values, const Json& module) {
  if (!values.is_object()) return values.is_null() ? Json::object() : values;
  Json out = Json::object();
  for (auto it = values.begin(); it != values.end(); ++it) {
    Json v = normaliseFieldValue(fieldOf(module, it.key()), it.value());
    if (!v.is_null()) out[it.key()] = std::move(v);
  }
  return out;
}

}  // namespace

std::string entryDraftId(const std::string& entryId) { return "entry-editor:" + entryId; }

std::string newEntryDraftId(const std::string& worldId, const std::string& moduleId) {
  return "entry-editor:new:" + worldId + ":" + moduleId;
}

Json entryFieldsFromDraft(const Json& draft, const Json& module) {
  const Json importance = valueOr(draft, "timelineImportance", "none");
  return Json{{"title", trimmedText(draft, "title")},
              {"summary", trimmedText(draft, "summary")},
              {"notes", trimmedText(draft, "notes")},
              {"tags", valueOr(draft, "tags", Json::array())},
              {"fieldValues", storedFieldValues(valueOr(draft, "fieldValues", Json::object()), module)},
              {"timelineImportance", importance},
              {"timelineHighlighted", valueOr(draft, "timelineHighlighted", false)},
              {"rolePosition",
               valueOr(draft, "rolePosition", store::derivedRolePosition(importance))},
              {"roleHighlighted", valueOr(draft, "roleHighlighted", false)},
              {"eraIds", valueOr(draft, "eraIds", Json::array())}};
}

Json savedRelationDrafts(const Json& relationDrafts) { return graph::normalizeRelationDrafts(relationDrafts); }

}  // namespace lk::worlds
