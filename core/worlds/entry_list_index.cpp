// The entry list's digest of entries, one per database connection.
//
// SQLite reports every row this connection writes to its update hook; the digest remembers the rowids
// of written entries and reads only those again at the next query. A commit by another connection
// (the sqlite3 shell, a second program) shows as a new PRAGMA data_version, and then everything is
// read again. The digest lives as long as the connection: it is the user data of a function whose
// destructor SQLite runs when the connection closes, so a later connection at the same address never
// finds a stale digest.
//
// Two things this relies on: a connection has one update hook, so nothing else may set one on ours;
// and rowids must not be renumbered under it, which only a plain VACUUM of the open file would do
// (copies of the database are made with VACUUM INTO, which leaves the source as it is).
#include "core/worlds/entry_list_index.h"

#include <algorithm>
#include <list>
#include <optional>
#include <map>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/common/log.h"
#include "core/store/repository_support.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_field_values.h"
#include "core/worlds/entry_list_search.h"

namespace lk::worlds {
namespace {

using store::detail::stringOf;

constexpr char kSeparator = '\x1F';
// Worlds kept digested at once; the least recently queried one is dropped first.
constexpr std::size_t kKeptWorlds = 4;
// Past this many written rows between two queries, reading everything again is cheaper.
constexpr std::size_t kMaxDirtyRows = 4000;

struct WorldDigest {
  std::string worldId;
  std::unordered_map<std::int64_t, EntryListRow> rows;  // by rowid
  std::unordered_map<std::string, std::uint64_t> moduleChanged;  // module id -> generation of its last change
  std::uint64_t loaded = 0;  // generation of the last full read
  EntryListWorldRows view;
  bool viewStale = true;
};

struct Digest {
  std::int64_t dataVersion = -1;
  std::unordered_set<std::int64_t> dirty;
  bool overflow = false;
  // Every change takes the next number, so equal generations mean nothing changed in between.
  std::uint64_t nextGeneration = 1;
  std::uint64_t treeGeneration = 0;
  std::uint64_t moduleGeneration = 0;
  std::list<WorldDigest> worlds;  // most recently queried first
};

std::mutex registryMutex;
std::unordered_map<sqlite3*, Digest*>& registry() {
  static auto* map = new std::unordered_map<sqlite3*, Digest*>();
  return *map;
}

void onWrite(void* arg, int, const char*, const char* table, sqlite3_int64 rowid) {
  auto* digest = static_cast<Digest*>(arg);
  const std::string_view name(table);
  if (name == "treeNodes") digest->treeGeneration = digest->nextGeneration++;
  if (name == "modules") digest->moduleGeneration = digest->nextGeneration++;
  if (name != "entries" || digest->overflow) return;
  digest->dirty.insert(rowid);
  if (digest->dirty.size() > kMaxDirtyRows) {
    digest->overflow = true;
    digest->dirty.clear();
  }
}

void unusedFunction(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }

Digest& digestOf(store::Database& db) {
  sqlite3* handle = db.connection().handle();
  std::lock_guard lock(registryMutex);
  auto& map = registry();
  if (const auto it = map.find(handle); it != map.end()) return *it->second;
  auto* digest = new Digest();
  sqlite3_update_hook(handle, &onWrite, digest);
  const int rc = sqlite3_create_function_v2(
      handle, "lk_entry_list_digest", 0, SQLITE_UTF8, digest, &unusedFunction, nullptr, nullptr, [](void* p) {
        std::lock_guard inner(registryMutex);
        auto& m = registry();
        for (auto it = m.begin(); it != m.end(); ++it) {
          if (it->second == p) {
            m.erase(it);
            break;
          }
        }
        delete static_cast<Digest*>(p);
      });
  if (rc != SQLITE_OK) {
    sqlite3_update_hook(handle, nullptr, nullptr);
    delete digest;
    throw std::runtime_error("The entry list digest cannot be attached to the database.");
  }
  map.emplace(handle, digest);
  return *digest;
}

std::int64_t dataVersion(store::Database& db) {
  auto s = db.connection().prepare("PRAGMA data_version");
  return s.step() ? s.integer(0) : 0;
}

void loadWorld(store::Database& db, Digest& digest, WorldDigest& world) {
  world.rows.clear();
  world.moduleChanged.clear();
  world.loaded = digest.nextGeneration++;
  auto s = db.connection().prepare("SELECT rowid, doc FROM entries WHERE worldId = ?1");
  s.bind(1, world.worldId);
  while (s.step()) {
    const auto doc = text::parseJson(s.text(1));
    if (doc && doc->is_object()) world.rows.emplace(s.integer(0), makeEntryListRow(*doc));
  }
  world.viewStale = true;
}

// Rows written since the last query are read again. A row that stays in its world and module is
// replaced in place, so the views (which point at rows) stay as they are; anything else rebuilds them.
void applyDirty(store::Database& db, Digest& digest) {
  if (digest.dirty.empty()) return;
  const std::uint64_t generation = digest.nextGeneration++;
  for (const auto rowid : digest.dirty) {
    auto s = db.connection().prepare("SELECT worldId, doc FROM entries WHERE rowid = ?1");
    s.bind(1, static_cast<std::int64_t>(rowid));
    std::optional<EntryListRow> fresh;
    std::string worldId;
    if (s.step() && !s.isNull(0)) {
      worldId = std::string(s.text(0));
      const bool digested = std::any_of(digest.worlds.begin(), digest.worlds.end(),
                                        [&](const WorldDigest& w) { return w.worldId == worldId; });
      const auto doc = digested ? text::parseJson(s.text(1)) : std::nullopt;
      if (doc && doc->is_object()) fresh = makeEntryListRow(*doc);
    }
    for (auto& world : digest.worlds) {
      const auto it = world.rows.find(rowid);
      const bool here = fresh && world.worldId == worldId;
      if (it != world.rows.end()) {
        world.moduleChanged[it->second.moduleId] = generation;
        if (here && it->second.moduleId == fresh->moduleId) {
          it->second = *fresh;
          continue;
        }
        world.rows.erase(it);
        world.viewStale = true;
      }
      if (here) {
        world.moduleChanged[fresh->moduleId] = generation;
        world.rows.emplace(rowid, *fresh);
        world.viewStale = true;
      }
    }
  }
  digest.dirty.clear();
}

}  // namespace

EntryListRow makeEntryListRow(const Json& entry) {
  EntryListRow row;
  row.id = stringOf(entry, "id");
  row.moduleId = stringOf(entry, "moduleId");
  row.title = stringOf(entry, "title");
  row.summary = stringOf(entry, "summary");
  row.createdAt = stringOf(entry, "createdAt");
  row.updatedAt = stringOf(entry, "updatedAt");
  if (const auto o = entry.find("sortOrder"); o != entry.end() && o->is_number()) row.sortOrder = o->get<double>();
  if (const auto f = entry.find("isFavorite"); f != entry.end() && f->is_boolean()) row.isFavorite = f->get<bool>();
  if (const auto h = entry.find("roleHighlighted"); h != entry.end() && h->is_boolean()) {
    row.roleHighlighted = h->get<bool>();
  }
  row.rolePosition = rolePositionOf(entry);
  row.tags = Json::array();
  std::string search = text::toLower(row.title) + kSeparator + text::toLower(row.summary) + kSeparator +
                       text::toLower(stringOf(entry, "notes")) + kSeparator;
  if (const auto tags = entry.find("tags"); tags != entry.end() && tags->is_array()) {
    for (const auto& t : *tags) {
      if (!t.is_string()) continue;
      row.tags.push_back(t);
      const std::string lower = text::toLower(t.get_ref<const std::string&>());
      search += lower + kSeparator;
      row.tagKeys.push_back(text::comparisonKey(t.get_ref<const std::string&>()));
    }
  }
  const auto values = entry.find("fieldValues");
  row.fieldValues = values != entry.end() && values->is_object() ? *values : Json::object();
  search += text::toLower(fieldValueSearchText(row.fieldValues)) + kSeparator;
  row.searchText = std::move(search);
  row.roleSearchText = roleSearchText(row.rolePosition, row.roleHighlighted);
  row.titleKey = text::zhSortKey(row.title);
  return row;
}

const EntryListModuleRows* EntryListWorldRows::module(const std::string& moduleId) const {
  const auto it = std::lower_bound(byModule.begin(), byModule.end(), moduleId,
                                   [](const EntryListModuleRows& m, const std::string& id) { return m.moduleId < id; });
  return it != byModule.end() && it->moduleId == moduleId ? &*it : nullptr;
}

EntryListWorldRows& entryListRows(store::Database& db, const std::string& worldId) {
  static EntryListWorldRows none;
  try {
    Digest& digest = digestOf(db);
    const std::int64_t version = dataVersion(db);
    if (version != digest.dataVersion || digest.overflow) {
      // Written elsewhere, or too much written here: nothing digested can be trusted.
      digest.worlds.clear();
      digest.dirty.clear();
      digest.overflow = false;
      digest.dataVersion = version;
      digest.treeGeneration = digest.nextGeneration++;
      digest.moduleGeneration = digest.nextGeneration++;
    }
    applyDirty(db, digest);
    auto it = digest.worlds.begin();
    while (it != digest.worlds.end() && it->worldId != worldId) ++it;
    if (it == digest.worlds.end()) {
      digest.worlds.emplace_front();
      digest.worlds.front().worldId = worldId;
      loadWorld(db, digest, digest.worlds.front());
      while (digest.worlds.size() > kKeptWorlds) digest.worlds.pop_back();
    } else if (it != digest.worlds.begin()) {
      digest.worlds.splice(digest.worlds.begin(), digest.worlds, it);
    }
    WorldDigest& world = digest.worlds.front();
    EntryListWorldRows& view = world.view;
    if (world.viewStale) {
      std::map<std::string, std::vector<const EntryListRow*>> byModule;
      for (const auto& [rowid, row] : world.rows) {
        byModule[row.moduleId].push_back(&row);
      }
      view.byModule.clear();
      for (auto& [moduleId, rows] : byModule) view.byModule.push_back({moduleId, std::move(rows), 0});
      world.viewStale = false;
    }
    // Rows replaced in place leave the view as it is but still change their module's generation.
    for (auto& m : view.byModule) {
      const auto changed = world.moduleChanged.find(m.moduleId);
      m.generation = changed == world.moduleChanged.end() ? world.loaded : std::max(world.loaded, changed->second);
    }
    view.treeGeneration = digest.treeGeneration;
    view.moduleGeneration = digest.moduleGeneration;
    return view;
  } catch (const std::exception& e) {
    log::warn("EntryList", "Failed to read the entries of world " + worldId + ": " + e.what());
    none = EntryListWorldRows();
    return none;
  }
}

}  // namespace lk::worlds
