// The entry list's digest of entries, one per database connection.
//
// SQLite reports every row this connection writes to its update hook; the digest remembers the rowids
// of written entries and reads only those again at the next query. A commit by another connection
// (the sqlite3 shell, a second program) shows as a new PRAGMA data_version, and then everything is
// read again. The digest lives as long as the connection: it is the user data of a function whose
// destructor SQLite runs when the connection closes, so a later connection at the same address never
// finds a stale digest.
#include "core/worlds/entry_list_index.h"

#include <list>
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
  std::vector<const EntryListRow*> view;
  bool viewStale = true;
};

struct Digest {
  std::int64_t dataVersion = -1;
  std::unordered_set<std::int64_t> dirty;
  bool overflow = false;
  std::list<WorldDigest> worlds;  // most recently queried first
};

std::mutex registryMutex;
std::unordered_map<sqlite3*, Digest*>& registry() {
  static auto* map = new std::unordered_map<sqlite3*, Digest*>();
  return *map;
}

void onWrite(void* arg, int, const char*, const char* table, sqlite3_int64 rowid) {
  auto* digest = static_cast<Digest*>(arg);
  if (std::string_view(table) != "entries" || digest->overflow) return;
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

void loadWorld(store::Database& db, WorldDigest& world) {
  world.rows.clear();
  auto s = db.connection().prepare("SELECT rowid, doc FROM entries WHERE worldId = ?1");
  s.bind(1, world.worldId);
  while (s.step()) {
    const auto doc = text::parseJson(s.text(1));
    if (doc && doc->is_object()) world.rows.emplace(s.integer(0), makeEntryListRow(*doc));
  }
  world.viewStale = true;
}

void applyDirty(store::Database& db, Digest& digest) {
  if (digest.dirty.empty()) return;
  for (auto& world : digest.worlds) {
    for (const auto rowid : digest.dirty) {
      if (world.rows.erase(rowid) > 0) world.viewStale = true;
    }
  }
  for (const auto rowid : digest.dirty) {
    auto s = db.connection().prepare("SELECT worldId, doc FROM entries WHERE rowid = ?1");
    s.bind(1, static_cast<std::int64_t>(rowid));
    if (!s.step() || s.isNull(0)) continue;
    const std::string worldId(s.text(0));
    for (auto& world : digest.worlds) {
      if (world.worldId != worldId) continue;
      const auto doc = text::parseJson(s.text(1));
      if (doc && doc->is_object()) world.rows.insert_or_assign(rowid, makeEntryListRow(*doc));
      world.viewStale = true;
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

const std::vector<const EntryListRow*>& entryListRows(store::Database& db, const std::string& worldId) {
  static const std::vector<const EntryListRow*> none;
  try {
    Digest& digest = digestOf(db);
    const std::int64_t version = dataVersion(db);
    if (version != digest.dataVersion || digest.overflow) {
      // Written elsewhere, or too much written here: nothing digested can be trusted.
      digest.worlds.clear();
      digest.dirty.clear();
      digest.overflow = false;
      digest.dataVersion = version;
    }
    applyDirty(db, digest);
    auto it = digest.worlds.begin();
    while (it != digest.worlds.end() && it->worldId != worldId) ++it;
    if (it == digest.worlds.end()) {
      digest.worlds.push_front(WorldDigest{worldId, {}, {}, true});
      loadWorld(db, digest.worlds.front());
      while (digest.worlds.size() > kKeptWorlds) digest.worlds.pop_back();
    } else if (it != digest.worlds.begin()) {
      digest.worlds.splice(digest.worlds.begin(), digest.worlds, it);
    }
    WorldDigest& world = digest.worlds.front();
    if (world.viewStale) {
      world.view.clear();
      world.view.reserve(world.rows.size());
      for (const auto& [rowid, row] : world.rows) world.view.push_back(&row);
      world.viewStale = false;
    }
    return world.view;
  } catch (const std::exception& e) {
    log::warn("EntryList", "Failed to read the entries of world " + worldId + ": " + e.what());
    return none;
  }
}

}  // namespace lk::worlds
