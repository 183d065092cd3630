// The world statistics report over small fixture worlds in a real SQLite store: counts, isolation,
// text length, visibility under the law switch, dangling relations and index rows, orders under
// zh-Hans-CN collation, caps, and the suggestions in their order.
#include <gtest/gtest.h>

#include <functional>

#include "core/store/database.h"
#include "core/worlds/world_statistics.h"
#include "statistics/statistics_fixture.h"

namespace lk::testing {
namespace {

// A structured world-date field value, used to see how such a value counts toward text length.
Json worldDate() {
  return {{"type", "world_date"}, {"calendarSystemId", "cal_1"}, {"absoluteDay", "120"}, {"year", 1},
          {"monthOrder", 2},      {"day", 3},                    {"displaySnapshot", "1年 第2月3日"}};
}

// Reads field from each item in order, and at throws if an item lacks it.
std::vector<std::string> keysOf(const Json& list, const char* field) {
  std::vector<std::string> out;
  for (const auto& item : list) out.push_back(item.at(field));
  return out;
}

// Relations to ghost dangle and never count, while e1→x and ghost→x touch the law entry x. With
// law hidden, only e1→e2 counts, so relationCount is 1 and e1 and e2 each have degree 1. With law
// shown, e1→x counts too, giving 2 relations and e1 degree 2, all outgoing. 禁令 and 乙 then tie at
// degree 1 and are ordered by collation.
void lawWorld(FixtureWorld& w) {
  w.module("a", "人物", "character");
  w.module("law", "律法与制度", "", true);
  w.entry("e1", "a", "甲", {{"summary", "开国之君"}});
  w.entry("e2", "a", "乙", {{"notes", "旧臣"}});
  w.entry("x", "law", "禁令", {{"summary", "律条"}});
  w.relation("e1", "e2", "盟友");
  w.relation("e1", "ghost", "盟友");
  w.relation("e1", "x", "约束");
  w.relation("ghost", "x", "约束");
}

// want maps JSON pointers to expected values. suggestions and topTitles are compared only when
// non-empty, so an empty list there means unchecked. The law-hidden case therefore asserts no
// suggestions through want instead.
struct Case {
  const char* name;
  bool lawOn;
  std::function<void(FixtureWorld&)> build;
  Json want;                           // JSON pointer -> value
  std::vector<std::string> suggestions;  // keys, in order
  std::vector<std::string> topTitles;
};

TEST(StatisticsReport, FixtureWorldsGiveTheirReports) {
  const Case cases[] = {
      {"an empty world",
       false,
       [](FixtureWorld& w) {
         // With no entries, latestUpdatedAt is null and the only suggestion is empty-world. Both
         // modules show count 0, with 地点 ahead of 人物 by collation. b, made without a tone, reports
         // tone rule.
         w.module("a", "人物", "character");
         w.module("b", "地点");
       },
       {{"/summary/entryCount", 0},
        {"/summary/moduleCount", 2},
        {"/summary/relationCount", 0},
        {"/summary/timelineCount", 0},
        {"/summary/totalTextLength", 0},
        {"/summary/isolatedEntryCount", 0},
        {"/summary/latestUpdatedAt", nullptr},
        {"/moduleDistribution",
         Json::parse(R"([{"moduleId":"b","name":"地点","count":0,"tone":"rule"},
                         {"moduleId":"a","name":"人物","count":0,"tone":"character"}])")},
        {"/relationDistribution", Json::array()},
        {"/timelineBuckets", Json::array()},
        {"/suggestions",
         Json::parse(R"([{"key":"empty-world","title":"先从一个核心角色或地点开始",
                          "desc":"统计会随着条目、关系和时间线逐步变丰富。当前不需要一次性补齐全部模块。","severity":"info"}])")}},
       {"empty-world"},
       {}},
      {"two entries without relations",
       false,
       [](FixtureWorld& w) {
         // latestUpdatedAt is the newest updatedAt, which is e1's, not that of the last entry
         // inserted. Neither entry has relations, a summary or notes, which gives the first three
         // suggestions.
         w.module("a", "人物");
         w.entry("e1", "a", "林雾", {{"updatedAt", "2026-03-05T08:00:00.000Z"}});
         w.entry("e2", "a", "伊瑟拉", {{"updatedAt", "2026-03-02T08:00:00.000Z"}});
       },
       {{"/summary/entryCount", 2},
        {"/summary/isolatedEntryCount", 2},
        {"/summary/latestUpdatedAt", "2026-03-05T08:00:00.000Z"},
        {"/suggestions/0/title", "2 个条目暂时没有关系"},
        {"/suggestions/0/severity", "notice"},
        {"/suggestions/1/title", "2 个条目还缺少简介或备注"},
        {"/suggestions/2/title", "关系图谱还没有形成基础网络"},
        {"/suggestions/2/severity", "notice"}},
       {"isolated-entries", "summary-missing", "relation-empty"},
       {}},
      {"the law module hidden: its entries, relations and the dangling ones not counted",
       false,
       lawWorld,
       {{"/summary/entryCount", 2},
        {"/summary/moduleCount", 1},
        {"/summary/relationCount", 1},
        {"/summary/isolatedEntryCount", 0},
        {"/relationDistribution", Json::parse(R"([{"name":"盟友","count":1}])")},
        {"/topConnectedEntries/0",
         Json::parse(R"({"entryId":"e1","title":"甲","moduleName":"人物","degree":1,"incoming":0,"outgoing":1})")},
        {"/topConnectedEntries/1/incoming", 1},
        {"/suggestions", Json::array()}},
       {},
       {"甲", "乙"}},
      {"the law module shown",
       true,
       lawWorld,
       {{"/summary/entryCount", 3},
        {"/summary/moduleCount", 2},
        {"/summary/relationCount", 2},
        {"/moduleDistribution/1/name", "律法与制度"},
        {"/relationDistribution", Json::parse(R"([{"name":"盟友","count":1},{"name":"约束","count":1}])")},
        {"/topConnectedEntries/0/degree", 2},
        {"/topConnectedEntries/0/outgoing", 2}},
       {},
       {"甲", "禁令", "乙"}},
      {"text length without JavaScript white space, number texts and structured values",
       false,
       [](FixtureWorld& w) {
         w.module("a", "地点");
         w.entry("t1", "a", "王都");
         // Following the sum, each title counts 2 once white space is removed, and the summary
         // leaves ab, 2. The emoji counts 2, as a JavaScript string length would. The date value
         // counts 28, 1.5 gives 3, true 4 and the list 4. 1e21 gives 5, as its JavaScript text
         // 1e+21, and null adds nothing.
         w.entry("t2", "a", " 王 都\u3000",
                 {{"summary", "\uFEFF\u00A0a\u2028b\n"},
                  {"notes", "😀"},
                  {"fieldValues",
                   {{"date", worldDate()}, {"n", 1.5}, {"flag", true}, {"gone", nullptr},
                    {"list", Json::array({"a b", 10})}, {"big", 1e21}}}});
         // t3 holds only white space, so it adds 0. It counts as missing a summary and notes along
         // with t1, giving 2 in that suggestion.
         w.entry("t3", "a", "", {{"summary", "\u3000\uFEFF"}, {"notes", " \t"}});
       },
       // 2 + (2 + 2 + 2 + 28 + 3 + 4 + 4 + 5) + 0
       {{"/summary/totalTextLength", 52}, {"/summary/isolatedEntryCount", 3}, {"/suggestions/1/title", "2 个条目还缺少简介或备注"}},
       {"isolated-entries", "summary-missing", "relation-empty"},
       {}},
      {"modules by count then collation; relation types trimmed, unnamed and capped at twelve",
       false,
       [](FixtureWorld& w) {
         // Modules sort by entry count, then by collation. 地点 and 人物 both have 2, with 地点 first,
         // then 事件 with 1 and 势力 with 0.
         w.module("m1", "势力");
         w.module("m2", "人物");
         w.module("m3", "事件");
         w.module("m4", "地点");
         // p1 and s1 each end with degree 13, and p2, d1 and d2 with 2. Equal degrees are ordered
         // by title collation, giving 甲, 戊, 丙, 丁, 乙.
         w.entry("p1", "m2", "甲", {{"summary", "s"}});
         w.entry("p2", "m2", "乙", {{"summary", "s"}});
         w.entry("d1", "m4", "丙", {{"summary", "s"}});
         w.entry("d2", "m4", "丁", {{"summary", "s"}});
         w.entry("s1", "m3", "戊", {{"summary", "s"}});
         // Type names are trimmed of ASCII and ideographic white space, so these three count as
         // one 盟友 with 3.
         w.relation("p1", "p2", " 盟友 ");
         w.relation("p2", "d1", "盟友\u3000");
         w.relation("d1", "d2", "盟友");
         // An empty or blank type is counted as 未命名关系, here 2.
         w.relation("d2", "s1", "");
         w.relation("s1", "p1", " ");
         // Eleven more types with count 1 make 16 relations, but the list is capped at twelve. It
         // holds 盟友, 未命名关系 and ten single types in collation order, from 丙 at index 2 to 乙 at
         // index 11.
         for (const char* type : {"丙", "丁", "庚", "癸", "己", "甲", "壬", "戊", "辛", "乙", "子"}) {
           w.relation("p1", "s1", type);
         }
       },
       {{"/moduleDistribution/0/name", "地点"},
        {"/moduleDistribution/1/name", "人物"},
        {"/moduleDistribution/2/name", "事件"},
        {"/moduleDistribution/3/name", "势力"},
        {"/moduleDistribution/3/count", 0},
        {"/summary/relationCount", 16},
        {"/relationDistribution/0", Json::parse(R"({"name":"盟友","count":3})")},
        {"/relationDistribution/1", Json::parse(R"({"name":"未命名关系","count":2})")},
        {"/relationDistribution/2/name", "丙"},
        {"/relationDistribution/11/name", "乙"}},
       {},
       {"甲", "戊", "丙", "丁", "乙"}},
      {"the most connected: degree first, a self-link twice, ties by collation, eight at most",
       false,
       [](FixtureWorld& w) {
         w.module("a", "人物");
         w.entry("h", "a", "中枢", {{"summary", "s"}});
         const char* titles[] = {"丙", "丁", "庚", "癸", "己", "甲", "壬", "戊", "辛", "乙"};
         for (int i = 0; i < 10; ++i) {
           const std::string id = "n" + std::to_string(i);
           w.entry(id, "a", titles[i], {{"summary", "s"}});
           // Each of the ten gets one incoming link from h, which ends with degree 10.
           w.relation("h", id);
         }
         // A self-link counts at both ends, so n9 gets incoming 2, outgoing 1 and degree 3,
         // ranking second. The rest tie at 1 and follow by collation up to the cap of eight.
         w.relation("n9", "n9");
       },
       {{"/summary/relationCount", 11},
        {"/topConnectedEntries/0/degree", 10},
        {"/topConnectedEntries/1", Json::parse(R"({"entryId":"n9","title":"乙","moduleName":"人物","degree":3,"incoming":2,"outgoing":1})")}},
       {},
       {"中枢", "乙", "丙", "丁", "庚", "癸", "己", "甲"}},
      {"index rows: blank or fractional starts fall back to the end, dangling and hidden rows left out",
       false,
       [](FixtureWorld& w) {
         w.module("a", "事件");
         w.module("law", "律法与制度", "", true);
         w.entry("e1", "a", "甲");
         w.entry("e2", "a", "乙");
         w.entry("e3", "a", "丙");
         w.entry("x", "law", "禁令");
         // Of the six rows, x's is hidden with the law module and ghost's dangles, leaving 4 for
         // timelineCount. The blank start falls back to end 30 and 1.5 to end 40. abc has no end
         // and gives no day, so the buckets see 10, 30 and 40. e3 has no row, so one entry is
         // outside the timeline.
         w.row("e1", "10");
         w.row("e1", "", "30");
         w.row("e2", "abc");
         w.row("e2", 1.5, "40");
         w.row("x", "20");
         w.row("ghost", "99999");
       },
       {{"/summary/timelineCount", 4},
        {"/timelineBuckets", Json::parse(R"([{"label":"10–19","count":1},{"label":"20–29","count":0},{"label":"30–40","count":2}])")},
        {"/suggestions/3/title", "1 个条目尚未进入时间线"}},
       {"isolated-entries", "summary-missing", "relation-empty", "time-missing"},
       {}},
      {"every gap at once gives five suggestions",
       false,
       [](FixtureWorld& w) {
         // Two entries across three modules have no relations, summaries or notes, and only e1 has
         // a timeline row, so all five gaps appear in order. module-underused comes from b and c
         // holding no entries.
         w.module("a", "人物");
         w.module("b", "地点");
         w.module("c", "事件");
         w.entry("e1", "a", "甲");
         w.entry("e2", "a", "乙");
         w.row("e1", 3);
       },
       {{"/suggestions/4/title", "部分模块还没有沉淀资料"}, {"/suggestions/3/title", "1 个条目尚未进入时间线"}},
       {"isolated-entries", "summary-missing", "relation-empty", "time-missing", "module-underused"},
       {}},
  };
  // Each case gets a fresh in-memory database owned by the Store. The fixture writes through the
  // store's own database, so the report reads exactly those rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto db = store::Database::openMemory();
    store::Store store(std::move(db));
    FixtureWorld w(*store.database(), "w", c.lawOn);
    c.build(w);
    // The report is computed for world id w, matching the fixture.
    const Json got = worlds::worldStatistics(store, "w");
    expectFields(got, c.want);
    if (!c.suggestions.empty()) {
      EXPECT_EQ(keysOf(got["suggestions"], "key"), c.suggestions);
    }
    if (!c.topTitles.empty()) {
      EXPECT_EQ(keysOf(got["topConnectedEntries"], "title"), c.topTitles);
    }
  }
}

}  // namespace
}  // namespace lk::testing
