// The graph's kept rows after writes: after every kind of write (entries and relations made, changed,
// moved and deleted, field references set, modules changed, a rolled-back transaction read in between,
// a refused write, a commit of another connection) the answer equals the one a fresh connection reads
// from the file, and only the writes that must read the world whole do so.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/graph/relation_graph_cache.h"
#include "core/graph/relation_graph_view.h"
#include "core/graph/relation_type_store.h"
#include "core/store/entry_repository.h"
#include "core/store/module_repository.h"
#include "core/store/relation_repository.h"
#include "graph/relation_graph_fixture.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

std::unique_ptr<store::Store> fileStore(const TempDir& dir) {
  return std::make_unique<store::Store>(dir.path() / "world.db");
}

// The folder comes first so that the world's file exists before the fixture writes into it.
struct WithFolder {
  TempDir dir_;
};

class RelationGraphCache : private WithFolder, public RelationGraphTest {
 protected:
  RelationGraphCache() : RelationGraphTest(fileStore(dir_)) {}

  void SetUp() override {
    f1 = entry("势力", "潮汐议会", 8);
    f2 = entry("势力", "灰帆商会", 7, {{"notes", "走私账本"}});
    a = entry("人物", "林雾", 10, {{"summary", "港口的向导"}, {"tags", {"Hero"}}, {"fieldValues", {{"faction", {f1}}}}});
    b = entry("人物", "白鸦", 9);
    l = entry("地点", "雾港", 6);
    friends = relate(a, b, "朋友");
    relate(b, l, "居住", {{"note", "旧港口"}});
    relate(f1, f2, "敌对", {{"fromRoleLabel", "宿敌"}});
    // Readers opened before the steps, so that opening them is not a commit the kept rows see.
    reference = fileStore(dir_);
    other = fileStore(dir_);
  }

  // The answers of this connection (kept rows) and of the reference connection, which reads the world
  // whole after every commit of ours.
  void expectSameAnswers(const std::string& step) {
    for (const Json& q : {Json::object(), Json{{"noise", "full"}, {"range", "all"}}, Json{{"search", "港"}},
                          Json{{"search", "hero"}, {"range", "all"}}, Json{{"noise", "focus"}, {"selectedId", a}}}) {
      SCOPED_TRACE(step + " " + q.dump());
      const Json kept = view(q);
      const Json fresh = graph::relationGraphView(*reference, query(q));
      EXPECT_EQ(kept.dump(), fresh.dump());
    }
  }

  std::unique_ptr<store::Store> reference, other;
  std::string a, b, f1, f2, l, friends;
};

struct Step {
  const char* name;
  std::function<void()> write;
  bool readsWhole;
};

TEST_F(RelationGraphCache, AnswersAfterWritesEqualAFreshRead) {
  std::string port;
  std::string lived;
  const std::vector<Step> steps = {
      {"an entry made", [&] { port = entry("地点", "新港", 20, {{"tags", {"Harbor"}}}); }, false},
      {"a relation made", [&] { lived = relate(port, l, "接壤"); }, false},
      {"the catalogue puts a type in use in another category (no row of the world written)",
       [&] { graph::RelationTypeCatalogStore(*store).ensure(worldId, "朋友", "faction"); }, false},
      {"a title changed (reorders the field references)",
       [&] { store::EntryRepository(*store).update(b, {{"title", "阿鸦"}}); }, false},
      {"a reference field set",
       [&] {
         store::EntryRepository(*store).update(b, {{"fieldValues", {{"faction", f2}}}});
       },
       false},
      {"a stored relation repeating a field reference",
       [&] { relate(b, f2, "所属势力"); }, false},
      {"a relation's type changed",
       [&] {
         store::RelationRepository(*store).update(friends, {{"relationType", "同门"}, {"note", "港口旧识"}});
       },
       false},
      {"an entry of a module without reference fields retitled (it moves first; the field references are "
       "kept and placed anew)",
       [&] { store::EntryRepository(*store).update(f1, {{"title", "潮汐之会"}}); }, false},
      {"an entry moved to another module (written as an import writes it)",
       [&] {
         auto entries = store->database()->table("entries");
         Json moved = entries.get(port).value();
         moved["moduleId"] = moduleOf.at("势力");
         entries.put(moved);
       },
       false},
      {"a relation deleted", [&] { store::RelationRepository(*store).remove(lived); }, false},
      {"an entry deleted with its relations",
       [&] { store::EntryRepository(*store).remove(l); }, false},
      {"a module renamed",
       [&] { store::ModuleRepository(*store).update(moduleOf.at("人物"), {{"name", "角色"}}); },
       false},
      {"a rolled-back transaction read in between",
       [&] {
         try {
           store->database()->transaction([&] {
             store::EntryRepository(*store).update(a, {{"title", "不该留下"}});
             relate(a, f2, "不该留下");
             const std::string inside = view({{"noise", "full"}, {"range", "all"}}).dump();
             EXPECT_NE(inside.find("不该留下"), std::string::npos) << "the open transaction is read while it is open";
             throw std::runtime_error("rolled back");
           });
         } catch (const std::runtime_error&) {
         }
       },
       false},
      {"a refused write",
       [&] {
         EXPECT_ANY_THROW(store::RelationRepository(*store).create(
             {{"id", "rel_missing"}, {"worldId", worldId}, {"fromEntryId", a}, {"toEntryId", "entry_missing"},
              {"relationType", "朋友"}, {"createdAt", "2026-01-01T00:00:00.000Z"}}));
       },
       false},
      {"a write through another connection",
       [&] { store::EntryRepository(*other).update(f1, {{"title", "潮汐议会改"}}); }, true},
      {"a module losing its reference field",
       [&] { store::ModuleRepository(*store).update(moduleOf.at("人物"), {{"fields", Json::array()}}); },
       true},
  };
  expectSameAnswers("before any write");
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const auto before = graph::graphSourceWholeReads(*store);
    step.write();
    view();
    EXPECT_EQ(graph::graphSourceWholeReads(*store) - before, step.readsWhole ? 1u : 0u);
    expectSameAnswers(step.name);
  }
  const Json last = view({{"noise", "full"}, {"range", "all"}});
  // 人物 first: 阿鸦 (同门 and the stored 所属势力) before 林雾 (同门 only, its field reference gone with
  // the field); then 势力 by degree: 灰帆商会 (敌对, 所属势力), 潮汐议会改 (敌对), 新港 (moved there, no
  // relation left once 雾港 was deleted).
  EXPECT_EQ(nodeTitles(last), (std::vector<std::string>{"阿鸦", "林雾", "灰帆商会", "潮汐议会改", "新港"}))
      << "the steps' own effects";
}

}  // namespace
}  // namespace lk::testing
