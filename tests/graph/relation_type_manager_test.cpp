// The graph's relation type manager: adding to its working copy, and saving the copy (texts trimmed,
// positions given, nameless rows dropped, ids kept unique when a built-in is renamed), refused saves
// leaving the stored catalogue as it was; and the same over the RPC router.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "core/common/core_error.h"
#include "core/graph/relation_type_builtins.h"
#include "core/graph/relation_type_manager.h"
#include "core/graph/relation_type_store.h"
#include "graph/relation_graph_fixture.h"
#include "server/app_context.h"
#include "server/rpc_router.h"

namespace lk::testing {
namespace {

graph::NewRelationTypeId counter() {
  auto n = std::make_shared<int>(0);
  return [n] { return "reltype-new-" + std::to_string(++*n); };
}

const Json* named(const Json& catalog, const std::string& name) {
  for (const auto& t : catalog) {
    if (t["name"] == name) return &t;
  }
  return nullptr;
}

// Each case starts from its own catalogue and gets a fresh id source from counter(), so the first
// new type in any case is always given "reltype-new-1".
TEST(RelationTypeManager, AddingToTheWorkingCopy) {
  const Json copy = graph::builtinRelationTypes();
  // size is the item count expected after the add, check empty means the result must equal the
  // start unchanged, and want holds only the fields compared.
  struct Case {
    std::string name;
    std::string typed, category;
    std::size_t size;
    std::string check;  // name whose item is looked at
    Json want;          // {category, enabled, id?}
  };
  // Start for the re-enable case: the built-ins with 盟友 switched off, so adding " 盟友 " must turn
  // that row back on rather than append a second one.
  Json disabled = copy;
  for (auto& t : disabled) {
    if (t["name"] == "盟友") t["enabled"] = false;
  }
  // Counts: 29 built-ins. A blank name and an existing name keep 29, and a new name makes 30. A
  // new type gets sortOrder 999 and directional true, and the unknown category "sky" is stored as
  // "custom".
  const std::vector<std::pair<Case, Json>> cases = {
      {{"a blank name changes nothing", "  ", "general", 29, "", nullptr}, copy},
      {{"an existing key is enabled again in the category", " 盟友 ", "faction", 29, "盟友",
        {{"category", "faction"}, {"enabled", true}, {"id", "reltype-character-ally"}}},
       disabled},
      {{"a new name is appended", " 守护 ", "general", 30, "守护",
        {{"category", "general"}, {"enabled", true}, {"id", "reltype-new-1"}, {"sortOrder", 999}, {"directional", true}}},
       copy},
      {{"an unknown category reads as custom", "供奉", "sky", 30, "供奉", {{"category", "custom"}}}, copy},
  };
  for (const auto& [c, start] : cases) {
    SCOPED_TRACE(c.name);
    const Json out = graph::managerAddType(start, c.typed, c.category, counter());
    EXPECT_EQ(out.size(), c.size);
    // An empty check stands for "nothing changed": the output must equal its starting catalogue
    // field for field.
    if (c.check.empty()) {
      EXPECT_EQ(out, start);
      continue;
    }
    const Json* item = named(out, c.check);
    ASSERT_NE(item, nullptr);
    // Only the keys listed in want are compared, so the unknown-category case checks its category
    // alone.
    for (auto it = c.want.begin(); it != c.want.end(); ++it) EXPECT_EQ((*item)[it.key()], it.value()) << it.key();
  }
  EXPECT_EQ(graph::managerAddType(copy, "守护", "general", counter()).back()["name"], "守护") << "appended at the end";
  // The id is "reltype-", the given number, a dash, then six digits or lowercase letters; the
  // regex checks only that shape, not which characters were drawn.
  EXPECT_TRUE(std::regex_match(graph::managerTypeId(1767225600123), std::regex("reltype-1767225600123-[0-9a-z]{6}")));
}

TEST_F(RelationGraphTest, SavingTheCopyRenamesTrimsAndKeepsIdsUnique) {
  // A fresh fixture world has no stored row, so this reads the built-ins as the working copy.
  Json copy = graph::RelationTypeCatalogStore(*store).read(worldId);
  for (auto& t : copy) {
    // Renaming a built-in keeps its id in the copy. The save must then give the renamed row a new
    // id and bring 朋友 back under its own id.
    if (t["name"] == "朋友") t["name"] = " 好友 ";
    if (t["name"] == "父母") {
      // A reverse name of spaces trims to empty and falls back to the built-in's, while the
      // description is trimmed.
      t["reverseName"] = "  ";
      t["description"] = " 生养之恩 ";
    }
  }
  // These two rows share "reltype-x", so the save must give one of them another id. The row after
  // them has a blank name and is dropped.
  copy.push_back({{"id", "reltype-x"}, {"name", " 守护 "}, {"category", "general"}, {"reverseName", " 被守护 "}});
  copy.push_back({{"id", "reltype-x"}, {"name", "供奉"}, {"category", "general"}});
  copy.push_back({{"id", "reltype-y"}, {"name", "   "}, {"category", "general"}});
  const Json saved = graph::saveManagedCatalog(*store, worldId, copy, counter());
  EXPECT_EQ(saved, graph::RelationTypeCatalogStore(*store).read(worldId)) << "what is answered is what is stored";

  const Json* renamed = named(saved, "好友");
  const Json* builtin = named(saved, "朋友");
  ASSERT_NE(renamed, nullptr);
  ASSERT_NE(builtin, nullptr) << "a built-in never disappears";
  EXPECT_EQ((*builtin)["id"], "reltype-character-friend");
  EXPECT_NE((*renamed)["id"], "reltype-character-friend") << "the renamed row no longer shares the built-in's id";
  std::set<std::string> ids;
  // set::insert reports false on a repeated id, and the dump shows which row repeated it.
  for (const auto& t : saved) EXPECT_TRUE(ids.insert(t["id"].get<std::string>()).second) << t.dump();

  const Json* parent = named(saved, "父母");
  EXPECT_EQ((*parent)["description"], "生养之恩");
  EXPECT_EQ((*parent)["reverseName"], "子女") << "an emptied reverse name falls back to the built-in's";
  const Json* guard = named(saved, "守护");
  EXPECT_EQ((*guard)["reverseName"], "被守护");
  // The copy holds the 29 built-ins, with 朋友 renamed in place, followed by 守护, so 守护 is the 30th
  // item.
  EXPECT_EQ((*guard)["sortOrder"], 30) << "its 1-based position in the copy";
  EXPECT_NE((*named(saved, "供奉"))["id"], (*guard)["id"]);
  EXPECT_EQ(saved.size(), 32u) << "29 built-ins, 好友, 守护, 供奉; the nameless row is dropped";
}

TEST_F(RelationGraphTest, RefusedSavesStoreNothing) {
  Json copy = graph::managerAddType(graph::builtinRelationTypes(), "守护", "general", counter());
  // Seeds a real stored row, so each refusal can be compared against a stored value rather than an
  // absent one.
  graph::saveManagedCatalog(*store, worldId, copy, counter());
  const std::string before = stored("SELECT value FROM devicePreferences");
  Json tooLong = copy;
  // A 300-character name is past the name bound.
  tooLong.push_back({{"name", std::string(300, 'x')}});
  Json wrongKind = copy;
  // "enabled" is given as text, not true or false.
  wrongKind.push_back({{"name", "供奉"}, {"enabled", "yes"}});
  const std::vector<std::tuple<std::string, std::string, Json, std::string>> cases = {
      {"a world that is not stored", "world_none", copy, "WORLD_NOT_FOUND"},
      {"a name past its bound", worldId, tooLong, "INVALID_ARGUMENT"},
      {"a flag of the wrong kind", worldId, wrongKind, "INVALID_ARGUMENT"},
      {"no list", worldId, Json::object(), "INVALID_ARGUMENT"},
  };
  for (const auto& [name, world, list, code] : cases) {
    SCOPED_TRACE(name);
    try {
      graph::saveManagedCatalog(*store, world, list, counter());
      ADD_FAILURE() << "saved";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), code);
    }
    // The value and the row count both stay the same, so a refusal neither rewrites the row nor
    // adds a second one.
    EXPECT_EQ(stored("SELECT value FROM devicePreferences"), before);
    EXPECT_EQ(stored("SELECT count(*) FROM devicePreferences"), "1");
  }
}

