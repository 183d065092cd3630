// The database layout and its migrations.
#include "core/store/schema.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/store/sqlite.h"
#include "core/text/json.h"

namespace lk::store {
namespace {

// since is the schema version whose migration creates the table; it is also the default version of
// its multi-valued indexes.
struct Declaration {
  const char* name;
  int since;
  // Index notation of the record format: "a" secondary, "[a+b]" compound, "*a" multi-valued,
  // "*a@10" multi-valued since version 10.
  const char* indexes;
};

// The fields named here are the names that world packages carry; they never change.
constexpr Declaration kDeclarations[] = {
    {"worlds", 1, "updatedAt, name, *tags"},
    {"modules", 1, "worldId, [worldId+updatedAt], name, isSystem"},
    {"entries", 1,
     "worldId, moduleId, [worldId+moduleId], [worldId+updatedAt], [moduleId+updatedAt], title, *tags, *eraIds@10, "
     "[worldId+sortOrder]"},
    {"relations", 1, "worldId, fromEntryId, toEntryId, [fromEntryId+toEntryId], relationType"},
    {"editorDrafts", 2, "kind, worldId, targetId, [kind+worldId], updatedAt"},
    {"calendarSystems", 3, "worldId, [worldId+updatedAt], [worldId+isDefault], name, type"},
    {"calendarRegimes", 3,
     "worldId, calendarSystemId, [worldId+calendarSystemId], [calendarSystemId+effectiveFromDay], status, updatedAt"},
    {"temporalIndexes", 3,
     "worldId, entryId, moduleId, fieldKey, calendarSystemId, absoluteDayStart, absoluteDayEnd, "
     "[worldId+absoluteDayStart], [worldId+moduleId], isPrimaryTime"},
    {"wikiEntries", 4, "worldId, [worldId+updatedAt], title, type, visibility, *tags"},
    {"wikiFragments", 4, "worldId, sourceType, createdAt"},
    {"worldMaps", 5, "worldId, [worldId+updatedAt], name, mapType"},
    {"mapLayers", 5, "worldId, mapId, [mapId+order], visible, type"},
    {"mapFeatures", 5,
     "worldId, mapId, layerId, [mapId+layerId], featureType, semanticType, name, bindEntryId, updatedAt"},
    {"mapAssets", 5, "worldId, type, createdAt"},
    {"consistencyReports", 7, "worldId, createdAt, [worldId+createdAt]"},
    {"consistencyIgnoredIssues", 7, "worldId, issueSignature, ruleId, ignoredAt, [worldId+issueSignature]"},
    {"calendarHolidays", 9,
     "worldId, calendarSystemId, calendarRegimeId, [worldId+calendarSystemId], [calendarSystemId+monthOrder], "
     "recurrence, showInTimeline, updatedAt"},
    {"eras", 10, "worldId, [worldId+absoluteDayStart], [worldId+sortOrder], updatedAt"},
    {"settingMaterials", 11,
     "worldId, status, sourceType, createdAt, updatedAt, [worldId+status], [worldId+updatedAt], *tags, "
     "*linkedEntryIds"},
    {"writingContextPacks", 12, "worldId, status, updatedAt, [worldId+status], [worldId+updatedAt]"},
    {"treeNodes", 13,
     "worldId, treeType, scopeType, scopeId, [worldId+treeType+scopeId], parentId, refId, nodeType, updatedAt"},
    {"annotations", 14,
     "worldId, targetType, targetId, fieldKey, kind, status, updatedAt, [worldId+status], "
     "[worldId+targetType+targetId], [targetType+targetId]"},
};

// Fields holding absolute days as decimal strings: their column holds the number, so that ranges and
// orders compare numerically ("-10" before "9").
const std::set<std::string, std::less<>> kDecimalDayFields = {"effectiveFromDay", "absoluteDayStart",
                                                             "absoluteDayEnd"};

// Strips spaces only; tabs and other whitespace stay.
std::string trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Because the loop also runs when pos equals the size, a trailing separator yields a final empty
// token, and "" yields one empty token. For example, "a, b" gives ["a", "b"].
std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= s.size()) {
    std::size_t end = s.find(sep, pos);
    if (end == std::string_view::npos) end = s.size();
    out.push_back(trim(s.substr(pos, end - pos)));
    pos = end + 1;
  }
  return out;
}

