// The world dossier over a real database: one fixture world read back as expected HTML fragments
// (orders, folder groups, cards, values, timeline labels, the closing sections, escaping), the empty
// world's texts, the Word form and the print page, and the refusal of a missing world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/core_error.h"
#include "core/exchange/readable_document.h"
#include "core/exchange/readable_groups.h"
#include "core/exchange/readable_html.h"
#include "core/exchange/readable_timeline.h"
#include "core/exchange/readable_values.h"
#include "core/store/database.h"
#include "core/time/calendar_regime.h"
#include "exchange_fixture.h"

namespace lk::testing {
namespace {

using exchange::ReadableDocument;

// The world most records go to; add() writes it into worldId unless another world is named.
constexpr const char* kWorld = "world_doc";
// Longer than the 18 characters shown whole, so the document cuts it to its first eight characters
// plus an ellipsis ("entry_go…").
constexpr const char* kGoneId = "entry_gone_0123456789abcdefghijklmnopqrstu";  // 42 characters

// Where each fragment is, or npos; the first fragment found after `from`.
std::size_t at(const std::string& html, const std::string& fragment, std::size_t from = 0) { return html.find(fragment, from); }

class ReadableDocumentTest : public ExchangeTest {
 protected:
  // Writes straight into the store's table. It always overrides the record's worldId, and fills
  // createdAt and updatedAt with kFixedNow only when the record has none.
  void add(const char* table, Json record, const std::string& world = kWorld) {
    record["worldId"] = world;
    if (!record.contains("createdAt")) record["createdAt"] = kFixedNow;
    if (!record.contains("updatedAt")) record["updatedAt"] = kFixedNow;
    db().table(table).add(record);
  }
  // A null sortOrder leaves the key out entirely, so the document must also place folders without
  // one (the leaf and the two cycle folders).
  void folder(const std::string& id, const std::string& module, const Json& parent, const std::string& title, Json sortOrder) {
    Json node = {{"id", id}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"}, {"scopeId", module},
                 {"nodeType", "folder"}, {"title", title}, {"parentId", parent}};
    if (!sortOrder.is_null()) node["sortOrder"] = sortOrder;
    add("treeNodes", node);
  }
  // An entry placement in the module's entry tree; the node refers to its entry through refType
  // "entry" and refId.
  void placement(const std::string& id, const std::string& module, const Json& parent, const std::string& entry, int sortOrder) {
    add("treeNodes", {{"id", id}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"}, {"scopeId", module},
                      {"nodeType", "entry"}, {"title", ""}, {"parentId", parent}, {"refType", "entry"}, {"refId", entry},
                      {"sortOrder", sortOrder}});
  }
  // A world date on the fixture calendar. absoluteDay is a string, and year, month and day are
  // stored beside it. Timeline rows, which come from absolute days, can therefore differ from card
  // values, which come from these fields.
  static Json date(const char* day, int year, int month, int dayOfMonth, const char* precision, const char* confidence,
                   const char* snapshot) {
    return {{"type", "world_date"}, {"calendarSystemId", "calendar_system_doc"}, {"calendarRegimeId", "calendar_regime_doc"},
            {"absoluteDay", day}, {"year", year}, {"monthOrder", month}, {"day", dayOfMonth},
            {"precision", precision}, {"confidence", confidence}, {"displaySnapshot", snapshot}};
  }

