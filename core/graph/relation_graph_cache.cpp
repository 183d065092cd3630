// Keeping the graph's rows per connection. The store's change notification tells which entries and
// relations rows this connection wrote; only those are read again (by rowid), and the source is made
// again from the kept rows without touching SQLite: it points at them (no texts copied), entries are
// kept in their order, relation ends carry their ids' numbers, and the field reference relations are
// made again only when a written entry can change them. A write to worlds or modules reads the world and
// its modules again (and every entry, when which modules have reference fields changed); a commit of
// another connection, a different world or a large write reads everything. Documents are read through
// SQLite's JSON functions, one member at a time, so an entry is never parsed whole.
#include "core/graph/relation_graph_cache.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/common/log.h"
#include "core/store/module_repository.h"
#include "core/store/store_changes.h"
#include "core/store/world_repository.h"
#include "core/text/collation.h"
#include "core/text/js_string.h"
#include "core/worlds/field_types.h"

namespace lk::graph {
namespace {

// Past this many rows written between two answers, reading everything again is cheaper.
constexpr std::size_t kMaxDirtyRows = 4000;

// A member of the document when it is a string (anything else reads as absent, as the page did).
std::string member(const char* name) {
  const std::string path = std::string("'$.") + name + "'";
  return "iif(json_type(doc, " + path + ") = 'text', json_extract(doc, " + path + "), NULL)";
}

std::string columnText(store::sql::Statement& s, int column) {
  return s.isNull(column) ? std::string() : std::string(s.text(column));
}

const std::string& entryColumns() {
  static const std::string columns =
      "SELECT rowid, worldId, id, " + member("moduleId") + ", " + member("title") + ", " + member("summary") + ", " +
      member("updatedAt") + ", " + member("notes") +
      ", iif(json_type(doc, '$.tags') = 'array', json_extract(doc, '$.tags'), NULL)"
      ", iif(json_type(doc, '$.fieldValues') = 'object', json_extract(doc, '$.fieldValues'), NULL) FROM entries ";
  return columns;
}

const std::string& relationColumns() {
  static const std::string columns =
      "SELECT rowid, worldId, id, " + member("fromEntryId") + ", " + member("toEntryId") + ", " +
      member("relationType") + ", json_extract(doc, '$.relationTypeCategory'), json_type(doc, '$.relationTypeCategory'), " +
      member("note") + ", " + member("fromRoleLabel") + ", " + member("toRoleLabel") + ", " + member("roleName") + ", " +
      member("termStatus") + ", " + member("termStartText") + ", " + member("termEndText") + " FROM relations ";
  return columns;
}

bool hasReferenceField(const Json& module) {
  const auto fields = module.find("fields");
  if (fields == module.end() || !fields->is_array()) return false;
  return std::any_of(fields->begin(), fields->end(),
                     [](const Json& f) { return f.is_object() && worlds::fieldTypeOf(f) == "entryRef"; });
}

struct KeptRelation {
  std::int64_t rowid = 0;
  GraphRelation relation;
};

// The order the world's entries are listed in: most recently updated first, ties by id. Two rows of
// one id exist only while a batch of written rows is read again (one deleted, one made), so the row's
// address parts them and neither is lost from the order.
struct NewestFirst {
  bool operator()(const GraphEntryRow* a, const GraphEntryRow* b) const {
    if (a->entry.updatedAt != b->entry.updatedAt) return a->entry.updatedAt > b->entry.updatedAt;
    if (a->entry.id != b->entry.id) return a->entry.id < b->entry.id;
    return std::less<const GraphEntryRow*>{}(a, b);
  }
};

struct GraphDigest final : store::ChangeListener {
  bool loaded = false;
  std::string worldId;
  Json world;
  std::vector<Json> modules;                   // all of the world's, in its order
  std::unordered_set<std::string> refModules;  // modules with reference fields
  std::unordered_map<std::int64_t, GraphEntryRow> entries;  // by rowid
  std::vector<const GraphEntryRow*> entryOrder;             // the same rows, kept sorted NewestFirst
  std::map<std::string, KeptRelation> relations;            // by id, the order the graph takes them in
  std::vector<GraphRelation*> relationOrder;                // the same relations, kept in id order
  GraphEntrySlots slots;                      // numbers of the kept entries' ids and relation ends
  std::vector<GraphRelation> references;      // the field reference relations of the last source
  bool referencesChanged = true;              // whether they must be made again
  std::unordered_map<std::int64_t, std::string> relationIdOf;
  std::unordered_set<std::int64_t> dirtyEntries, dirtyRelations;
  bool structureChanged = false;
  std::unique_ptr<GraphSource> source;  // null when it must be made again
  std::uint64_t wholeReads = 0;