// Traces: "*eraIds@10" gives the multi-valued field eraIds, since 10, with side table
// "entries__eraIds" and no column. "[worldId+moduleId]" adds the columns worldId and moduleId,
// each only once and in first-seen order, plus the index [worldId, moduleId].
TableSchema build(const Declaration& d) {
  TableSchema t{d.name, d.since, {}, {}, {}, {}};
  auto addColumn = [&](const std::string& field) {
    if (!t.hasColumn(field)) t.columns.push_back(field);
  };
  for (const std::string& token : split(d.indexes, ',')) {
    if (token.front() == '*') {
      std::string field = token.substr(1);
      int since = d.since;
      if (const auto at = field.find('@'); at != std::string::npos) {
        since = std::stoi(field.substr(at + 1));
        field = field.substr(0, at);
      }
      t.multiValued.push_back({field, since, t.name + "__" + field});
      continue;
    }
    std::vector<std::string> fields =
        token.front() == '[' ? split(std::string_view(token).substr(1, token.size() - 2), '+') : std::vector{token};
    for (const auto& f : fields) addColumn(f);
    t.indexes.push_back(fields);
  }
  // A lookup on the leading fields of a longer index is answered by that index (every query names its
  // order, so the longer index's own order does not leak out). A separate index would only add one more
  // b-tree to every write and delete of the table.
  std::vector<std::vector<std::string>> kept;
  // Example for modules: [worldId] leads [worldId, updatedAt], so it goes to servedByLonger, while
  // [worldId, updatedAt], [name] and [isSystem] are kept. Two indexes of equal length are both
  // kept, and the worldId column stays either way.
  for (const auto& index : t.indexes) {
    const bool leadsLonger = std::any_of(t.indexes.begin(), t.indexes.end(), [&](const auto& other) {
      return other.size() > index.size() && std::equal(index.begin(), index.end(), other.begin());
    });
    (leadsLonger ? t.servedByLonger : kept).push_back(index);
  }
  t.indexes = std::move(kept);
  return t;
}

