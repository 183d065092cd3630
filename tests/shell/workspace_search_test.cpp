// Workspace search: scores, tie-breaks, limits and the second lines of results.
#include <gtest/gtest.h>

#include "core/shell/workspace_search.h"

namespace lk::shell {
namespace {

// Keys in extra overwrite or add to the base entry, so a test can replace moduleId or add tags,
// notes or fieldValues.
Json entry(const std::string& id, const std::string& title, const std::string& updatedAt, Json extra = Json::object()) {
  Json e = {{"id", id}, {"worldId", "w"}, {"moduleId", "m1"}, {"title", title}, {"updatedAt", updatedAt}};
  for (auto it = extra.begin(); it != extra.end(); ++it) e[it.key()] = it.value();
  return e;
}

// m1 carries a field labelled 年龄 and no description, while m2 has a description and no fields. The
// meta and field-label tests rely on both.
const std::vector<Json> kModules = {
    {{"id", "m1"}, {"name", "人物"}, {"sortOrder", 1000}, {"fields", Json::array({{{"key", "age"}, {"label", "年龄"}}})}},
    {{"id", "m2"}, {"name", "地点"}, {"description", "山川城池"}, {"sortOrder", 2000}},
};

std::vector<std::string> ids(const SearchResults& r) {
  std::vector<std::string> out;
  for (const auto& s : r.results) out.push_back(s.id);
  return out;
}

TEST(WorkspaceSearch, EntryScoresAndTies) {
  const std::vector<Json> entries = {
      entry("e1", "林雾山脉", "2026-01-03T00:00:00.000Z"),
      entry("e2", "林雾", "2026-01-01T00:00:00.000Z"),
      entry("e3", "北境林雾", "2026-01-04T00:00:00.000Z"),
      entry("e4", "无关", "2026-01-05T00:00:00.000Z", {{"tags", {"林雾传说"}}}),
      entry("e5", "无关二", "2026-01-06T00:00:00.000Z", {{"notes", "提到林雾"}}),
      entry("e6", "无关三", "2026-01-07T00:00:00.000Z", {{"fieldValues", {{"age", 12}, {"alive", true}}}}),
      entry("e7", "林雾谷", "2026-01-09T00:00:00.000Z"),
  };
  struct Case {
    const char* name;
    std::string query;
    std::vector<std::string> want;
  };
  // The query is trimmed first, so " 林雾 " works like 林雾. e2 equals it, e7 and e1 start with it and
  // tie, with newer e7 first. e3 contains it, e4 matches by tag and e5 only by notes. A lone
  // U+3000 ideographic space counts as blank and gives nothing.
  const Case cases[] = {
      {"equal title beats newer prefixes and substrings", " 林雾 ", {"e2", "e7", "e1", "e3", "e4", "e5"}},
      {"field values as text", "12", {"e6"}},
      {"booleans as text", "true", {"e6"}},
      {"nothing for a blank keyword", "\u3000", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Field values are searched as text, so the number 12 and the boolean true both find e6.
    auto r = searchWorkspace(c.query, {}, entries);
    std::vector<std::string> got;
    for (const auto& s : r.results) {
      // e4's tag also produces a tag result, which is filtered out here by type.
      if (s.type == "entry") got.push_back(s.id);
    }
    EXPECT_EQ(got, c.want);
  }
  // Scores: equal 120, prefix 100, contained 80, notes-only 40, tags 65.
  auto r = searchWorkspace("林雾", {}, entries);
  // Entries come before tag results, so indices 0 to 5 follow the entry order above. Index 2 is
  // e1, the second prefix match, and is left unchecked.
  ASSERT_GE(r.results.size(), 6u);
  EXPECT_EQ(r.results[0].score, 120);
  EXPECT_EQ(r.results[1].score, 100);
  EXPECT_EQ(r.results[3].score, 80);
  EXPECT_EQ(r.results[4].score, 65);
  EXPECT_EQ(r.results[5].score, 40);
}

TEST(WorkspaceSearch, SecondLinesAndDefaults) {
  const std::vector<Json> entries = {
      entry("a", "  ", "2026-01-01T00:00:00.000Z", {{"summary", "概要"}, {"notes", "备注"}, {"tags", {"x"}}}),
      entry("b", "x-ray", "2026-01-01T00:00:00.000Z", {{"notes", "备注"}, {"moduleId", "gone"}}),
      entry("c", "xyz", "2026-01-01T00:00:00.000Z"),
  };
  // x matches a by its tag and b and c by title. a's blank title falls back to 未命名设定, and its meta
  // prefers the summary over the notes. b's missing module shows 未知类型 with its notes. c has
  // neither, so it shows the open hint.
  auto r = searchWorkspace("x", kModules, entries);
  std::map<std::string, SearchResult> byId;
  // Missing ids read as default results through operator[], so an absent result fails the
  // comparison instead of crashing.
  for (const auto& s : r.results) byId[s.id] = s;
  EXPECT_EQ(byId["a"].title, "未命名设定");
  EXPECT_EQ(byId["a"].meta, "人物 · 概要");
  EXPECT_EQ(byId["b"].meta, "未知类型 · 备注");
  EXPECT_EQ(byId["c"].meta, "人物 · 点击打开设定");
  EXPECT_EQ(byId["tag:x"].title, "# x");
  EXPECT_EQ(byId["tag:x"].meta, "1 项设定使用了这个标签");
}

TEST(WorkspaceSearch, ModulesMatchByTheirTextAndScoreByName) {
  std::vector<Json> modules = kModules;
  modules.push_back({{"id", "m3"}, {"name", "地点别册"}, {"sortOrder", 500}});
  modules.push_back({{"id", "m4"}, {"name", "古地点"}, {"sortOrder", 100}});
  // Ranking comes from the name match alone: m2 equals 地点, m3 starts with it and m4 only contains
  // it. m4's low sortOrder does not move it ahead. A module without a description gets the fixed
  // hint as meta.
  auto r = searchWorkspace("地点", modules, {});
  EXPECT_EQ(ids(r), (std::vector<std::string>{"m2", "m3", "m4"}));
  EXPECT_EQ(r.results[0].meta, "山川城池");
  EXPECT_EQ(r.results[1].meta, "点击查看这个分类下的设定");
  // A field label alone makes a weak match.
  auto byField = searchWorkspace("年龄", modules, {});
  // Only m1 has a field labelled 年龄, and that match scores 30, below any name match.
  ASSERT_EQ(byField.results.size(), 1u);
  EXPECT_EQ(byField.results[0].id, "m1");
  EXPECT_EQ(byField.results[0].score, 30);
}

TEST(WorkspaceSearch, TagsGroupCaseInsensitivelyUnderTheFirstForm) {
  const std::vector<Json> entries = {
      entry("e1", "甲", "2026-01-01T00:00:00.000Z", {{"tags", {"Hero"}}}),
      entry("e2", "乙", "2026-01-02T00:00:00.000Z", {{"tags", {" hero "}}}),
      entry("e3", "丙", "2026-01-03T00:00:00.000Z", {{"tags", {"hero", "heroic"}}}),
  };
  // Tags group case-insensitively after trimming. Hero, " hero " and hero form one tag, shown in
  // its first form, Hero from e1, and counted 3 times. heroic stays separate with a count of 1.
  auto r = searchWorkspace("hero", {}, entries);
  std::vector<std::pair<std::string, std::string>> tags;
  for (const auto& s : r.results) {
    if (s.type == "tag") tags.emplace_back(s.title, s.meta);
  }
  const std::vector<std::pair<std::string, std::string>> want = {{"# Hero", "3 项设定使用了这个标签"},
                                                                 {"# heroic", "1 项设定使用了这个标签"}};
  EXPECT_EQ(tags, want);
}

TEST(WorkspaceSearch, LimitsPerTypeAndInAll) {
  std::vector<Json> entries;
  std::vector<Json> modules;
  // Nine entries, nine modules and nine tags all contain 星, more than any cap allows.
  for (int i = 0; i < 9; ++i) {
    const std::string n = std::to_string(i);
    entries.push_back(entry("e" + n, "星" + n, "2026-01-01T00:00:00.000Z", {{"tags", {"星标" + n}}}));
    modules.push_back({{"id", "m" + n}, {"name", "星域" + n}, {"sortOrder", i * 1000}});
  }
  auto r = searchWorkspace("星", modules, entries);
  // Caps of 6 entries, 4 modules and 2 tags give 12 results in total, with tags placed last.
  EXPECT_EQ(r.entryCount, 6);
  EXPECT_EQ(r.moduleCount, 4);
  EXPECT_EQ(r.tagCount, 2);
  EXPECT_EQ(r.results.size(), 12u);
  EXPECT_EQ(r.results.back().type, "tag");
}

}  // namespace
}  // namespace lk::shell