  void rowWritten(std::string_view table, std::int64_t rowid) override {
    if (!loaded) return;
    if (table == "entries") dirtyEntries.insert(rowid);
    else if (table == "relations") dirtyRelations.insert(rowid);
    else if (table == "worlds" || table == "modules") structureChanged = true;
    if (dirtyEntries.size() + dirtyRelations.size() > kMaxDirtyRows) everythingChanged();
  }
  void everythingChanged() override {
    loaded = false;
    dirtyEntries.clear();
    dirtyRelations.clear();
  }
};

// Reads the entry row the statement stands on; the world id is column 1.
GraphEntryRow entryRow(store::sql::Statement& s, const std::unordered_set<std::string>& refModules) {
  GraphEntryRow row;
  GraphEntry& e = row.entry;
  e.id = std::string(s.text(2));
  e.moduleId = columnText(s, 3);
  e.title = columnText(s, 4);
  e.summary = columnText(s, 5);
  e.updatedAt = columnText(s, 6);
  e.lowerTitle = text::toLower(e.title);
  e.lowerSummary = text::toLower(e.summary);
  if (!s.isNull(7)) e.lowerNotesAndTags.push_back(text::toLower(s.text(7)));
  if (!s.isNull(8)) {
    if (const auto tags = text::parseJson(s.text(8))) {
      for (const auto& t : *tags) {
        if (t.is_string()) e.lowerNotesAndTags.push_back(text::toLower(t.get_ref<const std::string&>()));
      }
    }
  }
  if (refModules.count(e.moduleId)) {
    // Only entries that can hold references are link sources; their titles order the links.
    row.titleKey = text::zhSortKey(e.title);
    if (!s.isNull(9)) {
      if (auto values = text::parseJson(s.text(9))) row.fieldValues = std::move(*values);
    }
  }
  return row;
}

GraphRelation relationRow(store::sql::Statement& s) {
  GraphRelation r;
  r.id = std::string(s.text(2));
  r.from = columnText(s, 3);
  r.to = columnText(s, 4);
  r.type = columnText(s, 5);
  // Only a text category means anything; other kinds read as "custom" later, as null does.
  if (!s.isNull(7) && s.text(7) == "text") r.storedCategory = std::string(s.text(6));
  else if (!s.isNull(7)) r.storedCategory = Json::object();
  r.note = columnText(s, 8);
  r.fromRoleLabel = columnText(s, 9);
  r.toRoleLabel = columnText(s, 10);
  r.roleName = columnText(s, 11);
  r.termStatus = columnText(s, 12);
  r.termStartText = columnText(s, 13);
  r.termEndText = columnText(s, 14);
  r.reference = isReferenceRelation(r.id, r.note);
  lowerRelationTexts(r);
  return r;
}

// Keeps an entry row; `placed` puts it at its place in the entry order at once (a row read again),
// otherwise the caller sorts the order after a whole read.
void keepEntry(GraphDigest& d, std::int64_t rowid, GraphEntryRow row, bool placed) {
  row.entry.slot = d.slots.slotOf(row.entry.id);
  const auto [at, added] = d.entries.emplace(rowid, std::move(row));
  if (!added) return;
  const GraphEntryRow* kept = &at->second;
  if (placed) {
    d.entryOrder.insert(std::upper_bound(d.entryOrder.begin(), d.entryOrder.end(), kept, NewestFirst{}), kept);
  } else {
    d.entryOrder.push_back(kept);
  }
}

void dropEntry(GraphDigest& d, std::int64_t rowid) {
  if (const auto at = d.entries.find(rowid); at != d.entries.end()) {
    const GraphEntryRow* kept = &at->second;
    const auto place = std::lower_bound(d.entryOrder.begin(), d.entryOrder.end(), kept, NewestFirst{});
    if (place != d.entryOrder.end() && *place == kept) d.entryOrder.erase(place);
    d.entries.erase(at);
  }
}

bool byId(const GraphRelation* a, const GraphRelation* b) { return a->id < b->id; }

// Keeps a relation row; `placed` as for entries (after a whole read the order is taken from the map).
void keepRelation(GraphDigest& d, std::int64_t rowid, GraphRelation r, bool placed) {
  r.fromSlot = d.slots.slotOf(r.from);
  r.toSlot = d.slots.slotOf(r.to);
  d.relationIdOf[rowid] = r.id;
  const auto [at, added] = d.relations.try_emplace(r.id);
  at->second.rowid = rowid;
  at->second.relation = std::move(r);
  GraphRelation* kept = &at->second.relation;
  if (added && placed) {
    d.relationOrder.insert(std::lower_bound(d.relationOrder.begin(), d.relationOrder.end(), kept, byId), kept);
  }
}

void dropRelation(GraphDigest& d, std::map<std::string, KeptRelation>::iterator at) {
  GraphRelation* kept = &at->second.relation;
  const auto place = std::lower_bound(d.relationOrder.begin(), d.relationOrder.end(), kept, byId);
  if (place != d.relationOrder.end() && *place == kept) d.relationOrder.erase(place);
  d.relations.erase(at);
}

// Reads the world and its modules; false when the world is not stored.
bool readStructure(store::Store& store, GraphDigest& d) {
  auto world = store::WorldRepository(store).getWorldById(d.worldId);
  if (!world) return false;
  d.world = std::move(*world);
  d.modules = store::ModuleRepository(store).listByWorld(d.worldId);
  d.refModules.clear();
  for (const auto& m : d.modules) {
    if (hasReferenceField(m)) d.refModules.insert(text::textOf(m, "id"));
  }
  return true;
}

bool readAll(store::Store& store, GraphDigest& d, const std::string& worldId) {
  ++d.wholeReads;
  d.worldId = worldId;
  d.entryOrder.clear();
  d.entries.clear();
  d.relationOrder.clear();
  d.relations.clear();
  d.relationIdOf.clear();
  d.source.reset();
  d.slots.clear();
  d.references.clear();
  d.referencesChanged = true;
  if (!readStructure(store, d)) return false;
  auto& db = store.database()->connection();
  auto e = db.prepare(entryColumns() + "WHERE worldId = ?1");
  e.bind(1, worldId);
  while (e.step()) keepEntry(d, e.integer(0), entryRow(e, d.refModules), false);
  std::sort(d.entryOrder.begin(), d.entryOrder.end(), NewestFirst{});
  auto r = db.prepare(relationColumns() + "WHERE worldId = ?1");
  r.bind(1, worldId);
  while (r.step()) keepRelation(d, r.integer(0), relationRow(r), false);
  d.relationOrder.reserve(d.relations.size());
  for (auto& [id, kept] : d.relations) d.relationOrder.push_back(&kept.relation);
  return true;
}

// Whether an entry row read again can change the field reference relations: it came or went, moved
// module, or is (or was) in a module with reference fields. Otherwise the links keep their sources
// and targets, and only the entry order (which places them) changed.
struct EntryPlace {
  std::string id;
  std::string moduleId;
};

bool changesReferences(const GraphDigest& d, const std::optional<EntryPlace>& before, const GraphEntryRow* after) {
  if (!before || !after) return true;
  if (before->id != after->entry.id || before->moduleId != after->entry.moduleId) return true;
  return d.refModules.count(after->entry.moduleId) > 0;
}

// Reads again the rows written since the last answer: a row now elsewhere or gone is dropped.
void readDirty(store::Database& db, GraphDigest& d) {
  if (!d.dirtyEntries.empty()) d.source.reset();
  for (const std::int64_t rowid : d.dirtyEntries) {
    std::optional<EntryPlace> before;
    if (const auto at = d.entries.find(rowid); at != d.entries.end()) {
      before = EntryPlace{at->second.entry.id, at->second.entry.moduleId};
    }
    dropEntry(d, rowid);
    auto s = db.connection().prepare(entryColumns() + "WHERE rowid = ?1");
    s.bind(1, rowid);
    if (s.step() && !s.isNull(1) && s.text(1) == d.worldId) keepEntry(d, rowid, entryRow(s, d.refModules), true);
    if (!d.referencesChanged) {
      const auto after = d.entries.find(rowid);
      d.referencesChanged =
          changesReferences(d, before, after == d.entries.end() ? nullptr : &after->second);
    }
  }
  d.dirtyEntries.clear();
  if (!d.dirtyRelations.empty()) d.source.reset();
  for (const std::int64_t rowid : d.dirtyRelations) {
    if (const auto id = d.relationIdOf.find(rowid); id != d.relationIdOf.end()) {
      // A relation deleted and written again under its id has a new row; only its own row removes it.
      if (const auto kept = d.relations.find(id->second); kept != d.relations.end() && kept->second.rowid == rowid) {
        dropRelation(d, kept);
      }
      d.relationIdOf.erase(id);
    }
    auto s = db.connection().prepare(relationColumns() + "WHERE rowid = ?1");
    s.bind(1, rowid);
    if (s.step() && !s.isNull(1) && s.text(1) == d.worldId) keepRelation(d, rowid, relationRow(s), true);
  }
  d.dirtyRelations.clear();
}

// Brings the kept rows up to date; false when the world is not stored.
bool refresh(store::Store& store, GraphDigest& d, const std::string& worldId) {
  if (!d.loaded || d.worldId != worldId) {
    d.loaded = false;
    d.dirtyEntries.clear();
    d.dirtyRelations.clear();
    d.structureChanged = false;
    if (!readAll(store, d, worldId)) return false;
    d.loaded = true;
    return true;
  }
  if (d.structureChanged) {
    d.source.reset();
    d.referencesChanged = true;
    const auto before = d.refModules;
    if (!readStructure(store, d)) {
      d.loaded = false;
      return false;
    }
    // Reading the modules may store their positions; that changes nothing read here.
    d.structureChanged = false;
    if (d.refModules != before) {
      // Which entries keep their field values depends on which modules have reference fields.
      if (!readAll(store, d, worldId)) return false;
      d.dirtyEntries.clear();
      d.dirtyRelations.clear();
      return true;
    }
  }
  readDirty(*store.database(), d);
  // Ids of deleted rows keep their numbers; when they pile up, numbering afresh is cheaper.
  if (d.slots.size() > 2 * (d.entries.size() + 2 * d.relations.size()) + 1024 && !readAll(store, d, worldId)) {
    d.loaded = false;
    return false;
  }
  return true;
}

}  // namespace

GraphSource* cachedGraphSource(store::Store& store, const std::string& worldId) {
  store::Database* db = store.database();
  if (!db) return nullptr;
  auto& changes = store::storeChanges(*db);
  changes.check(*db);
  GraphDigest& d = changes.kept<GraphDigest>("relationGraph");
  try {
    if (!refresh(store, d, worldId)) return nullptr;
  } catch (...) {
    // A failed read leaves nothing half kept.
    d.loaded = false;
    throw;
  }
  if (!d.source) {
    GraphRows rows;
    rows.world = &d.world;
    rows.modules = &d.modules;
    rows.entries = &d.entryOrder;
    rows.storedRelations = &d.relationOrder;
    rows.slots = &d.slots;
    rows.references = &d.references;
    rows.referencesChanged = d.referencesChanged;
    d.source = std::make_unique<GraphSource>(assembleGraphSource(rows));
    d.referencesChanged = false;
  }
  return d.source.get();
}

std::uint64_t graphSourceWholeReads(store::Store& store) {
  store::Database* db = store.database();
  return db ? store::storeChanges(*db).kept<GraphDigest>("relationGraph").wholeReads : 0;
}

}  // namespace lk::graph