  // The fixture world: a two-month calendar of thirty-day months from day 0 (year 1), six modules whose
  // order exercises every key, character entries in nested, empty and cyclic folders, and one record of
  // each closing section.
  void makeWorld() {
    // The name and description hold the five characters that get escaped. The name's < and > also
    // become hyphens in the file name.
    add("worlds", {{"id", kWorld}, {"name", "雾港&<潮汐>"}, {"description", "港口'城邦\"纪事"}, {"genre", "奇幻"},
                   {"tags", {"海港", "群像"}}});
    add("calendarSystems", {{"id", "calendar_system_doc"}, {"name", "港历"}, {"isDefault", true}, {"type", "main"}});
    // Month 1 covers days 0 to 29 and month 2 covers days 30 to 59 of year 1, so year 2 starts at
    // day 60. For example, day 35 is 35 − 30 = 5 days into month 2, which is written as its sixth
    // day.
    add("calendarRegimes", {{"id", "calendar_regime_doc"}, {"calendarSystemId", "calendar_system_doc"}, {"name", "港历"},
                            {"status", "active"}, {"effectiveFromDay", "0"}, {"reformYear", 1},
                            {"months", {{{"id", "calendar_month_1"}, {"order", 1}, {"name", "霜月"}, {"days", 30}},
                                        {{"id", "calendar_month_2"}, {"order", 2}, {"name", "花月"}, {"days", 30}}}},
                            {"weekdays", Json::array()}, {"leapRule", {{"type", "none"}}}});
    // Listed out of order: rank has order 5 but comes seventh, so the card must arrange fields by
    // "order" (see the card parts sequence).
    const Json fields = {
        {{"key", "home"}, {"label", "故乡"}, {"type", "entryRef"}, {"order", 1}},
        {{"key", "allies"}, {"label", "同伴"}, {"type", "entryRef"}, {"referenceMode", "multiple"}, {"order", 2}},
        {{"key", "born"}, {"label", "出生"}, {"type", "worldDate"}, {"order", 3}},
        {{"key", "reign"}, {"label", "在位"}, {"type", "worldDateRange"}, {"order", 4}},
        {{"key", "motto"}, {"label", "格言"}, {"type", "text"}, {"order", 6}},
        {{"key", "extra"}, {"label", "附录"}, {"type", "text"}, {"order", 7}},
        {{"key", "rank"}, {"label", "位阶"}, {"type", "number"}, {"order", 5}},
        {{"key", "blank"}, {"label", "空白项"}, {"type", "text"}, {"order", 8}},
        {{"key", "kin"}, {"label", "亲族"}, {"type", "multiSelect"}, {"order", 9}}};
    // Sort orders 1000, 2000, 2000, 3000, 3000, none and a string cover every module ordering key.
    // The 2000 tie goes to the name, the 3000 tie between equal names goes to the id, and the two
    // modules without a numeric position come last.
    add("modules", {{"id", "module_people"}, {"name", "人物列传"}, {"colorTone", "character"}, {"sortOrder", 1000},
                    {"description", "主要人物"}, {"fields", fields}});
    add("modules", {{"id", "module_place"}, {"name", "地点"}, {"colorTone", "location"}, {"sortOrder", 2000},
                    {"fields", {{{"key", "ruler"}, {"label", "统治者"}, {"type", "entryRef"}, {"order", 1}}}}});
    add("modules", {{"id", "module_books"}, {"name", "典籍"}, {"sortOrder", 2000}, {"fields", Json::array()}});
    add("modules", {{"id", "module_tools_b"}, {"name", "器物"}, {"sortOrder", 3000}, {"fields", Json::array()}});
    add("modules", {{"id", "module_tools_a"}, {"name", "器物"}, {"sortOrder", 3000}, {"fields", Json::array()}});
    add("modules", {{"id", "module_legend"}, {"name", "传说"}, {"fields", Json::array()}});
    add("modules", {{"id", "module_faction"}, {"name", "阵营"}, {"sortOrder", "first"}, {"fields", Json::array()}});

    // The hero covers every value form: a title lookup, and a list holding a friend, a
    // 42-character missing id, an empty id and a short missing id. It also has a date, a range,
    // escaped text, an object with no text (fallback), a number, an empty value (left out), and a
    // mixed list whose empty array adds nothing.
    add("entries", {{"id", "entry_hero"}, {"moduleId", "module_people"}, {"title", "林雾<主>"}, {"summary", "守灯人'之子"},
                    {"notes", "夜航笔记"}, {"tags", {"主角", "北境"}}, {"rolePosition", "main"}, {"roleHighlighted", true},
                    {"sortOrder", 1000},
                    {"fieldValues",
                     {{"home", "entry_city"},
                      {"allies", {"entry_friend", kGoneId, "", "entry_short_gone"}},
                      {"born", date("35", 1, 2, 6, "exact_day", "confirmed", "1年 花月6日")},
                      {"reign", {{"type", "world_date_range"}, {"rangeType", "fixed"},
                                 {"start", date("40", 1, 2, 11, "month", "estimated", "")},
                                 {"end", date("10", 1, 1, 11, "exact_day", "confirmed", "")}}},
                      {"motto", "风<起>'时\""},
                      {"extra", {{"foo", 1}}},
                      {"rank", 3.5},
                      {"blank", ""},
                      {"kin", {"长兄", {{"label", "表亲"}}, {{"entryId", "entry_city"}, {"note", 1}}, Json::array()}}}}});
    // Importance "tertiary" yields the NPC badge. The home object carries both id and title, and
    // the id wins, so the card shows the city's title, not "旧称".
    add("entries", {{"id", "entry_friend"}, {"moduleId", "module_people"}, {"title", "伊瑟拉"}, {"timelineImportance", "tertiary"},
                    {"sortOrder", 3000}, {"tags", Json::array()},
                    {"fieldValues", {{"home", {{"id", "entry_city"}, {"title", "旧称"}}},
                                     {"born", date("-400", -6, 1, 1, "century", "legendary", "")}}}});
    // No position and no importance give the default secondary badge. The home object has only a
    // label, and that label is shown.
    add("entries", {{"id", "entry_bella"}, {"moduleId", "module_people"}, {"title", "贝拉"}, {"sortOrder", 500},
                    {"tags", Json::array()}, {"fieldValues", {{"home", {{"label", "无名村"}}}}}});
    // A blank rolePosition does not block the main badge derived from importance "primary".
    add("entries", {{"id", "entry_third"}, {"moduleId", "module_people"}, {"title", "阿岚"}, {"timelineImportance", "primary"},
                    {"rolePosition", ""}, {"tags", Json::array()}, {"fieldValues", Json::object()}});
    // Placed only at the tree root and in another tree, so it is the single uncategorised entry.
    // Its year-precision disputed date on day 36 gives the timeline label "有争议：1年".
    add("entries", {{"id", "entry_loose"}, {"moduleId", "module_people"}, {"title", "孤影"}, {"tags", Json::array()},
                    {"fieldValues", {{"born", date("36", 1, 2, 7, "year", "disputed", "")}}}});
    // Outside the characters module, so it gets no role badges. Its ruler reference resolves
    // across modules to the hero's escaped title.
    add("entries", {{"id", "entry_city"}, {"moduleId", "module_place"}, {"title", "白塔城"}, {"summary", "城邦"},
                    {"tags", {"首都"}}, {"fieldValues", {{"ruler", "entry_hero"}}}});
    // Its module does not exist, so this entry appears nowhere in the document.
    add("entries", {{"id", "entry_orphan"}, {"moduleId", "module_missing"}, {"title", "无主条目"}, {"tags", Json::array()},
                    {"fieldValues", Json::object()}});
    add("entries", {{"id", "entry_book"}, {"moduleId", "module_books"}, {"title", "潮汐志"}, {"tags", Json::array()}});

    // 北境 / 雪原 / 冰湖 holds the hero; 空谷 stays empty; 南海 holds the friend and Bella by their
    // nodes' order (the reverse of document order); 环甲 and 环乙 are each other's parents.
    folder("tree_node_top", "module_people", nullptr, "北境", 1000);
    // With its parent and the leaf, forms the path "北境 / 雪原 / 冰湖" that titles the hero's group.
    folder("tree_node_mid", "module_people", "tree_node_top", "雪原", 1000);
    folder("tree_node_leaf", "module_people", "tree_node_mid", "冰湖", Json());
    // Has no placements, so no group with this title is written.
    folder("tree_node_empty", "module_people", "tree_node_top", "空谷", 2000);
    folder("tree_node_south", "module_people", nullptr, "南海", 2000);
    // Each cycle folder is the other's parent. Walking up from cycle_a reaches cycle_b and then
    // cycle_a again, where the walk stops, giving the title "环乙 / 环甲".
    folder("tree_node_cycle_a", "module_people", "tree_node_cycle_b", "环甲", Json());
    folder("tree_node_cycle_b", "module_people", "tree_node_cycle_a", "环乙", Json());
    // A title of one space and no entries, so neither this folder nor the untitled-folder text
    // appears.
    folder("tree_node_blank", "module_people", nullptr, " ", 9000);
    placement("tree_node_p_hero", "module_people", "tree_node_leaf", "entry_hero", 1000);
    // Node sortOrders 1000 for the friend and 2000 for Bella put the friend first in this folder.
    // The entries' own sortOrders (3000 and 500) would order them the other way.
    placement("tree_node_p_friend", "module_people", "tree_node_south", "entry_friend", 1000);
    placement("tree_node_p_bella", "module_people", "tree_node_south", "entry_bella", 2000);
    placement("tree_node_p_third", "module_people", "tree_node_cycle_a", "entry_third", 1000);
    // A placement of another tree and one at the root leave their entries uncategorised.
    add("treeNodes", {{"id", "tree_node_collection"}, {"treeType", "worldEntryCollection"}, {"scopeType", "world"},
                      {"scopeId", kWorld}, {"nodeType", "entry"}, {"parentId", "tree_node_south"}, {"refId", "entry_loose"}});
    // A root placement gives no folder, so the entry stays uncategorised.
    placement("tree_node_p_loose", "module_people", nullptr, "entry_loose", 1000);

    // Added before era_a, yet the expected order lists era_a's row first.
    add("eras", {{"id", "era_b"}, {"name", "潮落纪"}, {"startDate", date("60", 2, 1, 1, "year", "confirmed", "")},
                 {"description", "退潮'之年"}});
    // The start is day 0 at month precision, estimated, so it reads "约 1年 霜月". The end is the
    // thirtieth day of month 2.
    add("eras", {{"id", "era_a"}, {"name", "初潮纪"}, {"startDate", date("0", 1, 1, 1, "month", "estimated", "")},
                 {"endDate", date("59", 1, 2, 30, "exact_day", "confirmed", "")}});
    // durationDays 3 is written as a duration. holiday_b's durationDays 1 adds no duration text.
    add("calendarHolidays", {{"id", "calendar_holiday_a"}, {"calendarSystemId", "calendar_system_doc"}, {"name", "灯节"},
                             {"type", "festival"}, {"monthOrder", 1}, {"day", 15}, {"durationDays", 3}, {"recurrence", "yearly"}});
    // A one-time holiday with year 12 reads as once in that year. holiday_c has no year and gives
    // the bare once text.
    add("calendarHolidays", {{"id", "calendar_holiday_b"}, {"calendarSystemId", "calendar_system_doc"}, {"name", "沉船日"},
                             {"type", "memorial"}, {"monthOrder", 2}, {"day", 1}, {"durationDays", 1}, {"recurrence", "once"},
                             {"year", 12}, {"description", "纪念<沉船>"}});
    add("calendarHolidays", {{"id", "calendar_holiday_c"}, {"calendarSystemId", "calendar_system_doc"}, {"name", "换季"},
                             {"type", "seasonal"}, {"monthOrder", 2}, {"day", 30}, {"recurrence", "once"}});
    add("relations", {{"id", "rel_a"}, {"fromEntryId", "entry_hero"}, {"toEntryId", "entry_friend"}, {"relationType", "师徒"},
                      {"fromRoleLabel", "师父"}, {"toRoleLabel", "徒弟"}, {"note", "雨夜'相识"}});
    // Its source entry does not exist, so the row shows the unknown-entry placeholder and leaves
    // both role labels blank.
    add("relations", {{"id", "rel_b"}, {"fromEntryId", "entry_deleted"}, {"toEntryId", "entry_city"}, {"relationType", "驻守"}});
    // Two layers and one feature on this map give the counts 2 and 1 on its card; the canvas size
    // comes from coordinateSystem.
    add("worldMaps", {{"id", "world_map_a"}, {"name", "群岛图"}, {"description", "东海<群岛>"},
                      {"coordinateSystem", {{"type", "cartesian-2d"}, {"width", 2048}, {"height", 1536}}}});
    add("mapLayers", {{"id", "map_layer_a"}, {"mapId", "world_map_a"}, {"name", "底图"}, {"order", 1}});
    add("mapLayers", {{"id", "map_layer_b"}, {"mapId", "world_map_a"}, {"name", "航线"}, {"order", 2}});
    add("mapFeatures", {{"id", "map_feature_a"}, {"mapId", "world_map_a"}, {"layerId", "map_layer_a"}, {"name", "灯塔"}});
    add("wikiEntries", {{"id", "wiki_a"}, {"title", "潮汐术"}, {"summary", "借月'之力"}});
    // Has no summary, yet its card still writes an empty summary paragraph.
    add("wikiEntries", {{"id", "wiki_b"}, {"title", "灯语"}});

    // Another world's records never reach this world's page.
    add("worlds", {{"id", "world_other"}, {"name", "别处"}}, "world_other");
    // Another world's entry in a module id this world also uses. It must not raise that module's
    // count of 5.
    add("entries", {{"id", "entry_elsewhere"}, {"moduleId", "module_people"}, {"title", "异乡人"}, {"tags", Json::array()}},
        "world_other");
  }
};

// A text that must occur somewhere in the page, or, with present false, must not occur anywhere.
struct Fragment {
  const char* name;
  std::string text;
  bool present = true;
};

TEST_F(ReadableDocumentTest, FixtureWorldReadsAsExpectedFragments) {
  makeWorld();
  // Besides returning the page, the export rebuilds the world's timeline index (see
  // TimelineComesFromTheRebuiltIndex).
  const ReadableDocument doc = exchange::exportWorldReadableDocument(store, kWorld);
  // In the name "雾港&<潮汐>", < and > become hyphens and & is kept, giving "雾港&-潮汐-". Appending
  // "-world-document.html" produces the doubled hyphen.
  EXPECT_EQ(doc.fileName, "雾港&-潮汐--world-document.html");
  const std::string& html = doc.html;
  // In the timeline, the reign row covers days 10 to 40. The lower day is written with the start's
  // month precision and estimate ("约 1年 霜月"). The higher day is written with the end's exact day:
  // 40 − 30 = 10, the eleventh of month 2. The card writes the same range from its stored fields,
  // start first. The people module counts 5 entries, because the orphan-module and other-world
  // entries do not count.
  const std::vector<Fragment> cases = {
      {"root", "<html lang=\"zh-CN\">"},
      {"charset", "<meta charset=\"utf-8\">"},
      {"viewport", "<meta name=\"viewport\""},
      {"title", "<title>雾港&amp;&lt;潮汐&gt; - 世界观文档</title>"},
      {"cjk font", "\"Noto Sans CJK SC\", \"Noto Serif CJK SC\""},
      {"heading", "<h1>雾港&amp;&lt;潮汐&gt;</h1>"},
      {"export time from the clock", "<p class=\"meta\">导出时间：2026-05-01T08:00:00.000Z</p>"},
      {"description", "<p class=\"desc\">港口&#39;城邦&quot;纪事</p>"},
      {"genre", "<p class=\"meta\">类型：奇幻</p>"},
      {"world tags", "<div class=\"tags\"><span class=\"tag\">海港</span><span class=\"tag\">群像</span></div>"},
      {"timeline head", "<h2>时间线记录</h2>\n<table>\n<thead><tr><th>时间</th><th>条目</th><th>模块</th><th>摘要</th></tr>"},
      {"century row, legendary", "<tr><td>据传 前第 1 世纪 / 百年段</td><td>伊瑟拉</td><td>人物列传</td><td></td></tr>"},
      {"exact day keeps the snapshot", "<tr><td>1年 花月6日</td><td>林雾&lt;主&gt;</td><td>人物列传</td><td>守灯人&#39;之子</td></tr>"},
      {"year precision, disputed", "<tr><td>有争议：1年</td><td>孤影</td><td>人物列传</td><td></td></tr>"},
      {"range from the earlier day", "<tr><td>约 1年 霜月 — 1年 花月11日</td><td>林雾&lt;主&gt;</td>"},
      {"entries heading", "<h2>世界观条目</h2>"},
      {"module heading with count", "<h3>人物列传<span class=\"meta\">5 条</span></h3>\n<p class=\"desc\">主要人物</p>"},
      {"empty module", "<h3>传说<span class=\"meta\">0 条</span></h3>\n<p class=\"empty\">暂无条目。</p>"},
      {"nested folder path", "<h4 class=\"category-title\">北境 / 雪原 / 冰湖<span class=\"category-count\">1 条</span></h4>"},
      {"folder of two", "<h4 class=\"category-title\">南海<span class=\"category-count\">2 条</span></h4>"},
      {"cyclic path stops", "<h4 class=\"category-title\">环乙 / 环甲<span class=\"category-count\">1 条</span></h4>"},
      {"uncategorised", "<h4 class=\"category-title\">未归类<span class=\"category-count\">1 条</span></h4>"},
      {"empty folder absent", "空谷", false},
      {"blank folder without entries absent", "未命名分类", false},
      {"entry of a missing module absent", "无主条目", false},
      {"other world absent", "异乡人", false},
      {"card head", "<article class=\"card\">\n<h5 class=\"entry-title\">林雾&lt;主&gt;</h5>\n<p class=\"summary\">守灯人&#39;之子</p>\n"},
      {"main and highlighted badges",
       "<div class=\"role-badges\"><span class=\"role-badge\">主要人物</span><span class=\"role-badge\">高亮角色</span></div>"},
      {"npc from importance", "<h5 class=\"entry-title\">伊瑟拉</h5>\n<div class=\"role-badges\"><span class=\"role-badge\">NPC</span></div>"},
      {"blank position derives main", "<h5 class=\"entry-title\">阿岚</h5>\n<div class=\"role-badges\"><span class=\"role-badge\">主要人物</span></div>"},
      {"secondary by default", "<h5 class=\"entry-title\">贝拉</h5>\n<div class=\"role-badges\"><span class=\"role-badge\">次要人物</span></div>"},
      {"no badges outside characters", "<h5 class=\"entry-title\">白塔城</h5>\n<p class=\"summary\">城邦</p>\n<div class=\"tags\">"},
      {"entry tags", "<div class=\"tags\"><span class=\"tag\">主角</span><span class=\"tag\">北境</span></div>"},
      {"reference by title", "<dt>故乡</dt><dd>白塔城</dd>"},
      {"references joined, long missing id cut, short kept",
       "<dt>同伴</dt><dd>伊瑟拉、关联条目已不存在（entry_go…）、关联条目已不存在（entry_short_gone）</dd>"},
      {"world date", "<dt>出生</dt><dd>1年 花月6日</dd>"},
      {"world date range by its sides", "<dt>在位</dt><dd>约 1年 花月 — 1年 霜月11日</dd>"},
      {"number", "<dt>位阶</dt><dd>3.5</dd>"},
      {"text escaped", "<dt>格言</dt><dd>风&lt;起&gt;&#39;时&quot;</dd>"},
      {"object fallback", "<dt>附录</dt><dd>复杂内容暂不能直接显示，请回到应用内查看。</dd>"},
      {"list of texts, labels and known ids", "<dt>亲族</dt><dd>长兄、表亲、白塔城</dd>"},
      {"empty value left out", "空白项", false},
      {"notes", "<p class=\"summary\">夜航笔记</p>\n</article>"},
      {"object reference by its id before its title", "<h5 class=\"entry-title\">伊瑟拉</h5>\n<div class=\"role-badges\"><span class=\"role-badge\">NPC</span></div>\n<dl class=\"fields\">\n<dt>故乡</dt><dd>白塔城</dd>"},
      {"object reference by its label", "<dt>故乡</dt><dd>无名村</dd>"},
      {"reference in another module", "<dt>统治者</dt><dd>林雾&lt;主&gt;</dd>"},
      {"era head", "<h2>时代</h2>\n<table>\n<thead><tr><th>名称</th><th>开始</th><th>结束</th><th>说明</th></tr>"},
      {"era row", "<tr><td>初潮纪</td><td>约 1年 霜月</td><td>1年 花月30日</td><td></td></tr>"},
      {"era row with open end", "<tr><td>潮落纪</td><td>2年</td><td></td><td>退潮&#39;之年</td></tr>"},
      {"holiday head", "<thead><tr><th>名称</th><th>类型</th><th>日期</th><th>重复</th><th>说明</th></tr>"},
      {"yearly festival with duration", "<tr><td>灯节</td><td>节日</td><td>第1月 15日，持续 3 天</td><td>每年重复</td><td></td></tr>"},
      {"memorial once", "<tr><td>沉船日</td><td>纪念日</td><td>第2月 1日</td><td>12年一次</td><td>纪念&lt;沉船&gt;</td></tr>"},
      {"seasonal without year", "<tr><td>换季</td><td>季节节点</td><td>第2月 30日</td><td>年一次</td><td></td></tr>"},
      {"relation head", "<thead><tr><th>来源</th><th>关系</th><th>来源称谓</th><th>目标</th><th>目标称谓</th><th>备注</th></tr>"},
      {"relation row", "<tr><td>林雾&lt;主&gt;</td><td>师徒</td><td>师父</td><td>伊瑟拉</td><td>徒弟</td><td>雨夜&#39;相识</td></tr>"},
      {"relation to a missing entry", "<tr><td>未知条目</td><td>驻守</td><td></td><td>白塔城</td><td></td><td></td></tr>"},
      {"map card", "<h5 class=\"entry-title\">群岛图</h5>\n<p class=\"summary\">东海&lt;群岛&gt;</p>\n<dl class=\"fields\">\n"
                   "<dt>图层数</dt><dd>2</dd>\n<dt>标注数</dt><dd>1</dd>\n<dt>画布尺寸</dt><dd>2048 × 1536</dd>"},
      {"wiki card", "<h5 class=\"entry-title\">潮汐术</h5>\n<p class=\"summary\">借月&#39;之力</p>"},
      {"wiki card without summary", "<h5 class=\"entry-title\">灯语</h5>\n<p class=\"summary\"></p>"},
      {"no era empty text", "暂无时代。", false},
      {"no holiday empty text", "暂无历法节日或纪念日。", false},
      {"no relation empty text", "暂无关系记录。", false},
      {"no map empty text", "暂无地图。", false},
      {"no wiki empty text", "暂无百科候选。", false},
      {"no timeline empty text", "暂无可排序的时间线记录。", false},
      {"no raw quote from data", "守灯人'之子", false},
  };
  // Presence is a plain substring search over the whole page, so it proves only that a text
  // exists, not where. Placement is checked by the sequences below.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(html.find(c.text) != std::string::npos, c.present) << c.text;
  }

