// The workspace snapshot: what it holds and derives (with the law module hidden or shown), and the
// partial reload: a copy that applies what the named changes bring matches the core's fingerprints,
// while a batch announced by its first record shows up as a fingerprint mismatch.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/common/core_error.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "core/store/world_repository.h"
#include "core/text/js_number.h"
#include "core/worlds/system_modules.h"
#include "core/worlds/workspace_digest.h"
#include "core/worlds/workspace_snapshot.h"
#include "core/worlds/world_library.h"
#include "worlds/worlds_fixture.h"

namespace lk::testing {
namespace {

// The interface's copy of the open world, applying refreshes the way the workspace store does.
struct Copy {
  // The lists hold the records in the snapshot's order; apply() keeps them in that order so they
  // can be compared to a full load.
  std::vector<Json> entries, relations;

  // The copy starts as a plain copy of the snapshot's entries and relations arrays.
  explicit Copy(const Json& snapshot) : entries(snapshot["entries"].begin(), snapshot["entries"].end()),
                                        relations(snapshot["relations"].begin(), snapshot["relations"].end()) {}

  // Every entry named in removedEntryIds or re-sent is dropped first, then each sent entry is
  // inserted at its index, clamped to the current size so an index past the end appends. Inserts
  // follow the refresh list's order, so each index counts the entries already placed. For example,
  // with three entries an updated entry sent at index 0 is removed, then put back at the front.
  void apply(const Json& r) {
    std::set<std::string> gone(r["removedEntryIds"].begin(), r["removedEntryIds"].end());
    for (const auto& u : r["entries"]) gone.insert(u["entry"]["id"].get<std::string>());
    std::erase_if(entries, [&](const Json& e) { return gone.count(e["id"].get<std::string>()) > 0; });
    for (const auto& u : r["entries"]) {
      const auto at = std::min<std::size_t>(u["index"].get<std::size_t>(), entries.size());
      entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), u["entry"]);
    }
    // A scope id removes the relation with that id and every relation whose from or to entry has
    // that id. Sent relations are then inserted by index with the same clamping.
    std::set<std::string> scopes(r["relationScopes"].begin(), r["relationScopes"].end());
    std::erase_if(relations, [&](const Json& x) {
      return scopes.count(x["id"].get<std::string>()) || scopes.count(x.value("fromEntryId", "")) ||
             scopes.count(x.value("toEntryId", ""));
    });
    for (const auto& u : r["relations"]) {
      const auto at = std::min<std::size_t>(u["index"].get<std::size_t>(), relations.size());
      relations.insert(relations.begin() + static_cast<std::ptrdiff_t>(at), u["relation"]);
    }
  }

  // Each entry is reduced to its id, moduleId, updatedAt and sortOrder, with sortOrder formatted
  // as a JS number or left empty when absent or not numeric; relations are reduced to their ids.
  // The result is compared with the fingerprints the core sends.
  Json fingerprints() const {
    std::vector<worlds::EntryHead> heads;
    for (const auto& e : entries) {
      const Json sort = e.value("sortOrder", Json());
      heads.push_back({e["id"], e.value("moduleId", ""), e.value("updatedAt", ""),
                       sort.is_number() ? text::formatJsNumber(sort.get<double>()) : ""});
    }
    std::vector<std::string> ids;
    for (const auto& r : relations) ids.push_back(r["id"]);
    return Json{{"entries", worlds::entryFingerprint(heads)}, {"relations", worlds::relationFingerprint(ids)}};
  }
};

// Each test starts with a world holding person, place and law entries and two relations.
class Workspace : public WorldsTest {
 protected:
  // modules[0] and modules[1] are the 人物 and 地点 modules, going by the default order. The law
  // module is added on top of the seven defaults, making eight. The relations are rel_1 from a to
  // b and rel_2 from b to c.
  void SetUp() override {
    worlds::WorldInput input;
    input.name = "工作区";
    worldId = worlds::WorldLibrary(store).createWorld(input)["id"];
    const auto modules = store::ModuleRepository(store).listByWorld(worldId);
    person = modules[0]["id"];
    place = modules[1]["id"];
    law = worlds::ensureLawSystemModule(store, worldId).module["id"];
    a = addEntry(person, "林雾");
    b = addEntry(person, "伊瑟拉");
    c = addEntry(place, "白塔城");
    lawEntry = addEntry(law, "禁飞令");
    store::RelationRepository(store).create(relation("rel_1", a, b));
    store::RelationRepository(store).create(relation("rel_2", b, c));
  }

