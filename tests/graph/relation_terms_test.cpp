// Term summaries, career meta lines and the order of career records.
#include <gtest/gtest.h>

#include "core/graph/relation_terms.h"

namespace lk::testing {
namespace {

Json j(const char* text) { return Json::parse(text); }

TEST(RelationTerms, SummaryAndMetaLine) {
  struct Case {
    std::string name;
    Json relation;
    std::string summary, meta;
  };
  // The summary joins role, status and term with "；", leaves out what is missing, and shows a term
  // only when one end is given. The meta line always shows a term, with 未知 for an unknown end and
  // 至今 for the end of a current term. An unknown status is dropped from both, as if none were set.
  const std::vector<Case> cases = {
      {"nothing", Json::object(), "", "未知 ~ 未知"},
      {"role only", j(R"({"roleName":"长老"})"), "职业/身份：长老", "未知 ~ 未知"},
      {"current without end", j(R"({"roleName":"长老","termStatus":"current","termStartText":"元年"})"),
       "职业/身份：长老；状态：现任；任期：元年 ~ 至今", "现任 · 元年 ~ 至今"},
      {"former with end only", j(R"({"termStatus":"former","termEndText":"三年"})"), "状态：曾任；任期：未知 ~ 三年", "曾任 · 未知 ~ 三年"},
      {"vacant", j(R"({"termStatus":"vacant"})"), "状态：空缺", "空缺 · 未知 ~ 未知"},
      {"odd status reads as unknown", j(R"({"termStatus":"forever","termStartText":"x"})"), "任期：x ~ 未知", "x ~ 未知"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(graph::termSummary(c.relation), c.summary);
    EXPECT_EQ(graph::careerMetaLine(c.relation), c.meta);
  }
  EXPECT_EQ(graph::termStatusOptions()[1]["description"], "当前仍然有效，例如现任职位 / 当前管辖");
}

TEST(RelationTerms, CareerRecordsByStatusRankThenStartRoleAndTarget) {
  // Keys rank current first, then no status, then former, then vacant. Ties go by start text, then
  // role, then the target's title, taken from the map or, for a target it lacks, the id itself.
  // The string item is left out: eight records give seven ids.
  const Json records = j(R"([
    {"id":"vacant","toEntryId":"t1","termStatus":"vacant"},
    {"id":"former","toEntryId":"t1","termStatus":"former"},
    {"id":"unknown-b","toEntryId":"t2","roleName":"乙"},
    {"id":"unknown-a","toEntryId":"t2","roleName":"甲"},
    {"id":"current-late","toEntryId":"t1","termStatus":"current","termStartText":"2"},
    {"id":"current-early","toEntryId":"t1","termStatus":"current","termStartText":"1"},
    {"id":"same-by-target-b","toEntryId":"gone","termStatus":"former"},
    "odd"
  ])");
  Json ids = Json::array();
  for (const auto& r : graph::sortCareerRecords(records, j(R"({"t1":"王国","t2":"商会"})"))) ids.push_back(r["id"]);
  // Among the former: "3|||王国" sorts before "3|||gone", the Chinese collation putting Han first.
  EXPECT_EQ(ids.dump(),
            R"(["current-early","current-late","unknown-a","unknown-b","former","same-by-target-b","vacant"])");
  // The key joins rank 1 for current, the start text, the role and the given target title with
  // "|".
  EXPECT_EQ(graph::careerOrderKey(j(R"({"termStatus":"current","termStartText":"1","roleName":"r"})"), "t"), "1|1|r|t");
}

}  // namespace
}  // namespace lk::testing
