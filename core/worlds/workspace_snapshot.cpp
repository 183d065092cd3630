// Loading and partly reloading the workspace snapshot.
#include "core/worlds/workspace_snapshot.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/common/core_error.h"
#include "core/common/log.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/repository_support.h"
#include "core/text/json.h"
#include "core/worlds/entry_list_index.h"
#include "core/worlds/workspace_digest.h"

namespace lk::worlds {
namespace {

constexpr const char* kTag = "WorkspaceStore";

// Runs a load; a missing world stays WORLD_NOT_FOUND, anything else becomes WORKSPACE_LOAD_FAILED.
template <typename F>
auto asLoad(const std::string& worldId, F&& fn) {
  // WORLD_NOT_FOUND and invalid-argument errors pass through unchanged. Any other CoreError or
  // std::exception is logged and rethrown as WORKSPACE_LOAD_FAILED with the same message.
  try {
    return fn();
  } catch (const CoreError& e) {
    if (e.code() == "WORLD_NOT_FOUND" || e.code() == codes::invalidArgument) throw;
    log::warn(kTag, "Failed to load world " + worldId + ": " + e.what());
    throw CoreError("WORKSPACE_LOAD_FAILED", e.what());
  } catch (const std::exception& e) {
    log::warn(kTag, "Failed to load world " + worldId + ": " + e.what());
    throw CoreError("WORKSPACE_LOAD_FAILED", e.what());
  }
}

Json requireWorld(store::Database* db, const std::string& worldId) {
  // Without a database the world counts as missing, so a store with no database yields
  // WORLD_NOT_FOUND rather than a load failure.
  std::optional<Json> world = db ? db->table("worlds").get(worldId) : std::nullopt;
  if (!world) throw CoreError("WORLD_NOT_FOUND", "World " + worldId + " not found.");
  return *world;
}

// Both fingerprints come from the same heads and relation ids that the response's derived data was
// built from.
Json fingerprints(const std::vector<EntryHead>& heads, const std::vector<std::string>& relationIds) {
  return Json{{"entries", entryFingerprint(heads)}, {"relations", relationFingerprint(relationIds)}};
}

}  // namespace

std::string loadWorkspaceText(store::Store& store, const std::string& worldId) {
  return asLoad(worldId, [&] {
    store::Database* db = store.database();
    const Json world = requireWorld(db, worldId);
    // Sort positions are repaired before anything is read, so the heads and the documents agree.
    const auto entryTexts = store::EntryRepository(store).listTextsByWorld(worldId);
    const auto modules = store::ModuleRepository(store).listByWorld(worldId);
    // Relation documents stay as stored text and are spliced in with joinArray, so they are never
    // parsed and re-serialised.
    const auto relationTexts = db->table("relations").whereTexts({{"worldId", worldId}});
    const auto heads = loadEntryHeads(*db, worldId);
    const auto relationIds = loadRelationIds(*db, worldId);

    Json moduleList = Json::array();
    for (const auto& m : modules) moduleList.push_back(m);
    // relationCount is the number of ids read after the relation texts, the same list the relation
    // fingerprint covers.
    const auto count = static_cast<std::int64_t>(relationIds.size());
    // The object is built by string concatenation so the entry and relation texts go in unparsed.
    // The key order is fixed by these lines.
    std::string out = "{\"world\":" + text::jsonStringify(world) + ",\"modules\":" + text::jsonStringify(moduleList);
    out += ",\"entries\":" + store::detail::joinArray(entryTexts);
    out += ",\"relations\":" + store::detail::joinArray(relationTexts);
    out += ",\"relationCount\":" + std::to_string(count);
    out += ",\"derived\":" + text::jsonStringify(workspaceDerived(world, modules, heads, count, store.clock().now()));
    out += ",\"fingerprints\":" + text::jsonStringify(fingerprints(heads, relationIds)) + "}";
    return out;
  });
}

Json openWorkspace(store::Store& store, const std::string& worldId) {
  return asLoad(worldId, [&] {
    store::Database* db = store.database();
    Json world = requireWorld(db, worldId);
    const auto modules = store::ModuleRepository(store).listByWorld(worldId);
    // The entry list's digest already holds every entry's id, module and edit time (and is built at
    // start for the likely worlds), so opening a large world reads no entry rows at all.
    std::vector<EntryHead> heads;
    // Heads are rebuilt module by module from the entry-list rows, with an empty sortOrder, so
    // they serve only the derived data. No fingerprints are returned from here.
    for (const auto& m : entryListRows(*db, worldId).byModule) {
      for (const EntryListRow* row : m.rows) heads.push_back({row->id, row->moduleId, row->updatedAt, {}});
    }
    // Restores the listing order of loadEntryHeads: newest updatedAt first, ascending id on ties.
    // The recent entries and the newest-edit card depend on this order.
    std::sort(heads.begin(), heads.end(), [](const EntryHead& a, const EntryHead& b) {
      return a.updatedAt != b.updatedAt ? a.updatedAt > b.updatedAt : a.id < b.id;
    });
    std::int64_t relationCount = 0;
    {
      // Only a count is needed here, so no relation row is read.
      auto s = db->connection().prepare("SELECT COUNT(*) FROM relations WHERE worldId = ?1");
      s.bind(1, worldId);
      if (s.step()) relationCount = s.integer(0);
    }
    Json moduleList = Json::array();
    for (const auto& m : modules) moduleList.push_back(m);
    Json derived = workspaceDerived(world, modules, heads, relationCount, store.clock().now());
    return Json{{"world", std::move(world)},
                {"modules", std::move(moduleList)},
                {"relationCount", relationCount},
                {"derived", std::move(derived)}};
  });
}

std::vector<WorkspaceChange> workspaceChangesFromJson(const Json& changes) {
  if (!changes.is_array()) throw CoreError(codes::invalidArgument, "The changes must be a list.");
  std::vector<WorkspaceChange> out;
  for (const auto& c : changes) {
    if (!c.is_object() || !c.value("kind", Json()).is_string()) {
      throw CoreError(codes::invalidArgument, "Each change needs a kind.");
    }
    // A missing or null entityId becomes "", which the refresh treats as naming no record.
    const Json id = c.value("entityId", Json());
    if (!id.is_null() && !id.is_string()) throw CoreError(codes::invalidArgument, "A change's entityId must be a string.");
    out.push_back({c["kind"].get<std::string>(), id.is_string() ? id.get<std::string>() : std::string()});
  }
  return out;
}

Json refreshWorkspace(store::Store& store, const std::string& worldId, const std::vector<WorkspaceChange>& changes) {
  return asLoad(worldId, [&] {
    store::Database* db = store.database();
    Json out = Json::object();
    out["world"] = requireWorld(db, worldId);

    bool modulesChanged = false;
    // entryIds holds the entries to re-send or report removed. scopes holds the ids whose
    // relations the copy must replace.
    std::set<std::string> entryIds, scopes;
    for (const auto& c : changes) {
      // Any module event, with or without an id, re-sends the whole module list.
      if (c.kind == "module") modulesChanged = true;
      if (c.entityId.empty()) continue;
      if (c.kind == "entry") {
        entryIds.insert(c.entityId);
        // Deleting an entry takes its relations along without a relation event.
        scopes.insert(c.entityId);
      } else if (c.kind == "relation") {
        scopes.insert(c.entityId);
      }
    }

    // Modules are read even when they are not sent, because the derived data always needs them.
    const auto modules = store::ModuleRepository(store).listByWorld(worldId);
    if (modulesChanged) {
      Json list = Json::array();
      for (const auto& m : modules) list.push_back(m);
      out["modules"] = std::move(list);
    }

    const auto heads = loadEntryHeads(*db, worldId);
    Json upserts = Json::array();
    Json removed = Json::array();
    if (!entryIds.empty()) {
      // Records the index of each named entry in the fresh listing order. A named id that is not
      // found there is reported as removed.
      std::map<std::string, std::size_t> position;
      for (std::size_t i = 0; i < heads.size(); ++i) {
        if (entryIds.count(heads[i].id)) position[heads[i].id] = i;
      }
      std::vector<std::pair<std::size_t, std::string>> present;
      for (const auto& id : entryIds) {
        const auto at = position.find(id);
        if (at == position.end()) {
          removed.push_back(id);
        } else {
          present.emplace_back(at->second, id);
        }
      }
      // Sorting by index makes the upserts ascending. A copy inserting each one at its index in
      // turn places earlier ones first; for example, index 0 goes in before index 3.
      std::sort(present.begin(), present.end());
      auto entries = db->table("entries");
      for (const auto& [index, id] : present) {
        if (auto entry = entries.get(id)) upserts.push_back(Json{{"entry", std::move(*entry)}, {"index", index}});
      }
    }
    out["entries"] = std::move(upserts);
    out["removedEntryIds"] = std::move(removed);

    const auto relationIds = loadRelationIds(*db, worldId);
    Json relationScopes = Json::array();
    Json relations = Json::array();
    if (!scopes.empty()) {
      std::map<std::string, Json> touched;  // by id, so a relation named twice comes once
      auto table = db->table("relations");
      for (const auto& id : scopes) {
        relationScopes.push_back(id);
        // A relation named by its own id is taken only if its worldId is this world. Relations
        // touching a named entry are found by either end.
        if (auto r = table.get(id); r && store::detail::stringOf(*r, "worldId") == worldId) touched[id] = *r;
        for (const char* end : {"fromEntryId", "toEntryId"}) {
          for (auto& r : table.where({{end, id}, {"worldId", worldId}})) {
            // Keyed by id, so a relation found both by its id and by an end, or by both ends, is
            // sent once.
            touched[store::detail::stringOf(r, "id")] = std::move(r);
          }
        }
      }
      for (auto& [id, relation] : touched) {
        // relationIds is ascending, so lower_bound gives the relation's position in the full list.
        // For ids ["a","c","d"], "c" gets index 1.
        const auto at = std::lower_bound(relationIds.begin(), relationIds.end(), id);
        relations.push_back(Json{{"relation", std::move(relation)}, {"index", at - relationIds.begin()}});
      }
    }
    out["relationScopes"] = std::move(relationScopes);
    out["relations"] = std::move(relations);

    const auto count = static_cast<std::int64_t>(relationIds.size());
    out["relationCount"] = count;
    // Derived data and fingerprints are recomputed over the whole world, even for a one-entry
    // change, so the copy can check itself against them.
    out["derived"] = workspaceDerived(out["world"], modules, heads, count, store.clock().now());
    out["fingerprints"] = fingerprints(heads, relationIds);
    return out;
  });
}

}  // namespace lk::worlds
