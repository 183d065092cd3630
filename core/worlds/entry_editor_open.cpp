// The entry editor's bundle.
#include "core/worlds/entry_editor_open.h"

#include <set>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/graph/relation_type_store.h"
#include "core/store/editor_draft_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/store/repository_support.h"
#include "core/store/tree_node_order.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_editor_calendar.h"
#include "core/worlds/entry_editor_drafts.h"
#include "core/worlds/module_visibility.h"

namespace lk::worlds {
namespace {

constexpr const char* kTag = "EntryEditor";

using store::detail::stringOf;

// Moves each record into a JSON array and keeps their order.
Json asArray(std::vector<Json> records) {
  Json out = Json::array();
  for (auto& r : records) out.push_back(std::move(r));
  return out;
}

// Title, module and id of every entry a relation of the entry names, for its readings.
Json relatedEntries(store::Database& db, const Json& outgoing, const Json& incoming) {
  // The set removes duplicates and sorts the ids. An entry named by several relations, whether
  // outgoing or incoming, appears once, and the result is in id order, not relation order.
  std::set<std::string> ids;
  for (const auto& r : outgoing) ids.insert(stringOf(r, "toEntryId"));
  for (const auto& r : incoming) ids.insert(stringOf(r, "fromEntryId"));
  Json out = Json::array();
  auto entries = db.table("entries");
  for (const auto& id : ids) {
    if (id.empty()) continue;
    // Ids with no stored entry are left out without any error.
    if (auto e = entries.get(id)) {
      out.push_back({{"id", id}, {"title", e->value("title", Json(""))}, {"moduleId", e->value("moduleId", Json(""))}});
    }
  }
  return out;
}

// The draft a visit restores: newer than the stored entry and of the state's world and module.
Json usableDraft(store::Store& store, const std::string& draftId, const Json& entry, const std::string& worldId,
                 const std::string& moduleId) {
  store::EditorDraftRepository drafts(store);
  const auto draft = drafts.getById(draftId);
  // A missing draft, or one without an object at payload.draft, gives null.
  if (!draft || !draft->is_object()) return nullptr;
  const Json payload = draft->value("payload", Json());
  if (!payload.is_object() || !payload.value("draft", Json()).is_object()) return nullptr;
  // updatedAt values are compared as strings. A draft no newer than the stored entry is deleted.
  // For a new entry (entry is null) no comparison is made, so its draft is never deleted here.
  if (entry.is_object() && stringOf(*draft, "updatedAt") <= stringOf(entry, "updatedAt")) {
    drafts.remove(draftId);
    return nullptr;
  }
  const Json& state = payload["draft"];
  // A draft of another world or module is kept in the store but not restored.
  if (stringOf(state, "worldId") != worldId || stringOf(state, "moduleId") != moduleId) return nullptr;
  return *draft;
}

Json annotationsOf(store::Database& db, const std::string& entryId) {
  Json out = Json::array();
  // Annotations come grouped by target type, in the order entry, field, career.
  for (const char* type : {"entry", "field", "career"}) {
    for (auto& a : db.table("annotations").where({{"targetType", type}, {"targetId", entryId}})) out.push_back(std::move(a));
  }
  return out;
}

// entry is null when creating. module is an empty JSON value when the stored entry's module is
// gone; moduleId is then "", and treeNodes and the draft id use "".
Json bundle(store::Store& store, store::Database& db, const std::string& worldId, const Json& entry, const Json& module) {
  const std::string moduleId = stringOf(module, "id");
  const auto world = db.table("worlds").get(worldId);
  const auto modules = store::ModuleRepository(store).listByWorld(worldId);
  Json out = Json::object();
  out["entry"] = entry;
  out["module"] = module;
  out["world"] = world ? *world : Json();
  // Without a stored world, every module of the world is listed unfiltered.
  out["visibleModules"] = asArray(world ? filterVisibleModules(*world, modules) : modules);
  const std::string entryId = entry.is_object() ? stringOf(entry, "id") : "";
  store::RelationRepository relations(store);
  // A new entry has no id, so no relations are queried and relatedEntries comes out empty.
  out["outgoing"] = asArray(entryId.empty() ? std::vector<Json>{} : relations.listOutgoing(entryId));
  out["incoming"] = asArray(entryId.empty() ? std::vector<Json>{} : relations.listIncoming(entryId));
  out["relatedEntries"] = relatedEntries(db, out["outgoing"], out["incoming"]);
  out["treeNodes"] = asArray(
      db.table("treeNodes").where({{"worldId", worldId}, {"treeType", store::tree::kModuleTree}, {"scopeId", moduleId}}));
  out["relationTypes"] = graph::RelationTypeCatalogStore(store).read(worldId);
  out["calendar"] = editorCalendar(db, worldId);
  out["eras"] = asArray(db.table("eras").where("worldId", worldId));
  out["annotations"] = entryId.empty() ? Json::array() : annotationsOf(db, entryId);
  // A new entry's draft is keyed by world and module, a stored entry's by its own id. This is the
  // id the save later removes.
  const std::string draftId = entryId.empty() ? newEntryDraftId(worldId, moduleId) : entryDraftId(entryId);
  out["draftId"] = draftId;
  out["restoredDraft"] = usableDraft(store, draftId, entry, worldId, moduleId);
  return out;
}

}  // namespace

Json openEntryEditor(store::Store& store, const std::string& worldId, const std::string& entryId,
                     const std::string& moduleId) {
  // The literal "new" selects the creation path. Any other value, including "", is looked up as a
  // stored entry.
  const bool creating = entryId == "new";
  if (creating && text::isBlank(moduleId)) throw CoreError("ENTRY_CREATE_MODULE_ID_REQUIRED");
  const char* failure = creating ? "ENTRY_EDITOR_INIT_FAILED" : "ENTRY_EDITOR_LOAD_FAILED";
  try {
    store::Database* db = store.database();
    if (db == nullptr) throw CoreError(failure, "IndexedDB is not available. Cannot open entry editor.");
    if (creating) {
      const auto module = db->table("modules").get(moduleId);
      // A module of another world is reported the same as a missing one.
      if (!module || stringOf(*module, "worldId") != worldId) {
        throw CoreError("ENTRY_EDITOR_INIT_FAILED", "Module \"" + moduleId + "\" not found in world \"" + worldId + "\".");
      }
      return bundle(store, *db, worldId, nullptr, *module);
    }
    // An empty entryId skips the lookup and ends in ENTRY_NOT_FOUND.
    const auto entry = entryId.empty() ? std::nullopt : db->table("entries").get(entryId);
    if (!entry || stringOf(*entry, "worldId") != worldId) throw CoreError(codes::entryNotFound);
    const auto module = db->table("modules").get(stringOf(*entry, "moduleId"));
    // An entry whose module is gone still opens; its fields are simply unknown.
    return bundle(store, *db, worldId, *entry, module ? *module : Json());
  } catch (const CoreError& e) {
    const std::string& code = e.code();
    // These codes are rethrown as they are, and ENTRY_EDITOR_INIT_FAILED passes through even on
    // the load path. Any other CoreError is logged and rewrapped under the mode's failure code,
    // keeping its message.
    if (code == codes::entryNotFound || code == "ENTRY_EDITOR_INIT_FAILED" || code == failure) throw;
    log::warn(kTag, std::string("Failed to open entry editor: ") + e.what());
    throw CoreError(failure, e.what());
  } catch (const std::exception& e) {
    // Exceptions other than CoreError get the same logging and wrapping.
    log::warn(kTag, std::string("Failed to open entry editor: ") + e.what());
    throw CoreError(failure, e.what());
  }
}

}  // namespace lk::worlds
