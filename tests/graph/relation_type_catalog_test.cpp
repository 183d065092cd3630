// The relation type catalogue: normalisation field by field, merging, ensuring, disabling and lookups.
#include <gtest/gtest.h>

#include <set>

#include "core/graph/relation_categories.h"
#include "core/graph/relation_type_builtins.h"
#include "core/graph/relation_type_catalog.h"

namespace lk::testing {
namespace {

using namespace lk::graph;

// Fresh ids a test can predict: "reltype-new-1", "reltype-new-2", …
NewRelationTypeId counter() {
  // Copies of the returned function share one count, and each call of counter() starts again at 1.
  auto n = std::make_shared<int>(0);
  return [n] { return "reltype-new-" + std::to_string(++*n); };
}

// Returns the first item with that name, or null.
const Json* byName(const Json& catalog, const std::string& name) {
  for (const Json& item : catalog) {
    if (item["name"] == name) return &item;
  }
  return nullptr;
}

// Returns the names of one category in catalogue order.
std::vector<std::string> namesOf(const Json& catalog, const std::string& category) {
  std::vector<std::string> out;
  for (const Json& item : catalog) {
    if (item["category"] == category) out.push_back(item["name"]);
  }
  return out;
}

// An empty list and a value that is not a list both give exactly the 29 built-ins, each with its
// own id.
TEST(RelationTypeCatalog, FreshCatalogIsTheBuiltins) {
  const Json fresh = normalizeRelationTypeCatalog(Json::array(), counter());
  ASSERT_EQ(fresh.size(), 29u);
  EXPECT_EQ(fresh, builtinRelationTypes());
  EXPECT_EQ(normalizeRelationTypeCatalog(Json("not a list"), counter()), builtinRelationTypes());
  EXPECT_EQ(fresh[0], Json::parse(R"({"id":"reltype-character-partner","name":"伴侣","category":"character",
    "directional":false,"description":"适合恋人、配偶、同性伴侣或其他亲密关系","sortOrder":10,"enabled":true})"));
  EXPECT_EQ(*byName(fresh, "附庸"), Json::parse(R"({"id":"reltype-faction-vassal","name":"附庸","category":"faction",
    "reverseName":"宗主/上级","directional":true,"sortOrder":30,"enabled":true})"));
  std::set<std::string> ids;
  for (const Json& item : fresh) ids.insert(item["id"]);
  EXPECT_EQ(ids.size(), 29u);
}

TEST(RelationTypeCatalog, NormalisesFieldByField) {
  struct Case {
    const char* name;
    Json list;
    const char* lookup;  // the item to compare
    Json want;           // null: the item must be absent
    std::size_t size;
  };
  // A name matching an earlier item or a built-in, after trimming and ignoring case, merges into
  // it and keeps its id. A built-in match also supplies the direction and, when the item's own
  // reverse name is blank, the reverse name, while unknown fields such as note are kept. A new
  // type is custom and directional unless it says otherwise. An id already held by a built-in or
  // by an earlier item gives way to a fresh one, and the spouse case shows the built-in keeping
  // its own. Items with a missing, blank or non-string name, and items that are not objects, are
  // dropped.
  const Case cases[] = {
      {"a renamed built-in keeps its id and direction and moves to its new group",
       Json::parse(R"([{"name":"  盟友  ","category":"general"}])"), "盟友",
       Json::parse(R"({"name":"盟友","category":"general","id":"reltype-character-ally","directional":false,"enabled":true})"),
       29},
      {"a new type gets a fresh id, custom category and a direction",
       Json::parse(R"([{"name":"守护","sortOrder":5,"note":"kept"}])"), "守护",
       Json::parse(R"({"name":"守护","sortOrder":5,"note":"kept","id":"reltype-new-1","category":"custom","directional":true,"enabled":true})"),
       30},
      {"a blank reverse name falls back to the built-in one",
       Json::parse(R"([{"id":"reltype-character-parent","name":"父母","category":"character","reverseName":"  ","sortOrder":40}])"),
       "父母",
       Json::parse(R"({"id":"reltype-character-parent","name":"父母","category":"character","reverseName":"子女","sortOrder":40,"directional":true,"enabled":true})"),
       29},
      {"an own reverse name is trimmed",
       Json::parse(R"([{"name":"位于","category":"location","reverseName":" 容纳 ","directional":false,"enabled":false}])"),
       "位于",
       Json::parse(R"({"name":"位于","category":"location","reverseName":"容纳","directional":false,"enabled":false,"id":"reltype-location-in"})"),
       29},
      {"a later item of the same key replaces the earlier one and inherits its id",
       Json::parse(R"([{"id":"mine","name":"Guard","category":"general"},{"name":" guard ","category":"faction","directional":false}])"),
       "guard",
       Json::parse(R"({"name":"guard","category":"faction","directional":false,"id":"mine","enabled":true})"), 30},
      {"an unknown category reads as custom",
       Json::parse(R"([{"id":"x","name":"供奉","category":"all"}])"), "供奉",
       Json::parse(R"({"id":"x","name":"供奉","category":"custom","directional":true,"enabled":true})"), 30},
      {"a taken built-in id is given up by the newcomer",
       Json::parse(R"([{"id":"reltype-character-partner","name":"守护","category":"custom"}])"), "守护",
       Json::parse(R"({"id":"reltype-new-1","name":"守护","category":"custom","directional":true,"enabled":true})"), 30},
      {"a built-in keeps its id against an earlier item that carries it",
       Json::parse(R"([{"id":"reltype-character-spouse","name":"伴侣","category":"character","sortOrder":10}])"), "夫妻/配偶",
       Json::parse(R"({"id":"reltype-character-spouse","name":"夫妻/配偶","category":"character","directional":false,
         "description":"不限定性别，可配合称谓字段填写妻子、丈夫、夫夫、妻妻等","sortOrder":20,"enabled":true})"),
       29},
      {"two new items with one id: the second gets a fresh one",
       Json::parse(R"([{"id":"dup","name":"甲"},{"id":"dup","name":"乙"}])"), "乙",
       Json::parse(R"({"id":"reltype-new-1","name":"乙","category":"custom","directional":true,"enabled":true})"), 31},
      {"items without a usable name are dropped",
       Json::parse(R"([{"name":"   "},{"name":5},"守护",null,{"category":"general"}])"), "守护", Json(), 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json got = normalizeRelationTypeCatalog(c.list, counter());
    EXPECT_EQ(got.size(), c.size);
    const Json* item = byName(got, c.lookup);
    if (c.want.is_null()) {
      EXPECT_EQ(item, nullptr);
    } else {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(*item, c.want);
    }
    std::set<std::string> ids;
    for (const Json& i : got) ids.insert(i["id"]);
    EXPECT_EQ(ids.size(), got.size()) << "ids must be unique";
  }
}

// Items sort by category position, then by sortOrder, with 999 for a missing or non-numeric one,
// then by name. So 早 (1) leads the custom group, and 甲 precedes 乙 at 999.
TEST(RelationTypeCatalog, SortsByCategorySortOrderNameAndId) {
  const Json got = normalizeRelationTypeCatalog(Json::parse(R"([
    {"id":"z","name":"乙","category":"custom"},
    {"id":"y","name":"甲","category":"custom"},
    {"id":"w","name":"早","category":"custom","sortOrder":1},
    {"name":"盟友","category":"general"},
    {"name":"仇敌","category":"character","sortOrder":"5"}
  ])"), counter());
  EXPECT_EQ(namesOf(got, "custom"), (std::vector<std::string>{"早", "甲", "乙"}));
  const auto general = namesOf(got, "general");
  EXPECT_EQ(general.back(), "盟友");  // no sortOrder: 999, after 合作 (70)
  const auto character = namesOf(got, "character");
  EXPECT_EQ(character.back(), "仇敌");  // a sortOrder that is no number counts as 999
  EXPECT_EQ(got.front()["category"], "character");
  EXPECT_EQ(got.back()["category"], "custom");
}

TEST(RelationTypeCatalog, ReadsStoredText) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::size_t size;
  };
  // Nothing stored, unparsable text, a non-array and an empty array all fall back to the
  // built-ins; only a real list adds its types.
  const Case cases[] = {
      {"nothing stored", std::nullopt, 29},
      {"unparsable", std::string("[{"), 29},
      {"not an array", std::string(R"({"name":"守护"})"), 29},
      {"empty array", std::string("[]"), 29},
      {"one new type", std::string(R"([{"id":"a","name":"守护"}])"), 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json got = catalogFromStoredText(c.stored, counter());
    EXPECT_EQ(got.size(), c.size);
    EXPECT_EQ(byName(got, "伴侣")->at("id"), "reltype-character-partner");
  }
}

TEST(RelationTypeCatalog, MergesTheTypesInUse) {
  const Json catalog = normalizeRelationTypeCatalog(Json::array(), counter());
  // Once 守护 enters from its first use, trimmed and without a category, as custom, the later
  // faction category does not change it. A built-in such as 朋友 stays as it is, whatever category a
  // relation gives it. Blank and missing types add nothing, so the result is 29 + 2 = 31.
  const std::vector<Json> relations = {
      Json::parse(R"({"relationType":" 守护 "})"),
      Json::parse(R"({"relationType":"守护","relationTypeCategory":"faction"})"),
      Json::parse(R"({"relationType":"供奉","relationTypeCategory":"general"})"),
      Json::parse(R"({"relationType":"朋友","relationTypeCategory":"custom"})"),
      Json::parse(R"({"relationType":"   "})"),
      Json::parse(R"({"note":"no type"})"),
  };
  const Json got = mergeRelationTypesFromRelations(catalog, relations, counter());
  ASSERT_EQ(got.size(), 31u);
  EXPECT_EQ(*byName(got, "守护"),
            Json::parse(R"({"name":"守护","category":"custom","directional":true,"enabled":true,"sortOrder":999,"id":"reltype-new-1"})"));
  EXPECT_EQ(byName(got, "供奉")->at("category"), "general");
  EXPECT_EQ(*byName(got, "朋友"), *byName(catalog, "朋友"));
  // A bare list without the built-ins still keeps the built-in 朋友 as it is.
  const Json fromBare = mergeRelationTypesFromRelations(Json::array(), relations, counter());
  EXPECT_EQ(*byName(fromBare, "朋友"), *byName(catalog, "朋友"));
}

TEST(RelationTypeCatalog, EnsuresAndDisables) {
  const Json catalog = normalizeRelationTypeCatalog(Json::parse(R"([{"name":"朋友","category":"character","enabled":false}])"), counter());
  // A blank name leaves the catalogue unchanged.
  EXPECT_EQ(ensureRelationType(catalog, "  ", "general", counter()), catalog);

  // An existing type, matched after trimming, is re-enabled and moved to the given category in
  // place, so the order of the items stays the same.
  const Json reenabled = ensureRelationType(catalog, " 朋友 ", "general", counter());
  ASSERT_EQ(reenabled.size(), 29u);
  for (std::size_t i = 0; i < catalog.size(); ++i) EXPECT_EQ(reenabled[i]["name"], catalog[i]["name"]) << "order unchanged";
  EXPECT_EQ(byName(reenabled, "朋友")->at("category"), "general");
  EXPECT_EQ(byName(reenabled, "朋友")->at("enabled"), true);

  // An unknown category falls back to custom, and the new type gets sortOrder 999 and the next
  // counter id.
  const Json added = ensureRelationType(catalog, " 守护 ", "weird", counter());
  ASSERT_EQ(added.size(), 30u);
  EXPECT_EQ(*byName(added, "守护"),
            Json::parse(R"({"name":"守护","category":"custom","directional":true,"enabled":true,"sortOrder":999,"id":"reltype-new-1"})"));

  // Names are trimmed; a blank name or one not in the catalogue changes nothing, and no item is
  // removed.
  const Json disabled = disableRelationTypes(added, {"守护", " 伴侣 ", "", "不存在"});
  ASSERT_EQ(disabled.size(), 30u);
  EXPECT_EQ(byName(disabled, "守护")->at("enabled"), false);
  EXPECT_EQ(byName(disabled, "伴侣")->at("enabled"), false);
  EXPECT_EQ(byName(disabled, "家人")->at("enabled"), true);
}

TEST(RelationTypeCatalog, Lookups) {
  const Json catalog = normalizeRelationTypeCatalog(Json::parse(R"([
    {"name":"守护","category":"faction","directional":false,"reverseName":" 被守护 "},
    {"name":"父母","category":"general","directional":false},
    {"name":"Oath","category":"general"}
  ])"), counter());
  struct Case {
    const char* name;
    const char* type;
    bool withCatalog;
    const char* fallback;
    const char* category;
    bool directional;
    std::optional<std::string> reverse;
  };
  // Lookups match the trimmed name regardless of case. A catalogue entry decides category and
  // direction, but a built-in's reverse name survives its change (父母 still reverses to 子女). An
  // unknown type takes the fallback category when it is one, custom otherwise, and counts as
  // directional with no reverse name. Without a catalogue, the built-ins answer.
  const Case cases[] = {
      {"catalogue type", "守护", true, "general", "faction", false, "被守护"},
      {"catalogue type by key", " 守护 ", true, "general", "faction", false, "被守护"},
      {"changed built-in keeps the built-in reverse", "父母", true, "custom", "general", false, "子女"},
      {"case does not matter", "OATH", true, "character", "general", true, std::nullopt},
      {"unknown type: the fallback category", "供奉", true, "location", "location", true, std::nullopt},
      {"unknown fallback reads as custom", "供奉", true, "nonsense", "custom", true, std::nullopt},
      {"no catalogue: built-in category", "位于", false, "custom", "location", true, "包含"},
      {"no catalogue: undirected built-in", "朋友", false, "custom", "character", false, std::nullopt},
      {"no catalogue: unknown name", "守护", false, "general", "general", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json* cat = c.withCatalog ? &catalog : nullptr;
    EXPECT_EQ(resolveRelationTypeCategory(c.type, Json(c.fallback), cat), c.category);
    EXPECT_EQ(isDirectionalRelationType(c.type, cat), c.directional);
    EXPECT_EQ(reverseRelationName(c.type, cat), c.reverse);
  }
}

TEST(RelationTypeCatalog, CategoriesAndFreshIds) {
  struct Case {
    const char* category;
    const char* label;
    int position;
  };
  // Unknown and blank keys read as the custom category at position 5.
  const Case cases[] = {{"character", "人物关系", 1}, {"faction", "势力关系", 2}, {"location", "地点关系", 3},
                        {"general", "通用关系", 4},   {"custom", "自定义", 5},      {"all", "自定义", 5},
                        {"", "自定义", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.category);
    EXPECT_EQ(relationCategoryLabel(c.category), c.label);
    EXPECT_EQ(relationCategoryPosition(c.category), c.position);
  }
  // withAll puts the all entry first, followed by the five categories.
  const Json options = relationCategoryOptions(true);
  ASSERT_EQ(options.size(), 6u);
  EXPECT_EQ(options[0], Json::parse(R"({"key":"all","label":"全部分类","description":"显示所有关系分类"})"));
  EXPECT_EQ(options[5]["description"], "暂未归类或用户自定义的关系类型");

  // "reltype-" and a UUID version 4: 8-4-4-4-12 lower-case hex digits, version 4, variant 8 to b.
  const std::string a = newRelationTypeId();
  ASSERT_EQ(a.size(), 8u + 36u) << a;
  EXPECT_EQ(a.substr(0, 8), "reltype-");
  const std::string uuid = a.substr(8);
  for (std::size_t i = 0; i < uuid.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(uuid[i], '-') << a;
    } else {
      EXPECT_TRUE((uuid[i] >= '0' && uuid[i] <= '9') || (uuid[i] >= 'a' && uuid[i] <= 'f')) << a;
    }
  }
  EXPECT_EQ(uuid[14], '4') << a;
  EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << a;
  // Two calls give different ids.
  EXPECT_NE(a, newRelationTypeId());
}

}  // namespace
}  // namespace lk::testing
