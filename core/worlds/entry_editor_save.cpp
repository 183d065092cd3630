// Saving the entry editor in one transaction.
#include "core/worlds/entry_editor_save.h"

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/common/log.h"
#include "core/graph/relation_type_store.h"
#include "core/store/editor_draft_repository.h"
#include "core/store/entry_repository.h"
#include "core/store/references.h"
#include "core/store/relation_repository.h"
#include "core/store/repository_support.h"
#include "core/time/temporal_index.h"
#include "core/worlds/entry_editor_drafts.h"

namespace lk::worlds {
namespace {

constexpr const char* kTag = "EntryEditor";
constexpr const char* kSaveFailed = "ENTRY_SAVE_FAILED";
// Far more relations than one entry holds in practice; past it the save is refused as a whole.
constexpr std::size_t kMaxRelationDrafts = 5000;
constexpr std::size_t kMaxTags = 1000;

// The stored entry this save may update, or nothing when it creates a new one.
std::optional<Json> targetEntry(store::Database& db, const EntrySave& save) {
  if (save.entryId.empty()) {
    if (!save.create) throw CoreError(codes::entryNotFound, "Entry \"\" not found.");
    return std::nullopt;
  }
  auto stored = db.table("entries").get(save.entryId);
  if (stored && store::detail::stringOf(*stored, "worldId") != save.worldId) {
    throw CoreError(codes::entryNotFound, "Entry \"" + save.entryId + "\" not found in world \"" + save.worldId + "\".");
  }
  if (!stored && !save.create) {
    throw CoreError(codes::entryNotFound, "Entry \"" + save.entryId + "\" not found in world \"" + save.worldId + "\".");
  }
  // A creation whose id is already stored in this world is the retry of an attempt that committed
  // after its answer was lost: it becomes an update of that entry, never a second one.
  if (stored && save.create && store::detail::stringOf(*stored, "moduleId") != store::detail::stringOf(save.draft, "moduleId")) {
    throw CoreError(kSaveFailed, "Entry \"" + save.entryId + "\" already exists in another module.");
  }
  return stored;
}

Json relationRecord(Json draft, const std::string& entryId, const std::string& worldId, const std::string& now,
                    store::Database& db) {
  // A stored relation keeps its id; a draft without a usable one gets a new id.
  const auto id = draft.find("id");
  if (id == draft.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) draft["id"] = db.newId("rel");
  draft["worldId"] = worldId;
  draft["fromEntryId"] = entryId;
  draft["createdAt"] = now;
  return draft;
}

// Bounds the texts a page sends that the entry record does not bound itself.
void checkBounds(const Json& fields) {
  if (fields.at("title").is_string()) requireTextWithin(fields.at("title").get_ref<const std::string&>(), kMaxLabelLength, "title");
  if (fields.at("tags").is_array()) {
    requireCountWithin(fields.at("tags").size(), kMaxTags, "tags");
    for (const auto& t : fields.at("tags")) {
      if (t.is_string()) requireTextWithin(t.get_ref<const std::string&>(), kMaxLabelLength, "tag");
    }
  }
}

SavedEntry writeEntryAndRelations(store::Store& store, store::Database& db, const EntrySave& save,
                                  const std::optional<Json>& stored, const std::string& moduleId) {
  // The stored entry's module decides the field types; a module deleted meanwhile types nothing.
  const auto module = db.table("modules").get(stored ? store::detail::stringOf(*stored, "moduleId") : moduleId);
  const Json fields = entryFieldsFromDraft(save.draft, module ? *module : Json());
  checkBounds(fields);
  SavedEntry out;
  if (stored) {
    out.entry = *store::EntryRepository(store).update(save.entryId, fields);
  } else {
    const std::string now = db.now();
    Json entry = {{"id", save.entryId.empty() ? db.newId("entry") : save.entryId},
                  {"worldId", save.worldId},
                  {"moduleId", moduleId}};
    entry.update(fields);
    entry["createdAt"] = now;
    entry["updatedAt"] = now;
    out.entry = store::EntryRepository(store).create(std::move(entry));
    out.created = true;
  }
  const std::string entryId = store::detail::stringOf(out.entry, "id");
  // The relations are written at the same instant as the entry.
  const std::string now = store::detail::stringOf(out.entry, "updatedAt");

  std::vector<Json> relations;
  for (const auto& d : savedRelationDrafts(save.relationDrafts)) {
    relations.push_back(relationRecord(d, entryId, save.worldId, now, db));
  }
  out.outgoing = store::RelationRepository(store).replaceOutgoing(entryId, relations);
  // A type typed into the editor joins the world's catalogue with the save that uses it, so no stored
  // relation carries a type the pickers cannot offer; types already there keep their category and
  // their switch (a type taken out of the pickers stays out).
  graph::RelationTypeCatalogStore(store).mergeFromRelations(save.worldId, out.outgoing);

  // The index rows of the entry's dated fields change with it: a reader never sees the new values
  // beside the old rows.
  time::temporalIndexStore::replaceForEntry(db, save.worldId, store::detail::stringOf(out.entry, "moduleId"), entryId,
                                            module ? module->value("fields", Json::array()) : Json::array(),
                                            out.entry.value("fieldValues", Json::object()));
  return out;
}

SavedEntry writeAll(store::Store& store, store::Database& db, const EntrySave& save) {
  const auto stored = targetEntry(db, save);
  const std::string moduleId = store::detail::stringOf(save.draft, "moduleId");
  if (!stored) {
    try {
      store::detail::requireModule(db, moduleId, save.worldId);
    } catch (const CoreError& e) {
      throw CoreError("ENTRY_EDITOR_INIT_FAILED", e.what());
    }
  }
  // Past validation every refusal is a failed save, whatever record refused it (a relation naming
  // a missing entry gives ENTRY_NOT_FOUND underneath, which is not this entry's).
  try {
    return writeEntryAndRelations(store, db, save, stored, moduleId);
  } catch (const CoreError& e) {
    throw CoreError(kSaveFailed, e.code() + ": " + e.what());
  }
}

bool isOwnDraft(const EntrySave& save, const SavedEntry& saved) {
  const std::string entryId = store::detail::stringOf(saved.entry, "id");
  return save.draftId == entryDraftId(entryId) ||
         save.draftId == newEntryDraftId(save.worldId, store::detail::stringOf(saved.entry, "moduleId"));
}

}  // namespace

SavedEntry saveEntry(store::Store& store, const EntrySave& save) {
  if (save.relationDrafts.is_array()) requireCountWithin(save.relationDrafts.size(), kMaxRelationDrafts, "relationDrafts");
  if (!save.draft.is_object()) throw CoreError(kSaveFailed, "The entry draft must be an object.");
  SavedEntry saved;
  try {
    store::Database& db = store::detail::writable(store, "save entry");
    saved = db.transaction([&] { return writeAll(store, db, save); });
  } catch (const CoreError& e) {
    if (e.code() == codes::entryNotFound || e.code() == "ENTRY_EDITOR_INIT_FAILED" || e.code() == kSaveFailed) throw;
    log::warn(kTag, std::string("Failed to save entry: ") + e.what());
    throw CoreError(kSaveFailed, e.code() + ": " + e.what());
  } catch (const std::exception& e) {
    log::warn(kTag, std::string("Failed to save entry: ") + e.what());
    throw CoreError(kSaveFailed, e.what());
  }
  // The draft goes only after the commit: a failed save keeps the user's unsaved work.
  if (isOwnDraft(save, saved)) store::EditorDraftRepository(store).remove(save.draftId);
  return saved;
}

}  // namespace lk::worlds
