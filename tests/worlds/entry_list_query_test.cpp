// The entry list's query as a table of queries on one small world: each filter, the four orders,
// silent corrections of addresses, tree placement with main entries and "未归类", a cycle in folder
// data, map-encoded references, and the page the query answers.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/store/entry_repository.h"
#include "support/error_code.h"
#include "worlds/entry_list_fixture.h"

namespace lk::testing {
namespace {

using Ids = std::vector<std::string>;

// n field filters on made-up keys.
Json manyFilters(std::size_t n) {
  // Keys k0, k1, … name no field of any fixture module, so these filters count toward the limit
  // while filtering nothing.
  Json out = Json::object();
  for (std::size_t i = 0; i < n; ++i) out["k" + std::to_string(i)] = {{"op", "notEmpty"}};
  return out;
}

struct Case {
  const char* name;
  Json query;
  Ids want;
};

TEST_F(EntryListTest, EachQueryDisplaysTheExpectedEntriesInOrder) {
  // On the fixture the default order is newest update first, c1 to f2; the created order reverses
  // it; the title order follows Chinese collation of 艾琳, 北方王国, 博恩, 海港商会, 凯拉. The \x1f search
  // checks that text from two fields is never joined into one match. F1 shows its main entry c2
  // and c1 from 边境, while F3 holds only c2's node, which does not place it there.
  const std::vector<Case> cases = {
      {"everything visible, newest first; the law module and the other world stay out", {}, {"c1", "c2", "c3", "f1", "f2"}},
      {"module", {{"moduleId", "mChar"}}, {"c1", "c2", "c3"}},
      {"hidden law module is corrected away", {{"moduleId", "mLaw"}}, {"c1", "c2", "c3", "f1", "f2"}},
      {"missing module is corrected away", {{"moduleId", "nope"}}, {"c1", "c2", "c3", "f1", "f2"}},
      {"search title", {{"q", " 艾琳 "}}, {"c1"}},
      {"search role npc", {{"q", "npc"}}, {"c2"}},
      {"search highlighted role", {{"q", "高亮"}}, {"c1"}},
      {"search role label, derived from timeline importance", {{"q", "主要人物"}}, {"c1", "c3"}},
      {"search a map value's text", {{"q", "星历312"}}, {"c1"}},
      {"search a field that is not filterable", {{"q", "藏宝图"}}, {"c2"}},
      {"search a tag ignoring case", {{"q", "HERO"}}, {"c1"}},
      {"search notes", {{"q", "北境"}}, {"c3"}},
      {"search never matches across two texts", {{"q", "琳\x1f群"}}, {}},
      {"search reference ids, map-encoded too", {{"q", "f1"}}, {"c1", "c2"}},
      {"tag", {{"tag", " hero "}}, {"c1"}},
      {"reference filter reads map-encoded references",
       {{"moduleId", "mChar"}, {"refModule", "mChar"}, {"refField", "affiliation"}, {"refTarget", "f1"}},
       {"c1", "c2"}},
      {"reference target that is no visible entry is dropped",
       {{"moduleId", "mChar"}, {"refModule", "mChar"}, {"refField", "affiliation"}, {"refTarget", "law1"}},
       {"c1", "c2", "c3"}},
      {"reference field that does not exist is dropped",
       {{"moduleId", "mChar"}, {"refModule", "mChar"}, {"refField", "nope"}, {"refTarget", "f1"}},
       {"c1", "c2", "c3"}},
      {"number gte 10 takes \"12\", not \"abc\" or \"9\"",
       {{"moduleId", "mChar"}, {"fieldFilters", {{"age", {{"op", "gte"}, {"value", "10"}}}}}}, {"c1"}},
      {"number filter value that is no number passes all",
       {{"moduleId", "mChar"}, {"fieldFilters", {{"age", {{"op", "gt"}, {"value", "abc"}}}}}}, {"c1", "c2", "c3"}},
      {"number lt", {{"moduleId", "mChar"}, {"fieldFilters", {{"age", {{"op", "lt"}, {"value", "10"}}}}}}, {"c3"}},
      {"multi-select equals an element",
       {{"moduleId", "mChar"}, {"fieldFilters", {{"temper", {{"op", "equals"}, {"value", "冷静"}}}}}}, {"c1", "c3"}},
      {"reference field filter reads map-encoded references",
       {{"moduleId", "mChar"}, {"fieldFilters", {{"affiliation", {{"op", "equals"}, {"value", "f1"}}}}}}, {"c1", "c2"}},
      {"text includes",
       {{"moduleId", "mChar"}, {"fieldFilters", {{"nickname", {{"op", "includes"}, {"value", "灯塔"}}}}}}, {"c1"}},
      {"empty", {{"moduleId", "mChar"}, {"fieldFilters", {{"age", {{"op", "empty"}}}}}}, {}},
      {"not empty", {{"moduleId", "mChar"}, {"fieldFilters", {{"nickname", {{"op", "notEmpty"}}}}}}, {"c1"}},
      {"filter on a field that is not filterable is ignored",
       {{"moduleId", "mChar"}, {"fieldFilters", {{"secret", {{"op", "equals"}, {"value", "x"}}}}}}, {"c1", "c2", "c3"}},
      {"comparing filter without a value is no filter",
       {{"moduleId", "mChar"}, {"fieldFilters", {{"age", {{"op", "equals"}, {"value", "  "}}}}}}, {"c1", "c2", "c3"}},
      {"select value inside a stored list",
       {{"moduleId", "mFac"}, {"fieldFilters", {{"kind", {{"op", "equals"}, {"value", "王国"}}}}}}, {"f1", "f2"}},
      {"favorites", {{"scope", "favorites"}}, {"c1"}},
      {"recent sorts by update whatever the sort mode", {{"scope", "recent"}, {"sortMode", "title"}},
       {"c1", "c2", "c3", "f1", "f2"}},
      {"unknown scope reads as all", {{"scope", "weird"}}, {"c1", "c2", "c3", "f1", "f2"}},
      {"custom order", {{"sortMode", "custom"}}, {"c1", "c2", "c3", "f1", "f2"}},
      {"created order", {{"sortMode", "created"}}, {"f2", "f1", "c3", "c2", "c1"}},
      {"title order in Chinese collation", {{"sortMode", "title"}}, {"c1", "f1", "c2", "f2", "c3"}},
      {"unknown sort mode reads as updated", {{"sortMode", "bogus"}}, {"c1", "c2", "c3", "f1", "f2"}},
      {"folder keeps its main entry (filed elsewhere) and what lies below it",
       {{"moduleId", "mChar"}, {"treeFolderId", "F1"}}, {"c1", "c2"}},
      {"sub-folder", {{"moduleId", "mChar"}, {"treeFolderId", "F2"}}, {"c1"}},
      {"a main entry's own node does not place it", {{"moduleId", "mChar"}, {"treeFolderId", "F3"}}, {}},
      {"uncategorised", {{"moduleId", "mChar"}, {"treeFolderId", "__uncategorized__"}}, {"c3"}},
      {"folder of another module is dropped", {{"moduleId", "mChar"}, {"treeFolderId", "X"}}, {"c1", "c2", "c3"}},
      {"tree folder without an active module is dropped", {{"treeFolderId", "F1"}}, {"c1", "c2", "c3", "f1", "f2"}},
      {"cyclic folders: the first in record order holds the other",
       {{"moduleId", "mFac"}, {"treeFolderId", "X"}}, {"f1"}},
      {"cyclic folders: the inner one", {{"moduleId", "mFac"}, {"treeFolderId", "Y"}}, {}},
      {"cyclic folders: uncategorised", {{"moduleId", "mFac"}, {"treeFolderId", "__uncategorized__"}}, {"f2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ids(c.query), c.want);
  }
}

TEST_F(EntryListTest, CorrectedStateSaysWhatTheAddressWasReadAs) {
  struct StateCase {
    const char* name;
    Json query;
    Json want;  // the state's fields to compare
  };
  const std::vector<StateCase> cases = {
      {"hidden module clears module, folder, reference and field filters",
       {{"moduleId", "mLaw"}, {"treeFolderId", "F1"}, {"refModule", "mChar"}, {"refField", "affiliation"},
        {"fieldFilters", {{"age", {{"op", "gte"}, {"value", "1"}}}}}},
       {{"moduleId", nullptr}, {"treeFolderId", nullptr}, {"refModule", nullptr}, {"refField", nullptr},
        {"fieldFilters", Json::object()}}},
      {"reference on another module than the active one is reset",
       {{"moduleId", "mFac"}, {"refModule", "mChar"}, {"refField", "affiliation"}, {"refTarget", "f1"}},
       {{"moduleId", "mFac"}, {"refModule", nullptr}, {"refField", nullptr}, {"refTarget", nullptr}}},
      {"reference field of no reference type is reset",
       {{"refModule", "mChar"}, {"refField", "age"}}, {{"refModule", nullptr}, {"refField", nullptr}}},
      {"valid reference and folder are kept",
       {{"moduleId", "mChar"}, {"refModule", "mChar"}, {"refField", "affiliation"}, {"refTarget", "f2"},
        {"treeFolderId", "F2"}},
       {{"refField", "affiliation"}, {"refTarget", "f2"}, {"treeFolderId", "F2"}, {"treeFolderTitle", "边境"}}},
      {"pseudo-folder title", {{"moduleId", "mChar"}, {"treeFolderId", "__uncategorized__"}},
       {{"treeFolderTitle", "未归类"}}},
      {"scope and sort fall back", {{"scope", "x"}, {"sortMode", "y"}, {"tag", " Hero "}},
       {{"scope", "all"}, {"sortMode", "updated"}, {"tag", "Hero"}}},
  };
  // Only the keys listed in want are compared; other state fields may hold anything.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json state = page(c.query)["state"];
    for (auto it = c.want.begin(); it != c.want.end(); ++it) EXPECT_EQ(state[it.key()], it.value()) << it.key();
  }
}

TEST_F(EntryListTest, PageCarriesRowsModulesControlsAndTheTreePanel) {
  // mChar displays c1, c2 and c3, so offset 1 and limit 1 give the single row c2 at position 1; of
  // the selected ids f1 is not displayed and the second c3 repeats, leaving only c3.
  const Json p = page({{"moduleId", "mChar"}, {"offset", 1}, {"limit", 1}, {"selectedIds", {"c3", "f1", "c3"}}});
  // total counts every match, not just the rows on the page.
  EXPECT_EQ(p["total"], 3);
  ASSERT_EQ(p["rows"].size(), 1u);
  EXPECT_EQ(p["rows"][0]["id"], "c2");
  EXPECT_EQ(p["rows"][0]["position"], 1);
  EXPECT_EQ(p["rows"][0]["roleLabel"], "NPC");
  // Only visible modules are listed: the law module and w2's module are absent.
  EXPECT_EQ(p["modules"], Json::parse(R"([{"id":"mChar","name":"人物","tone":"character","count":3},
                                           {"id":"mFac","name":"势力","tone":"faction","count":2}])"));
  EXPECT_EQ(p["selectedIds"], Json::array({"c3"}));
  EXPECT_TRUE(p["activeFilter"].get<bool>());
  EXPECT_TRUE(p["hasEntries"].get<bool>());

  Json keys = Json::array();
  // Only filterable fields get controls, so secret and born are absent; the multiSelect field uses
  // the select control.
  for (const auto& f : p["filterFields"]) keys.push_back({f["key"], f["control"]});
  EXPECT_EQ(keys, Json::parse(R"([["affiliation","entryRef"],["age","number"],["temper","select"],["nickname","text"]])"));
  // Choices come from the modules the field allows, each labelled with module name and then title.
  EXPECT_EQ(p["filterFields"][0]["choices"],
            Json::parse(R"([{"id":"f1","label":"势力 / 北方王国"},{"id":"f2","label":"势力 / 海港商会"}])"));
  EXPECT_EQ(p["filterFields"][2]["options"], Json::parse(R"(["冷静","暴躁"])"));
  EXPECT_EQ(p["referenceFields"], Json::parse(R"([{"key":"mChar::affiliation","moduleId":"mChar","fieldKey":"affiliation","label":"所属势力"}])"));

  // Folder counts: 王都 = its representative 博恩 + 边境 (艾琳); 孤岛 holds only 博恩's node, shown with 王都.
  const Json& tree = p["tree"];
  ASSERT_EQ(tree["folders"].size(), 2u);
  EXPECT_EQ(tree["folders"][0]["title"], "王都");
  EXPECT_EQ(tree["folders"][0]["representative"]["entryId"], "c2");
  EXPECT_EQ(tree["folders"][0]["count"], 2);
  EXPECT_EQ(tree["folders"][0]["folders"][0]["count"], 1);
  // 孤岛 counts 0 because its only node is c2's, and c2 is shown under 王都.
  EXPECT_EQ(tree["folders"][1]["count"], 0);
  // c3, the one mChar entry with no node.
  EXPECT_EQ(tree["uncategorized"]["count"], 1);
  // Folder choices follow the tree record order over all folders, parents ignored: 边境 and 王都 share
  // position and creation time, and 边 sorts before 王.
  EXPECT_EQ(p["folderChoices"], Json::parse(R"([{"id":"F2","label":"王都 / 边境"},{"id":"F1","label":"王都"},{"id":"F3","label":"孤岛"}])"));

  // Without an active module there is no tree, and reference labels gain the module name.
  const Json all = page({});
  EXPECT_FALSE(all["activeFilter"].get<bool>());
  EXPECT_TRUE(all["tree"].is_null());
  EXPECT_EQ(all["referenceFields"][0]["label"], "人物 / 所属势力");
  // c1's role label; row 3 is f1, a faction, which has no role label.
  EXPECT_EQ(all["rows"][0]["roleLabel"], "主要人物");
  EXPECT_TRUE(all["rows"][0]["highlighted"].get<bool>());
  EXPECT_TRUE(all["rows"][3]["roleLabel"].is_null());

  // Options found in the entries, list elements included, in Chinese order.
  const Json factions = page({{"moduleId", "mFac"}});
  // f2's list elements count as separate options.
  EXPECT_EQ(factions["filterFields"][0]["options"], Json::parse(R"(["商会","王国"])"));
  EXPECT_EQ(factions["tree"]["folders"][0]["count"], 1);
  // The targets are the two mFac entries the affiliation field allows.
  EXPECT_EQ(page({{"refModule", "mChar"}, {"refField", "affiliation"}})["referenceTargets"].size(), 2u);
}

TEST_F(EntryListTest, RecentShowsTheEightLastEditedWhateverTheSortMode) {
  Ids newest;
  // Fifteen copies of f1, edited at minutes 100 to 114, later than every fixture entry; newest is
  // built by inserting at the front, so it runs newest to oldest before keeping eight.
  for (int i = 0; i < 15; ++i) {
    Json e = entry("f1");
    e["id"] = "n" + std::to_string(i);
    e["title"] = std::string(1, static_cast<char>('a' + i));
    e["updatedAt"] = stampAfter((100 + i) * 60000);
    putEntry(e);
    newest.insert(newest.begin(), e["id"].get<std::string>());
  }
  newest.resize(8);
  for (const char* mode : {"custom", "updated", "created", "title"}) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(ids({{"scope", "recent"}, {"sortMode", mode}}), newest);
    const Json p = page({{"scope", "recent"}, {"sortMode", mode}, {"limit", 3}});
    // total stops at eight even though more entries exist.
    EXPECT_EQ(p["total"], 8);
    EXPECT_EQ(p["rows"].size(), 3u);
  }
}

TEST_F(EntryListTest, ARowsWindowAnswersTheSameRowsAsThePageAndNothingElse) {
  const Json q{{"moduleId", "mChar"}, {"sortMode", "title"}, {"offset", 1}, {"limit", 2}};
  const Json full = page(q);
  const Json window = worlds::queryEntryListRows(store, query(q));
  // The rows call answers only worldId, state, total, offset and rows, each matching the full
  // page.
  EXPECT_EQ(window, (Json{{"worldId", "w1"}, {"state", full["state"]}, {"total", 3}, {"offset", 1}, {"rows", full["rows"]}}));
  EXPECT_EQ(codeOf([&] { worlds::queryEntryListRows(store, query({{"worldId", "nowhere"}})); }), "WORLD_NOT_FOUND");
}

TEST_F(EntryListTest, WindowsAtEveryOffsetFollowTheFullOrder) {
  for (const char* mode : {"custom", "updated", "created", "title"}) {
    const Ids full = ids({{"sortMode", mode}});
    // Offsets run to 5 over five entries, so the last offset yields an empty window; offset 4 with
    // limit 3 clamps to 4..5 and gives one row.
    for (int offset = 0; offset <= 5; ++offset) {
      for (int limit : {1, 2, 3}) {
        SCOPED_TRACE(std::string(mode) + " offset " + std::to_string(offset) + " limit " + std::to_string(limit));
        const Json window = worlds::queryEntryListRows(store, query({{"sortMode", mode}, {"offset", offset}, {"limit", limit}}));
        Ids got;
        for (const auto& row : window["rows"]) got.push_back(row["id"]);
        const auto from = std::min<std::size_t>(offset, full.size());
        const auto to = std::min<std::size_t>(offset + limit, full.size());
        EXPECT_EQ(got, Ids(full.begin() + from, full.begin() + to));
      }
    }
  }
}

TEST_F(EntryListTest, LaterWritesShowInTheNextQuery) {
  EXPECT_EQ(ids({{"q", "新名字"}}), Ids{});
  // A repository update between two queries must show in the second one.
  store::EntryRepository(store).update("f2", {{"title", "新名字"}});
  EXPECT_EQ(ids({{"q", "新名字"}}), Ids{"f2"});
  // A write with the same time stamp as the digest's copy still shows (the clock may not move).
  Json e = entry("f2");
  e["summary"] = "同一时刻的改动";
  putEntry(e);
  EXPECT_EQ(ids({{"q", "同一时刻"}}), Ids{"f2"});
  // Removing f2 leaves only f1 in mFac.
  db().table("entries").remove("f2");
  EXPECT_EQ(ids({{"moduleId", "mFac"}}), Ids{"f1"});
  // An entry without a sort position gets one when the list is read.
  Json fresh = entry("f1");
  fresh["id"] = "f3";
  fresh.erase("sortOrder");
  putEntry(fresh);
  // f1 and its copy f3; f2 was removed above.
  EXPECT_EQ(page({{"moduleId", "mFac"}})["total"], 2);
  // Reading the list wrote the assigned position back to the stored entry.
  EXPECT_TRUE(entry("f3")["sortOrder"].is_number());
}

TEST_F(EntryListTest, TheTreePanelFollowsWritesToEntriesNodesAndModules) {
  const auto folderTitles = [this] {
    Json out = Json::array();
    const Json p = page({{"moduleId", "mChar"}});
    for (const auto& c : p["folderChoices"]) out.push_back(c["label"]);
    return out;
  };
  // First root folder 王都, then its first sub-folder 边境, then that folder's first entry, c1.
  const auto firstFiled = [this] { return page({{"moduleId", "mChar"}})["tree"]["folders"][0]["folders"][0]["entries"][0]; };
  EXPECT_EQ(firstFiled()["title"], "艾琳");
  store::EntryRepository(store).update("c1", {{"title", "艾琳娜"}});
  EXPECT_EQ(firstFiled()["title"], "艾琳娜");

  // F4 is a copy of the root 孤岛 with order 3000, so it is listed after it.
  Json added = *db().table("treeNodes").get("F3");
  added["id"] = "F4";
  added["title"] = "海角";
  added["sortOrder"] = 3000;
  db().table("treeNodes").put(added);
  EXPECT_EQ(folderTitles(), Json({"王都 / 边境", "王都", "孤岛", "海角"}));
  // Removing 边境 leaves node n1 with a parent that no longer exists.
  db().table("treeNodes").remove("F2");
  EXPECT_EQ(folderTitles(), Json({"王都", "孤岛", "海角"}));
  EXPECT_EQ(ids({{"moduleId", "mChar"}, {"treeFolderId", "__uncategorized__"}}), (Ids{"c3", "c1"}))
      << "an entry whose folder is gone is no longer placed";

  // An entry moved to another module leaves this module's tree.
  Json moved = entry("c3");
  moved["moduleId"] = "mFac";
  putEntry(moved);
  // Drops from 2 to 1: c3 has moved away and only c1 remains uncategorised.
  EXPECT_EQ(page({{"moduleId", "mChar"}})["tree"]["uncategorized"]["count"], 1);
}

TEST_F(EntryListTest, QueriesPastTheirBoundsAreRefused) {
  // Each case breaks one bound: 201 characters is one past the 200 accepted below, and each count
  // is one over kMaxFieldFilters or kMaxSelectedIds.
  const std::vector<std::pair<const char*, Json>> cases = {
      {"limit too large", {{"limit", 201}}},
      {"negative offset", {{"offset", -1}}},
      {"search longer than a label", {{"q", std::string(201, 'a')}}},
      {"filters that are no object", {{"fieldFilters", Json::array()}}},
      {"selected ids that are no strings", {{"selectedIds", {1}}}},
      {"limit that is no whole number", {{"limit", 2.5}}},
      {"negative limit", {{"limit", -1}}},
      {"offset past the largest whole number", {{"offset", Json(std::uint64_t{1} << 63)}}},
      {"search that is no text", {{"q", {{"x", 1}}}}},
      {"module id longer than a label", {{"moduleId", std::string(201, 'm')}}},
      {"tag longer than a label", {{"tag", std::string(201, 'x')}}},
      {"more field filters than allowed", {{"fieldFilters", manyFilters(worlds::kMaxFieldFilters + 1)}}},
      {"field filter key longer than a label", {{"fieldFilters", {{std::string(201, 'k'), {{"op", "empty"}}}}}}},
      {"field filter value longer than a label",
       {{"fieldFilters", {{"age", {{"op", "equals"}, {"value", std::string(201, '1')}}}}}}},
      {"more selected ids than allowed", {{"selectedIds", Json(std::vector<std::string>(worlds::kMaxSelectedIds + 1, "c1"))}}},
  };
  for (const auto& [name, q] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(codeOf([&] { page(q); }), "INVALID_ARGUMENT");
  }
  EXPECT_EQ(codeOf([&] { page({{"worldId", "nowhere"}}); }), "WORLD_NOT_FOUND");
  // A query JSON that is not an object is refused as well.
  EXPECT_EQ(codeOf([&] { worlds::entryListQueryFromJson(Json::array()); }), "INVALID_ARGUMENT");
}

TEST_F(EntryListTest, QueriesAtTheirBoundsAreAnswered) {
  // The most filters allowed, each naming no field of the module, are all ignored.
  EXPECT_EQ(page({{"moduleId", "mFac"}, {"fieldFilters", manyFilters(worlds::kMaxFieldFilters)}})["total"], 2);
  // 200 characters are accepted but match nothing.
  EXPECT_EQ(page({{"q", std::string(200, 'a')}})["total"], 0);
  // Offset 4 of five entries leaves one row.
  const Json last = page({{"limit", worlds::kMaxEntryListPage}, {"offset", 4}});
  EXPECT_EQ(last["total"], 5);
  EXPECT_EQ(last["rows"].size(), 1u);
  // The largest offset is accepted and returns no rows, while total stays 5.
  const Json far = page({{"limit", worlds::kMaxEntryListPage}, {"offset", INT64_MAX}});
  EXPECT_EQ(far["total"], 5);
  EXPECT_TRUE(far["rows"].empty());
  // A limit of 0 is allowed and returns an empty page.
  EXPECT_TRUE(page({{"limit", 0}})["rows"].empty());
}

}  // namespace
}  // namespace lk::testing
