// Editor drafts in the database.
#include "core/store/editor_draft_repository.h"

#include "core/store/references.h"
#include "core/store/repository_support.h"

namespace lk::store {
namespace {

// Tag that goes with every message this repository logs.
constexpr const char* kTag = "EditorDraftRepository";
constexpr const char* kTable = "editorDrafts";

// Throws invalidArgument for the first rule broken, with the message prefixed "Editor draft ".
// upsert runs it before it touches the database, so a malformed draft is refused even when no
// database is open.
void check(const Json& draft) {
  const auto bad = [](const std::string& why) { return CoreError(codes::invalidArgument, "Editor draft " + why); };
  if (!draft.is_object()) throw bad("must be an object.");
  const std::string id = detail::stringOf(draft, "id");
  if (id.empty()) throw bad("needs a string id.");
  const std::string kind = detail::stringOf(draft, "kind");
  if (kind != "entryEditor" && kind != "moduleSchemaEditor") throw bad(id + " has an unknown kind.");
  // A missing worldId reads as a JSON null here, so it fails in the same way as a non-string one.
  if (!draft.value("worldId", Json()).is_string()) throw bad(id + " needs a string worldId.");
  const auto stamp = draft.find("updatedAt");
  // updatedAt may be absent but never of another kind, because upsert reads it with
  // get<std::string>.
  if (stamp != draft.end() && !stamp->is_string()) throw bad(id + " has an updatedAt that is not a string.");
}

}  // namespace

std::optional<Json> EditorDraftRepository::getById(const std::string& id) {
  return detail::readOr<std::optional<Json>>(kTag, "Failed to read editor draft " + id + " from IndexedDB:",
                                             std::nullopt, [&]() -> std::optional<Json> {
                                               Database* db = store_.database();
                                               // An empty id returns nothing without running a
                                               // query.
                                               if (db == nullptr || id.empty()) return std::nullopt;
                                               return db->table(kTable).get(id);
                                             });
}

std::string EditorDraftRepository::upsert(Json draft) {
  check(draft);
  Database& db = detail::writable(store_, "save editor draft");
  const std::string id = detail::stringOf(draft, "id");
  return detail::logged(kTag, "Failed to save editor draft " + id + ":", [&] {
    return db.transaction([&] {
      // Runs inside the transaction, so the world check and the write see the same stored state.
      detail::requireWorld(db, draft["worldId"].get<std::string>());
      // The stamp is added to the draft itself, so the record stored and the value returned agree.
      if (!draft.contains("updatedAt")) draft["updatedAt"] = db.now();
      const std::string stamp = draft["updatedAt"].get<std::string>();
      auto table = db.table(kTable);
      if (const auto stored = table.get(id)) {
        const std::string storedStamp = detail::stringOf(*stored, "updatedAt");
        // Stamps compare as plain strings. With "b" stored and "a" arriving, "b" is returned and
        // nothing is written. Equal stamps are written.
        if (storedStamp > stamp) return storedStamp;
      }
      table.put(draft);
      return stamp;
    });
  });
}

bool EditorDraftRepository::remove(const std::string& id) {
  if (id.empty()) return false;
  // Deleting a draft never fails the editor: even a missing database only gives false.
  return detail::readOr<bool>(kTag, "Failed to delete editor draft " + id + ":", false, [&] {
    // writable throws when there is no database, and readOr turns that into the false fallback.
    return detail::writable(store_, "delete editor draft").table(kTable).remove(id);
  });
}

}  // namespace lk::store
