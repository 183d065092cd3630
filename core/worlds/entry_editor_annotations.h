// The entry editor's annotations: the stored entry's annotations with their counts, and the writes
// the editor offers on them. Every write takes effect at once and answers the panel afterwards.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

// {annotations (annotation order), openCount, resolvedCount, fieldCounts: {fieldKey: n}, careerCount,
//  entryCount} for the entry's own, field and career annotations in the world. Never throws.
Json annotationPanel(store::Store& store, const std::string& worldId, const std::string& entryId);

struct AnnotationPanelChange {
  // The annotation written (for a deletion: as it was); null when nothing changed.
  Json annotation;
  // "created", "updated", "deleted", or "" when nothing changed.
  std::string action;
  Json panel;
};

struct EditorAnnotation {
  std::string worldId;
  std::string entryId;
  // entry, field or career.
  std::string position;
  std::string fieldKey;
  std::string kind;
  std::string content;
};

// Creates an open annotation on the stored entry. ANNOTATION_CONTENT_REQUIRED for blank content,
// ANNOTATION_FIELD_KEY_REQUIRED for a field position without a field, ANNOTATION_FIELD_NOT_FOUND for
// a field key that is not a field of the entry's module, ENTRY_NOT_FOUND unless the entry is stored in
// the world, INVALID_ARGUMENT for another position.
AnnotationPanelChange createEditorAnnotation(store::Store& store, const EditorAnnotation& input);
// Sets open or resolved; the same status writes nothing. ANNOTATION_NOT_FOUND unless the annotation is
// one of the entry's in that world.
AnnotationPanelChange setEditorAnnotationStatus(store::Store& store, const std::string& worldId,
                                                const std::string& entryId, const std::string& id,
                                                const std::string& status);
// ANNOTATION_NOT_FOUND unless the annotation is one of the entry's in that world.
AnnotationPanelChange deleteEditorAnnotation(store::Store& store, const std::string& worldId,
                                             const std::string& entryId, const std::string& id);

}  // namespace lk::worlds
