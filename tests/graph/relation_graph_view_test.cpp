// The relation graph model over a small world on a real SQLite database: the order of the pipeline
// (field references deduplicated before any filter, filters, shown entries, noise caps in entry order,
// the drawing's own degrees, node order), the side panel, the relation tree, the texts and the
// catalogue merge.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/graph/relation_graph_view.h"
#include "core/graph/relation_type_store.h"
#include "core/store/entry_repository.h"
#include "core/store/relation_repository.h"
#include "graph/relation_graph_fixture.h"

namespace lk::testing {
namespace {

// A fixed world for the pipeline tests: two factions, two people, one place, five stored
// relations, and a faction field on both people that points at 潮汐议会.
class RelationGraphPipeline : public RelationGraphTest {
 protected:
  // The minutes set the entry order, newest first: 林雾 (10), 白鸦 (9), 潮汐议会 (8), 灰帆商会 (7), 雾港 (6).
  void SetUp() override {
    f1 = entry("势力", "潮汐议会", 8);
    f2 = entry("势力", "灰帆商会", 7, {{"notes", "走私账本"}});
    // 林雾's faction field holds a list and 白鸦's holds a bare id; each yields a field reference to
    // 潮汐议会. The stored relation below repeats 林雾's, so the first case keeps only 白鸦's reference.
    a = entry("人物", "林雾", 10, {{"summary", "港口的向导"}, {"tags", {"Hero"}}, {"fieldValues", {{"faction", {f1}}}}});
    b = entry("人物", "白鸦", 9, {{"fieldValues", {{"faction", f1}}}});
    l = entry("地点", "雾港", 6);
    // The type is written with spaces, yet the first case treats it as the same relation as the
    // reference's 所属势力; the catalogue has no such type, so the legend counts it as custom.
    relate(a, f1, " 所属势力 ");
    relate(a, b, "朋友");
    relate(b, f2, "隶属于", {{"note", "旧账"}});
    relate(f1, f2, "敌对", {{"fromRoleLabel", "宿敌"}});
    // An explicit category: 守护 counts under 地点关系 in the legend, and the catalogue merge files it
    // as location.
    relate(f2, l, "守护", {{"relationTypeCategory", "location"}});
  }
  std::string a, b, f1, f2, l;
};

// Node order in these cases runs by module (people, factions, places), then by degree within the
// drawing, highest first, then by title. With every edge, 白鸦 (3) precedes 林雾 (2); with stored
// relations only, 灰帆商会 (3) precedes 潮汐议会 (2).
TEST_F(RelationGraphPipeline, FiltersShownEntriesNoiseAndOrderAsATable) {
  struct Case {
    std::string name;
    Json query;
    std::vector<std::string> nodes;
    std::vector<std::string> edges;
    std::string hidden;  // "hidden nodes/hidden edges"
    std::string type;
  };
  // The five stored relations in the order they were written, then the one field reference that
  // survives deduplication.
  const std::vector<std::string> everyEdge = {"林雾→潮汐议会 所属势力", "林雾→白鸦 朋友",   "白鸦→灰帆商会 隶属于",
                                              "潮汐议会→灰帆商会 敌对", "灰帆商会→雾港 守护", "白鸦→潮汐议会 所属势力"};
  // The reference-only case shows that deduplication runs before the source filter, because 林雾's
  // dropped reference does not return. A match in an entry's notes shows that entry only as an
  // isolated node, while a match in a summary keeps the entry's relations; role labels and
  // relation notes select the relation itself. Focus on 灰帆商会 hides 林雾 and its two edges (1/2).
  // Focus on 林雾 while it lies outside the module keeps only its shown neighbour 潮汐议会 and hides
  // 灰帆商会 with 敌对 (1/1).
  const std::vector<Case> cases = {
      {"the reference repeating a stored relation is dropped, the other kept", Json::object(),
       {"白鸦", "林雾", "潮汐议会", "灰帆商会", "雾港"}, everyEdge, "0/0", "all"},
      {"stored relations only", {{"source", "manual"}}, {"白鸦", "林雾", "灰帆商会", "潮汐议会", "雾港"},
       {everyEdge.begin(), everyEdge.begin() + 5}, "0/0", "all"},
      {"field references only", {{"source", "reference"}}, {"白鸦", "潮汐议会"}, {"白鸦→潮汐议会 所属势力"}, "0/0", "all"},
      {"one category", {{"category", "faction"}}, {"白鸦", "灰帆商会", "潮汐议会"},
       {"白鸦→灰帆商会 隶属于", "潮汐议会→灰帆商会 敌对"}, "0/0", "all"},
      {"a category and one of its types", {{"category", "faction"}, {"type", "敌对"}}, {"潮汐议会", "灰帆商会"},
       {"潮汐议会→灰帆商会 敌对"}, "0/0", "敌对"},
      {"a type the category lacks reads as all types", {{"category", "character"}, {"type", "敌对"}}, {"白鸦", "林雾"},
       {"林雾→白鸦 朋友"}, "0/0", "all"},
      {"a module with its related entries", {{"moduleId", "module_location"}}, {"灰帆商会", "雾港"},
       {"灰帆商会→雾港 守护"}, "0/0", "all"},
      {"a module alone", {{"moduleId", "module_location"}, {"scope", "module"}}, {"雾港"}, {}, "0/0", "all"},
      {"isolated entries of a module alone", {{"moduleId", "module_faction"}, {"scope", "module"}, {"source", "reference"}, {"range", "all"}},
       {"潮汐议会", "灰帆商会"}, {}, "0/0", "all"},
      {"a search in notes shows no linked entry", {{"search", "走私"}}, {}, {}, "0/0", "all"},
      {"a search in notes with isolated entries", {{"search", " 走私 "}, {"range", "all"}}, {"灰帆商会"}, {}, "0/0", "all"},
      {"a search in tags ignores letter case", {{"search", "HERO"}, {"range", "all"}}, {"林雾"}, {}, "0/0", "all"},
      {"a search in a role label", {{"search", "宿敌"}}, {"潮汐议会", "灰帆商会"}, {"潮汐议会→灰帆商会 敌对"}, "0/0", "all"},
      {"a search in a relation note", {{"search", "旧账"}}, {"白鸦", "灰帆商会"}, {"白鸦→灰帆商会 隶属于"}, "0/0", "all"},
      {"a search in a summary keeps the entry's relations", {{"search", "向导"}}, {"林雾", "白鸦", "潮汐议会"},
       {"林雾→潮汐议会 所属势力", "林雾→白鸦 朋友"}, "0/0", "all"},
      {"focus around a selection", {{"noise", "focus"}, {"selectedId", f2}}, {"白鸦", "灰帆商会", "潮汐议会", "雾港"},
       {"白鸦→灰帆商会 隶属于", "潮汐议会→灰帆商会 敌对", "灰帆商会→雾港 守护", "白鸦→潮汐议会 所属势力"}, "1/2", "all"},
      {"focus around a selection that is not shown keeps its shown neighbours",
       {{"noise", "focus"}, {"selectedId", a}, {"moduleId", "module_faction"}, {"scope", "module"}}, {"潮汐议会"}, {},
       "1/1", "all"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json v = view(c.query);
    EXPECT_EQ(nodeTitles(v), c.nodes);
    EXPECT_EQ(edgeTexts(v), c.edges);
    EXPECT_EQ(std::to_string(v["counts"]["hiddenNodes"].get<int>()) + "/" + std::to_string(v["counts"]["hiddenEdges"].get<int>()),
              c.hidden);
    // type echoes the type filter in effect, and reads all when the chosen type is not in the
    // chosen category.
    EXPECT_EQ(v["type"], c.type);
    EXPECT_EQ(v["counts"]["relations"], 6) << "the category legend's basis never changes with the filters";
  }
}

TEST_F(RelationGraphPipeline, TextsLegendsAndChoices) {
  const Json v = view();
  EXPECT_EQ(v["state"], "ready");
  EXPECT_EQ(v["heading"], "当前显示 5 个节点、6 条关系/引用。全部模块。箭头表示原始关系方向。");
  EXPECT_EQ(v["noiseLine"], "当前为均衡模式：保留主要关系，同时避免图谱被过多弱关联淹没。");
  EXPECT_EQ(v["hiddenLine"], "");
  // Module choices count entries per module, not nodes: 人物 2, 势力 2, 地点 1.
  EXPECT_EQ(v["moduleOptions"],
            Json::parse(R"([{"value":"all","label":"全部模块"},{"value":"module_character","label":"人物（2）"},
              {"value":"module_faction","label":"势力（2）"},{"value":"module_location","label":"地点（1）"}])"));
  EXPECT_EQ(v["scopeEnabled"], false);
  // Legend counts cover all six edges whatever the filters. Custom 2 is the stored 所属势力 plus its
  // reference; location 1 is 守护 through its explicit category.
  EXPECT_EQ(v["categoryLegend"], Json::parse(R"([{"key":"character","label":"人物关系","count":1},
              {"key":"faction","label":"势力关系","count":2},{"key":"location","label":"地点关系","count":1},
              {"key":"custom","label":"自定义","count":2}])"));
  std::vector<std::string> types;
  for (const auto& t : v["typeOptions"]) types.push_back(t["label"]);
  // After the all-types entry, the types follow Chinese collation, which is pinyin order here: di,
  // li, peng, shou, suo.
  EXPECT_EQ(types, (std::vector<std::string>{"全部关系类型", "敌对", "隶属于", "朋友", "守护", "所属势力"}));
  EXPECT_EQ(v["moduleLegend"][0]["count"], 2);
  // Node 0 is 白鸦, and its caption counts its three relations in the drawing.
  EXPECT_EQ(v["nodes"][0]["caption"], "人物 · 3 关系");
  EXPECT_EQ(v["nodes"][0]["tone"], "character");

  // The sixth edge is 白鸦's field reference; its note names the module and the reference's type.
  const Json edge = v["edges"][5];
  EXPECT_EQ(edge["reference"], true);
  EXPECT_EQ(edge["note"], "来自字段引用：人物 / 所属势力");
  EXPECT_EQ(edge["tooltip"], "白鸦 所属势力 潮汐议会；方向：白鸦 → 潮汐议会");
  EXPECT_EQ(v["edges"][1]["directional"], false) << "朋友 reads the same from both ends";
  EXPECT_EQ(v["edges"][2]["directional"], true);

  const Json focus = view({{"noise", "focus"}, {"selectedId", f2}});
  // The hidden line repeats the focus counts from the first table: one node and two relations.
  EXPECT_EQ(focus["hiddenLine"], "已为阅读清晰度暂时收起 1 个节点、2 条关系；切换到“完整”可全部查看。");
  EXPECT_EQ(view({{"moduleId", "module_location"}, {"scope", "module"}})["heading"],
            "当前显示 1 个节点、0 条关系/引用。只显示地点节点。箭头表示原始关系方向。");
  EXPECT_EQ(view({{"moduleId", "module_location"}})["heading"],
            "当前显示 2 个节点、1 条关系/引用。地点节点 + 关联条目。箭头表示原始关系方向。");
  // Only with the module scope does the empty text add the hint about showing related entries, as
  // the next check without a scope shows.
  const Json none = view({{"moduleId", "module_location"}, {"scope", "module"}, {"search", "无此"}});
  EXPECT_EQ(none["state"], "noNodes");
  EXPECT_EQ(none["emptyText"], "当前筛选条件下没有可显示的关系节点。可以清空筛选，切换到“显示关联条目”，或切换到“包含孤立条目”。");
  EXPECT_EQ(view({{"search", "无此"}})["emptyText"], "当前筛选条件下没有可显示的关系节点。可以清空筛选，或切换到“包含孤立条目”。");
}

TEST_F(RelationGraphPipeline, SidePanelReadsFromTheSelectedNodeAndTheTreeFromTheBusiestNode) {
  const Json v = view({{"selectedId", f2}});
  const Json& panel = v["panel"];
  EXPECT_EQ(panel["title"], "灰帆商会");
  EXPECT_EQ(panel["summary"], "这个条目暂时没有简介。");
  // 灰帆商会 has one outgoing relation (守护) and two incoming ones (隶属于 from 白鸦, 敌对 from 潮汐议会). 守护 is
  // in the second group, 地点关系.
  EXPECT_EQ(panel["figures"], Json::parse(R"([{"key":"degree","label":"总关系","value":3},
              {"key":"outgoing","label":"向外关联","value":1},{"key":"incoming","label":"被关联","value":2}])"));
  ASSERT_EQ(panel["groups"].size(), 2u);
  EXPECT_EQ(panel["groups"][0]["label"], "势力关系");
  EXPECT_EQ(panel["groups"][0]["countText"], "2 条");
  // Read from its target, 隶属于 turns into a reverse wording with the panel's entry first, and it
  // needs no reverse note.
  const Json& belongs = panel["groups"][0]["items"][0];
  EXPECT_EQ(belongs["semanticSentence"], "灰帆商会 下辖/包含 白鸦");
  EXPECT_EQ(belongs["typeLine"], "关系类型：隶属于");
  EXPECT_EQ(belongs["reverseNote"], "");
  EXPECT_EQ(belongs["note"], "旧账");
  // Read from the target, 敌对 keeps its recorded order, so it carries the reverse note and an
  // explicit direction line.
  const Json& enemy = panel["groups"][0]["items"][1];
  EXPECT_EQ(enemy["semanticSentence"], "潮汐议会 敌对 灰帆商会");
  EXPECT_EQ(enemy["reverseNote"], "这是反向引用，语义仍按原始方向读取：潮汐议会 敌对 灰帆商会");
  EXPECT_EQ(enemy["directionLine"], "方向：潮汐议会 → 灰帆商会");
  EXPECT_EQ(panel["groups"][1]["items"][0]["semanticSentence"], "灰帆商会 守护 雾港");
  EXPECT_EQ(v["tree"]["centerId"], f2) << "the selected node is the tree's centre";

  // With no selection there is no panel, and the tree centres on the node with the most relations.
  const Json unselected = view();
  EXPECT_TRUE(unselected["panel"].is_null());
  const Json& tree = unselected["tree"];
  EXPECT_EQ(tree["title"], "白鸦") << "three nodes have three relations; 白鸦 comes first by title";
  // 白鸦's three relations: 隶属于 and the reference go out, and 朋友 comes in from 林雾. The groups hold
  // one category each: character, faction, custom.
  EXPECT_EQ(tree["line"], "3 条关系 · 2 条向外关联 · 1 条被关联");
  std::vector<std::string> labels;
  for (const auto& g : tree["groups"]) labels.push_back(g["label"].get<std::string>() + ":" + g["items"][0]["otherTitle"].get<std::string>());
  EXPECT_EQ(labels, (std::vector<std::string>{"人物关系:林雾", "势力关系:灰帆商会", "自定义:潮汐议会"}));

  // A selected id that is not in the world is dropped and reported as cleared.
  const Json gone = view({{"selectedId", "entry_gone"}});
  EXPECT_TRUE(gone["selectionCleared"].get<bool>());
  EXPECT_TRUE(gone["selectedId"].is_null());
  // 雾港 has no field reference, so under source reference it stands alone and its tree is empty.
  const Json lone = view({{"selectedId", l}, {"source", "reference"}, {"range", "all"}});
  EXPECT_EQ(lone["tree"]["empty"], true);
}

TEST_F(RelationGraphPipeline, TypesInUseJoinTheStoredCatalogue) {
  view();
  const Json catalog = graph::RelationTypeCatalogStore(*store).read(worldId);
  const Json* guard = nullptr;
  const Json* field = nullptr;
  for (const auto& t : catalog) {
    if (t["name"] == "守护") guard = &t;
    if (t["name"] == "所属势力") field = &t;
  }
  ASSERT_NE(guard, nullptr);
  // The category comes from the relation's relationTypeCategory, and the added type sorts with
  // 999.
  EXPECT_EQ((*guard)["category"], "location");
  EXPECT_EQ((*guard)["directional"], true);
  EXPECT_EQ((*guard)["enabled"], true);
  EXPECT_EQ((*guard)["sortOrder"], 999);
  ASSERT_NE(field, nullptr) << "the stored relation of that type adds it";
  EXPECT_EQ((*field)["category"], "custom");
  // The 29 built-ins plus the two types the world uses that the catalogue lacks: 守护 and 所属势力.
  EXPECT_EQ(catalog.size(), 31u);
}

TEST_F(RelationGraphPipeline, EveryWriteIsSeenByTheNextAnswer) {
  view();
  const std::string m = entry("地点", "新港", 20);
  relate(m, l, "接壤");
  store::EntryRepository(*store).update(a, {{"title", "林雾改"}});
  const Json v = view();
  const auto titles = nodeTitles(v);
  // 新港 is the newest entry but sits last, because places come last and it has one relation to 雾港's
  // two.
  EXPECT_EQ(titles, (std::vector<std::string>{"白鸦", "林雾改", "潮汐议会", "灰帆商会", "雾港", "新港"}));
  const auto edges = edgeTexts(v);
  ASSERT_EQ(edges.size(), 7u);
  // Stored relations keep their write order, so 接壤 follows 守护 and precedes the field reference.
  EXPECT_EQ(edges[5], "新港→雾港 接壤") << "the last stored relation, before the field reference";
  // Removing 接壤 brings the relation count back to six on the very next answer.
  store::RelationRepository(*store).remove(v["edges"][5]["id"]);
  EXPECT_EQ(view()["counts"]["relations"], 6);
}

TEST_F(RelationGraphPipeline, AWorldThatIsNotStoredIsRefused) {
  try {
    graph::relationGraphView(*store, graph::relationGraphQueryFromJson("world_none", Json::object()));
    FAIL() << "no error";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_NOT_FOUND");
  }
  // A refused world leaves no device preferences row behind.
  EXPECT_EQ(stored("SELECT count(*) FROM devicePreferences WHERE worldId = 'world_none'"), "0");
}

// One entry and no relations give the noRelations state, even though range all would show isolated
// entries.
TEST_F(RelationGraphTest, AWorldWithoutRelationsSaysSo) {
  entry("人物", "独行者", 1);
  const Json v = view({{"range", "all"}});
  EXPECT_EQ(v["state"], "noRelations");
  EXPECT_EQ(v["emptyTitle"], "还没有可显示的关系图谱");
}

// Each query is refused while it is being read, before any view is built, and every refusal
// carries INVALID_ARGUMENT.
TEST_F(RelationGraphTest, QueriesOutsideTheirChoicesAreRefused) {
  const std::vector<std::pair<std::string, Json>> cases = {
      {"unknown noise", {{"noise", "loud"}}},
      {"unknown scope", {{"scope", "world"}}},
      {"a search too long", {{"search", std::string(201, 'a')}}},
      {"a position without y", {{"manualPositions", {{"e", {{"x", 1}}}}}}},
      {"a query that is no object", Json::array()},
  };
  for (const auto& [name, q] : cases) {
    SCOPED_TRACE(name);
    try {
      query(q);
      ADD_FAILURE() << "accepted";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.code(), "INVALID_ARGUMENT");
    }
  }
}

// Caps take the first entries in entry order (newest first) before the nodes are sorted; the drawing
// then counts degrees only between nodes.
TEST_F(RelationGraphTest, CapsTakeEntriesInEntryOrderBeforeSorting) {
  // Builds count entries titled with the prefix plus two digits, the first being the newest, and
  // links each to the next with 朋友. The two ends get one relation and every inner entry gets two.
  auto chain = [&](const std::string& module, const std::string& prefix, int count, int newest) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) {
      char title[32];
      std::snprintf(title, sizeof title, "%s%02d", prefix.c_str(), i);
      ids.push_back(entry(module, title, newest - i));
    }
    for (int i = 0; i + 1 < count; ++i) relate(ids[static_cast<std::size_t>(i)], ids[static_cast<std::size_t>(i + 1)], "朋友");
    return ids;
  };
  // People run from minute 600 down to 531, places from 400 to 371, factions from 300 to 277, so
  // every person is newer than every place and every place is newer than every faction.
  chain("人物", "人", 70, 600);
  chain("地点", "地", 30, 400);
  chain("势力", "势", 24, 300);

