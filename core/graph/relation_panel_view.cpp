// The relation panel's rows and the pruning question.
#include "core/graph/relation_panel_view.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "core/common/core_error.h"
#include "core/common/input_bounds.h"
#include "core/graph/field_reference_links.h"
#include "core/graph/relation_drafts.h"
#include "core/graph/relation_reading.h"
#include "core/graph/relation_terms.h"
#include "core/graph/relation_type_catalog.h"
#include "core/graph/relation_type_store.h"
#include "core/store/database.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/store/repository_support.h"
#include "core/store/sqlite.h"
#include "core/text/js_string.h"
#include "core/worlds/entry_field_values.h"
#include "core/worlds/module_visibility.h"

namespace lk::graph {
namespace {

using store::detail::stringOf;

// The tag that readOr logs the view's read failures under.
constexpr const char* kTag = "RelationPanel";
// The empty text of the fallback view, and of a built view in which neither an incoming relation
// nor a field link names the entry.
constexpr const char* kNothingPointsHere = " 暂时没有其他设定通过关系或引用填写项指向当前设定。 ";
// The id outgoing drafts are read from while the entry has none of its own.
constexpr const char* kCurrentEntry = "__current__";

// Caches entry lookups for one view, so that every title, target check and world check reads each
// id from the entries table at most once. Misses are cached as well. The returned reference stays
// valid after later lookups, because unordered_map never moves its stored elements.
struct Titles {
  store::Database& db;
  std::unordered_map<std::string, std::optional<Json>> cache;

  const std::optional<Json>& entry(const std::string& id) {
    auto it = cache.find(id);
    // An empty id is cached as absent without a read, so a draft with no target costs no lookup.
    if (it == cache.end()) it = cache.emplace(id, id.empty() ? std::nullopt : db.table("entries").get(id)).first;
    return it->second;
  }
  // The entry's title, or its id when it is not stored.
  std::string title(const std::string& id) {
    const auto& e = entry(id);
    // For an empty id this gives "", the id itself.
    return e ? stringOf(*e, "title") : id;
  }
};

// Falls back to "关联" in the same way describeRelationForEntry does. That keeps putReading's
// comparison of the type with the semantic label consistent.
std::string typeOf(const Json& relation) {
  const std::string type = text::jsTrim(stringOf(relation, "relationType"));
  return type.empty() ? "关联" : type;
}

// The reading's texts shared by both directions.
void putReading(Json& row, const RelationReading& r, const Json& relation, const char* directionPrefix) {
  // The row keeps the stored, untrimmed relationType, while typeLine uses the trimmed type.
  const std::string type = typeOf(relation);
  row["relationType"] = stringOf(relation, "relationType");
  row["badge"] = r.badge;
  row["semanticLabel"] = r.semanticLabel;
  row["semanticSentence"] = r.semanticSentence;
  row["directionLine"] = directionPrefix + r.directionSummary;
  // The type line appears only when the reading replaced the type. For example, the role label
  // "师父" on type "师徒" gives "关系类型：师徒". A label equal to the type gives "".
  row["typeLine"] = r.semanticLabel != type ? "关系类型：" + type : "";
  row["termSummary"] = termSummary(relation);
  row["note"] = text::jsTrim(stringOf(relation, "note"));
}

// An explicit boolean `career` capability decides alone; false hides the section even when career
// records exist. Otherwise the section shows when there is any career record or the module is a
// character module. A missing module arrives as null, so only the records count.
bool showCareer(const Json& module, bool anyCareer) {
  const auto caps = module.is_object() ? module.find("capabilities") : module.end();
  if (module.is_object() && caps != module.end() && caps->is_object()) {
    const auto career = caps->find("career");
    if (career != caps->end() && career->is_boolean()) return career->get<bool>();
  }
  return anyCareer || (module.is_object() && worlds::isCharacterModule(module));
}

// Whether every JSON text of a string holding `id` holds `id` itself: true for printable ASCII
// without the quote, the backslash and the slash, which JSON may write escaped.
bool appearsVerbatim(const std::string& id) {
  // An empty id returns false, so the unfiltered query runs. "a/b" also fails, since a document
  // may hold it as "a\/b" and a text filter would miss it. Bytes from 0x80 up fail under either
  // signedness of char.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return c > 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '/';
  });
}

