// Career records, faction-like modules, type options, and the drafts' saved form as the graph sees it.
#include <gtest/gtest.h>

#include "core/graph/relation_drafts.h"

namespace lk::testing {
namespace {

Json j(const char* text) { return Json::parse(text); }

// The trimmed type 职业/身份记录 alone makes a career record. Otherwise the relation needs the faction
// category, a role that is not blank, and a career word in its type, where 被任命 also counts. A
// value that is not an object is never one.
TEST(RelationDrafts, CareerRecordsByTypeOrFactionRole) {
  struct Case {
    std::string name;
    Json relation;
    bool want;
  };
  const std::vector<Case> cases = {
      {"the career type", j(R"({"relationType":" 职业/身份记录 "})"), true},
      {"faction role with a career word", j(R"({"relationType":"担任职务","relationTypeCategory":"faction","roleName":"长老"})"), true},
      {"every word counts", j(R"({"relationType":"被任命","relationTypeCategory":"faction","roleName":"x"})"), true},
      {"blank role", j(R"({"relationType":"职位","relationTypeCategory":"faction","roleName":"  "})"), false},
      {"other category", j(R"({"relationType":"职位","relationTypeCategory":"character","roleName":"长老"})"), false},
      {"no career word", j(R"({"relationType":"盟友","relationTypeCategory":"faction","roleName":"长老"})"), false},
      {"not a map", "职业/身份记录", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(graph::isCareerRelation(c.relation), c.want);
  }
}

// A module is faction-like if its colorTone is faction or its name contains 宗门 or 职位. An empty
// object has neither and is not.
TEST(RelationDrafts, FactionLikeModulesByToneOrName) {
  struct Case {
    std::string name;
    Json module;
    bool want;
  };
  const std::vector<Case> cases = {
      {"tone", j(R"({"colorTone":"faction","name":"X"})"), true},
      {"宗门", j(R"({"name":"修真宗门"})"), true},
      {"职位", j(R"({"name":"职位表"})"), true},
      {"place", j(R"({"colorTone":"location","name":"地点"})"), false},
      {"no name", Json::object(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(graph::isFactionLikeModule(c.module), c.want);
  }
}

TEST(RelationDrafts, TypeOptionsOfACategoryInOrder) {
  Json catalog = j(R"([
    {"id":"1","name":"乙","category":"faction","sortOrder":2},
    {"id":"2","name":"甲","category":"faction"},
    {"id":"3","name":"丙","category":"faction","sortOrder":2},
    {"id":"4","name":"停用","category":"faction","sortOrder":0,"enabled":false},
    {"id":"5","name":"通","category":"general"},
    {"id":"6","name":"  ","category":"faction","sortOrder":0}
  ])");
  // Eight more faction types with sortOrder 10 to 17 make the list longer than the quick list.
  for (int i = 0; i < 8; ++i) catalog.push_back({{"id", "f" + std::to_string(i)}, {"name", "类" + std::to_string(i)}, {"category", "faction"}, {"sortOrder", 10 + i}});
  const Json faction = graph::typeOptions(catalog, "faction");
  Json names = Json::array();
  for (const auto& o : faction["options"]) names.push_back(o["name"]);
  // The disabled type, the blank-named one and other categories are left out. Ascending sortOrder
  // puts the ones without a sortOrder last (甲), and the equal sortOrder 2 orders 丙 before 乙.
  EXPECT_EQ(names.dump(), R"(["丙","乙","类0","类1","类2","类3","类4","类5","类6","类7","甲"])");
  EXPECT_EQ(faction["quick"].size(), 8u);
  // The quick list is the first 8 options: 丙, 乙 and 类0 to 类5, so the last is 类5.
  EXPECT_EQ(faction["quick"][7]["name"], "类5");
  EXPECT_EQ(faction["preselect"], "丙");

  const Json empty = graph::typeOptions(catalog, "location");
  EXPECT_TRUE(empty["options"].empty());
  // With no location options, the preselect falls back to the general type 通.
  EXPECT_EQ(empty["preselect"], "通");
  // A catalog that is not an array gives an empty preselect.
  EXPECT_EQ(graph::typeOptions("odd", "general")["preselect"], "");
}

TEST(RelationDrafts, SavedFormDropsIncompleteDraftsAndSortsByContent) {
  const Json drafts = j(R"([
    {"id":"r1","toEntryId":"b","relationType":" 盟友 ","note":"  "},
    {"id":"r2","toEntryId":"  ","relationType":"敌人"},
    {"id":"r3","toEntryId":"a","relationType":"  "},
    {"id":"r4","toEntryId":"a","relationType":"师徒","relationTypeCategory":"character","roleName":" 师父 "}
  ])");
  // r2, with a blank target, and r3, with a blank type, are dropped. r4, whose target is a, sorts
  // before r1, whose target is b.
  const Json saved = graph::normalizeRelationDrafts(drafts);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0]["id"], "r4");
  EXPECT_EQ(saved[0]["roleName"], "师父");
  // Missing fields get defaults: termStatus "unknown" and relationTypeCategory "custom". A note
  // that is blank after trimming is removed.
  EXPECT_EQ(saved[0]["termStatus"], "unknown");
  EXPECT_EQ(saved[1]["relationType"], "盟友");
  EXPECT_EQ(saved[1]["relationTypeCategory"], "custom");
  EXPECT_FALSE(saved[1].contains("note"));
}

}  // namespace
}  // namespace lk::testing