  struct Case {
    std::string name;
    Json query;
    std::size_t nodes;
    std::string first, last;
    std::string hidden;
  };
  // Balanced keeps the 64 newest people, 人00 to 人63, and hides six people and the six edges beyond
  // 人63. Focus keeps entries with two relations and then the 36 newest of those, 人01 to 人36, which
  // hides 34 nodes and 34 edges. Places lose only their two ends in focus, and the 24 factions
  // stay whole. In each drawing the ends of the kept chain have one relation there and sort last,
  // which sets the first and last titles.
  const std::vector<Case> cases = {
      {"balanced keeps the first 64 of 70", {{"moduleId", "module_character"}, {"scope", "module"}}, 64, "人01", "人63", "6/6"},
      {"focus keeps the first 36 of degree two", {{"moduleId", "module_character"}, {"scope", "module"}, {"noise", "focus"}}, 36,
       "人02", "人36", "34/34"},
      {"focus drops the chain's ends", {{"moduleId", "module_location"}, {"scope", "module"}, {"noise", "focus"}}, 28, "地02",
       "地28", "2/2"},
      {"24 entries are never reduced", {{"moduleId", "module_faction"}, {"scope", "module"}, {"noise", "focus"}}, 24, "势01",
       "势23", "0/0"},
      {"full keeps everything", {{"noise", "full"}}, 124, "人01", "地29", "0/0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json v = view(c.query);
    const auto titles = nodeTitles(v);
    ASSERT_EQ(titles.size(), c.nodes);
    EXPECT_EQ(titles.front(), c.first);
    EXPECT_EQ(titles.back(), c.last);
    EXPECT_EQ(std::to_string(v["counts"]["hiddenNodes"].get<int>()) + "/" + std::to_string(v["counts"]["hiddenEdges"].get<int>()),
              c.hidden);
  }
  // 人63 has two relations in the world but one among the nodes: the drawing shows one.
  const Json v = view({{"moduleId", "module_character"}, {"scope", "module"}});
  // 人63's link to 人64 falls outside the drawing, so its degree is 1 and its size is that of a
  // one-relation node.
  for (const auto& n : v["nodes"]) {
    if (n["title"] == "人63") {
      EXPECT_EQ(n["degree"], 1);
      EXPECT_EQ(n["size"], 36);
    }
  }
  // The 62 nodes of degree two come first, 人01 to 人62, followed by 人00 and 人63 by title.
  EXPECT_EQ(nodeTitles(v)[62], "人00") << "degree-one nodes sort after the degree-two ones, by title";
}

}  // namespace
}  // namespace lk::testing
