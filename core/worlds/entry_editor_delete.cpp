// Deleting an entry from its editor, and its undo.
#include "core/worlds/entry_editor_delete.h"

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/entry_repository.h"
#include "core/store/references.h"
#include "core/store/repository_support.h"
#include "core/worlds/entry_editor_drafts.h"

namespace lk::worlds {
namespace {

// The log tag for the warnings failingAs writes before it rewraps an error.
constexpr const char* kTag = "EntryEditor";
// Undo records live in devicePreferences under this prefix plus the token. The LIKE pattern in
// keep's prune statement must use the same prefix.
constexpr const char* kKeyPrefix = "lorekeep:entry-undo:";
// The annotation targets that name the entry itself.
constexpr const char* kAnnotationTargets[] = {"entry", "field", "career"};

// Turns a row list into a Json array, moving each record instead of copying it.
Json asArray(std::vector<Json> records) {
  Json out = Json::array();
  for (auto& r : records) out.push_back(std::move(r));
  return out;
}

// Every record the entry cascade removes, read inside the deleting transaction.
Json cascadeOf(store::Database& db, const Json& entry, const std::string& entryId) {
  // Relations from the entry are read first. Relations to it are added next, minus any already
  // read.
  auto relations = db.table("relations").where("fromEntryId", entryId);
  for (auto& r : db.table("relations").where("toEntryId", entryId)) {
    // A relation from the entry to itself was read already.
    if (store::detail::stringOf(r, "fromEntryId") != entryId) relations.push_back(std::move(r));
  }
  std::vector<Json> annotations;
  // One query per target type. Each annotation has one targetType, so no annotation is read twice.
  for (const char* type : kAnnotationTargets) {
    for (auto& a : db.table("annotations").where({{"targetType", type}, {"targetId", entryId}})) {
      annotations.push_back(std::move(a));
    }
  }
  // These keys are the layout that restoreDeletedEntry reads back, so renaming one here must be
  // matched there.
  Json kept = {{"entry", entry},
               {"relations", asArray(std::move(relations))},
               {"temporalIndexes", asArray(db.table("temporalIndexes").where("entryId", entryId))},
               {"treeNodes", asArray(db.table("treeNodes").where("refId", entryId))},
               {"annotations", asArray(std::move(annotations))}};
  // The key is present only when the entry has a draft. Restore uses its absence to skip the
  // draft.
  if (auto draft = db.table("editorDrafts").get(entryDraftId(entryId))) kept["editorDraft"] = std::move(*draft);
  return kept;
}

// Runs inside deleteEntry's transaction, so the insert and the prune commit or fail together with
// the deletion.
void keep(store::Database& db, const std::string& token, const std::string& worldId, const Json& kept) {
  auto put = db.connection().prepare("INSERT INTO devicePreferences (key, worldId, value) VALUES (?1, ?2, ?3)");
  put.bind(1, kKeyPrefix + token);
  put.bind(2, worldId);
  put.bind(3, text::jsonStringify(kept));
  put.step();
  // The oldest deletions beyond the bound are forgotten; their undo has long been offered.
  auto prune = db.connection().prepare(
      "DELETE FROM devicePreferences WHERE worldId = ?1 AND key LIKE 'lorekeep:entry-undo:%' AND key NOT IN "
      "(SELECT key FROM devicePreferences WHERE worldId = ?1 AND key LIKE 'lorekeep:entry-undo:%' "
      "ORDER BY json_extract(value, '$.deletedAt') DESC, key DESC LIMIT ?2)");
  // Only this world's undo records are pruned. The newest kKeptEntryDeletions by deletedAt are
  // kept, and ties go to the key. With 20 kept and a 21st inserted, the record with the oldest
  // deletedAt is removed.
  prune.bind(1, worldId);
  prune.bind(2, static_cast<std::int64_t>(kKeptEntryDeletions));
  prune.step();
}

// The lookup requires both the token and the world. A token from another world reads nothing and
// ends as ENTRY_RESTORE_EXPIRED.
std::optional<Json> takeKept(store::Database& db, const std::string& token, const std::string& worldId) {
  auto read = db.connection().prepare("SELECT value FROM devicePreferences WHERE key = ?1 AND worldId = ?2");
  read.bind(1, kKeyPrefix + token);
  read.bind(2, worldId);
  if (!read.step()) return std::nullopt;
  Json kept = Json::parse(read.text(0));
  // Dropped as soon as it is read, in the restoring transaction, so a token can be used once.
  auto drop = db.connection().prepare("DELETE FROM devicePreferences WHERE key = ?1");
  drop.bind(1, kKeyPrefix + token);
  drop.step();
  return kept;
}

// ENTRY_NOT_FOUND and ENTRY_RESTORE_EXPIRED pass through unchanged. Any other CoreError is logged
// and rethrown under the given code, with the original code prefixed to its message. Any other
// std::exception is rethrown with its message.
template <typename F>
auto failingAs(const char* code, const char* what, F&& fn) {
  try {
    return fn();
  } catch (const CoreError& e) {
    if (e.code() == codes::entryNotFound || e.code() == "ENTRY_RESTORE_EXPIRED") throw;
    log::warn(kTag, std::string(what) + " " + e.what());
    throw CoreError(code, e.code() + ": " + e.what());
  } catch (const std::exception& e) {
    log::warn(kTag, std::string(what) + " " + e.what());
    throw CoreError(code, e.what());
  }
}

}  // namespace

DeletedEntry deleteEntry(store::Store& store, const std::string& worldId, const std::string& entryId) {
  return failingAs("ENTRY_DELETE_FAILED", "Failed to delete entry:", [&] {
    store::Database& db = store::detail::writable(store, "delete entry");
    return db.transaction([&] {
      const Json entry = store::detail::requireEntry(db, entryId, worldId);
      Json kept = cascadeOf(db, entry, entryId);
      // The prune in keep orders by this stamp, so it must be set before the record is kept.
      kept["deletedAt"] = db.now();
      // The counts come from the snapshot read before removal, so they report what the cascade is
      // about to delete.
      DeletedEntry out{db.newId("undo"), kept["relations"].size(), kept["treeNodes"].size(),
                       kept["annotations"].size()};
      // The snapshot is stored before anything is removed, inside the same transaction.
      keep(db, out.undoToken, worldId, kept);
      // The draft is removed here because it is kept apart from the repository's cascade.
      db.table("editorDrafts").remove(entryDraftId(entryId));
      // The repository owns the cascade; what it removes was read above by the same keys.
      store::EntryRepository(store).remove(entryId);
      return out;
    });
  });
}

RestoredEntry restoreDeletedEntry(store::Store& store, const std::string& worldId, const std::string& undoToken) {
  return failingAs("ENTRY_RESTORE_FAILED", "Failed to restore entry:", [&] {
    store::Database& db = store::detail::writable(store, "restore entry");
    return db.transaction([&] {
      // An empty token fails as expired without a query.
      const auto kept = undoToken.empty() ? std::nullopt : takeKept(db, undoToken, worldId);
      if (!kept || !kept->contains("entry")) throw CoreError("ENTRY_RESTORE_EXPIRED");
      const Json& entry = kept->at("entry");
      // The entry's module must still exist in the world before the entry is added back.
      store::detail::requireModule(db, store::detail::stringOf(entry, "moduleId"), worldId);
      db.table("entries").add(entry);
      RestoredEntry out{entry};
      const std::string entryId = store::detail::stringOf(entry, "id");
      for (const auto& r : kept->value("relations", Json::array())) {
        // For a relation from the entry to itself, the other end is the entry just added, so that
        // relation is restored.
        const std::string other = store::detail::stringOf(r, "fromEntryId") == entryId
                                      ? store::detail::stringOf(r, "toEntryId")
                                      : store::detail::stringOf(r, "fromEntryId");
        // Relations whose other entry is gone are skipped and not counted.
        if (!db.table("entries").exists(other)) continue;
        db.table("relations").add(r);
        ++out.relations;
      }
      // Temporal index rows are put back but have no count in the result.
      for (const auto& t : kept->value("temporalIndexes", Json::array())) db.table("temporalIndexes").add(t);
      // Tree nodes go back as stored, under whatever parent ids they had.
      for (const auto& n : kept->value("treeNodes", Json::array())) {
        db.table("treeNodes").add(n);
        ++out.treeNodes;
      }
      for (const auto& a : kept->value("annotations", Json::array())) {
        db.table("annotations").add(a);
        ++out.annotations;
      }
      // A draft written for a new visit after the delete is newer work and stays.
      if (kept->contains("editorDraft") && !db.table("editorDrafts").exists(entryDraftId(entryId))) {
        db.table("editorDrafts").add(kept->at("editorDraft"));
      }
      return out;
    });
  });
}

}  // namespace lk::worlds
