// The first-role guide.
#include "core/worlds/first_role.h"

#include "core/common/core_error.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"
#include "core/worlds/age_text.h"
#include "core/worlds/feature_catalog.h"
#include "core/worlds/module_visibility.h"
#include "core/worlds/workspace_digest.h"

namespace lk::worlds {

FirstRole createFirstRole(store::Store& store, const std::string& worldId, const std::string& name,
                          const std::string& identity, const std::string& notes) {
  // A blank name is refused before the writable database is fetched or a transaction starts, so
  // nothing is written for it.
  if (text::isBlank(name)) throw CoreError("FIRST_ROLE_NAME_REQUIRED");
  store::Database& db = store::detail::writable(store, "create entry");
  // Every lookup, the insert and the count below run inside one db.transaction call, and whatever
  // the lambda returns becomes the function's result.
  return db.transaction([&] {
    const auto world = db.table("worlds").get(worldId);
    if (!world) throw CoreError("CHARACTER_MODULE_UNAVAILABLE");
    const auto modules = store::ModuleRepository(store).listByWorld(worldId);
    // The character module is looked up through the visible modules, with the full list passed
    // alongside; a missing module fails with the same code as a missing world.
    const auto module = findCharacterModule(filterVisibleModules(*world, modules), modules);
    if (!module) throw CoreError("CHARACTER_MODULE_UNAVAILABLE");

    // Blank values are never stored in fieldValues; non-blank ones are kept as typed.
    Json fieldValues = Json::object();
    if (!text::isBlank(identity)) fieldValues["identity"] = identity;
    if (!text::isBlank(notes)) fieldValues["profile"] = notes;
    const std::string now = db.now();
    Json entry = {{"id", db.newId("entry")},
                  {"worldId", worldId},
                  {"moduleId", store::detail::stringOf(*module, "id")},
                  {"title", text::jsTrim(name)},
                  {"summary", text::isBlank(identity) ? compactText(notes, 72) : text::jsTrim(identity)},
                  {"notes", notes},
                  {"tags", Json::array()},
                  {"fieldValues", std::move(fieldValues)},
                  {"rolePosition", "main"},
                  {"createdAt", now},
                  {"updatedAt", now}};
    // The entry is replaced by what the repository returns, so FirstRole carries the record in its
    // stored form.
    entry = store::EntryRepository(store).create(std::move(entry));

    // Heads are loaded after the insert, so the new entry is counted; a count of 2 or more means
    // this entry is not the world's only one.
    const auto heads = loadEntryHeads(db, worldId);
    const auto derived = workspaceDerived(*world, modules, heads, 0, now);
    const bool suggestRelation =
        derived["entryCount"].get<std::int64_t>() >= 2 && isWorldFeatureEnabled(*world, "relations");
    return FirstRole{std::move(entry), suggestRelation};
  });
}

}  // namespace lk::worlds