// Wraps the name in double quotes as an SQL identifier; the names come from the declarations
// above.
std::string ident(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The generated column of one field. Sort positions count only when they are numbers.
std::string columnDefinition(const std::string& field) {
  const std::string path = "'$." + field + "'";
  std::string expr = "json_extract(doc, " + path + ")";
  // A day given as text, an integer or a real is cast to REAL, so "-10" becomes -10.0. Other JSON
  // types, and a missing field, fall through the CASE with no ELSE and give NULL.
  if (kDecimalDayFields.count(field)) {
    expr = "CASE WHEN json_type(doc, " + path + ") IN ('text', 'integer', 'real') THEN CAST(" + expr +
           " AS REAL) END";
  } else if (field == "sortOrder") {
    // A sortOrder held as a string such as "5" gives NULL, so it neither matches nor orders as a
    // number.
    expr = "CASE WHEN json_type(doc, " + path + ") IN ('integer', 'real') THEN " + expr + " END";
  }
  // Stored, not virtual: deleting or rewriting a row then needs no JSON parse to find its index keys.
  return ident(field) + " AS (" + expr + ") STORED";
}

// This applies inside compound indexes too: [worldId+updatedAt] becomes ("worldId", "updatedAt"
// DESC, id).
std::string indexColumn(const std::string& field) {
  // Newest-first listings read these indexes forward, with ties in ascending id.
  return field == "updatedAt" ? ident(field) + " DESC" : ident(field);
}

// For example, entries with [worldId, moduleId] gives "entries__worldId__moduleId".
// dropRetiredIndexes relies on this same naming.
std::string indexName(const TableSchema& t, const std::vector<std::string>& fields) {
  std::string name = t.name;
  for (const auto& f : fields) name += "__" + f;
  return name;
}

void createTable(sql::Connection& db, const TableSchema& t) {
  // Every index gets id appended as its last column, which gives the ascending-id ties. IF NOT
  // EXISTS makes a rerun on an existing file harmless.
  std::string ddl = "CREATE TABLE IF NOT EXISTS " + ident(t.name) + " (id TEXT PRIMARY KEY NOT NULL, doc TEXT NOT NULL";
  for (const auto& c : t.columns) ddl += ", " + columnDefinition(c);
  ddl += ");\n";
  for (const auto& index : t.indexes) {
    std::string cols;
    for (const auto& f : index) cols += indexColumn(f) + ", ";
    ddl += "CREATE INDEX IF NOT EXISTS " + ident(indexName(t, index)) + " ON " + ident(t.name) + " (" + cols + "id);\n";
  }
  db.exec(ddl);
}

// Trigger names are "<sideTable>__<name>", for example "entries__tags__update";
// refreshSideTableTriggers looks them up by that name.
std::string sideTrigger(const TableSchema& t, const MultiValuedIndex& m, const char* name, const char* event,
                        const std::string& body, const std::string& when = {}) {
  return "CREATE TRIGGER IF NOT EXISTS " + ident(m.sideTable + "__" + name) + " AFTER " + event + " ON " + ident(t.name) +
         (when.empty() ? "" : " " + when) + " BEGIN " + body + " END;\n";
}

// Removes every side row of the old record, whatever its values were.
std::string sideForget(const MultiValuedIndex& m) { return "DELETE FROM " + ident(m.sideTable) + " WHERE id = old.id;"; }

// The elements of an array field that get a side row; a value that is not an array counts as itself.
std::string sideValuesFrom(const MultiValuedIndex& m, std::string_view doc) {
  // json_each yields the value types 'null', 'true', 'false', 'object' and 'array' as well, so
  // those elements get no side row. A missing field yields no rows at all.
  return " FROM json_each(" + std::string(doc) + ", '$." + m.field + "') WHERE type IN ('text', 'integer', 'real')";
}

// DISTINCT rather than OR IGNORE: inside a trigger the conflict policy of the outer statement wins.
std::string sideFill(const MultiValuedIndex& m) {
  // ["a", "a"] gives one side row instead of a primary-key conflict that would abort the outer
  // write.
  return "INSERT INTO " + ident(m.sideTable) + " (value, id) SELECT DISTINCT value, new.id" + sideValuesFrom(m, "new.doc") + ";";
}

// Most writes leave the array as it was (a title, a field value): then its rows stay untouched, which
// spares rewriting two b-tree pages per write.
constexpr const char* kUnchangedArrayCheck = "WHEN json_extract(old.doc, '$.";

// IS NOT treats two NULLs as equal. The arrays are compared as extracted JSON, so reordering the
// elements counts as a change and rewrites the rows.
std::string sideUpdateTrigger(const TableSchema& t, const MultiValuedIndex& m) {
  return sideTrigger(t, m, "update", "UPDATE OF doc", sideForget(m) + " " + sideFill(m),
                     kUnchangedArrayCheck + m.field + "') IS NOT json_extract(new.doc, '$." + m.field + "')");
}

// The WITHOUT ROWID key (value, id) answers lookups by value, and the id index makes the
// per-record deletes in the triggers cheap. The backfill is a top-level statement, so its OR
// IGNORE does take effect on duplicate elements.
void createMultiValued(sql::Connection& db, const TableSchema& t, const MultiValuedIndex& m) {
  const std::string side = ident(m.sideTable);
  db.exec("CREATE TABLE IF NOT EXISTS " + side +
          " (value NOT NULL, id TEXT NOT NULL, PRIMARY KEY (value, id)) WITHOUT ROWID;\n"
          "CREATE INDEX IF NOT EXISTS " + ident(m.sideTable + "__id") + " ON " + side + " (id);\n" +
          sideTrigger(t, m, "insert", "INSERT", sideFill(m)) + sideUpdateTrigger(t, m) +
          sideTrigger(t, m, "delete", "DELETE", sideForget(m)) +
          // Rows written before the index existed.
          "INSERT OR IGNORE INTO " + side + " (value, id) SELECT j.value, t.id FROM " + ident(t.name) + " AS t, json_each(t.doc, '$." +
          m.field + "') AS j WHERE j.type IN ('text', 'integer', 'real');");
}

// Only deletion is kept by a trigger here; no trigger here inserts or updates rows of
// entries__search.
void createEntrySearch(sql::Connection& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS entries__search (id TEXT PRIMARY KEY NOT NULL, worldId TEXT, updatedAt TEXT, "
      "text TEXT NOT NULL);\n"
      "CREATE TRIGGER IF NOT EXISTS entries__search__delete AFTER DELETE ON entries BEGIN "
      "DELETE FROM entries__search WHERE id = old.id; END;");
}

// A module counts when its name equals the literal shown or its colorTone is "faction".
bool isFactionModule(const Json& m) {
  const auto name = m.find("name");
  const auto tone = m.find("colorTone");
  return (name != m.end() && *name == "势力") || (tone != m.end() && *tone == "faction");
}

// A field needs the scope only when it is an object of type entryRef, is named by its key
// "affiliation" or by a label containing the literal, and its allowedModuleIds is absent, null or
// an empty array. A non-empty list, or a value of any other type, is left alone.
bool needsFactionScope(const Json& field) {
  if (!field.is_object() || field.value("type", Json()) != "entryRef") return false;
  const auto key = field.find("key");
  const auto label = field.find("label");
  const bool named = (key != field.end() && *key == "affiliation") ||
                     (label != field.end() && label->is_string() &&
                      label->get_ref<const std::string&>().find("所属势力") != std::string::npos);
  if (!named) return false;
  const auto allowed = field.find("allowedModuleIds");
  return allowed == field.end() || allowed->is_null() || (allowed->is_array() && allowed->empty());
}

}  // namespace

