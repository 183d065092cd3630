// The entry list's digest of entries, one per database connection.
//
// The store's change notification tells the digest every entries row this connection writes; the
// digest remembers their rowids and reads only those again at the next query. A commit by another
// connection (the sqlite3 shell, a second program) makes it read everything again. The digest lives
// as long as the connection, beside the notification.
#include "core/worlds/entry_list_index.h"

#include <algorithm>
#include <list>
#include <optional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "core/common/log.h"
#include "core/store/repository_support.h"
#include "core/store/store_changes.h"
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

struct Digest final : store::ChangeListener {
  std::unordered_set<std::int64_t> dirty;
  bool overflow = true;  // nothing read yet
  // Every change takes the next number, so equal generations mean nothing changed in between.
  std::uint64_t nextGeneration = 1;
  std::uint64_t treeGeneration = 0;
  std::uint64_t moduleGeneration = 0;
  std::list<WorldDigest> worlds;  // most recently queried first

  void rowWritten(std::string_view table, std::int64_t rowid) override {
    if (table == "treeNodes") treeGeneration = nextGeneration++;
    if (table == "modules") moduleGeneration = nextGeneration++;
    if (table != "entries" || overflow) return;
    dirty.insert(rowid);
    if (dirty.size() > kMaxDirtyRows) everythingChanged();
  }
  void everythingChanged() override {
    overflow = true;
    dirty.clear();
  }
};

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
    auto& changes = store::storeChanges(db);
    changes.check(db);
    Digest& digest = changes.kept<Digest>("entryList");
    if (digest.overflow) {
      // Written elsewhere, or too much written here: nothing digested can be trusted.
      digest.worlds.clear();
      digest.dirty.clear();
      digest.overflow = false;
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