  // Entries are created through the repository with no tags, stamped with the fixture clock's
  // current time.
  std::string addEntry(const std::string& moduleId, const std::string& title) {
    const std::string now = clock.clock().now();
    return store::EntryRepository(store).create(Json{{"id", db().newId("entry")},
                                                     {"worldId", worldId},
                                                     {"moduleId", moduleId},
                                                     {"title", title},
                                                     {"tags", Json::array()},
                                                     {"createdAt", now},
                                                     {"updatedAt", now}})["id"];
  }

  Json relation(const std::string& id, const std::string& from, const std::string& to) {
    return Json{{"id", id}, {"worldId", worldId}, {"fromEntryId", from}, {"toEntryId", to}, {"relationType", "相识"}};
  }

  // The full snapshot is produced as text, so it is parsed here before being inspected.
  Json load() { return Json::parse(worlds::loadWorkspaceText(store, worldId)); }
  Json refresh(const std::vector<worlds::WorkspaceChange>& changes) {
    return worlds::refreshWorkspace(store, worldId, changes);
  }
  // Only the law switch is changed; the other stored feature settings are written back as they
  // were.
  void setLaw(bool on) {
    Json settings = (*db().table("worlds").get(worldId))["featureSettings"];
    settings["law"] = on;
    store::WorldRepository(store).updateWorldFeatureSettings(worldId, settings);
  }

  std::string worldId, person, place, law, a, b, c, lawEntry;
};

// With law off, all eight modules and four entries are still sent, but every derived value leaves
// out the law module and lawEntry.
TEST_F(Workspace, TheSnapshotHoldsEverythingAndDerivesOnlyFromVisibleModules) {
  const Json s = load();
  EXPECT_EQ(s["world"]["id"], worldId);
  EXPECT_EQ(s["modules"].size(), 8u);
  ASSERT_EQ(s["entries"].size(), 4u);
  EXPECT_EQ(s["entries"][0]["id"], lawEntry);  // newest first
  EXPECT_EQ(s["relations"].size(), 2u);
  EXPECT_EQ(s["relationCount"], 2);

  const Json& d = s["derived"];
  EXPECT_EQ(d["features"]["law"], false);
  EXPECT_EQ(d["visibleModuleIds"].size(), 7u);
  EXPECT_EQ(d["lawModuleId"], law);
  EXPECT_EQ(d["characterModuleId"], person);
  // 3 because lawEntry is in the hidden law module; recentEntryIds likewise holds only c, b and a,
  // newest first.
  EXPECT_EQ(d["entryCount"], 3);
  EXPECT_EQ(d["moduleCount"], 7);
  EXPECT_EQ(d["recentEntryIds"], Json::array({c, b, a}));
  EXPECT_EQ(d["stats"][0], (Json{{"key", "entries"}, {"label", "设定总数"}, {"value", 3}, {"hint", "最近可继续编辑 3 条"}}));
  EXPECT_EQ(d["stats"][1]["hint"], "7 个默认分类");
  EXPECT_EQ(d["stats"][2]["hint"], "世界网络正在形成");
  EXPECT_EQ(d["stats"][3]["value"], "刚刚");
  EXPECT_EQ(d["stats"][3]["hint"], "继续上次的创作状态");
  const Json& first = d["moduleSummaries"][0];
  EXPECT_EQ(first["name"], "人物");
  EXPECT_EQ(first["entryCount"], 2);
  EXPECT_EQ(first["groupName"], "人物与势力");
  for (const auto& m : d["moduleSummaries"]) EXPECT_NE(m["id"], law);

  // Turning law on makes its module visible, so the counts become 4 entries and 8 modules, and
  // lawEntry leads the recent list.
  setLaw(true);
  const Json shown = load()["derived"];
  EXPECT_EQ(shown["entryCount"], 4);
  EXPECT_EQ(shown["moduleCount"], 8);
  EXPECT_EQ(shown["recentEntryIds"][0], lawEntry);
  EXPECT_EQ(shown["stats"][1]["hint"], "8 个默认分类");
  EXPECT_EQ(shown["moduleSummaries"].size(), 8u);
}