// Unlike sideFill, this runs as its own statement, so OR IGNORE rather than DISTINCT absorbs
// duplicate elements. The caller binds ?1 to the record id and ?2 to its stored text.
std::string sideRowsInsert(const MultiValuedIndex& m) {
  return "INSERT OR IGNORE INTO " + ident(m.sideTable) + " (value, id) SELECT value, ?1" + sideValuesFrom(m, "?2");
}

bool TableSchema::hasColumn(std::string_view field) const {
  for (const auto& c : columns) {
    if (c == field) return true;
  }
  return false;
}

// The pointer points into the schema's vector, which tableSchemas keeps for the whole process.
const MultiValuedIndex* TableSchema::multiValuedIndex(std::string_view field) const {
  for (const auto& m : multiValued) {
    if (m.field == field) return &m;
  }
  return nullptr;
}

const std::vector<TableSchema>& tableSchemas() {
  // Built once on first use through a static local, in declaration order, so applyMigrations meets
  // each table in the order of its version.
  static const std::vector<TableSchema> all = [] {
    std::vector<TableSchema> out;
    for (const auto& d : kDeclarations) out.push_back(build(d));
    return out;
  }();
  return all;
}

// Linear, exact and case-sensitive match on the table name.
const TableSchema* findTableSchema(std::string_view name) {
  for (const auto& t : tableSchemas()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

// The read sits in its own block, so the SELECT statement ends before any UPDATE of the same table
// runs.
int migrateFactionReferences(sql::Connection& db, const std::function<std::string()>& now) {
  std::vector<std::pair<std::string, Json>> modules;
  {
    auto s = db.prepare("SELECT id, doc FROM modules ORDER BY id");
    while (s.step()) {
      auto doc = text::parseJson(s.text(1));
      if (doc && doc->is_object()) modules.emplace_back(std::string(s.text(0)), std::move(*doc));
    }
  }
  // The first candidate in key order is the world's faction module.
  std::map<std::string, std::string> factionOfWorld;
  // emplace keeps the first id per world: rows come in ascending id, so if world w has faction
  // modules "m2" and "m7", "m2" wins.
  for (const auto& [id, m] : modules) {
    const Json worldId = m.value("worldId", Json());
    if (!worldId.is_string() || !isFactionModule(m)) continue;
    factionOfWorld.emplace(worldId.get<std::string>(), id);
  }
  int changed = 0;
  for (auto& [id, m] : modules) {
    const Json worldId = m.value("worldId", Json());
    if (!worldId.is_string()) continue;
    const auto faction = factionOfWorld.find(worldId.get<std::string>());
    const auto fields = m.find("fields");
    // Modules of a world without a faction module, and modules whose fields are missing or not an
    // array, are left unwritten.
    if (faction == factionOfWorld.end() || fields == m.end() || !fields->is_array()) continue;
    // Comparing the serialized fields before and after means only modules with at least one
    // rewritten field are stamped and counted.
    const std::string before = fields->dump();
    for (auto& field : *fields) {
      if (needsFactionScope(field)) field["allowedModuleIds"] = Json::array({faction->second});
    }
    if (fields->dump() == before) continue;
    m["updatedAt"] = now();
    // Writing doc makes SQLite recompute the generated columns, updatedAt included. The temporary
    // statement ends with the expression, which resets it for reuse.
    db.prepare("UPDATE modules SET doc = ?1 WHERE id = ?2").bind(1, text::jsonStringify(m)).bind(2, id).run();
    ++changed;
  }
  return changed;
}

void createDeviceTables(sql::Connection& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS devicePreferences (key TEXT PRIMARY KEY NOT NULL, worldId TEXT, value TEXT);\n"
      "CREATE INDEX IF NOT EXISTS devicePreferences__worldId ON devicePreferences (worldId);");
}

// Each servedByLonger index is dropped by its generated name, such as "modules__worldId". IF
// EXISTS turns a fresh file into a no-op.
void dropRetiredIndexes(sql::Connection& db) {
  // Searches scan the search texts in one pass; walking this order index cost a seek per entry.
  std::string ddl = "DROP INDEX IF EXISTS entries__search__worldId_updatedAt;\n";
  for (const auto& t : tableSchemas()) {
    for (const auto& index : t.servedByLonger) ddl += "DROP INDEX IF EXISTS " + ident(indexName(t, index)) + ";\n";
  }
  db.exec(ddl);
}

void refreshSideTableTriggers(sql::Connection& db) {
  for (const auto& t : tableSchemas()) {
    for (const auto& m : t.multiValued) {
      bool stale = false;
      {
        // instr(...) = 0 yields 1 when the stored trigger text lacks the unchanged-array check.
        // When the trigger is absent, no row comes back, so step() is false and nothing is
        // rebuilt.
        auto s = db.prepare("SELECT instr(sql, ?2) = 0 FROM sqlite_master WHERE type = 'trigger' AND name = ?1");
        s.bind(1, m.sideTable + "__update").bind(2, std::string(kUnchangedArrayCheck));
        // A table whose index arrives in a later migration has no trigger yet: that migration makes it.
        stale = s.step() && s.integer(0) != 0;
      }
      if (!stale) continue;
      // DROP and CREATE run together in one exec, so the side table is never left without an
      // update trigger once this succeeds.
      db.exec("DROP TRIGGER " + ident(m.sideTable + "__update") + ";\n" + sideUpdateTrigger(t, m));
    }
  }
}

void applyMigrations(sql::Connection& db, int from, int to, const std::function<std::string()>& now) {
  // Each version in from+1..to creates its tables and multi-valued indexes in turn. For example,
  // from 9 to 14 creates eras and entries__eraIds at 10, and that side table's backfill indexes
  // the entries already stored.
  for (int version = from + 1; version <= to; ++version) {
    for (const auto& t : tableSchemas()) {
      if (t.since == version) createTable(db, t);
      for (const auto& m : t.multiValued) {
        if (m.since == version) createMultiValued(db, t, m);
      }
    }
    // Runs after the entries table of version 1 has been created in the same pass, which its
    // delete trigger needs.
    if (version == 1) createEntrySearch(db);
    // By version 6 the modules table from version 1 exists, so the rewrite always has a table to
    // read.
    if (version == 6) migrateFactionReferences(db, now);
  }
  // When to is not above from, nothing runs and user_version is left as it was.
  if (to > from) db.exec("PRAGMA user_version = " + std::to_string(to));
}

}  // namespace lk::store