// The links from other entries' reference fields to this one; only entries that name it are read.
// The view is asked for again while the user types, so the world's entries are parsed only when
// their stored text mentions the entry at all.
Json fieldLinksTo(store::Store& store, store::Database& db, const std::string& worldId, const std::string& entryId,
                  Titles& titles) {
  const auto& self = titles.entry(entryId);
  // An entry that is not stored, or that belongs to another world, gets no links at all.
  if (!self || stringOf(*self, "worldId") != worldId) return Json::array();
  // The entry itself is among the entries the links are built from. The loop below skips it if the
  // query returns it again.
  Json entries = Json::array({*self});
  // The filter runs inside SQLite, so the documents that cannot name the entry never leave it.
  const bool filterTexts = appearsVerbatim(entryId);
  // The text filter only narrows the rows. A document that mentions the id anywhere still passes,
  // and it is then checked field by field below.
  auto s = db.connection().prepare(filterTexts ? "SELECT doc FROM entries WHERE worldId = ?1 AND lk_contains(doc, ?2)"
                                               : "SELECT doc FROM entries WHERE worldId = ?1");
  s.bind(1, worldId);
  if (filterTexts) s.bind(2, entryId);
  while (s.step()) {
    Json e = Json::parse(s.text(0));
    const auto values = e.find("fieldValues");
    // Entries without a fieldValues object cannot hold a reference, and the entry itself was
    // already added.
    if (values == e.end() || !values->is_object() || stringOf(e, "id") == entryId) continue;
    // An entry is kept when any of its field values lists this id among its reference ids.
    const bool names = std::any_of(values->begin(), values->end(), [&](const Json& v) {
      const auto ids = worlds::readReferenceIds(v);
      return std::find(ids.begin(), ids.end(), entryId) != ids.end();
    });
    if (names) entries.push_back(std::move(e));
  }
  Json modules = Json::array();
  for (auto& m : store::ModuleRepository(store).listByWorld(worldId)) modules.push_back(std::move(m));
  Json out = Json::array();
  for (const auto& link : buildFieldReferenceLinks(entries, modules)) {
    // An entry that names this one may also name others, so only the links aimed at this entry are
    // kept.
    if (stringOf(link, "targetEntryId") == entryId) out.push_back(link);
  }
  return out;
}

// With source "王城" and field label "所属", the sentence reads "王城 的“所属”指向本设定".
Json fieldLinkRow(const Json& link, const std::string& worldId, const std::string& entryId) {
  const std::string source = stringOf(link, "sourceTitle");
  const std::string label = stringOf(link, "fieldLabel");
  return {{"id", stringOf(link, "id")},
          {"sourceEntryId", stringOf(link, "sourceEntryId")},
          {"sourceTitle", source},
          {"sourceModuleName", stringOf(link, "sourceModuleName")},
          {"fieldKey", stringOf(link, "fieldKey")},
          {"fieldLabel", label},
          {"sentence", source + " 的“" + label + "”指向本设定"},
          {"moduleLine", "来源分类：" + stringOf(link, "sourceModuleName")},
          {"listUrl", entryListRefUrl(worldId, stringOf(link, "sourceModuleId"), stringOf(link, "fieldKey"), entryId)}};
}

// The answer given when there is no database or the build fails. It has the same keys as a built
// view, and its counts are zero.
Json emptyView() {
  return {{"outgoing", Json::array()}, {"career", Json::array()}, {"showCareer", false},
          {"incoming", Json::array()}, {"incomingTotal", 0},       {"fieldLinks", Json::array()},
          {"fieldLinkTotal", 0},       {"fieldLinkCount", "0 条"}, {"emptyText", kNothingPointsHere}};
}

