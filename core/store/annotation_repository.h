// Annotations: private notes on an entry, on one field of an entry or on its career section, each
// with a kind and an open/resolved status. Every listing comes in annotation order: open ones first,
// then the most recently updated, then the most recently created, then ascending id.
//
// The repository publishes no change events; the caller announces "annotation" changes after a
// write. ANNOTATION_CONTENT_REQUIRED when the trimmed content is empty; WORLD_NOT_FOUND and
// ENTRY_NOT_FOUND when a new annotation names a world or target entry that is not stored;
// ANNOTATION_FIELD_KEY_REQUIRED for a field annotation without a field key; INVALID_ARGUMENT for a
// target type nothing creates, a status other than open/resolved, a text past its bound or too many
// annotations on one entry. Without a database writes fail with DB_UNAVAILABLE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::store {

namespace annotation {
inline constexpr const char* kContentRequired = "ANNOTATION_CONTENT_REQUIRED";
inline constexpr const char* kFieldKeyRequired = "ANNOTATION_FIELD_KEY_REQUIRED";
inline constexpr const char* kOpen = "open";
inline constexpr const char* kResolved = "resolved";
// The kinds, in the order the editor offers them; anything else is stored and shown as `note`.
inline constexpr const char* kKinds[] = {"note", "todo", "confirm", "idea", "revision", "source"};
// The targets that name an entry (the entry itself, one of its fields, its career section).
inline constexpr const char* kEntryTargets[] = {"entry", "field", "career"};
// UTF-16 units of one annotation's content: a long note, never a document.
inline constexpr std::size_t kMaxContentLength = 20000;
// Annotations on one entry (all three targets together).
inline constexpr std::size_t kMaxPerEntry = 2000;

// `note` for a kind that is not one of the six.
std::string normaliseKind(const std::string& kind);
// Sorts in annotation order.
void sortInAnnotationOrder(std::vector<Json>& annotations);
}  // namespace annotation

struct NewAnnotation {
  std::string worldId;
  std::string targetType;
  std::string targetId;
  std::string fieldKey;
  std::string kind;
  std::string content;
  // "" means open.
  std::string status;
};

class AnnotationRepository {
 public:
  explicit AnnotationRepository(Store& store) : store_(store) {}

  // All annotations of the world; an empty list when the database cannot be read.
  std::vector<Json> listByWorld(const std::string& worldId);
  // The world's annotations on the entry, its fields and its career section.
  std::vector<Json> listByEntry(const std::string& worldId, const std::string& entryId);
  std::optional<Json> getById(const std::string& id);

  // A new annotation (id prefix "annotation"), content trimmed, kind normalised, open unless given.
  // The target entry must be stored in the world; a field key is kept (trimmed) only on a field target.
  Json create(const NewAnnotation& input);
  // Merges the patch into the record (never its id, world, target or creation time), trims a given
  // content, keeps `fieldKey` only on a field target (a blank new key keeps the old one), renews
  // `updatedAt` and writes the whole record back. nullopt for an unknown id. A refused patch leaves
  // the record as it was.
  std::optional<Json> update(const std::string& id, const Json& patch);
  // update with that status: open or resolved.
  std::optional<Json> setStatus(const std::string& id, const std::string& status);
  // True when a record was removed.
  bool remove(const std::string& id);
  // Removes the annotations on the entry, its fields and its career section, in one transaction;
  // returns them as they were.
  std::vector<Json> deleteByEntry(const std::string& entryId);

 private:
  Store& store_;
};

}  // namespace lk::store
