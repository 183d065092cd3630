// What the relation type catalogue refuses to store: catalogues of worlds that are not stored, items
// of the wrong kinds, and lists or texts past their bounds. A refusal stores nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/common/core_error.h"
#include "core/graph/relation_type_builtins.h"
#include "core/graph/relation_type_input.h"
#include "core/graph/relation_type_store.h"
#include "core/store/database.h"

namespace lk::testing {
namespace {

using namespace lk::graph;

// Each call returns an id source with its own counter. Copies of it share that counter through the
// shared_ptr, so ids run "reltype-t-1", "reltype-t-2", and so on.
NewRelationTypeId numbered() {
  auto n = std::make_shared<int>(0);
  return [n] { return "reltype-t-" + std::to_string(++*n); };
}

// Gives n items named "类型0", "类型1", …, each with only a name, so every other field takes its
// default. They are used to reach the list bound.
Json items(std::size_t n) {
  Json out = Json::array();
  for (std::size_t i = 0; i < n; ++i) out.push_back({{"name", "类型" + std::to_string(i)}});
  return out;
}

class RelationTypeRefusalTest : public ::testing::Test {
 protected:
  // World "w" is put straight into the worlds table, so changes for "w" pass the world check,
  // while "w_gone" never exists.
  void SetUp() override { db().table("worlds").put({{"id", "w"}, {"name", "世界"}}); }

  store::Database& db() { return *store.database(); }
  // Joins key, worldId and value of every row in key order, so any change to any catalogue row
  // shows as a different string.
  std::string storedRows() {
    std::string out;
    auto s = db().connection().prepare("SELECT key, worldId, value FROM devicePreferences ORDER BY key");
    while (s.step()) out += std::string(s.text(0)) + "|" + std::string(s.text(1)) + "|" + std::string(s.text(2)) + "\n";
    return out;
  }

  // store is declared before catalogs, so it is built first and already exists when catalogs is
  // constructed from it.
  store::Store store{store::Database::openMemory()};
  RelationTypeCatalogStore catalogs{store, numbered()};
};

TEST_F(RelationTypeRefusalTest, RefusalsNameTheirCauseAndStoreNothing) {
  struct Case {
    std::string name;
    std::function<void()> op;
    std::string code;
    // find("") returns 0, so an empty message matches any text and only the code is checked.
    std::string message;  // a part of the message, or ""
  };
  // Seeds a stored row that every refused case must leave as it is.
  catalogs.write("w", Json::parse(R"([{"name":"守护"}])"));
  const std::string longName(201, 'x');
  // Items are counted from 1 in messages, so the second item's bad sortOrder is reported as
  // "Relation type 2". The bounds checked are 200 characters for a label, 4000 for a description
  // and 2000 items for a list.
  const std::vector<Case> cases = {
      {"write for a world that is gone", [&] { catalogs.write("w_gone", items(1)); }, "WORLD_NOT_FOUND", "w_gone"},
      {"write for a blank world id", [&] { catalogs.write(" ", items(1)); }, "WORLD_NOT_FOUND", ""},
      {"ensure for a world that is gone", [&] { catalogs.ensure("w_gone", "供奉", "general"); }, "WORLD_NOT_FOUND", ""},
      {"disable for a world that is gone", [&] { catalogs.disable("w_gone", {"伴侣"}); }, "WORLD_NOT_FOUND", ""},
      {"a list that is not one", [&] { catalogs.write("w", Json::object()); }, "INVALID_ARGUMENT", "must be a list"},
      {"an item that is not an object", [&] { catalogs.write("w", Json::array({"守护"})); }, "INVALID_ARGUMENT",
       "Relation type 1 must be an object"},
      {"a text position", [&] { catalogs.write("w", Json::parse(R"([{"name":"a"},{"name":"b","sortOrder":"3"}])")); },
       "INVALID_ARGUMENT", "Relation type 2's sortOrder must be a number"},
      {"a numeric name", [&] { catalogs.write("w", Json::parse(R"([{"name":5}])")); }, "INVALID_ARGUMENT", "name"},
      {"a numeric id", [&] { catalogs.write("w", Json::parse(R"([{"name":"a","id":5}])")); }, "INVALID_ARGUMENT", "id"},
      {"a numeric category", [&] { catalogs.write("w", Json::parse(R"([{"name":"a","category":1}])")); },
       "INVALID_ARGUMENT", "category"},
      {"a listed reverse name", [&] { catalogs.write("w", Json::parse(R"([{"name":"a","reverseName":["b"]}])")); },
       "INVALID_ARGUMENT", "reverseName"},
      {"a numeric description", [&] { catalogs.write("w", Json::parse(R"([{"name":"a","description":7}])")); },
       "INVALID_ARGUMENT", "description"},
      {"a text direction", [&] { catalogs.write("w", Json::parse(R"([{"name":"a","directional":"yes"}])")); },
       "INVALID_ARGUMENT", "directional must be true or false"},
      {"a numeric switch", [&] { catalogs.write("w", Json::parse(R"([{"name":"a","enabled":1}])")); },
       "INVALID_ARGUMENT", "enabled"},
      {"a name past a label", [&] { catalogs.write("w", Json::array({{{"name", longName}}})); }, "INVALID_ARGUMENT",
       "longer than 200 characters"},
      {"a description past its bound",
       [&] { catalogs.write("w", Json::array({{{"name", "a"}, {"description", std::string(4001, 'x')}}})); },
       "INVALID_ARGUMENT", "longer than 4000 characters"},
      {"too many items", [&] { catalogs.write("w", items(kMaxRelationTypes + 1)); }, "INVALID_ARGUMENT",
       "more than 2000 items"},
      {"a bad list without a world is refused too", [&] { catalogs.write("", Json::array({1})); }, "INVALID_ARGUMENT", ""},
      {"ensure a name past a label", [&] { catalogs.ensure("w", longName, "general"); }, "INVALID_ARGUMENT", "name"},
      {"ensure a category past a label", [&] { catalogs.ensure("w", "供奉", longName); }, "INVALID_ARGUMENT",
       "category"},
      {"disable a name past a label", [&] { catalogs.disable("w", {"伴侣", longName}); }, "INVALID_ARGUMENT", ""},
      {"disable too many names", [&] { catalogs.disable("w", std::vector<std::string>(kMaxRelationTypes + 1, "伴侣")); },
       "INVALID_ARGUMENT", "more than 2000 items"},
  };
  // One snapshot is taken before the loop, so each case is held to the state before any of them
  // ran.
  const std::string before = storedRows();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.op();
      ADD_FAILURE() << "no error";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), c.code) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(storedRows(), before);
  }
}