Json buildView(store::Store& store, store::Database& db, const RelationPanelQuery& q) {
  // An entry that is being created has no id yet, or the id "new". Its drafts are read from
  // kCurrentEntry, and no incoming relations or field links are looked up.
  const bool stored = !q.entryId.empty() && q.entryId != "new";
  const std::string currentId = stored ? q.entryId : kCurrentEntry;
  const std::string currentTitle = text::isBlank(q.title) ? "本条目" : q.title;
  // The catalogue is read once and shared by every reading below.
  const Json catalog = RelationTypeCatalogStore(store).read(q.worldId);
  Titles titles{db, {}};

  Json outgoing = Json::array();
  Json careerRecords = Json::array();
  // Holds the title of every draft target, career or not. sortCareerRecords orders the career
  // records with it.
  Json titlesById = Json::object();
  for (const auto& d : q.drafts) {
    if (!d.is_object()) continue;
    const std::string target = stringOf(d, "toEntryId");
    titlesById[target] = titles.title(target);
    // Career drafts get no reading row; they are listed in the career section instead.
    if (isCareerRelation(d)) {
      careerRecords.push_back(d);
      continue;
    }
    // A draft is this entry's own whatever source it still carries ("__draft__" before the first save).
    Json relation = d;
    // describeRelationForEntry decides the direction only by comparing fromEntryId with currentId.
    // Without this overwrite, a draft still carrying another source would read as incoming.
    relation["fromEntryId"] = currentId;
    const auto reading = describeRelationForEntry(relation, currentId, currentTitle, titles.title(target), &catalog);
    // targetKnown is false when the target is not stored; targetTitle is then the raw id.
    Json row = {{"id", stringOf(d, "id")}, {"toEntryId", target}, {"targetTitle", titles.title(target)},
                {"targetKnown", titles.entry(target).has_value()}};
    putReading(row, reading, d, "方向：");
    outgoing.push_back(std::move(row));
  }

  std::unordered_map<std::string, std::string> moduleNames;
  for (const auto& m : store::ModuleRepository(store).listByWorld(q.worldId)) moduleNames[stringOf(m, "id")] = stringOf(m, "name");
  Json career = Json::array();
  for (const auto& r : sortCareerRecords(careerRecords, titlesById)) {
    const std::string target = stringOf(r, "toEntryId");
    const auto& e = titles.entry(target);
    // "未知条目" is used when the target is not stored. "未知模块" is used when the target's module is not
    // among the world's modules.
    std::string where = "未知条目";
    if (e) {
      const auto m = moduleNames.find(stringOf(*e, "moduleId"));
      where = m != moduleNames.end() ? m->second : "未知模块";
    }
    const std::string role = text::jsTrim(stringOf(r, "roleName"));
    career.push_back({{"id", stringOf(r, "id")},
                      {"toEntryId", target},
                      {"roleName", role.empty() ? "未命名身份" : role},
                      {"targetLine", "关联对象：" + titles.title(target) + " · " + where},
                      {"metaLine", careerMetaLine(r)},
                      {"note", text::jsTrim(stringOf(r, "note"))}});
  }

  Json incoming = Json::array();
  std::size_t incomingTotal = 0;
  // Only the world's own entry is read from: another world's entry shows nothing pointing at it.
  const bool ownEntry = stored && titles.entry(q.entryId) && stringOf(*titles.entry(q.entryId), "worldId") == q.worldId;
  if (ownEntry) {
    for (const auto& r : store::RelationRepository(store).listIncoming(q.entryId)) {
      // Counting goes on past the cap, so incomingTotal is the full count. For example, 1500
      // incoming relations give 1000 rows and a total of 1500.
      if (++incomingTotal > kMaxPanelRows) continue;
      const std::string source = stringOf(r, "fromEntryId");
      const auto reading = describeRelationForEntry(r, q.entryId, currentTitle, titles.title(source), &catalog);
      Json row = {{"id", stringOf(r, "id")}, {"fromEntryId", source}, {"sourceTitle", titles.title(source)}};
      putReading(row, reading, r, "原始方向：");
      // The note is left out when the reading went through a role label or a reverse name.
      // Otherwise it quotes the sentence as recorded, for example "乙 师从 甲".
      row["reverseNote"] = reading.hasReverseLabel ? "" : "这是反向引用，语义仍按“" + reading.recordedSentence + "”读取。";
      incoming.push_back(std::move(row));
    }
  }

  const Json links = stored ? fieldLinksTo(store, db, q.worldId, q.entryId, titles) : Json::array();
  Json fieldLinks = Json::array();
  for (const auto& link : links) {
    // The rows stop at kMaxPanelRows, while fieldLinkTotal and fieldLinkCount still count every
    // link.
    if (fieldLinks.size() < kMaxPanelRows) fieldLinks.push_back(fieldLinkRow(link, q.worldId, q.entryId));
  }

  // A module that is missing gives null here, which showCareer treats as no capability and no
  // character module.
  const auto module = db.table("modules").get(q.moduleId);
  // Outgoing drafts and career records do not count: the empty text is only about what points at
  // the entry.
  const bool nothing = incomingTotal == 0 && links.empty();
  return {{"outgoing", std::move(outgoing)},
          {"career", std::move(career)},
          {"showCareer", showCareer(module ? *module : Json(), !careerRecords.empty())},
          {"incoming", std::move(incoming)},
          {"incomingTotal", incomingTotal},
          {"fieldLinks", std::move(fieldLinks)},
          {"fieldLinkTotal", links.size()},
          {"fieldLinkCount", std::to_string(links.size()) + " 条"},
          {"emptyText", nothing ? Json(kNothingPointsHere) : Json()}};
}