TEST(RelationGraphRpc, OperationsAndTheirRefusals) {
  server::AppContext app{server::ServerConfig{}};
  server::RpcRouter router{app};
  struct Case {
    const char* name;
    const char* op;
    Json args;
    int status;
    const char* pointer;
    Json want;
  };
  const Case cases[] = {
      {"the manager adds to a copy", "addType", {{"catalog", Json::array()}, {"name", "守护"}, {"category", "general"}}, 200,
       "/result/0/name", "守护"},
      {"a name past its bound", "addType",
       {{"catalog", Json::array()}, {"name", std::string(300, 'x')}, {"category", "general"}}, 400, "/error/code",
       "INVALID_ARGUMENT"},
      {"a graph of no stored world", "view", {{"worldId", "world_none"}}, 422, "/error/code", "WORLD_NOT_FOUND"},
      {"a query outside its choices", "view", {{"worldId", "world_none"}, {"query", {{"noise", "loud"}}}}, 400,
       "/error/code", "INVALID_ARGUMENT"},
      {"saving for no stored world", "saveTypes", {{"worldId", "world_none"}, {"catalog", Json::array()}}, 422,
       "/error/code", "WORLD_NOT_FOUND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The op is prefixed with "relationGraph.", and the args are sent as JSON text, as a client
    // would send them.
    const auto res = router.call(std::string("relationGraph.") + c.op, text::jsonStringify(c.args));
    // value() with a null default makes a missing field compare as null and fail, rather than
    // throw.
    EXPECT_EQ(res.body.value(Json::json_pointer(c.pointer), Json()), c.want) << res.body.dump();
    EXPECT_EQ(res.status, c.status) << res.body.dump();
  }
}

}  // namespace
}  // namespace lk::testing
