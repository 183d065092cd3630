// The export of the entry list's current result: title and file name, grouping by module and by
// folder (cyclic folders included), the readable field values, and the escaping of everything stored.
#include <gtest/gtest.h>

#include "core/common/core_error.h"
#include "core/time/date_format.h"
#include "core/worlds/entry_result_export.h"
#include "core/worlds/field_value_text.h"
#include "worlds/entry_list_fixture.h"

namespace lk::testing {
namespace {

// Whether the texts appear in the document in the order given, each after the one before.
bool ascending(const std::string& html, const std::vector<std::string>& texts) {
  // from moves past the end of each match, so the next text must start after it; in "ba", the
  // texts "a" then "b" fail.
  std::size_t from = 0;
  for (const auto& t : texts) {
    const auto at = html.find(t, from);
    if (at == std::string::npos) {
      // Names the text that broke the order, and the test goes on.
      ADD_FAILURE() << "not found in order: " << t;
      return false;
    }
    from = at + t.size();
  }
  return true;
}

// Uses the entry-list fixture's store, world, putEntry and query helper.
class EntryResultExport : public EntryListTest {};

TEST_F(EntryResultExport, NamesGroupsAndOrdersTheDisplayedEntries) {
  struct Case {
    const char* name;
    Json query;
    std::string fileName;
    int count;
    std::vector<std::string> inOrder;  // texts that must appear in this order
    std::vector<std::string> absent;
  };
  // Each case fixes the file name, the entry count, texts that must appear in that order and texts
  // that must not appear anywhere; a module in the query adds its name to both the title and the
  // file name.
  const std::vector<Case> cases = {
      {"everything",
       Json::object(),
       "群岛-条目结果.html",
       5,
       {"<title>群岛-条目结果</title>", "当前结果：5 条", "模块：全部",
        // 人物 first (sortOrder 1000): folders depth first, then 未归类
        "<h2>人物<span class=\"count\">3 条</span>", "<h3>王都 / 边境<span class=\"count\">1 条</span>", "<h4>艾琳</h4>",
        "<h3>孤岛", "<h4>博恩</h4>", "<h3>未归类", "<h4>凯拉</h4>",
        // 势力: the folders that name each other still come, in record order, each once
        "<h2>势力<span class=\"count\">2 条</span>", "<h3>乙 / 甲<span class=\"count\">1 条</span>", "<h4>北方王国</h4>",
        "<h3>未归类", "<h4>海港商会</h4>"},
       {"艾琳法典", "别处"}},
      {"one module",
       {{"moduleId", "mChar"}, {"q", "艾"}},
       "群岛-人物-条目结果.html",
       1,
       {"<h1>群岛-人物-条目结果</h1>", "当前结果：1 条", "模块：人物", "关键词：艾", "<h4>艾琳</h4>"},
       {"博恩", "<h2>势力"}},
      {"a tag",
       {{"tag", "反派"}},
       "群岛-条目结果.html",
       1,
       {"标签：反派", "<h3>孤岛", "<h4>博恩</h4>", "# 反派"},
       {"艾琳</h4>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json out = worlds::exportEntryResult(store, query(c.query));
    ASSERT_TRUE(out.is_object());
    EXPECT_EQ(out["fileName"], c.fileName);
    EXPECT_EQ(out["count"], c.count);
    const std::string html = out["html"];
    // rfind from position 0 can match only at the start, so the document must begin with this
    // doctype and root element.
    EXPECT_EQ(html.rfind("<!doctype html>\n<html lang=\"zh-CN\">", 0), 0u);
    EXPECT_TRUE(ascending(html, c.inOrder)) << html;
    // Absent texts may not appear anywhere in the document.
    for (const auto& t : c.absent) EXPECT_EQ(html.find(t), std::string::npos) << t;
  }
}

TEST_F(EntryResultExport, NothingDisplayedGivesNothing) {
  // A query matching nothing gives null rather than an empty document.
  EXPECT_TRUE(worlds::exportEntryResult(store, query({{"q", "不存在的词"}})).is_null());
  // A missing world throws instead; FAIL marks the test if no exception comes.
  try {
    worlds::exportEntryResult(store, query({{"worldId", "w_gone"}}));
    FAIL();
  } catch (const CoreError& e) {
    EXPECT_EQ(e.code(), "WORLD_NOT_FOUND");
  }
}

TEST_F(EntryResultExport, ShowsFieldValuesReadablyInFieldOrder) {
  const std::string html = worlds::exportEntryResult(store, query({{"moduleId", "mChar"}}))["html"];
  // 艾琳: reference by id, number, list, text, a date map by its display text; 秘密 is empty for her.
  EXPECT_TRUE(ascending(html, {"<h4>艾琳</h4>", "<dt>所属势力</dt><dd>北方王国</dd>", "<dt>年龄</dt><dd>12</dd>",
                                         "<dt>性格</dt><dd>冷静</dd>", "<dt>别名</dt><dd>灯塔之女</dd>",
                                         "<dt>出生</dt><dd>星历312年</dd>", "<h4>博恩</h4>"}))
      << html;
  // 博恩: a map-encoded reference and a text; 凯拉: a list of references, a list of two options, notes.
  EXPECT_TRUE(ascending(html, {"<h4>博恩</h4>", "<dt>所属势力</dt><dd>北方王国</dd>", "<dt>秘密</dt><dd>藏宝图</dd>",
                                         "<h4>凯拉</h4>", "<dt>所属势力</dt><dd>海港商会</dd>", "<dt>性格</dt><dd>暴躁、冷静</dd>",
                                         "<p class=\"notes\">来自北境</p>"}))
      << html;
}

TEST_F(EntryResultExport, EscapesEverythingTheDataHolds) {
  // The new entry holds markup in its title, summary, notes, a tag and a field value; only it
  // matches the search "alert", as the count of 1 checks.
  putEntry({{"id", "c9"}, {"worldId", worldId}, {"moduleId", "mChar"}, {"title", "<script>alert('x')</script>"},
            {"summary", "A & B \"引\""}, {"notes", "<b>粗</b>"}, {"tags", {"<i>"}},
            {"fieldValues", {{"nickname", "<img src=x onerror=alert(1)>"}}}, {"createdAt", stampAfter(0)},
            {"updatedAt", stampAfter(0)}});
  // Renaming the world with angle brackets tests both the title and the file name built from it.
  db().table("worlds").put({{"id", worldId}, {"name", "群<岛>"}, {"featureSettings", {{"law", false}}},
                            {"createdAt", stampAfter(0)}, {"updatedAt", stampAfter(0)}});
  const Json out = worlds::exportEntryResult(store, query({{"q", "alert"}}));
  const std::string html = out["html"];
  EXPECT_EQ(out["count"], 1);
  // No raw tag from the stored data may survive into the document.
  EXPECT_EQ(html.find("<script>"), std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
  EXPECT_EQ(html.find("<i>"), std::string::npos);
  // Each stored text appears in escaped form, with &, <, > and both quote marks replaced, the
  // single quote by &#39;.
  for (const char* escaped : {"&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;", "A &amp; B &quot;引&quot;", "&lt;b&gt;粗&lt;/b&gt;",
                              "# &lt;i&gt;", "&lt;img src=x onerror=alert(1)&gt;", "<title>群&lt;岛&gt;-条目结果</title>"}) {
    EXPECT_NE(html.find(escaped), std::string::npos) << escaped;
  }
  // The file name built from 群<岛> must contain neither angle bracket.
  EXPECT_EQ(out["fileName"].get<std::string>().find_first_of("<>"), std::string::npos);
}

TEST(FieldValueText, ReadsEveryStoredShape) {
  worlds::FieldValueText how;
  how.fallback = worlds::kResultDocumentFallback;
  // Only e1 has a title; any other id resolves to nothing and shows as the missing-reference text.
  how.entryTitle = [](const std::string& id) -> std::optional<std::string> {
    if (id == "e1") return "白塔";
    return std::nullopt;
  };
  const Json ref{{"type", "entryRef"}};
  const Json text{{"type", "text"}};
  const Json date{{"type", "world_date"}, {"precision", "month"}, {"confidence", "confirmed"}, {"year", 12}, {"monthOrder", 3}};
  struct Case {
    const char* name;
    Json field, value;
    std::string want;
  };
  // Lists skip empty items and join the rest with 、; a missing reference shows its id, cut after
  // eight characters with an ellipsis when longer, as entry_0123456789abcdef becomes entry_01…; a
  // map with no known key falls back to how.fallback.
  const std::vector<Case> cases = {
      {"absent", text, nullptr, ""},
      {"empty text", text, "", ""},
      {"reference by id", ref, "e1", "白塔"},
      {"missing reference", ref, "e404", "关联条目已不存在（e404）"},
      {"long missing reference", ref, "entry_0123456789abcdef", "关联条目已不存在（entry_01…）"},
      {"references in a list", ref, {"e1", "", {{"entryId", "e1"}}}, "白塔、白塔"},
      {"reference map by title", ref, {{"title", "旧称"}}, "旧称"},
      {"number", text, 3.5, "3.5"},
      {"whole number", text, 12, "12"},
      {"boolean", text, true, "true"},
      {"list", text, {"甲", "", "乙"}, "甲、乙"},
      {"map with a label", text, {{"label", "标"}, {"name", "名"}}, "标"},
      {"map naming an entry", text, {{"id", "e1"}}, "白塔"},
      {"map with nothing to show", text, {{"x", 1}}, worlds::kResultDocumentFallback},
      {"world date without month names", text, date, time::formatWorldDate(date)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::formatFieldValue(c.field, c.value, how), c.want);
  }
  // The date case compares against formatWorldDate itself, so this line pins that month 3 without
  // a month name reads 第3月.
  EXPECT_NE(time::formatWorldDate(date).find("第3月"), std::string::npos);
}

}  // namespace
}  // namespace lk::testing