// A world with only its default modules and no entries or relations.
TEST_F(Workspace, AnEmptyWorldSaysSoInItsStats) {
  worlds::WorldInput input;
  input.name = "空";
  const std::string empty = worlds::WorldLibrary(store).createWorld(input)["id"];
  const Json d = Json::parse(worlds::loadWorkspaceText(store, empty))["derived"];
  EXPECT_EQ(d["stats"][0]["hint"], "还没有任何设定");
  EXPECT_EQ(d["stats"][2]["hint"], "还可以继续补充关联");
  // Index 6 is the seventh default module, 规则; this world has no law module, so the summaries are
  // exactly the defaults in order.
  EXPECT_EQ(d["moduleSummaries"][6]["description"], "用于沉淀世界法则、能力边界、社会规则与底层逻辑。");
  EXPECT_EQ(d["recentEntryIds"], Json::array());
}

// Both loading and refreshing a missing world must throw WORLD_NOT_FOUND; FAIL() inside the try
// fires if either returns normally.
TEST_F(Workspace, AMissingWorldIsNotFound) {
  for (const auto& fn : std::vector<std::function<void()>>{
           [&] { worlds::loadWorkspaceText(store, "world_gone"); },
           [&] { worlds::refreshWorkspace(store, "world_gone", {}); }}) {
    try {
      fn();
      FAIL();
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), "WORLD_NOT_FOUND");
    }
  }
}

// Opening sends the same world, modules and derived values as a full load, without the entry and
// relation lists but with their relation count. hasCharacterEntry is true because a and b sit in
// the 人物 module.
TEST_F(Workspace, OpeningTheWorldSendsWhatThePagesShowWithoutEntriesOrRelations) {
  const Json open = worlds::openWorkspace(store, worldId);
  const Json whole = load();
  EXPECT_EQ(open["world"], whole["world"]);
  EXPECT_EQ(open["modules"], whole["modules"]);
  EXPECT_EQ(open["relationCount"], 2);
  EXPECT_FALSE(open.contains("entries"));
  EXPECT_FALSE(open.contains("relations"));
  EXPECT_EQ(open["derived"], whole["derived"]);
  EXPECT_EQ(open["derived"]["hasCharacterEntry"], true);

  worlds::WorldInput input;
  input.name = "无人";
  const std::string bare = worlds::WorldLibrary(store).createWorld(input)["id"];
  const Json empty = worlds::openWorkspace(store, bare);
  EXPECT_EQ(empty["derived"]["hasCharacterEntry"], false);
  EXPECT_EQ(empty["relationCount"], 0);
  try {
    worlds::openWorkspace(store, "world_gone");
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_NOT_FOUND");
  }
}

// All cases run on one world and one Copy, in order, so each builds on the last: rel_3 is made in
// the fourth case and deleted in the fifth. An entry change also sends the relations that touch
// it: a has only rel_1, so that case sends one relation.
TEST_F(Workspace, NamedChangesBringOnlyTheirRecordsAndTheCopyMatches) {
  struct Case {
    std::string name;
    std::function<std::vector<worlds::WorkspaceChange>()> change;
    std::size_t entriesSent, relationsSent;
  };
  const std::vector<Case> cases = {
      {"entry updated",
       [&] {
         store::EntryRepository(store).update(a, {{"summary", "领航员"}});
         return std::vector<worlds::WorkspaceChange>{{"entry", a}};
       },
       1, 1},
      {"entry created",
       [&] { return std::vector<worlds::WorkspaceChange>{{"entry", addEntry(place, "灰港")}}; }, 1, 0},
      {"entry deleted with its relations",
       [&] {
         // b is deleted with its relations, so nothing is sent; the copy drops b and, through the
         // scope b, rel_1 and rel_2.
         store::EntryRepository(store).remove(b);
         return std::vector<worlds::WorkspaceChange>{{"entry", b}};
       },
       0, 0},
      {"outgoing relations replaced",
       [&] {
         // The change is named by the source entry c, so c's outgoing relations are rescoped and
         // the new rel_3 is sent.
         store::RelationRepository(store).replaceOutgoing(c, {relation("rel_3", c, a)});
         return std::vector<worlds::WorkspaceChange>{{"relation", c}};
       },
       0, 1},
      {"one relation deleted",
       [&] {
         // A relation change named by a relation id removes that one relation through the scope.
         store::RelationRepository(store).remove("rel_3");
         return std::vector<worlds::WorkspaceChange>{{"relation", "rel_3"}};
       },
       0, 0},
  };
  Copy copy(load());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No module or world change is named, so the refresh carries no module list.
    const Json r = refresh(c.change());
    EXPECT_EQ(r["entries"].size(), c.entriesSent);
    EXPECT_EQ(r["relations"].size(), c.relationsSent);
    EXPECT_FALSE(r.contains("modules"));
    copy.apply(r);
    // Beyond matching fingerprints, the copy must equal a fresh full load, so the indices must
    // place records exactly where the load places them.
    EXPECT_EQ(copy.fingerprints(), r["fingerprints"]);
    const Json full = load();
    EXPECT_EQ(Json(copy.entries), full["entries"]);
    EXPECT_EQ(Json(copy.relations), full["relations"]);
    EXPECT_EQ(r["derived"], full["derived"]);
  }
}