TEST_F(RelationTypeRefusalTest, WhatIsWithinTheBoundsIsStored) {
  // Null reads as absent; a list at the cap and texts at their bounds pass.
  const Json written = catalogs.write(
      "w", Json::parse(R"([{"name":"守望","reverseName":null,"sortOrder":null,"enabled":null,"description":null}])"));
  EXPECT_EQ(catalogs.read("w"), written);
  // None of the generated names matches a built-in, so the stored list is the kMaxRelationTypes
  // new items plus all the built-ins.
  ASSERT_EQ(catalogs.write("w", items(kMaxRelationTypes)).size(), kMaxRelationTypes + builtinRelationTypes().size());
  // Exactly 200 characters is at the label bound and passes.
  const std::string atBound(200, 'x');
  const Json ensured = catalogs.ensure("w", atBound, "general");
  EXPECT_TRUE(ensured == catalogs.read("w")) << "stored";
  const Json disabled = catalogs.disable("w", {atBound});
  EXPECT_TRUE(disabled == catalogs.read("w")) << "stored";
  // Disabling only flips a flag, so the count stays the same as after ensure.
  EXPECT_EQ(disabled.size(), ensured.size());
}

TEST_F(RelationTypeRefusalTest, MergingOnLoadKeepsNothingForAWorldThatIsGone) {
  const Json relation = {{"id", "r"}, {"worldId", "w_gone"}, {"relationType", "守护"}};
  // A world that is not stored is not refused here: merging returns the built-ins plus 守护 but
  // writes no row, unlike write, ensure and disable.
  const Json merged = catalogs.mergeFromRelations("w_gone", {relation});
  EXPECT_EQ(merged.size(), builtinRelationTypes().size() + 1);
  EXPECT_EQ(storedRows(), "");
  EXPECT_EQ(catalogs.read("w_gone"), builtinRelationTypes());
  // Without a world id nothing is stored either, and nothing is refused.
  EXPECT_EQ(catalogs.write("", items(1)).size(), builtinRelationTypes().size() + 1);
  EXPECT_EQ(catalogs.ensure("", "供奉", "general").size(), builtinRelationTypes().size() + 1);
  EXPECT_EQ(storedRows(), "");
}

}  // namespace
}  // namespace lk::testing
