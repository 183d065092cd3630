// The entry editor's annotations over the annotation repository.
#include "core/worlds/entry_editor_annotations.h"

#include <algorithm>

#include "core/common/core_error.h"
#include "core/store/annotation_repository.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

// The one code for every mismatch in requireEntryAnnotation, so a missing annotation and one on
// another entry, another world or another kind of target cannot be told apart.
constexpr const char* kNotFound = "ANNOTATION_NOT_FOUND";

// Each annotation counts once as open or resolved, and any status other than kOpen counts as
// resolved. It also counts once by target type. For example, two open field annotations on "age"
// and one resolved career annotation give openCount 2, resolvedCount 1, fieldCounts {"age": 2},
// careerCount 1 and entryCount 0.
Json panelOf(store::Store& store, const std::string& worldId, const std::string& entryId) {
  Json list = Json::array();
  int open = 0, resolved = 0, career = 0, onEntry = 0;
  Json fields = Json::object();
  for (auto& a : store::AnnotationRepository(store).listByEntry(worldId, entryId)) {
    (stringOf(a, "status") == store::annotation::kOpen ? open : resolved)++;
    const std::string target = stringOf(a, "targetType");
    if (target == "career") ++career;
    if (target == "entry") ++onEntry;
    if (target == "field") {
      const std::string key = stringOf(a, "fieldKey");
      // A key seen for the first time starts from 0. A field annotation without a fieldKey is
      // counted under the empty key.
      fields[key] = fields.value(key, 0) + 1;
    }
    // Moved only after its status, target and field key were read.
    list.push_back(std::move(a));
  }
  return {{"annotations", std::move(list)}, {"openCount", open},     {"resolvedCount", resolved},
          {"fieldCounts", std::move(fields)}, {"careerCount", career}, {"entryCount", onEntry}};
}

// The annotation, which must be on the entry (itself, a field or its career section) in the world.
Json requireEntryAnnotation(store::Store& store, const std::string& worldId, const std::string& entryId,
                            const std::string& id) {
  // The annotation is fetched by id alone, so its world and entry are checked here rather than by
  // the query.
  const auto found = store::AnnotationRepository(store).getById(id);
  const std::string target = found ? stringOf(*found, "targetType") : "";
  // Only these three target types are accepted. Any other target fails with the same code as a
  // missing id.
  const bool onEntry = target == "entry" || target == "field" || target == "career";
  if (!found || !onEntry || stringOf(*found, "worldId") != worldId || stringOf(*found, "targetId") != entryId) {
    throw CoreError(kNotFound);
  }
  return *found;
}

// A module whose fields are missing or not an array has no fields. Fields that are not objects are
// skipped rather than rejected.
bool moduleHasField(const Json& module, const std::string& key) {
  const auto fields = module.value("fields", Json::array());
  if (!fields.is_array()) return false;
  return std::any_of(fields.begin(), fields.end(), [&](const Json& f) { return f.is_object() && stringOf(f, "key") == key; });
}

}  // namespace

Json annotationPanel(store::Store& store, const std::string& worldId, const std::string& entryId) {
  return panelOf(store, worldId, entryId);
}

AnnotationPanelChange createEditorAnnotation(store::Store& store, const EditorAnnotation& input) {
  // The checks a page can make first come first, so that a blank note is reported as such.
  if (text::jsTrim(input.content).empty()) throw CoreError(store::annotation::kContentRequired);
  // Only a field position keeps a field key. For entry or career the sent key is dropped and an
  // empty one is stored.
  const std::string fieldKey = input.position == "field" ? text::jsTrim(input.fieldKey) : "";
  if (input.position == "field" && fieldKey.empty()) throw CoreError(store::annotation::kFieldKeyRequired);
  store::Database& db = store::detail::writable(store, "create annotation");
  // Checking the entry, checking the module's field and creating the annotation all happen in one
  // transaction. The field is therefore checked against the same state the create writes into.
  Json created = db.transaction([&] {
    const Json entry = store::detail::requireEntry(db, input.entryId, input.worldId);
    if (!fieldKey.empty()) {
      const auto module = db.table("modules").get(stringOf(entry, "moduleId"));
      if (!module || !moduleHasField(*module, fieldKey)) throw CoreError("ANNOTATION_FIELD_NOT_FOUND");
    }
    return store::AnnotationRepository(store).create(
        {input.worldId, input.position, input.entryId, fieldKey, input.kind, input.content, store::annotation::kOpen});
  });
  // The panel is read after the transaction returns, so it includes the new annotation.
  return {std::move(created), "created", panelOf(store, input.worldId, input.entryId)};
}

AnnotationPanelChange setEditorAnnotationStatus(store::Store& store, const std::string& worldId,
                                                const std::string& entryId, const std::string& id,
                                                const std::string& status) {
  // The ownership check comes before any write. An id that belongs to another entry fails without
  // touching its status.
  const Json current = requireEntryAnnotation(store, worldId, entryId, id);
  // An unchanged status gives a null annotation and an empty action, but still returns a fresh
  // panel.
  if (stringOf(current, "status") == status) return {nullptr, "", panelOf(store, worldId, entryId)};
  auto updated = store::AnnotationRepository(store).setStatus(id, status);
  // If setStatus returns nothing, the annotation is null while the action still reads "updated".
  return {updated ? *updated : Json(), "updated", panelOf(store, worldId, entryId)};
}

AnnotationPanelChange deleteEditorAnnotation(store::Store& store, const std::string& worldId,
                                             const std::string& entryId, const std::string& id) {
  // Read before removal, so the caller gets the annotation as it was stored.
  Json current = requireEntryAnnotation(store, worldId, entryId, id);
  store::AnnotationRepository(store).remove(id);
  return {std::move(current), "deleted", panelOf(store, worldId, entryId)};
}

}  // namespace lk::worlds
