// Reading the relation graph's source rows. Documents are read through SQLite's JSON functions, one
// member at a time, so a world of tens of thousands of entries is never parsed whole.
#include "core/graph/relation_graph_source.h"

#include <algorithm>
#include <unordered_set>

#include "core/graph/field_reference_links.h"
#include "core/store/module_repository.h"
#include "core/store/world_repository.h"
#include "core/text/js_string.h"
#include "core/worlds/field_types.h"
#include "core/worlds/module_visibility.h"

namespace lk::graph {
namespace {

constexpr std::string_view kReferenceId = "entry_ref:";
constexpr std::string_view kReferenceNote = "来自字段引用：";

// A member of the document when it is a string (anything else reads as absent, as the page did).
std::string member(const char* name) {
  const std::string path = std::string("'$.") + name + "'";
  return "iif(json_type(doc, " + path + ") = 'text', json_extract(doc, " + path + "), NULL)";
}

std::string columnText(store::sql::Statement& s, int column) {
  return s.isNull(column) ? std::string() : std::string(s.text(column));
}

bool hasReferenceField(const Json& module) {
  const auto fields = module.find("fields");
  if (fields == module.end() || !fields->is_array()) return false;
  return std::any_of(fields->begin(), fields->end(),
                     [](const Json& f) { return f.is_object() && worlds::fieldTypeOf(f) == "entryRef"; });
}

std::vector<GraphEntry> readEntries(store::Database& db, const std::string& worldId) {
  auto s = db.connection().prepare("SELECT id, " + member("moduleId") + ", " + member("title") + ", " +
                                   member("summary") + ", " + member("updatedAt") +
                                   " FROM entries WHERE worldId = ?1");
  s.bind(1, worldId);
  std::vector<GraphEntry> out;
  while (s.step()) {
    out.push_back({std::string(s.text(0)), columnText(s, 1), columnText(s, 2), columnText(s, 3), columnText(s, 4)});
  }
  // The order the world's entries are listed in: most recently updated first.
  std::sort(out.begin(), out.end(), [](const GraphEntry& a, const GraphEntry& b) {
    if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
    return a.id < b.id;
  });
  return out;
}

// The stored relations in id order, as the world lists them.
std::vector<GraphRelation> readStoredRelations(store::Database& db, const std::string& worldId) {
  auto s = db.connection().prepare(
      "SELECT id, " + member("fromEntryId") + ", " + member("toEntryId") + ", " + member("relationType") +
      ", json_extract(doc, '$.relationTypeCategory'), json_type(doc, '$.relationTypeCategory'), " + member("note") +
      ", " + member("fromRoleLabel") + ", " + member("toRoleLabel") + ", " + member("roleName") + ", " +
      member("termStatus") + ", " + member("termStartText") + ", " + member("termEndText") +
      " FROM relations WHERE worldId = ?1 ORDER BY id");
  s.bind(1, worldId);
  std::vector<GraphRelation> out;
  while (s.step()) {
    GraphRelation r;
    r.id = std::string(s.text(0));
    r.from = columnText(s, 1);
    r.to = columnText(s, 2);
    r.type = columnText(s, 3);
    // Only a text category means anything; other kinds read as "custom" later, as null does.
    if (!s.isNull(5) && s.text(5) == "text") r.storedCategory = std::string(s.text(4));
    else if (!s.isNull(5)) r.storedCategory = Json::object();
    r.note = columnText(s, 6);
    r.fromRoleLabel = columnText(s, 7);
    r.toRoleLabel = columnText(s, 8);
    r.roleName = columnText(s, 9);
    r.termStatus = columnText(s, 10);
    r.termStartText = columnText(s, 11);
    r.termEndText = columnText(s, 12);
    r.reference = isReferenceRelation(r.id, r.note);
    out.push_back(std::move(r));
  }
  return out;
}

// The reference relations of the visible entries, made by the field reference link rule from the
// entries' field values (read only for modules that have reference fields).
std::vector<GraphRelation> readReferenceRelations(store::Database& db, const std::string& worldId,
                                                  const std::vector<Json>& modules,
                                                  const std::vector<GraphEntry>& entries) {
  std::unordered_set<std::string> refModules;
  for (const auto& m : modules) {
    if (hasReferenceField(m)) refModules.insert(text::textOf(m, "id"));
  }
  if (refModules.empty()) return {};
  std::unordered_map<std::string, Json> valuesOf;
  for (const auto& moduleId : refModules) {
    auto s = db.connection().prepare(
        "SELECT id, json_extract(doc, '$.fieldValues') FROM entries WHERE worldId = ?1 AND moduleId = ?2 "
        "AND json_type(doc, '$.fieldValues') = 'object'");
    s.bind(1, worldId).bind(2, moduleId);
    while (s.step()) {
      if (auto parsed = text::parseJson(s.text(1))) valuesOf.emplace(std::string(s.text(0)), std::move(*parsed));
    }
  }
  Json list = Json::array();
  for (const auto& e : entries) {
    Json row{{"id", e.id}, {"worldId", worldId}, {"moduleId", e.moduleId}, {"title", e.title}};
    if (const auto v = valuesOf.find(e.id); v != valuesOf.end()) row["fieldValues"] = std::move(v->second);
    list.push_back(std::move(row));
  }
  const Json links = fieldReferenceLinksAsRelations(buildFieldReferenceLinks(list, Json(modules)));
  std::vector<GraphRelation> out;
  out.reserve(links.size());
  for (const auto& l : links) {
    GraphRelation r;
    r.id = l["id"];
    r.from = l["fromEntryId"];
    r.to = l["toEntryId"];
    r.type = l["relationType"];
    r.note = l["note"];
    r.reference = true;
    out.push_back(std::move(r));
  }
  return out;
}

std::string dedupKey(const std::string& from, const std::string& to, const std::string& type) {
  std::string k = from;
  k += '\x1f';
  k += to;
  k += '\x1f';
  k += text::jsTrim(type);
  return k;
}

}  // namespace

Json GraphRelation::record() const {
  Json r{{"id", id}, {"fromEntryId", from}, {"toEntryId", to}, {"relationType", type}};
  if (!storedCategory.is_null()) r["relationTypeCategory"] = storedCategory;
  const std::pair<const char*, const std::string*> optional[] = {
      {"note", &note},           {"fromRoleLabel", &fromRoleLabel}, {"toRoleLabel", &toRoleLabel},
      {"roleName", &roleName},   {"termStatus", &termStatus},       {"termStartText", &termStartText},
      {"termEndText", &termEndText}};
  for (const auto& [key, value] : optional) {
    if (!value->empty()) r[key] = *value;
  }
  return r;
}

bool isReferenceRelation(std::string_view id, std::string_view note) {
  return id.substr(0, kReferenceId.size()) == kReferenceId || note.substr(0, kReferenceNote.size()) == kReferenceNote;
}

std::optional<GraphSource> readGraphSource(store::Store& store, const std::string& worldId) {
  store::Database* database = store.database();
  if (!database) return std::nullopt;
  store::Database& db = *database;
  auto world = store::WorldRepository(store).getWorldById(worldId);
  if (!world) return std::nullopt;
  GraphSource g;
  g.world = std::move(*world);
  const std::vector<Json> allModules = store::ModuleRepository(store).listByWorld(worldId);
  g.modules = worlds::filterVisibleModules(g.world, allModules);
  for (std::size_t i = 0; i < g.modules.size(); ++i) g.moduleIndex.emplace(text::textOf(g.modules[i], "id"), i);

  for (auto& e : readEntries(db, worldId)) {
    if (!g.moduleIndex.count(e.moduleId)) continue;
    g.entryIndex.emplace(e.id, g.entries.size());
    g.entries.push_back(std::move(e));
  }

  std::unordered_set<std::string> explicitKeys;
  std::unordered_set<std::string> seenTypes;
  for (auto& r : readStoredRelations(db, worldId)) {
    if (seenTypes.insert(r.type).second) {
      Json t{{"relationType", r.type}};
      if (!r.storedCategory.is_null()) t["relationTypeCategory"] = r.storedCategory;
      g.typesInUse.push_back(std::move(t));
    }
    if (!g.entryIndex.count(r.from) || !g.entryIndex.count(r.to)) continue;
    explicitKeys.insert(dedupKey(r.from, r.to, r.type));
    g.relations.push_back(std::move(r));
  }
  for (auto& r : readReferenceRelations(db, worldId, g.modules, g.entries)) {
    if (explicitKeys.count(dedupKey(r.from, r.to, r.type))) continue;
    g.relations.push_back(std::move(r));
  }
  return g;
}

std::unordered_map<std::string, std::vector<std::string>> readEntrySearchTexts(store::Database& db,
                                                                               const std::string& worldId) {
  auto s = db.connection().prepare("SELECT id, " + member("notes") +
                                   ", iif(json_type(doc, '$.tags') = 'array', json_extract(doc, '$.tags'), NULL) "
                                   "FROM entries WHERE worldId = ?1");
  s.bind(1, worldId);
  std::unordered_map<std::string, std::vector<std::string>> out;
  while (s.step()) {
    std::vector<std::string> texts;
    if (!s.isNull(1)) texts.push_back(text::toLower(s.text(1)));
    if (!s.isNull(2)) {
      if (const auto tags = text::parseJson(s.text(2))) {
        for (const auto& t : *tags) {
          if (t.is_string()) texts.push_back(text::toLower(t.get<std::string>()));
        }
      }
    }
    out.emplace(std::string(s.text(0)), std::move(texts));
  }
  return out;
}

}  // namespace lk::graph