  // Orders, each a list of fragments that must appear one after another.
  struct Sequence {
    const char* name;
    std::vector<std::string> texts;
  };
  // The timeline sequence runs day −400, then the range whose lower day is 10, then days 35 and
  // 36.
  const std::vector<Sequence> orders = {
      {"sections", {"<h1>", "导出时间", "<h2>时间线记录</h2>", "<h2>世界观条目</h2>", "<h2>时代</h2>", "<h2>历法节日与纪念日</h2>",
                    "<h2>关系记录</h2>", "<h2>世界地图索引</h2>", "<h2>百科候选</h2>", "</main>"}},
      {"modules: position, then collation, then id, numberless last",
       {"<h3>人物列传", "<h3>地点", "<h3>典籍", "<h3>器物", "<h3>器物", "<h3>传说", "<h3>阵营"}},
      {"timeline by day, primary first, then label", {"<td>据传 前第 1 世纪", "<td>约 1年 霜月 — ", "<td>1年 花月6日</td><td>林雾", "<td>有争议：1年</td>"}},
      {"folder groups in pre-order, uncategorised last", {">北境 / 雪原 / 冰湖<", ">南海<", ">环乙 / 环甲<", ">未归类<", "<h3>地点"}},
      {"inside a folder by node order", {">南海<", ">伊瑟拉</h5>", ">贝拉</h5>", ">环乙 / 环甲<"}},
      {"card parts", {">林雾&lt;主&gt;</h5>", "class=\"summary\">守灯人", "role-badges", "<span class=\"tag\">主角", "<dl class=\"fields\">",
                      "<dt>故乡</dt>", "<dt>同伴</dt>", "<dt>出生</dt>", "<dt>在位</dt>", "<dt>位阶</dt>", "<dt>格言</dt>", "<dt>附录</dt>",
                      "<dt>亲族</dt>", "</dl>", "夜航笔记"}},
      {"eras and holidays in read order", {"<td>初潮纪</td>", "<td>潮落纪</td>", "<td>灯节</td>", "<td>沉船日</td>", "<td>换季</td>"}},
      {"relations and wiki in read order", {"<td>师徒</td>", "<td>驻守</td>", ">潮汐术</h5>", ">灯语</h5>"}},
  };
  // Each text is searched from the end of the previous match, so the texts must occur in this
  // order without overlapping. A failed ASSERT ends the whole test, skipping the later sequences.
  for (const auto& o : orders) {
    SCOPED_TRACE(o.name);
    std::size_t from = 0;
    for (const auto& t : o.texts) {
      const auto found = at(html, t, from);
      ASSERT_NE(found, std::string::npos) << t << " not after position " << from;
      from = found + t.size();
    }
  }
}

TEST_F(ReadableDocumentTest, ModulesOfEqualNameAndPositionFollowTheirIds) {
  makeWorld();
  // Written straight to the table, bypassing add(), so these entries carry no times and no tags.
  db().table("entries").add({{"id", "entry_tool_a"}, {"worldId", kWorld}, {"moduleId", "module_tools_a"}, {"title", "甲器"}});
  db().table("entries").add({{"id", "entry_tool_b"}, {"worldId", kWorld}, {"moduleId", "module_tools_b"}, {"title", "乙器"}});
  const std::string html = exchange::exportWorldReadableDocument(store, kWorld).html;
  ASSERT_NE(html.find(">甲器</h5>"), std::string::npos);
  // module_tools_b was inserted before module_tools_a, and both share the same name and sortOrder
  // 3000. Only the id can put tools_a's entry first.
  EXPECT_LT(html.find(">甲器</h5>"), html.find(">乙器</h5>"));
}

TEST_F(ReadableDocumentTest, TimelineComesFromTheRebuiltIndex) {
  makeWorld();
  // A stale row of a deleted entry and a row with a changed text: the rebuild drops and rewrites them.
  add("temporalIndexes", {{"id", "temporal_index_stale"}, {"entryId", "entry_deleted"}, {"moduleId", "module_people"},
                          {"fieldKey", "born"}, {"absoluteDayStart", "1"}, {"absoluteDayEnd", "1"}, {"precision", "exact_day"},
                          {"displaySnapshot", "陈旧记录"}});
  const std::string html = exchange::exportWorldReadableDocument(store, kWorld).html;
  // The stale row's snapshot text never reaches the timeline.
  EXPECT_EQ(html.find("陈旧记录"), std::string::npos);
  // The rebuild also deletes the stale row from the store, so exporting writes to the database.
  EXPECT_FALSE(db().table("temporalIndexes").exists("temporal_index_stale"));
  // Four rows remain, one per dated value in the fixture: the friend's birth, the hero's birth and
  // reign, and the loose entry's birth.
  EXPECT_EQ(db().table("temporalIndexes").count({{"worldId", kWorld}}), 4);
}

TEST_F(ReadableDocumentTest, EmptyWorldShowsEveryEmptyText) {
  // An empty name: the file name falls back to "world", and the title has nothing before " - ".
  add("worlds", {{"id", "world_empty"}, {"name", ""}, {"tags", Json::array()}}, "world_empty");
  add("modules", {{"id", "module_misc"}, {"name", "杂项"}, {"sortOrder", 1000}, {"fields", Json::array()}}, "world_empty");
  const ReadableDocument doc = exchange::exportWorldReadableDocument(store, "world_empty");
  EXPECT_EQ(doc.fileName, "world-world-document.html");
  // With no dated entries and no records in the closing sections, every section writes its empty
  // text and no table is opened anywhere.
  const std::vector<Fragment> cases = {
      {"title of an unnamed world", "<title> - 世界观文档</title>"},
      {"timeline", "<h2>时间线记录</h2>\n<p class=\"empty\">暂无可排序的时间线记录。</p>"},
      {"module", "<h3>杂项<span class=\"meta\">0 条</span></h3>\n<p class=\"empty\">暂无条目。</p>"},
      {"eras", "<h2>时代</h2>\n<p class=\"empty\">暂无时代。</p>"},
      {"holidays", "<h2>历法节日与纪念日</h2>\n<p class=\"empty\">暂无历法节日或纪念日。</p>"},
      {"relations", "<h2>关系记录</h2>\n<p class=\"empty\">暂无关系记录。</p>"},
      {"maps", "<h2>世界地图索引</h2>\n<p class=\"empty\">暂无地图。</p>"},
      {"wiki", "<h2>百科候选</h2>\n<p class=\"empty\">暂无百科候选。</p>"},
      {"no description", "class=\"desc\"", false},
      {"no genre", "类型：", false},
      {"no tag chips", "<div class=\"tags\">", false},
      {"no table", "<table>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doc.html.find(c.text) != std::string::npos, c.present) << c.text;
  }
}

// A world with no regime, so day 77 cannot be converted to a calendar date.
TEST_F(ReadableDocumentTest, WorldWithoutRegimesWritesInternalDays) {
  add("worlds", {{"id", "world_plain"}, {"name", "无历"}}, "world_plain");
  add("modules", {{"id", "module_events"}, {"name", "事件"}, {"sortOrder", 1000},
                  {"fields", {{{"key", "when"}, {"label", "时间"}, {"type", "worldDate"}, {"order", 1}}}}}, "world_plain");
  add("entries", {{"id", "entry_event"}, {"moduleId", "module_events"}, {"title", ""}, {"tags", Json::array()},
                  {"fieldValues", {{"when", {{"type", "world_date"}, {"absoluteDay", "77"}, {"precision", "year"},
                                             {"confidence", "estimated"}, {"displaySnapshot", ""}}}}}},
      "world_plain");
  const std::string html = exchange::exportWorldReadableDocument(store, "world_plain").html;
  // The label falls back to the internal day number. The year precision has no effect, but the
  // estimate still adds its prefix. The untitled entry shows the untitled placeholder.
  EXPECT_NE(html.find("<tr><td>约 内部日序号 77</td><td>未命名条目</td><td>事件</td><td></td></tr>"), std::string::npos) << html;
}

TEST_F(ReadableDocumentTest, MissingWorldIsRefused) {
  makeWorld();
  try {
    // An unknown world id throws CoreError with code WORLD_NOT_FOUND.
    exchange::exportWorldReadableDocument(store, "world_nowhere");
    FAIL() << "no error";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_NOT_FOUND");
  }
  // Nothing was indexed for the missing world.
  EXPECT_EQ(db().table("temporalIndexes").count({{"worldId", "world_nowhere"}}), 0);
}

TEST(ReadableDocumentStore, WithoutDatabaseSaysSo) {
  // A Store built without a database; the export refuses with this exact message instead of
  // reading anything.
  store::Store none{std::unique_ptr<store::Database>()};
  try {
    exchange::exportWorldReadableDocument(none, kWorld);
    FAIL() << "no error";
  } catch (const CoreError& e) {
    EXPECT_STREQ(e.what(), "IndexedDB is not available. Cannot export readable document.");
  }
}

TEST(ReadableDocumentDays, DayLabelsTable) {
  // Read leniently from a record with no system id, status or weekdays. It has the same two 30-day
  // months from day 0 as the fixture.
  const time::Regime regime = time::readRegime(
      {{"id", "calendar_regime_doc"}, {"name", "港历"}, {"effectiveFromDay", "0"}, {"reformYear", 1},
       {"months", {{{"order", 1}, {"name", "霜月"}, {"days", 30}}, {{"order", 2}, {"name", "花月"}, {"days", 30}}}},
       {"leapRule", {{"type", "none"}}}},
      time::RegimeReading::Lenient);
  const std::vector<time::Regime> one = {regime};
  const std::vector<time::Regime> none;
  struct Case {
    const char* name;
    // Signed, so days before the regime's start (negative) can be tested.
    std::int64_t day;
    const std::vector<time::Regime>* regimes;
    const char* precision;
    const char* confidence;
    std::string want;
  };
  // Day 61 lies past day 60, where year 2 starts. Day −1 falls one day before year 1 and reads
  // "0年", so no year is skipped at zero. "era" precision is written like "year", with the symbolic
  // prefix. An empty confidence and "confirmed" add no prefix. Without a regime, only the internal
  // day number and the confidence prefix remain, whatever the precision.
  const std::vector<Case> cases = {
      {"exact day", 35, &one, "exact_day", "confirmed", "1年 花月6日"},
      {"estimated month", 35, &one, "month", "estimated", "约 1年 花月"},
      {"year", 61, &one, "year", "", "2年"},
      {"era reads as year", 61, &one, "era", "symbolic", "象征日期：2年"},
      {"century", 35, &one, "century", "legendary", "据传 第 1 世纪 / 百年段"},
      {"unknown", 35, &one, "unknown", "disputed", "有争议：未知时间"},
      {"before the regime converts through it", -1, &one, "year", "confirmed", "0年"},
      {"no regime keeps the prefix", 77, &none, "exact_day", "estimated", "约 内部日序号 77"},
      {"no regime, negative day", -5, &none, "year", "confirmed", "内部日序号 -5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exchange::formatIndexedDayForDocument(c.day, *c.regimes, c.precision, c.confidence), c.want);
  }
  // A range row: low and high with their own sides; a single day prefers its trimmed snapshot.
  const Json range = {{"absoluteDayStart", "40"}, {"absoluteDayEnd", "10"}, {"precision", "exact_day"}, {"startPrecision", "month"},
                      {"startConfidence", "estimated"}, {"confidence", "confirmed"}, {"displaySnapshot", "不用"}};
  // For a range the snapshot "不用" is ignored. The lower day (10) is written with startPrecision
  // and startConfidence, the higher day (40) with precision and confidence.
  EXPECT_EQ(exchange::formatTemporalIndexForDocument(range, 40, one), "约 1年 霜月 — 1年 花月11日");
  // An unreadable absoluteDayEnd ("x") makes this a single day, and a single day uses its snapshot
  // with surrounding blanks trimmed.
  const Json single = {{"absoluteDayStart", "35"}, {"absoluteDayEnd", "x"}, {"precision", "exact_day"}, {"displaySnapshot", "  快照  "}};
  EXPECT_EQ(exchange::formatTemporalIndexForDocument(single, 35, one), "快照");
  // A snapshot of blanks only falls back to formatting day 35 at month precision.
  const Json blank = {{"absoluteDayStart", "35"}, {"precision", "month"}, {"displaySnapshot", "  "}};
  EXPECT_EQ(exchange::formatTemporalIndexForDocument(blank, 35, one), "1年 花月");
}

TEST(ReadableDocumentTimeline, RowsAreKeptSortedAndLabelled) {
  // e1 is untitled but has a summary; e2 has a title but no summary.
  const std::unordered_map<std::string_view, exchange::TimelineEntryFacts> entries = {{"e1", {"", "摘要"}}, {"e2", {"乙", ""}}};
  const exchange::TextIndex modules = {{"m", "模块"}};
  const std::vector<Json> rows = {
      {{"entryId", "e1"}, {"moduleId", "m"}, {"absoluteDayStart", "5"}, {"precision", "exact_day"}, {"fieldLabel", "乙"}, {"displaySnapshot", "b"}},
      {{"entryId", "e1"}, {"moduleId", "gone"}, {"absoluteDayStart", "5"}, {"precision", "exact_day"}, {"fieldKey", "甲"}, {"displaySnapshot", "a"}},
      {{"entryId", "e2"}, {"moduleId", "m"}, {"absoluteDayStart", "5"}, {"precision", "exact_day"}, {"fieldLabel", "醉"}, {"isPrimaryTime", true}, {"displaySnapshot", "p"}},
      {{"entryId", "e2"}, {"moduleId", "m"}, {"absoluteDayEnd", "3"}, {"precision", "exact_day"}, {"displaySnapshot", "end only"}},
      {{"entryId", "e2"}, {"moduleId", "m"}, {"absoluteDayStart", "1"}, {"precision", "unknown"}, {"displaySnapshot", "unknown"}},
      {{"entryId", "e2"}, {"moduleId", "m"}, {"absoluteDayStart", ""}, {"precision", "exact_day"}, {"displaySnapshot", "undated"}},
      {{"entryId", "gone"}, {"moduleId", "m"}, {"absoluteDayStart", "0"}, {"precision", "exact_day"}, {"displaySnapshot", "gone"}},
  };
  // Four of the seven rows are kept. The row of precision "unknown", the row with an empty start
  // and the row of the missing entry "gone" are left out.
  const auto out = exchange::buildReadableTimelineRows(rows, entries, modules, {});
  std::vector<std::string> got;
  for (const auto& r : out)
    got.push_back(r.time + "|" + std::string(r.title) + "|" + std::string(r.module) + "|" + std::string(r.summary));
  // The end-only row sorts first by its day 3. Of the three rows on day 5, the primary one comes
  // first. Then "a", labelled by its fieldKey 甲 because it has no fieldLabel, comes before "b"
  // (乙). The time column is each row's snapshot. e1 shows the untitled placeholder with its
  // summary, and module "gone" shows the unknown-module placeholder.
  const std::vector<std::string> want = {"end only|乙|模块|", "p|乙|模块|", "a|未命名条目|未知模块|摘要", "b|未命名条目|模块|摘要"};
  EXPECT_EQ(got, want);
}

TEST(ReadableDocumentValues, FormattingTable) {
  // entry_empty exists with an empty title, which is treated differently from a missing id.
  const exchange::TextIndex titles = {{"entry_a", "甲"}, {"entry_empty", ""}};
  // Names only month 2, so month 7 must fall back to its number.
  const time::MonthNameResolver months = [](const Json& v) -> std::optional<std::string> {
    if (v.value("monthOrder", Json()) == 2) return std::string("花月");
    return std::nullopt;
  };
  const exchange::ReadableValueContext context{&titles, &months};
  const Json ref = {{"type", "entryRef"}};
  const Json text = {{"type", "text"}};
  struct Case {
    const char* name;
    Json field;
    Json value;
    std::string want;
  };
  // An id is cut only past 18 characters: "entry_123456789012" (18) is shown whole, while
  // "entry_1234567890123" (19) becomes its first eight characters plus an ellipsis. A list drops
  // empty strings and nulls but keeps false. An entryRef object tries entryId before id, and a
  // numeric id falls through to the title. In a text field an unknown id gives the fallback text,
  // not the missing-entry text. Year −3 gets the "前" prefix.
  const std::vector<Case> cases = {
      {"null", ref, nullptr, ""},
      {"empty string", text, "", ""},
      {"blank string stays", text, " ", " "},
      {"known id", ref, "entry_a", "甲"},
      {"id of an untitled entry", ref, "entry_empty", ""},
      {"18-character id shown whole", ref, "entry_123456789012", "关联条目已不存在（entry_123456789012）"},
      {"19-character id cut", ref, "entry_1234567890123", "关联条目已不存在（entry_12…）"},
      {"list with empties", ref, {"entry_a", "", nullptr, {{"title", "乙"}}}, "甲、乙"},
      {"object entryId before id", ref, {{"entryId", "entry_a"}, {"id", "entry_b"}}, "甲"},
      {"object id", ref, {{"id", "entry_x"}}, "关联条目已不存在（entry_x）"},
      {"object numeric id falls to title", ref, {{"id", 5}, {"title", "题"}}, "题"},
      {"object label", ref, {{"label", "标签"}}, "标签"},
      {"object name through the general rule", ref, {{"name", "名字"}}, "名字"},
      {"reference object without text", ref, {{"x", 1}}, "复杂内容暂不能直接显示，请回到应用内查看。"},
      {"number as a script prints it", text, 8000.0, "8000"},
      {"fraction", text, 0.25, "0.25"},
      {"boolean", text, true, "true"},
      {"list of values", text, {"a", 2, "", false}, "a、2、false"},
      {"empty list", text, Json::array(), ""},
      {"snapshot first", text, {{"displaySnapshot", "快照"}, {"label", "标签"}}, "快照"},
      {"blank snapshot skipped", text, {{"displaySnapshot", " "}, {"title", "题"}}, "题"},
      {"known entry by id", text, {{"id", "entry_a"}}, "甲"},
      {"unknown id falls back", text, {{"id", "entry_zz"}}, "复杂内容暂不能直接显示，请回到应用内查看。"},
      {"world date through the resolver", text,
       {{"type", "world_date"}, {"year", -3}, {"monthOrder", 2}, {"day", 4}, {"precision", "month"}, {"confidence", "estimated"}}, "约 前3年 花月"},
      {"world date without a month name", text,
       {{"type", "world_date"}, {"year", 3}, {"monthOrder", 7}, {"day", 4}, {"precision", "exact_day"}, {"displaySnapshot", ""}}, "3年 第7月4日"},
      {"open range", text,
       {{"type", "world_date_range"}, {"rangeType", "open_end"}, {"start", {{"type", "world_date"}, {"year", 2}, {"precision", "year"}}}}, "2年以后"},
      {"empty range shows its type's text", text, {{"type", "world_date_range"}, {"rangeType", "fixed"}}, "时间未定"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exchange::formatFieldValue(c.field, c.value, context), c.want);
  }
}

TEST(ReadableDocumentGroups, TraversalIsPreOrderAndCycleSafe) {
  // Folders given in document order: r1, cycle x <-> y, r2; r1 has children c1 (with a grandchild g) and c2.
  const std::vector<Json> folders = {
      {{"id", "r1"}, {"parentId", nullptr}}, {{"id", "x"}, {"parentId", "y"}}, {{"id", "c2"}, {"parentId", "r1"}},
      {{"id", "y"}, {"parentId", "x"}},      {{"id", "c1"}, {"parentId", "r1"}}, {{"id", "r2"}, {"parentId", "elsewhere"}},
      {{"id", "g"}, {"parentId", "c1"}},     {{"id", "self"}, {"parentId", "self"}}};
  std::vector<const Json*> list;
  for (const auto& f : folders) list.push_back(&f);
  // Maps each folder id to its index in the traversal.
  const auto order = exchange::buildFolderTraversalOrder(list);
  // Roots are folders whose parent is null or names no listed folder (r2's "elsewhere"), taken in
  // list order. Children also follow list order, so c2 precedes c1. Folders no root reaches (the
  // x–y cycle and the self-parented one) are appended in list order, so every folder gets an
  // index.
  const std::vector<std::pair<std::string, std::size_t>> want = {{"r1", 0}, {"c2", 1}, {"c1", 2}, {"g", 3}, {"r2", 4},
                                                                 {"x", 5},  {"y", 6},  {"self", 7}};
  ASSERT_EQ(order.size(), want.size());
  for (const auto& [id, n] : want) {
    SCOPED_TRACE(id);
    EXPECT_EQ(order.at(id), n);
  }
}

TEST(ReadableDocumentGroups, DeepChainIsWalkedWithoutRecursion) {
  std::vector<Json> folders;
  // A chain of 200000 folders, each the parent of the next. A recursive walk this deep could
  // exhaust the stack; the last folder must still get index 199999.
  const int depth = 200000;
  folders.reserve(depth);
  for (int i = 0; i < depth; ++i)
    folders.push_back({{"id", "f" + std::to_string(i)}, {"parentId", i == 0 ? Json() : Json("f" + std::to_string(i - 1))}});
  std::vector<const Json*> list;
  for (const auto& f : folders) list.push_back(&f);
  const auto order = exchange::buildFolderTraversalOrder(list);
  EXPECT_EQ(order.at("f199999"), 199999u);
}

// Nodes of one module's entry tree for the grouping cases below.
Json folderNode(const std::string& id, const Json& parent, const std::string& title, int sortOrder = 0) {
  // Every folder sits in module "m"'s entry tree, and sortOrder is always written, 0 by default.
  return {{"id", id}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"}, {"scopeId", "m"}, {"nodeType", "folder"},
          {"title", title}, {"parentId", parent}, {"sortOrder", sortOrder}};
}
Json entryNode(const std::string& id, const Json& parent, const std::string& entry, int sortOrder) {
  // A placement of `entry` under `parent`; the node has no refType, only refId.
  return {{"id", id}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"}, {"scopeId", "m"}, {"nodeType", "entry"},
          {"parentId", parent}, {"refId", entry}, {"sortOrder", sortOrder}};
}

TEST(ReadableDocumentGroups, GroupsTable) {
  std::vector<Json> deep;
  // Seventy nested folders, with the entry in the deepest. The expected title keeps the lowest 64
  // (层6 to 层69) behind a leading ellipsis and drops 层0 to 层5.
  for (int i = 0; i < 70; ++i)
    deep.push_back(folderNode("d" + std::to_string(i), i == 0 ? Json() : Json("d" + std::to_string(i - 1)), "层" + std::to_string(i)));
  deep.push_back(entryNode("n_deep", "d69", "e1", 0));
  std::string deepTitle = "…";
  for (int i = 6; i < 70; ++i) deepTitle += " / 层" + std::to_string(i);

  struct Case {
    const char* name;
    std::vector<Json> nodes;
    std::vector<std::string> want;  // "title:entry,entry" per group, in order
  };
  // With no nodes, every entry is uncategorised in input order. An entry placed in two folders
  // goes to the folder that comes first in folder order (乙 at 1000 before 甲 at 2000), even though
  // its placement in 甲 has the lower sortOrder. A folder holding only foreign placements or
  // placements of missing entries yields no group.
  const std::vector<Case> cases = {
      {"no nodes: one uncategorised group", {}, {"未归类:e1,e2"}},
      {"blank folder title", {folderNode("f", nullptr, " "), entryNode("n1", "f", "e1", 0)}, {"未命名分类:e1", "未归类:e2"}},
      {"blank folder inside a path is skipped",
       {folderNode("a", nullptr, "甲"), folderNode("b", "a", ""), entryNode("n1", "b", "e2", 0)},
       {"甲:e2", "未归类:e1"}},
      {"first node in folder order places the entry",
       {folderNode("a", nullptr, "甲", 2000), folderNode("b", nullptr, "乙", 1000), entryNode("n1", "a", "e1", 5),
        entryNode("n2", "b", "e1", 1)},
       {"乙:e1", "未归类:e2"}},
      {"another module's tree and a node of a missing entry are ignored",
       {folderNode("a", nullptr, "甲"), entryNode("n0", "a", "e9", 0),
        {{"id", "x"}, {"treeType", "moduleEntryTree"}, {"scopeType", "module"}, {"scopeId", "other"}, {"nodeType", "entry"},
         {"parentId", "a"}, {"refId", "e1"}}},
       {"未归类:e1,e2"}},
      {"a path past the depth bound keeps its lowest folders", deep, {deepTitle + ":e1", "未归类:e2"}},
  };
  // The module's entries in input order; the uncategorised group lists them in this order.
  const Json e1 = {{"id", "e1"}, {"title", "一"}}, e2 = {{"id", "e2"}, {"title", "二"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const Json*> nodes;
    for (const auto& n : c.nodes) nodes.push_back(&n);
    std::vector<std::string> got;
    // Groups refer to the entries through pointers, which here stay valid because e1 and e2
    // outlive the loop.
    for (const auto& g : exchange::buildReadableEntryGroups("m", {&e1, &e2}, nodes)) {
      std::string line = g.title + ":";
      for (std::size_t i = 0; i < g.entries.size(); ++i) line += (i ? "," : "") + (*g.entries[i])["id"].get<std::string>();
      got.push_back(line);
    }
    EXPECT_EQ(got, c.want);
  }
}

// One form of the print page, with the texts it must contain and must not contain.
struct DeliveryCase {
  const char* name;
  bool mobile;
  std::vector<std::string> present;
  std::vector<std::string> absent;
};

TEST(ReadableDocumentDelivery, WordFormAndPrintPagesTable) {
  const std::string html =
      "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<title>甲 - 世界观文档</title>\n</head>\n<body>\n<main><h1>甲</h1></main>\n</body>\n</html>\n";
  // Adds the Office and HTML 4 namespaces to the opening html tag and leaves everything else
  // untouched.
  const std::string word = exchange::toWordDocument(html);
  EXPECT_EQ(word,
            "<!DOCTYPE html>\n<html lang=\"zh-CN\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
            "xmlns:w=\"urn:schemas-microsoft-com:office:word\" xmlns=\"http://www.w3.org/TR/REC-html40\">\n<head>\n"
            "<title>甲 - 世界观文档</title>\n</head>\n<body>\n<main><h1>甲</h1></main>\n</body>\n</html>\n");
  // Without an html tag the input comes back unchanged.
  EXPECT_EQ(exchange::toWordDocument("<p>no root</p>"), "<p>no root</p>");

  // A name containing &, ' and <>; it must appear escaped in the title and toolbar and never raw.
  const std::string name = "A&B's <页>.pdf";
  // Only the desktop page carries the auto-print attribute and its hint; the mobile page shows the
  // manual hint instead. Both keep the button and the script.
  const std::vector<DeliveryCase> cases = {
      {"desktop prints by itself",
       false,
       {"<title>A&amp;B&#39;s &lt;页&gt;.pdf</title>", "<body data-lk-auto-print=\"true\">\n<div class=\"lk-print-toolbar\"><strong>A&amp;B&#39;s &lt;页&gt;.pdf</strong>",
        "如果没有自动弹出打印窗口，可以点击右侧按钮。", "<button type=\"button\" id=\"lk-print-button\">保存为 PDF</button>",
        "<script src=\"/assets/print-page.js?v=1&amp;x=2\"></script>", "@media print { .lk-print-toolbar { display: none", "<main><h1>甲</h1></main>"},
       {"移动端已关闭自动打印", "A&B's", "<script>", "甲 - 世界观文档"}},
      {"mobile waits for the button",
       true,
       {"<title>A&amp;B&#39;s &lt;页&gt;.pdf</title>", "<body>\n<div class=\"lk-print-toolbar\">", "移动端已关闭自动打印，建议点按钮手动保存，或改用 Word 导出。",
        "id=\"lk-print-button\">保存为 PDF</button>", "<script src=\"/assets/print-page.js?v=1&amp;x=2\"></script>"},
       {"data-lk-auto-print", "如果没有自动弹出打印窗口", "A&B's", "<script>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The script URL's & is escaped in the src attribute. No inline script block is written, and
    // the original document title is replaced by the file name.
    const std::string page = exchange::buildPdfPrintPage(html, name, c.mobile, "/assets/print-page.js?v=1&x=2");
    for (const auto& p : c.present) EXPECT_NE(page.find(p), std::string::npos) << p;
    for (const auto& a : c.absent) EXPECT_EQ(page.find(a), std::string::npos) << a;
    // The toolbar comes right after <body>, the style inside the head, the document unchanged after.
    EXPECT_LT(page.find("lk-print-toolbar {"), page.find("</head>"));
    EXPECT_LT(page.find("</head>"), page.find("<div class=\"lk-print-toolbar\">"));
    EXPECT_EQ(page.substr(page.find("<main>")), "<main><h1>甲</h1></main>\n</body>\n</html>\n");
  }
}

TEST(ReadableDocumentDelivery, FileNamesTable) {
  struct Case {
    const char* name;
    std::string world;
    std::string word, html, pdf, fallback;
  };
  // Blank names fall back to "world". In "a/b:c*?", / and : each become a hyphen and the final
  // "*?" becomes a single hyphen, giving "a-b-c-". The pdf and fallback names fold the resulting
  // double hyphen.
  const std::vector<Case> cases = {
      {"plain", "雾港纪事", "雾港纪事-world-document.doc", "雾港纪事-world-document.html", "雾港纪事-world-document.pdf",
       "雾港纪事-world-document.html"},
      {"empty name", "  ", "world-world-document.doc", "world-world-document.html", "world-world-document.pdf",
       "world-world-document.html"},
      // The safe name keeps its closing hyphen; the print page's second pass folds the pair.
      {"unsafe characters", "a/b:c*?", "a-b-c--world-document.doc", "a-b-c--world-document.html", "a-b-c-world-document.pdf",
       "a-b-c-world-document.html"},
      {"ampersand and quote kept", "A&B's", "A&B's-world-document.doc", "A&B's-world-document.html", "A&B's-world-document.pdf",
       "A&B's-world-document.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exchange::wordFileName(c.world), c.word);
    EXPECT_EQ(exchange::htmlFileName(c.world), c.html);
    EXPECT_EQ(exchange::pdfPageName(exchange::htmlFileName(c.world)), c.pdf);
    EXPECT_EQ(exchange::printFallbackFileName(exchange::htmlFileName(c.world)), c.fallback);
  }
}

TEST(ReadableDocumentHtml, EscapeTable) {
  // Each of the five characters has its own entity; the apostrophe gets the numeric &#39;.
  EXPECT_EQ(exchange::htmlEscape("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
  EXPECT_EQ(exchange::htmlEscape(""), "");
  EXPECT_EQ(exchange::htmlEscape("纯文本"), "纯文本");
  // Each & is escaped on its own, with no attempt to spot an existing entity.
  EXPECT_EQ(exchange::htmlEscape("&&"), "&amp;&amp;");
}

}  // namespace
}  // namespace lk::testing
