// Annotations on entries, their fields and their career sections.
#include "core/store/annotation_repository.h"

#include <algorithm>

#include "core/common/input_bounds.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"

namespace lk::store {
namespace {

constexpr const char* kTag = "AnnotationRepository";
constexpr const char* kTable = "annotations";

using detail::stringOf;

// Only the exact, case-sensitive strings in kEntryTargets pass this check.
bool isEntryTarget(const std::string& type) {
  return std::any_of(std::begin(annotation::kEntryTargets), std::end(annotation::kEntryTargets),
                     [&](const char* t) { return type == t; });
}

// Exactly two status values are accepted; any other text, including an empty one, throws.
void requireStatus(const std::string& status) {
  if (status != annotation::kOpen && status != annotation::kResolved) {
    throw CoreError(codes::invalidArgument, "An annotation status is open or resolved.");
  }
}

// The trimmed content, which must not be empty and must stay within its bound.
std::string requireContent(const std::string& content) {
  std::string trimmed = text::jsTrim(content);
  // The text is trimmed before both checks, so "  x  " is stored as "x", "   " throws
  // kContentRequired, and the length bound applies to the trimmed text.
  if (trimmed.empty()) throw CoreError(annotation::kContentRequired);
  requireTextWithin(trimmed, annotation::kMaxContentLength, "An annotation");
  return trimmed;
}

// A field the patch sets must be a text: the record is read back by pages that expect one.
void requireTextFields(const Json& patch) {
  // Checking types up front keeps the get<std::string> calls in update from meeting a number or a
  // null. Fields that are absent from the patch are allowed.
  if (!patch.is_object()) throw CoreError(codes::invalidArgument, "An annotation patch is an object.");
  for (const char* f : {"content", "kind", "status", "fieldKey"}) {
    const auto it = patch.find(f);
    if (it != patch.end() && !it->is_string()) {
      throw CoreError(codes::invalidArgument, std::string("The annotation field ") + f + " must be a text.");
    }
  }
}

std::int64_t countOnEntry(Database& db, const std::string& entryId) {
  std::int64_t n = 0;
  // Counts by target id and type only, across all worlds. create uses this total for its per-entry
  // limit.
  for (const char* type : annotation::kEntryTargets) n += db.table(kTable).count({{"targetType", type}, {"targetId", entryId}});
  return n;
}

}  // namespace

// Any kind not in kKinds, including an empty or differently cased one, becomes the first listed
// kind.
std::string annotation::normaliseKind(const std::string& kind) {
  for (const char* k : kKinds) {
    if (kind == k) return kind;
  }
  return kKinds[0];
}

void annotation::sortInAnnotationOrder(std::vector<Json>& annotations) {
  // Open annotations come first, and any other status sorts together with resolved ones. Then
  // newer updatedAt comes first, then newer createdAt, then ascending id, which gives distinct ids
  // a fixed order even though std::sort is not stable.
  std::sort(annotations.begin(), annotations.end(), [](const Json& a, const Json& b) {
    const bool openA = stringOf(a, "status") == kOpen, openB = stringOf(b, "status") == kOpen;
    if (openA != openB) return openA;
    const std::string updatedA = stringOf(a, "updatedAt"), updatedB = stringOf(b, "updatedAt");
    if (updatedA != updatedB) return updatedA > updatedB;
    const std::string createdA = stringOf(a, "createdAt"), createdB = stringOf(b, "createdAt");
    if (createdA != createdB) return createdA > createdB;
    return stringOf(a, "id") < stringOf(b, "id");
  });
}

std::vector<Json> AnnotationRepository::listByWorld(const std::string& worldId) {
  return detail::readOr<std::vector<Json>>(kTag, "Failed to list annotations of world " + worldId + ":", {}, [&] {
    Database* db = store_.database();
    // With no database, the result is an empty list rather than an error.
    if (db == nullptr) return std::vector<Json>{};
    auto out = db->table(kTable).where("worldId", worldId);
    annotation::sortInAnnotationOrder(out);
    return out;
  });
}

std::vector<Json> AnnotationRepository::listByEntry(const std::string& worldId, const std::string& entryId) {
  return detail::readOr<std::vector<Json>>(kTag, "Failed to list annotations of entry " + entryId + ":", {}, [&] {
    Database* db = store_.database();
    if (db == nullptr || entryId.empty()) return std::vector<Json>{};
    std::vector<Json> out;
    // The code runs one query per entry target type, so rows arrive grouped by type and need the
    // shared sort afterwards.
    for (const char* type : annotation::kEntryTargets) {
      for (auto& a : db->table(kTable).where({{"worldId", worldId}, {"targetType", type}, {"targetId", entryId}})) {
        out.push_back(std::move(a));
      }
    }
    annotation::sortInAnnotationOrder(out);
    return out;
  });
}

std::optional<Json> AnnotationRepository::getById(const std::string& id) {
  return detail::readOr<std::optional<Json>>(kTag, "Failed to get annotation " + id + ":", std::nullopt,
                                             [&]() -> std::optional<Json> {
                                               Database* db = store_.database();
                                               // An empty id returns nullopt without querying the
                                               // table.
                                               if (db == nullptr || id.empty()) return std::nullopt;
                                               return db->table(kTable).get(id);
                                             });
}

Json AnnotationRepository::create(const NewAnnotation& input) {
  // Readers also know relation, timeline and map targets, but nothing creates them.
  if (!isEntryTarget(input.targetType)) {
    throw CoreError(codes::invalidArgument, "An annotation is made on an entry, a field or a career section.");
  }
  // Content, field key and status are all checked before the store is opened for writing.
  const std::string content = requireContent(input.content);
  const std::string fieldKey = text::jsTrim(input.fieldKey);
  if (input.targetType == "field") {
    if (fieldKey.empty()) throw CoreError(annotation::kFieldKeyRequired);
    requireTextWithin(fieldKey, kMaxLabelLength, "A field key");
  }
  // An empty status means kOpen.
  const std::string status = input.status.empty() ? annotation::kOpen : input.status;
  requireStatus(status);
  Database& db = detail::writable(store_, "create annotation");
  return detail::logged(kTag, "Failed to create annotation:", [&] {
    return db.transaction([&] {
      // The world and entry checks and the count run inside the same transaction as the add. An
      // entry that already holds kMaxPerEntry annotations fails the check, and nothing is added.
      detail::requireWorld(db, input.worldId);
      detail::requireEntry(db, input.targetId, input.worldId);
      requireCountWithin(static_cast<std::size_t>(countOnEntry(db, input.targetId)) + 1, annotation::kMaxPerEntry,
                         "An entry's annotations");
      const std::string now = db.now();
      Json record = Json::object();
      record["id"] = db.newId("annotation");
      record["worldId"] = input.worldId;
      record["targetType"] = input.targetType;
      record["targetId"] = input.targetId;
      // A fieldKey is stored only for field targets, even if the input carries one for another
      // type.
      if (input.targetType == "field") record["fieldKey"] = fieldKey;
      record["kind"] = annotation::normaliseKind(input.kind);
      record["content"] = content;
      record["status"] = status;
      record["createdAt"] = now;
      record["updatedAt"] = now;
      db.table(kTable).add(record);
      return record;
    });
  });
}

std::optional<Json> AnnotationRepository::update(const std::string& id, const Json& patch) {
  requireTextFields(patch);
  Database& db = detail::writable(store_, "update annotation");
  return detail::logged(kTag, "Failed to update annotation " + id + ":", [&] {
    return db.transaction([&]() -> std::optional<Json> {
      auto table = db.table(kTable);
      auto current = id.empty() ? std::nullopt : table.get(id);
      if (!current) return std::nullopt;
      const std::string oldKey = stringOf(*current, "fieldKey");
      // mergePatch keeps id, world, target and creation time from being changed by the patch.
      // Content and kind from the patch are then re-trimmed and re-normalised.
      Json next = detail::mergePatch(std::move(*current), patch, {"id", "worldId", "targetType", "targetId", "createdAt"});
      if (patch.contains("content")) next["content"] = requireContent(patch["content"].get<std::string>());
      if (patch.contains("kind")) next["kind"] = annotation::normaliseKind(patch["kind"].get<std::string>());
      // The status is only validated here; the stored value comes from the merge.
      if (patch.contains("status")) requireStatus(patch["status"].get<std::string>());
      if (stringOf(next, "targetType") == "field") {
        // A missing or blank fieldKey keeps the old key: an old key "hp" patched with "  " stays
        // "hp". Non-field targets lose any fieldKey.
        const std::string newKey = patch.contains("fieldKey") ? text::jsTrim(patch["fieldKey"].get<std::string>()) : "";
        next["fieldKey"] = newKey.empty() ? oldKey : newKey;
        requireTextWithin(stringOf(next, "fieldKey"), kMaxLabelLength, "A field key");
      } else {
        next.erase("fieldKey");
      }
      // updatedAt is refreshed on every successful update, even when no value changed.
      next["updatedAt"] = db.now();
      table.put(next);
      return next;
    });
  });
}

std::optional<Json> AnnotationRepository::setStatus(const std::string& id, const std::string& status) {
  // Routing through update means the status is validated and updatedAt refreshed; an unknown id
  // gives nullopt.
  return update(id, Json{{"status", status}});
}

bool AnnotationRepository::remove(const std::string& id) {
  Database& db = detail::writable(store_, "delete annotation");
  return detail::logged(kTag, "Failed to delete annotation " + id + ":",
                        [&] { return !id.empty() && db.table(kTable).remove(id); });
}

std::vector<Json> AnnotationRepository::deleteByEntry(const std::string& entryId) {
  Database& db = detail::writable(store_, "delete annotations by entry");
  return detail::logged(kTag, "Failed to delete annotations of entry " + entryId + ":", [&] {
    return db.transaction([&] {
      std::vector<Json> removed;
      auto table = db.table(kTable);
      for (const char* type : annotation::kEntryTargets) {
        // Rows are read before removal so the caller gets back the deleted records. Matching is by
        // target only, in any world.
        for (auto& a : table.where({{"targetType", type}, {"targetId", entryId}})) removed.push_back(std::move(a));
        table.removeWhere({{"targetType", type}, {"targetId", entryId}});
      }
      return removed;
    });
  });
}

}  // namespace lk::store
