// The checker around the rules: scopes and their order, the severity sort, the stored reports, the
// refusals, and confirming (ignoring) and restoring issues by signature.
#include <gtest/gtest.h>

#include "checks/consistency_fixture.h"
#include "core/checks/consistency_checker.h"
#include "core/checks/consistency_issue.h"
#include "core/common/core_error.h"
#include "core/common/log.h"

namespace lk::testing {
namespace {

using checks::ConsistencyChecker;

// Rule ids are collected in issue order, so comparing the vectors also checks the order of the
// issues.
std::vector<std::string> ruleIds(const Json& issues) {
  std::vector<std::string> out;
  for (const auto& i : issues) out.push_back(i["ruleId"]);
  return out;
}

// Gives the CoreError code that fn throws, or an empty string when nothing is thrown; any other
// exception escapes and fails the test.
std::string errorCode(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const CoreError& e) {
    return e.code();
  }
  return "";
}

// The report id and time come from the fixture's counting clock: the first id with this prefix is
// numbered 1, and tick 0 reads as 10:00:00. Without scopes, all six are checked in the order
// listed.
TEST(ConsistencyChecker, AnEmptyWorldStoresAReportOfZeros) {
  CheckWorld w;
  const Json result = ConsistencyChecker(w.store()).run("w");
  EXPECT_EQ(result["issues"], Json::array());
  EXPECT_EQ(result["report"], (Json{{"id", "consistency_report_1"}, {"worldId", "w"},
                                    {"createdAt", "2026-05-01T10:00:00.000Z"},
                                    {"checkedScopes", {"entry", "field", "relation", "timeline", "map", "wiki"}},
                                    {"totalIssues", 0}, {"errorCount", 0}, {"warningCount", 0},
                                    {"suggestionCount", 0}, {"ignoredCount", 0}}));
  // Even a run with nothing found stores exactly one report, and getLastReport returns that same
  // object.
  EXPECT_EQ(w.count("consistencyReports"), 1);
  EXPECT_EQ(ConsistencyChecker(w.store()).getLastReport("w"), result["report"]);
}

TEST(ConsistencyChecker, RefusesAMissingWorldAndUnknownScopesStoringNothing) {
  CheckWorld w;
  ConsistencyChecker checker(w.store());
  EXPECT_EQ(errorCode([&] { checker.run("nowhere"); }), "WORLD_NOT_FOUND");
  // A single unknown name refuses the whole list, even though "entry" is valid.
  EXPECT_EQ(errorCode([&] { checker.run("w", {"entry", "spelling"}); }), "INVALID_ARGUMENT");
  // Thirteen copies of a valid scope are refused as well, so the length of the list is limited
  // too.
  EXPECT_EQ(errorCode([&] { checker.run("w", std::vector<std::string>(13, "entry")); }), "INVALID_ARGUMENT");
  EXPECT_EQ(errorCode([&] { checker.ignoreIssue("nowhere", {{"signature", "x"}, {"ruleId", "R"}}); }), "WORLD_NOT_FOUND");
  // A signature that is only whitespace counts as missing.
  EXPECT_EQ(errorCode([&] { checker.ignoreIssue("w", {{"signature", " "}, {"ruleId", "R"}}); }), "INVALID_ARGUMENT");
  EXPECT_EQ(errorCode([&] { checker.ignoreIssue("w", {{"signature", "x"}}, std::string(5000, 'n')); }), "INVALID_ARGUMENT");
  // None of the refusals above stored a report or an ignored record.
  EXPECT_EQ(w.count("consistencyReports"), 0);
  EXPECT_EQ(w.count("consistencyIgnoredIssues"), 0);
  // An unknown world gives a null report here, where run and ignoreIssue throw.
  EXPECT_TRUE(checker.getLastReport("nowhere").is_null());
}

// A Store without a database still answers run with the requested scopes and zero issues, but
// stores nothing, so getLastReport stays null.
TEST(ConsistencyChecker, WithoutADatabaseAnUnsavedEmptyReport) {
  store::Store none(std::unique_ptr<store::Database>{});
  const Json result = ConsistencyChecker(none).run("w", {"map"});
  EXPECT_EQ(result["report"]["checkedScopes"], Json::array({"map"}));
  EXPECT_EQ(result["report"]["totalIssues"], 0);
  EXPECT_EQ(result["activeIssues"], Json::array());
  EXPECT_TRUE(ConsistencyChecker(none).getLastReport("w").is_null());
}

TEST(ConsistencyChecker, ScopesRunInTheirOrderAndIssuesSortBySeverityKeepingIt) {
  CheckWorld w;
  w.base();
  w.put("modules", {{"id", "mod_f"}, {"name", "档案"},
                    {"fields", {{{"key", "rank"}, {"label", "军衔"}, {"type", "text"}, {"required", true}}}}});
  w.put("entries", {{"id", "e3"}, {"moduleId", "mod_f"}, {"title", "艾琳"}, {"summary", nullptr}});
  w.put("entries", {{"id", "e4"}, {"moduleId", "mod_a"}, {"title", "艾琳"}, {"summary", "x"}});
  w.put("relations", {{"id", "r1"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", ""}});
  w.put("relations", {{"id", "r2"}, {"fromEntryId", "e1"}, {"toEntryId", "ghost"}, {"relationType", "x"}});
  // The scopes are asked for out of the default order, and checkedScopes keeps the order the
  // caller gave.
  const Json result = ConsistencyChecker(w.store()).run("w", {"relation", "field", "entry"});
  EXPECT_EQ(result["report"]["checkedScopes"], Json::array({"relation", "field", "entry"}));
  // One error comes first, then three warnings, then two suggestions. Inside each severity the
  // issues follow entry, field, relation order, not the requested relation, field, entry order, so
  // only checkedScopes keeps the caller's order.
  EXPECT_EQ(ruleIds(result["issues"]),
            (std::vector<std::string>{"RELATION_TO_ENTRY_MISSING", "ENTRY_DUPLICATE_NAME_IN_MODULE",
                                      "FIELD_REQUIRED_EMPTY", "RELATION_TYPE_EMPTY", "ENTRY_SUMMARY_EMPTY",
                                      "ENTRY_DUPLICATE_NAME_ACROSS_MODULES"}));
  EXPECT_EQ(result["report"]["errorCount"], 1);
  EXPECT_EQ(result["report"]["warningCount"], 3);
  EXPECT_EQ(result["report"]["suggestionCount"], 2);
  // With the relation scope alone, only its two issues come back, still error before warning.
  EXPECT_EQ(ruleIds(ConsistencyChecker(w.store()).run("w", {"relation"})["issues"]),
            (std::vector<std::string>{"RELATION_TO_ENTRY_MISSING", "RELATION_TYPE_EMPTY"}));
}

TEST(ConsistencyChecker, SameNamesWithinAndAcrossModules) {
  CheckWorld w;
  w.put("modules", {{"id", "mod_a"}, {"name", "地区"}});
  w.put("modules", {{"id", "mod_b"}, {"name", "势力"}});
  w.put("entries", {{"id", "e1"}, {"moduleId", "mod_a"}, {"title", "王都"}, {"summary", "x"}});
  // The trailing space does not stop e2 from sharing e1's name, so titles are compared after
  // trimming.
  w.put("entries", {{"id", "e2"}, {"moduleId", "mod_a"}, {"title", "王都 "}, {"summary", "x"}});
  ConsistencyChecker checker(w.store());
  Json issues = checker.run("w", {"entry"})["issues"];
  ASSERT_EQ(ruleIds(issues), std::vector<std::string>{"ENTRY_DUPLICATE_NAME_IN_MODULE"});
  EXPECT_EQ(issues[0]["relatedSourceIds"], Json::array({"e1", "e2"}));
  // A third entry with the same name in mod_b adds the cross-module issue, whose related ids cover
  // all three entries, the two in mod_a included.
  w.put("entries", {{"id", "e3"}, {"moduleId", "mod_b"}, {"title", "王都"}, {"summary", "x"}});
  issues = checker.run("w", {"entry"})["issues"];
  ASSERT_EQ(ruleIds(issues),
            (std::vector<std::string>{"ENTRY_DUPLICATE_NAME_IN_MODULE", "ENTRY_DUPLICATE_NAME_ACROSS_MODULES"}));
  EXPECT_EQ(issues[1]["relatedSourceIds"], Json::array({"e1", "e2", "e3"}));
}

TEST(ConsistencyChecker, ValuesThatAreNotEmptyOrAreNumbers) {
  struct Case {
    const char* name;
    Json field;
    Json value;
    std::vector<std::string> want;
  };
  const Json required = {{"key", "k"}, {"label", "L"}, {"type", "worldDate"}, {"required", true}};
  const Json number = {{"key", "k"}, {"label", "L"}, {"type", "number"}};
  // A date map counts as filled even when its absoluteDay is text, while null and an empty list
  // count as empty; "12", " 12 ", "1e3", "0x10" and 7.5 pass as numbers, while words, true and
  // "Infinity" do not.
  const std::vector<Case> cases = {
      {"date map is not empty", required, {{"type", "world_date"}, {"absoluteDay", "5"}}, {}},
      {"null is absent", required, nullptr, {"FIELD_REQUIRED_EMPTY"}},
      {"empty list is empty", required, Json::array(), {"FIELD_REQUIRED_EMPTY"}},
      {"12 as text", number, "12", {}},
      {"spaced 12", number, " 12 ", {}},
      {"1e3", number, "1e3", {}},
      {"hex", number, "0x10", {}},
      {"a number", number, 7.5, {}},
      {"words", number, "十二", {"FIELD_NUMBER_INVALID"}},
      {"true", number, true, {"FIELD_NUMBER_INVALID"}},
      {"Infinity", number, "Infinity", {"FIELD_NUMBER_INVALID"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CheckWorld w;
    w.put("modules", {{"id", "m"}, {"name", "档案"}, {"fields", {c.field}}});
    Json values = Json::object();
    // For the null case the key is left out entirely, so a missing value is what gets tested, not
    // a stored null.
    if (!c.value.is_null()) values["k"] = c.value;
    w.put("entries", {{"id", "e"}, {"moduleId", "m"}, {"title", "甲"}, {"summary", "x"}, {"fieldValues", values}});
    EXPECT_EQ(ruleIds(ConsistencyChecker(w.store()).run("w", {"field"})["issues"]), c.want);
  }
}

// The array value {"a", null, 3} is shown joined by commas with null as nothing, giving "a,,3" in
// the description.
TEST(ConsistencyChecker, ASingleSelectValueIsShownAsText) {
  CheckWorld w;
  w.put("modules", {{"id", "m"}, {"name", "档案"},
                    {"fields", {{{"key", "k"}, {"label", "L"}, {"type", "singleSelect"}, {"options", {"甲"}}}}}});
  w.put("entries", {{"id", "e"}, {"moduleId", "m"}, {"title", "甲"}, {"summary", "x"},
                    {"fieldValues", {{"k", {"a", nullptr, 3}}}}});
  const Json issues = ConsistencyChecker(w.store()).run("w", {"field"})["issues"];
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0]["description"], "条目「甲」保存的值是「a,,3」，但模块选项中找不到这个值。");
}

TEST(ConsistencyChecker, ExtraSignaturePartsSortByUtf16CodeUnits) {
  // U+1F600 is the surrogate pair D83D DE00, which sorts before U+FF21 in UTF-16 but after it in UTF-8.
  EXPECT_TRUE(checks::utf16Less("\xF0\x9F\x98\x80", "\xEF\xBC\xA1"));
  EXPECT_FALSE(checks::utf16Less("\xEF\xBC\xA1", "\xF0\x9F\x98\x80"));
  // A proper prefix sorts before the longer string, and "Z" sorts before "a" because code units
  // are compared as they are, with no case folding.
  EXPECT_TRUE(checks::utf16Less("ab", "abc"));
  EXPECT_TRUE(checks::utf16Less("Z", "a"));
  CheckWorld w;
  // Three wiki entries share one title and are inserted with their ids out of order, so the sorted
  // parts of the signature cannot come from insertion order.
  w.put("wikiEntries", {{"id", "wk_b"}, {"title", "\xEF\xBC\xA1"}, {"summary", "x"}});
  w.put("wikiEntries", {{"id", "wk_a"}, {"title", "\xEF\xBC\xA1"}, {"summary", "x"}});
  w.put("wikiEntries", {{"id", "\xF0\x9F\x98\x80"}, {"title", "\xEF\xBC\xA1"}, {"summary", "x"}});
  const Json issues = ConsistencyChecker(w.store()).run("w", {"wiki"})["issues"];
  ASSERT_EQ(issues.size(), 1u);
  // The name key (the hint) sorts among the ids.
  EXPECT_EQ(issues[0]["signature"],
            "WIKI_DUPLICATE_TITLE::wiki::wikiEntry::wk_a::none::none::wk_a::wk_b::\xF0\x9F\x98\x80::\xEF\xBD\x81");
}

TEST(ConsistencyChecker, IgnoringAndRestoringByStableSignature) {
  CheckWorld w;
  w.base();
  w.put("relations", {{"id", "r1"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", "盟友"}});
  w.put("relations", {{"id", "r2"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", "盟友"}});
  // e3 has no summary, which adds one suggestion next to the warning for r1 and r2 being
  // duplicates.
  w.put("entries", {{"id", "e3"}, {"moduleId", "mod_a"}, {"title", "南港"}});
  ConsistencyChecker checker(w.store());
  Json first = checker.run("w");
  ASSERT_EQ(ruleIds(first["activeIssues"]), (std::vector<std::string>{"RELATION_DUPLICATE", "ENTRY_SUMMARY_EMPTY"}));
  const Json duplicate = first["activeIssues"][0];

  // The note is stored trimmed, and the record carries the issue's signature and rule id.
  const Json record = checker.ignoreIssue("w", duplicate, std::string("  同一份盟约  "));
  EXPECT_EQ(record["issueSignature"], duplicate["signature"]);
  EXPECT_EQ(record["ruleId"], "RELATION_DUPLICATE");
  EXPECT_EQ(record["note"], "同一份盟约");
  // Ignoring the same issue again with no note replaces the record: there is still one row, and
  // the earlier note is gone instead of kept.
  checker.ignoreIssue("w", duplicate);
  EXPECT_EQ(w.count("consistencyIgnoredIssues"), 1);
  EXPECT_FALSE(w.db().table("consistencyIgnoredIssues").all()[0].contains("note"));

  Json second = checker.run("w");
  EXPECT_EQ(ruleIds(second["activeIssues"]), std::vector<std::string>{"ENTRY_SUMMARY_EMPTY"});
  EXPECT_EQ(ruleIds(second["ignoredIssues"]), std::vector<std::string>{"RELATION_DUPLICATE"});
  EXPECT_EQ(second["ignoredIssues"][0]["ignored"], true);
  // An ignored issue still counts in totalIssues, but leaves the severity counts; the only warning
  // was ignored, so warningCount falls to 0 and ignoredCount is 1.
  EXPECT_EQ(second["report"]["totalIssues"], first["report"]["totalIssues"]);
  EXPECT_EQ(second["report"]["warningCount"], 0);
  EXPECT_EQ(second["report"]["ignoredCount"], 1);
  EXPECT_EQ(checker.getLastReport("w"), second["report"]);

  // A third member changes the group's signature: the issue is active again.
  w.put("relations", {{"id", "r3"}, {"fromEntryId", "e1"}, {"toEntryId", "e2"}, {"relationType", "盟友"}});
  // r3 joins the group, so its signature gains a member and no longer matches the stored one: the
  // issue is active again and ignoredCount goes back to 0.
  Json third = checker.run("w");
  ASSERT_EQ(ruleIds(third["activeIssues"]), (std::vector<std::string>{"RELATION_DUPLICATE", "ENTRY_SUMMARY_EMPTY"}));
  EXPECT_EQ(third["activeIssues"][0]["signature"],
            "RELATION_DUPLICATE::relation::relation::r1::none::none::r1::r2::r3");
  EXPECT_EQ(third["report"]["ignoredCount"], 0);

  // The old issue's signature still finds the stored record, so one row is removed; each of the
  // three runs stored its own report.
  EXPECT_EQ(checker.unignoreIssue("w", duplicate), 1);
  EXPECT_EQ(w.count("consistencyIgnoredIssues"), 0);
  EXPECT_EQ(w.count("consistencyReports"), 3);
}

TEST(ConsistencyChecker, AFailedIgnoreKeepsTheEarlierConfirmation) {
  CheckWorld w;
  ConsistencyChecker checker(w.store());
  const Json issue = {{"signature", "RELATION_SELF_LINK::relation::relation::r1::entry::e1"}, {"ruleId", "RELATION_SELF_LINK"}};
  checker.ignoreIssue("w", issue, std::string("第一次"));
  // The temporary trigger makes every insert into the table fail, which stands in for a failing
  // write.
  w.db().connection().exec(
      "CREATE TEMP TRIGGER refuse_ignore BEFORE INSERT ON consistencyIgnoredIssues "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  EXPECT_ANY_THROW(checker.ignoreIssue("w", issue, std::string("第二次")));
  const auto kept = w.db().table("consistencyIgnoredIssues").all();
  // The first record and its note survive the failed replacement, so removing the old record and
  // writing the new one take effect together or not at all.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["note"], "第一次");
}

TEST(ConsistencyChecker, UnreadableIgnoredRecordsCountAsNone) {
  CheckWorld w;
  w.base();
  w.put("entries", {{"id", "e3"}, {"moduleId", "mod_a"}, {"title", "南港"}});
  ConsistencyChecker checker(w.store());
  checker.ignoreIssue("w", checker.run("w")["issues"][0]);
  // Renaming the table makes reading the ignored records fail on the next run.
  w.db().connection().exec("ALTER TABLE consistencyIgnoredIssues RENAME TO consistencyIgnoredIssuesAway;");
  std::vector<std::string> lines;
  // The log sink is swapped to catch lines and put back before the checks, so a failed expectation
  // cannot leave it installed.
  auto previous = log::setSink([&](log::Level, const std::string& line) { lines.push_back(line); });
  const Json result = checker.run("w");
  log::setSink(previous);
  // With the records unreadable the run goes on as if nothing were ignored: the issue is active
  // again, and the log says so.
  EXPECT_EQ(result["report"]["ignoredCount"], 0);
  EXPECT_EQ(result["activeIssues"].size(), 1u);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("[ConsistencyChecker] Continuing without ignored records"), std::string::npos);
}

}  // namespace
}  // namespace lk::testing