// Each batch rewrites a, b and c but the refresh names only a. The copy therefore keeps stale
// versions of b and c, and its entry fingerprint differs from the core's.
TEST_F(Workspace, ABatchAnnouncedByItsFirstEntryLeavesTheCopyDetectablyBehind) {
  struct Case {
    std::string name;
    std::function<void()> batch;
  };
  const std::vector<Case> cases = {
      {"tag added to three entries", [&] { store::EntryRepository(store).addTagToEntries({a, b, c}, "主线"); }},
      {"positions rewritten", [&] {
         // Only the sort orders change, which alters the sortOrder part of b's and c's
         // fingerprints.
         store::EntryRepository(store).updateSortOrders({{a, 9000}, {b, 8000}, {c, 7000}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Copy copy(load());
    c.batch();
    // Only a is announced, although the batch touched three entries.
    const Json r = refresh({{"entry", a}});
    copy.apply(r);
    EXPECT_NE(copy.fingerprints()["entries"], r["fingerprints"]["entries"]);
  }
}

// Naming a module and the world sends the full module list and the world record, but no entries,
// since no entry change was named. entryCount is 4 because law is now on.
TEST_F(Workspace, ModuleAndWorldChangesBringTheModuleListAndTheWorld) {
  store::ModuleRepository(store).updateGroup(place, "地理");
  setLaw(true);
  const Json r = refresh({{"module", place}, {"world", worldId}});
  ASSERT_EQ(r["modules"].size(), 8u);
  EXPECT_EQ(r["modules"][1]["groupName"], "地理");
  EXPECT_EQ(r["world"]["featureSettings"]["law"], true);
  EXPECT_EQ(r["derived"]["entryCount"], 4);
  EXPECT_EQ(r["entries"], Json::array());
}

// The input must be an array of objects with a string kind. entityId may be absent, as in the
// world change, but a present one must be a string.
TEST(WorkspaceChanges, AreReadStrictly) {
  EXPECT_EQ(worlds::workspaceChangesFromJson(Json::array({{{"kind", "entry"}, {"entityId", "e1"}}, {{"kind", "world"}}}))
                .size(),
            2u);
  EXPECT_THROW(worlds::workspaceChangesFromJson(Json::object()), CoreError);
  EXPECT_THROW(worlds::workspaceChangesFromJson(Json::array({{{"entityId", "e1"}}})), CoreError);
  EXPECT_THROW(worlds::workspaceChangesFromJson(Json::array({{{"kind", "entry"}, {"entityId", 3}}})), CoreError);
}

TEST(Fingerprints, UseFnv1a) {
  // The published FNV-1a 32-bit vectors; the interface's copy checks itself against the same ones.
  EXPECT_EQ(worlds::fnv1a32(""), 0x811c9dc5u);
  EXPECT_EQ(worlds::fnv1a32("a"), 0xe40c292cu);
  EXPECT_EQ(worlds::fnv1a32("foobar"), 0xbf9cf968u);
}

}  // namespace
}  // namespace lk::testing
