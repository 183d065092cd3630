// The entry list's fixture world.
#include "worlds/entry_list_fixture.h"

#include "core/worlds/system_modules.h"

namespace lk::testing {
namespace {

// Builds a module field definition; keys in extra are copied over the defaults, which is how
// options and allowedModuleIds are attached.
Json field(const std::string& key, const std::string& label, const std::string& type, int order, bool filterable,
           Json extra = Json::object()) {
  Json f{{"id", "field_" + key}, {"key", key}, {"label", label}, {"type", type}, {"required", false},
         {"filterable", filterable}, {"order", order}};
  for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
  return f;
}

// Every module carries the base stamp for both its creation and update times.
Json module(const std::string& id, const std::string& worldId, const std::string& name, const std::string& tone,
            int sortOrder, Json fields, bool system = false) {
  return Json{{"id", id}, {"worldId", worldId}, {"name", name}, {"colorTone", tone}, {"isSystem", system},
              {"sortOrder", sortOrder}, {"fields", std::move(fields)}, {"createdAt", stampAfter(0)},
              {"updatedAt", stampAfter(0)}};
}

// A root folder passes null as parent; linked sets linkedEntryId, the folder's main entry, and is
// left out otherwise.
Json folder(const std::string& id, const std::string& moduleId, const std::string& title, Json parent, int order,
            Json linked = Json()) {
  Json f{{"id", id}, {"worldId", "w1"}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"},
         {"scopeId", moduleId}, {"nodeType", "folder"}, {"title", title}, {"parentId", std::move(parent)},
         {"sortOrder", order}, {"createdAt", stampAfter(0)}, {"updatedAt", stampAfter(0)}};
  if (!linked.is_null()) f["linkedEntryId"] = linked;
  return f;
}

// Files one entry under a folder of the module tree; the node's title is the entry id and its
// sortOrder is 1000.
Json entryNode(const std::string& id, const std::string& moduleId, const std::string& entryId, const std::string& parent) {
  return Json{{"id", id}, {"worldId", "w1"}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"},
              {"scopeId", moduleId}, {"nodeType", "entry"}, {"title", entryId}, {"parentId", parent},
              {"refType", "entry"}, {"refId", entryId}, {"sortOrder", 1000}, {"createdAt", stampAfter(0)},
              {"updatedAt", stampAfter(0)}};
}

// An entry updated `minute` minutes after the base and created `created` minutes after it.
Json makeEntry(const std::string& id, const std::string& moduleId, const std::string& title, int minute, int created,
           Json sortOrder, Json extra = Json::object()) {
  // Base fields get empty defaults, so extra only needs to name what differs.
  Json e{{"id", id}, {"worldId", "w1"}, {"moduleId", moduleId}, {"title", title}, {"summary", ""}, {"notes", ""},
         {"tags", Json::array()}, {"fieldValues", Json::object()}, {"createdAt", stampAfter(created * 60000)},
         {"updatedAt", stampAfter(minute * 60000)}};
  // A null sortOrder leaves the entry without a sort position.
  if (!sortOrder.is_null()) e["sortOrder"] = sortOrder;
  // extra replaces whole fields, so a given tags or fieldValues replaces the empty default rather
  // than merging with it.
  for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
  return e;
}

}  // namespace

// Update minutes 50, 40, 30, 20, 10 make c1 to f2 the newest-first default order, creation minutes
// 1 to 5 give the reverse for the created order, and sortOrder 1000 to 5000 sets the custom order.
// law1 and o1 are edited later than all of these, so if the hidden module or the other world
// leaked into the list it would show at the top.
void putEntryListWorld(store::Database& db) {
  const std::string worldId = "w1";
  const std::string otherWorldId = "w2";
  auto worlds = db.table("worlds");
  // The law feature is off in w1; the query tests expect mLaw and law1 to stay out of the list.
  worlds.put({{"id", worldId}, {"name", "群岛"}, {"featureSettings", {{"law", false}}},
              {"createdAt", stampAfter(0)}, {"updatedAt", stampAfter(0)}});
  worlds.put({{"id", otherWorldId}, {"name", "别处"}, {"createdAt", stampAfter(0)}, {"updatedAt", stampAfter(0)}});

  auto modules = db.table("modules");
  // secret and born are not filterable, so they get no filter control, while search still reads
  // secret.
  modules.put(module("mChar", worldId, "人物", "character", 1000,
                     {field("affiliation", "所属势力", "entryRef", 1, true, {{"allowedModuleIds", {"mFac"}}}),
                      field("age", "年龄", "number", 2, true),
                      field("temper", "性格", "multiSelect", 3, true, {{"options", {"冷静", "暴躁"}}}),
                      field("nickname", "别名", "text", 4, true),
                      field("secret", "秘密", "text", 5, false),
                      field("born", "出生", "worldDate", 6, false)}));
  // kind declares no options; the page gathers them from the stored values.
  modules.put(module("mFac", worldId, "势力", "faction", 2000, {field("kind", "类型", "singleSelect", 1, true)}));
  modules.put(module("mLaw", worldId, worlds::kLawModuleName, "rule", 3000, Json::array(), true));
  // Same name and tone as mChar but in w2, so only the world separates them.
  modules.put(module("mOther", otherWorldId, "人物", "character", 1000, Json::array()));

  auto entries = db.table("entries");

  // c1 stores the reference as a plain id, the age as a number and the birth date as a map whose
  // displaySnapshot text the search can match.
  entries.put(makeEntry("c1", "mChar", "艾琳", 50, 1, 1000,
                 {{"rolePosition", "main"}, {"roleHighlighted", true}, {"isFavorite", true},
                  {"tags", {"Hero", "主线"}}, {"summary", "群岛的守望者"},
                  {"fieldValues", {{"affiliation", "f1"}, {"age", 12}, {"temper", {"冷静"}}, {"nickname", "灯塔之女"},
                                   {"born", {{"year", 312}, {"displaySnapshot", "星历312年"}}}}}}));
  // c2 stores the reference as a map holding an id, and an age that is no number.
  entries.put(makeEntry("c2", "mChar", "博恩", 40, 2, 2000,
                 {{"rolePosition", "npc"}, {"tags", {"反派"}},
                  {"fieldValues", {{"affiliation", {{"id", "f1"}}}, {"age", "abc"}, {"secret", "藏宝图"}}}}));
  // c3 stores the reference as a list and the age as numeric text; the query tests find it under
  // the 主要人物 role label alongside c1.
  entries.put(makeEntry("c3", "mChar", "凯拉", 30, 3, 3000,
                 {{"timelineImportance", "primary"}, {"notes", "来自北境"},
                  {"fieldValues", {{"affiliation", {"f2"}}, {"age", "9"}, {"temper", {"暴躁", "冷静"}}}}}));
  entries.put(makeEntry("f1", "mFac", "北方王国", 20, 4, 4000, {{"fieldValues", {{"kind", "王国"}}}}));
  // f2's kind is a list, so a select filter matches either of its elements.
  entries.put(makeEntry("f2", "mFac", "海港商会", 10, 5, 5000, {{"fieldValues", {{"kind", {"商会", "王国"}}}}}));
  entries.put(makeEntry("law1", "mLaw", "艾琳法典", 60, 6, 6000));
  // Same title as c1 but in w2.
  entries.put(makeEntry("o1", "mOther", "艾琳", 70, 7, 7000, {{"worldId", otherWorldId}}));

  auto nodes = db.table("treeNodes");
  // 王都 names 博恩 as its main entry although his node lies in 孤岛; 艾琳 is filed under 边境 below 王都.
  nodes.put(folder("F1", "mChar", "王都", nullptr, 1000, "c2"));
  nodes.put(folder("F2", "mChar", "边境", "F1", 1000));
  nodes.put(folder("F3", "mChar", "孤岛", nullptr, 2000));
  nodes.put(entryNode("n1", "mChar", "c1", "F2"));
  nodes.put(entryNode("n2", "mChar", "c2", "F3"));
  // Damaged data: two faction folders each naming the other as parent.
  nodes.put(folder("X", "mFac", "甲", "Y", 1000));
  nodes.put(folder("Y", "mFac", "乙", "X", 2000));
  // f1 is the only entry filed in the cyclic faction folders; f2 stays uncategorised.
  nodes.put(entryNode("n3", "mFac", "f1", "X"));
}

void EntryListTest::SetUp() { putEntryListWorld(db()); }

// Fills in the fixture world and a limit of 200 unless the JSON names them; the query tests refuse
// a limit of 201.
worlds::EntryListQuery EntryListTest::query(Json json) const {
  if (!json.contains("worldId")) json["worldId"] = worldId;
  if (!json.contains("limit")) json["limit"] = 200;
  return worlds::entryListQueryFromJson(json);
}

// Runs the full list and keeps only the displayed ids, in order.
std::vector<std::string> EntryListTest::ids(const Json& json) {
  return worlds::displayedIds(*worlds::runEntryList(store, query(json)));
}

Json EntryListTest::page(const Json& json) { return worlds::queryEntryList(store, query(json)); }

// Reads the stored record directly; the id must exist.
Json EntryListTest::entry(const std::string& id) { return *db().table("entries").get(id); }

void EntryListTest::putEntry(Json entry) { db().table("entries").put(entry); }

}  // namespace lk::testing
