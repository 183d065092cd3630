// The module schema editor's stored side.
#include "core/worlds/module_schema_service.h"

#include <cmath>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/text/js_string.h"
#include "core/time/temporal_index.h"
#include "core/worlds/field_keys.h"
#include "core/worlds/module_draft_edits.h"
#include "core/worlds/module_editor_view.h"
#include "core/worlds/module_normalise.h"

namespace lk::worlds {
namespace {

constexpr const char* kTag = "ModuleSchemaStore";

// An empty id and kNewModuleTarget both mean a module that has not yet been stored.
bool isNew(const std::string& moduleId) { return moduleId.empty() || moduleId == kNewModuleTarget; }

// The stored module and its entry count, for the editor's rules; none for a new module or without a
// database.
struct StoredModule {
  // Stays empty for a new id, without a database, or when no record has the id.
  Json module;
  std::int64_t entryCount = 0;
};

std::int64_t entriesOf(store::Database& db, const std::string& moduleId) {
  return db.table("entries").count({{"moduleId", moduleId}});
}

// Never raises MODULE_NOT_FOUND. A missing record leaves module empty, but entries carrying that
// moduleId are still counted.
StoredModule storedModule(store::Store& store, const std::string& moduleId) {
  StoredModule out;
  store::Database* db = store.database();
  if (db == nullptr || isNew(moduleId)) return out;
  if (auto m = db->table("modules").get(moduleId)) out.module = std::move(*m);
  out.entryCount = entriesOf(*db, moduleId);
  return out;
}

Json moduleRefs(const std::vector<Json>& modules) {
  Json out = Json::array();
  for (const auto& m : modules) {
    const std::string tone = textOf(m, "colorTone");
    // An empty tone is shown as "rule".
    out.push_back({{"id", textOf(m, "id")}, {"name", textOf(m, "name")}, {"colorTone", tone.empty() ? "rule" : tone}});
  }
  return out;
}

// Rethrows rule errors and turns any other failure into the operation's own code.
[[noreturn]] void fail(const char* code, const char* what) {
  try {
    // Rethrows the exception being handled, so fail may only be called from inside a catch block.
    // An exception of neither caught kind leaves fail unchanged.
    throw;
  } catch (const CoreError& e) {
    // Rule errors propagate as they are. internal, dbUnavailable and ID_EXISTS errors are logged
    // and replaced by the operation's code with the cause's message.
    if (e.code() != codes::internal && e.code() != codes::dbUnavailable && e.code() != "ID_EXISTS") throw;
    log::warn(kTag, std::string(what) + " " + e.what());
    throw CoreError(code, e.what());
  } catch (const std::exception& e) {
    log::warn(kTag, std::string(what) + " " + e.what());
    throw CoreError(code, e.what());
  }
}

// The module record's editable part taken from the draft.
void applyDraft(Json& record, const Json& draft, const Json& fields) {
  // Name and description are trimmed. The tone is not trimmed and becomes "rule" when empty. A
  // blank icon is removed, and non-object capabilities become {}. The fields arrive already
  // normalised from save.
  record["name"] = text::jsTrim(textOf(draft, "name"));
  record["description"] = text::jsTrim(textOf(draft, "description"));
  const std::string tone = textOf(draft, "colorTone");
  record["colorTone"] = tone.empty() ? "rule" : tone;
  const std::string icon = text::jsTrim(textOf(draft, "icon"));
  if (icon.empty()) {
    record.erase("icon");
  } else {
    record["icon"] = icon;
  }
  const auto caps = draft.find("capabilities");
  record["capabilities"] = caps != draft.end() && caps->is_object() ? *caps : Json::object();
  record["fields"] = fields;
}

// Refuses a field whose id matches a stored field but whose key differs from that field's trimmed
// key. Fields with new ids pass. Example: stored {id f1, key "age"} and new {id f1, key "years"}
// throw FIELD_KEY_LOCKED.
void refuseLockedKeys(const Json& stored, const Json& fields) {
  for (const auto& f : fields) {
    for (const auto& s : stored.value("fields", Json::array())) {
      if (textOf(s, "id") != textOf(f, "id") || text::jsTrim(textOf(s, "key")) == textOf(f, "key")) continue;
      throw CoreError("FIELD_KEY_LOCKED", "“" + textOf(f, "label") + "”的内部标识不能修改：该模块已有条目在使用。");
    }
  }
}

}  // namespace

// Record ids in editorDrafts; save and remove delete them.
std::string moduleDraftId(const std::string& moduleId) { return "module-schema-editor:" + moduleId; }
std::string newModuleDraftId(const std::string& worldId) { return "module-schema-editor:new:" + worldId; }

Json ModuleSchemaService::loadForEdit(const std::string& worldId, const std::string& moduleId) {
  // Listing never throws: a read failure is logged and gives no modules.
  const std::vector<Json> modules = store::ModuleRepository(store_).listByWorld(worldId);
  if (isNew(moduleId)) {
    // A new module touches nothing but the listing and reports 0 entries.
    return Json{{"module", nullptr}, {"draft", newModuleDraft(worldId)}, {"entryCount", 0}, {"worldModules", moduleRefs(modules)}};
  }
  try {
    store::Database& db = store::detail::writable(store_, "load module");
    const auto module = db.table("modules").get(moduleId);
    // The world check makes a module of another world read as not found.
    if (!module || textOf(*module, "worldId") != worldId) throw CoreError("MODULE_NOT_FOUND", "没有找到这个分类。");
    return Json{{"module", *module},
                {"draft", moduleDraftFrom(*module)},
                {"entryCount", entriesOf(db, moduleId)},
                {"worldModules", moduleRefs(modules)}};
  } catch (...) {
    // MODULE_NOT_FOUND passes through fail unchanged because it is a rule error.
    fail("MODULE_SCHEMA_LOAD_FAILED", ("load of module " + moduleId + " failed:").c_str());
  }
}

Json ModuleSchemaService::edit(const std::string& worldId, const std::string& moduleId, const Json& draft,
                               const Json& change, bool confirmed) {
  DraftContext context;
  context.confirmed = confirmed;
  auto stored = storedModule(store_, moduleId);
  context.storedModule = std::move(stored.module);
  context.entryCount = stored.entryCount;
  // The world's modules are read only for applyTemplate, since only template reference fields need
  // them.
  if (textOf(change, "op") == "applyTemplate") context.worldModules = store::ModuleRepository(store_).listByWorld(worldId);
  Json answer = editModuleDraft(draft, change, context, store_.clock());
  // The view is built from the draft after the edit.
  answer["view"] = moduleEditorView(answer["draft"], context.storedModule, context.entryCount);
  return answer;
}

Json ModuleSchemaService::view(const std::string& moduleId, const Json& draft) {
  const auto stored = storedModule(store_, moduleId);
  return moduleEditorView(draft, stored.module, stored.entryCount);
}

SavedModule ModuleSchemaService::save(const std::string& worldId, const std::string& moduleId, const Json& draft) {
  // Validation runs before any store access. Duplicate keys are reported before a missing name.
  const Json fields = normaliseFieldsForSave(draft.value("fields", Json::array()));
  checkUniqueKeys(fields);
  if (text::jsTrim(textOf(draft, "name")).empty()) throw CoreError("MODULE_NAME_REQUIRED", "请先写下分类名称。");
  try {
    store::Database& db = store::detail::writable(store_, isNew(moduleId) ? "create module" : "update module");
    return db.transaction([&] {
      SavedModule saved;
      auto modules = db.table("modules");
      if (isNew(moduleId)) {
        if (!db.table("worlds").exists(worldId)) throw CoreError("WORLD_NOT_FOUND", "没有找到这个世界。");
        // largest starts at 0 and ignores non-numeric orders, so the first module of a world gets
        // 1000. Example: orders 1000 and 2500 give 3500.
        double largest = 0;
        for (const auto& m : modules.where("worldId", worldId)) {
          const auto s = m.find("sortOrder");
          if (s != m.end() && s->is_number()) largest = std::max(largest, s->get<double>());
        }
        const std::string now = db.now();
        Json record{{"id", db.newId("module")}, {"worldId", worldId}};
        applyDraft(record, draft, fields);
        // A new module is never a system module, whatever the draft says.
        record["isSystem"] = false;
        record["sortOrder"] = store::detail::positionJson(largest + 1000);
        record["createdAt"] = now;
        record["updatedAt"] = now;
        modules.add(record);
        db.table("editorDrafts").remove(newModuleDraftId(worldId));
        saved.module = std::move(record);
        saved.created = true;
        return saved;
      }
      auto stored = modules.get(moduleId);
      if (!stored || textOf(*stored, "worldId") != worldId) throw CoreError("MODULE_NOT_FOUND", "没有找到这个分类。");
      // Keys are locked only while the module has entries.
      if (entriesOf(db, moduleId) > 0) refuseLockedKeys(*stored, fields);
      // Starts from the stored record, so id, worldId, isSystem, sortOrder and createdAt are kept
      // because applyDraft does not write them.
      Json record = *stored;
      applyDraft(record, draft, fields);
      record["updatedAt"] = db.now();
      modules.put(record);
      // Pruning runs against the saved fields; the ids let the caller announce the changed
      // entries.
      saved.prunedEntryIds = store::EntryRepository(store_).pruneInvalidSelectValuesForModule(worldId, moduleId, fields);
      // A field taken off the timeline, hidden or shown again changes the entries' index rows with it.
      time::temporalIndexStore::rebuildForModule(db, moduleId);
      db.table("editorDrafts").remove(moduleDraftId(moduleId));
      saved.module = std::move(record);
      return saved;
    });
  } catch (...) {
    fail("MODULE_SCHEMA_SAVE_FAILED", "save failed:");
  }
}

std::string ModuleSchemaService::remove(const std::string& moduleId) {
  try {
    store::Database& db = store::detail::writable(store_, "delete module");
    // Checks in this order: the record exists, it is not a system module, it has no entries. Only
    // then does it remove its drafts, its tree nodes and the record. The world id comes from the
    // record.
    return db.transaction([&] {
      const auto module = db.table("modules").get(moduleId);
      if (!module) throw CoreError("MODULE_NOT_FOUND", "没有找到这个分类。");
      if (module->value("isSystem", Json()) == true) throw CoreError("SYSTEM_MODULE_DELETE_FORBIDDEN");
      if (entriesOf(db, moduleId) > 0) throw CoreError("MODULE_HAS_ENTRIES");
      const std::string worldId = textOf(*module, "worldId");
      auto drafts = db.table("editorDrafts");
      drafts.remove(moduleDraftId(moduleId));
      // The new-entry draft id for this world and module: "entry-editor:new:{worldId}:{moduleId}".
      drafts.remove("entry-editor:new:" + worldId + ":" + moduleId);
      db.table("treeNodes").removeWhere({{"worldId", worldId}, {"treeType", "moduleEntryTree"}, {"scopeId", moduleId}});
      db.table("modules").remove(moduleId);
      return worldId;
    });
  } catch (...) {
    fail("MODULE_SCHEMA_DELETE_FAILED", ("delete of module " + moduleId + " failed:").c_str());
  }
}

}  // namespace lk::worlds