// Gathers the type keys of a list of relations. A value that is not a list adds nothing, and items
// that are not objects are skipped.
void collectKeys(const Json& relations, std::set<std::string>& keys) {
  if (!relations.is_array()) return;
  for (const auto& r : relations) {
    if (r.is_object()) keys.insert(relationTypeKey(stringOf(r, "relationType")));
  }
}

}  // namespace

Json relationPanelView(store::Store& store, const RelationPanelQuery& query) {
  // The size check runs before readOr, so INVALID_ARGUMENT reaches the caller instead of being
  // logged and turned into an empty view.
  if (query.drafts.is_array()) requireCountWithin(query.drafts.size(), kMaxPanelDrafts, "drafts");
  // Null drafts are accepted; iterating a null Json visits nothing, so the view has no outgoing
  // rows.
  if (!query.drafts.is_null() && !query.drafts.is_array()) throw CoreError(codes::invalidArgument, "drafts must be a list.");
  // Any failure inside the build is logged under kTag and answered with emptyView.
  return store::detail::readOr<Json>(kTag, "Failed to read the relation panel of " + query.entryId + ":", emptyView(), [&] {
    store::Database* db = store.database();
    return db == nullptr ? emptyView() : buildView(store, *db, query);
  });
}

std::string pruneConfirmation(const std::vector<std::string>& selectedTypes, const Json& entryDrafts, const Json& incoming) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  // Names are de-duplicated by type key, keeping the first spelling. For example, ["敌对", " 敌对 ",
  // ""] leaves the single name "敌对".
  for (const auto& name : selectedTypes) {
    const std::string trimmed = text::jsTrim(name);
    if (!trimmed.empty() && seen.insert(relationTypeKey(trimmed)).second) names.push_back(trimmed);
  }
  if (names.empty()) return "";
  std::set<std::string> used;
  collectKeys(entryDrafts, used);
  collectKeys(incoming, used);
  // Counts the selected types, by key, that some draft or incoming relation still uses.
  const std::size_t inUse = std::count_if(seen.begin(), seen.end(), [&](const std::string& k) { return used.count(k) > 0; });

  const std::string n = std::to_string(names.size());
  // Ten names give "确定从可选关系里删除 等 10 个 关系类型吗？" with only the first 8 quoted. Three names give "删除 3
  // 个 关系类型吗？".
  std::string out = "确定从可选关系里删除 " + (names.size() > 8 ? "等 " + n + " 个" : n + " 个") + " 关系类型吗？\n";
  // The first name is written as “A” and each later one as 、“B”.
  for (std::size_t i = 0; i < names.size() && i < 8; ++i) out += (i ? "、“" : "“") + names[i] + "”";
  if (inUse > 0) {
    out += "\n\n其中 " + std::to_string(inUse) + " 个关系类型已有关系记录。这只会从“可选关系”里移除，不会删除已经创建的关系记录。";
  }
  return out + "\n\n如果删错，可以通过“+ 新建关系类型”重新添加同名关系。";
}

}  // namespace lk::graph
