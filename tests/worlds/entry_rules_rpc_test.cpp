// The entryRules service over the real server: each rule answers through its declared operation, and
// refused inputs come back as error codes, never as a stored or half-built value.
#include <gtest/gtest.h>

#include "server/test_server.h"
#include "support/rpc_client.h"
#include "support/temp_dir.h"

namespace lk::testing {
namespace {

// Parses a JSON literal written in the test.
Json j(const char* text) { return Json::parse(text); }

// Twelve 30-day months without leap days, as a page sends a regime.
Json regimeW() {
  Json months = Json::array();
  // Orders run 1 to 12 with names 第1月 to 第12月; the impossible-day message below quotes 第1月 from
  // here.
  for (int i = 1; i <= 12; ++i) months.push_back({{"order", i}, {"name", "第" + std::to_string(i) + "月"}, {"days", 30}});
  // Twelve 30-day months and no leap rule make every year exactly 360 days.
  return {{"id", "regime-w"}, {"name", "W历"}, {"effectiveFromDay", "0"}, {"reformYear", 0}, {"months", months},
          {"weekdays", Json::array({{{"id", "d1"}, {"order", 1}, {"name", "晨日"}}})}, {"leapRule", {{"type", "none"}}}};
}

// One server and client answer every case in turn.
TEST(EntryRulesRpc, EachRuleAnswersThroughTheServer) {
  TempDir dir;
  server::ServerConfig config;
  config.dataDir = dir.path();
  TestServer server(config);
  auto client = server.client();
  // Sets year 4 on an empty date: the wanted absoluteDay is 4 × 360 = 1440 under regimeW, and it
  // is returned as a string.
  const Json dateArgs = {{"regime", regimeW()}, {"calendarSystemId", "sys"}, {"current", nullptr}, {"part", "year"}, {"input", 4}};
  struct Case {
    const char* name;
    const char* op;
    Json args;
    int status;
    // A JSON pointer into the answer body naming where want must be found.
    const char* pointer;
    Json want;
  };
  // Refusals answer 400 with a code at /error/code; an impossible day, 31 in a 30-day month,
  // answers 200 with a readable message at /result/error instead. Some worked cases: the tags
  // value a，A、b splits on the full-width comma and on 、 and drops A as a repeat of a; choosing e2
  // in multiple mode keeps e1 and puts e2 at index 1; a range given only its end becomes
  // open_start.
  const Case cases[] = {
      {"blank text removed", "normaliseFieldValue", {{"field", {{"type", "text"}}}, {"value", "  "}}, 200, "/result", nullptr},
      {"tags field split", "normaliseFieldValue", {{"field", {{"type", "tags"}}}, {"value", "a，A、b"}}, 200, "/result", j(R"(["a","b"])")},
      {"patch removes an emptied key", "patchFieldValue",
       {{"fieldValues", {{"a", "1"}, {"b", "2"}}}, {"fieldKey", "a"}, {"field", {{"type", "text"}}}, {"value", ""}}, 200, "/result", j(R"({"b":"2"})")},
      {"tag added once", "addTag", {{"tags", {"hero"}}, {"text", " Hero "}}, 200, "/result", j(R"(["hero"])")},
      {"option toggled off", "toggleMultiSelectOption", {{"current", {"a"}}, {"option", "a"}}, 200, "/result", nullptr},
      {"reference chosen", "chooseReference", {{"field", {{"referenceMode", "multiple"}}}, {"current", "e1"}, {"entryId", "e2"}}, 200, "/result/1", "e2"},
      {"reference map", "readReferenceIds", {{"value", {{"entryId", " e1 "}}}}, 200, "/result", j(R"(["e1"])")},
      {"role derived", "rolePosition", {{"entry", {{"timelineImportance", "tertiary"}}}}, 200, "/result", "npc"},
      {"character module", "isCharacterModule", {{"module", {{"name", "角色"}}}}, 200, "/result", true},
      {"hidden by tag", "evaluateVisibility",
       {{"fields", j(R"([{"key":"a","visibilityCondition":{"enabled":true,"mode":"byTag","tags":["x"]}}])")}, {"draft", {{"tags", Json::array()}}}},
       200, "/result/hiddenCount", 1},
      {"groups", "groupFields", {{"fields", j(R"([{"key":"a","advanced":true}])")}}, 200, "/result/0/name", "高级字段"},
      {"a year set", "applyWorldDatePart", dateArgs, 200, "/result/value/absoluteDay", "1440"},
      {"a fractional day refused", "applyWorldDatePart",
       {{"regime", regimeW()}, {"calendarSystemId", "sys"}, {"current", nullptr}, {"part", "day"}, {"input", 2.5}}, 400, "/error/code", "INVALID_ARGUMENT"},
      {"a fractional month length refused", "applyWorldDatePart",
       {{"regime", j(R"({"id":"r","months":[{"order":1,"name":"一","days":1.5}]})")}, {"calendarSystemId", "sys"}, {"current", nullptr}, {"part", "day"}, {"input", 1}},
       400, "/error/code", "INVALID_ARGUMENT"},
      {"an impossible day explained", "applyWorldDatePart",
       {{"regime", regimeW()}, {"calendarSystemId", "sys"}, {"current", nullptr}, {"part", "day"}, {"input", 31}}, 200, "/result/error",
       "第1月只有 30 天，不能填写这个日期。"},
      {"an end alone opens the start", "applyRangeDatePart",
       {{"regime", regimeW()}, {"calendarSystemId", "sys"}, {"current", nullptr}, {"side", "end"}, {"part", "day"}, {"input", 3}}, 200,
       "/result/value/rangeType", "open_start"},
      {"the last side cleared", "clearRangeSide", {{"range", j(R"({"type":"world_date_range","start":{"year":1}})")}, {"side", "start"}}, 200, "/result", nullptr},
      {"precision of nothing", "setDatePrecision", {{"value", nullptr}, {"precision", "year"}}, 200, "/result", nullptr},
      {"unknown confidence refused", "setDateConfidence", {{"value", {{"year", 1}}}, {"confidence", "sure"}}, 400, "/error/code", "INVALID_ARGUMENT"},
      {"range side precision", "setRangeSidePrecision", {{"range", {{"type", "world_date_range"}}}, {"side", "end"}, {"precision", "month"}}, 200,
       "/result/endPrecision", "month"},
      {"range side confidence", "setRangeSideConfidence", {{"range", {{"type", "world_date_range"}}}, {"side", "start"}, {"confidence", "symbolic"}}, 200,
       "/result/startConfidence", "symbolic"},
      {"precisions of a year field", "allowedPrecisionsFor", {{"field", {{"allowedPrecisions", {"year"}}}}}, 200, "/result/0/label", "精确到年"},
      {"current date text", "currentDateText", {{"value", nullptr}, {"regimes", Json::array({regimeW()})}}, 200, "/result", "未设置日期"},
      {"current range text", "currentRangeText", {{"range", j(R"({"end":{"year":2,"monthOrder":3,"day":4,"calendarRegimeId":"regime-w"}})")},
       {"regimes", Json::array({regimeW()})}}, 200, "/result", "未知开始 ~ 2年 第3月4日"},
      {"term summary", "termSummary", {{"relation", {{"termStatus", "current"}, {"termStartText", "元年"}}}}, 200, "/result", "状态：现任；任期：元年 ~ 至今"},
      {"career meta line", "careerMetaLine", {{"relation", {{"termStatus", "former"}}}}, 200, "/result", "曾任 · 未知 ~ 未知"},
      {"term statuses", "termStatusOptions", Json::object(), 200, "/result/3/label", "空缺"},
      {"career order", "sortCareerRecords",
       {{"records", j(R"([{"id":"f","termStatus":"former"},{"id":"c","termStatus":"current"}])")}, {"titlesById", Json::object()}}, 200, "/result/0/id", "c"},
      {"drafts as saved", "normalizeRelationDrafts", {{"drafts", j(R"([{"toEntryId":"b","relationType":" x "},{"toEntryId":"","relationType":"y"}])")}},
       200, "/result/0/relationType", "x"},
      {"canonical relations", "canonicalRelations", {{"relations", j(R"([{"toEntryId":"b"}])")}}, 200, "/result/0/termStatus", "unknown"},
      {"career record", "isCareerRelation", {{"relation", {{"relationType", "职业/身份记录"}}}}, 200, "/result", true},
      {"faction-like", "isFactionLikeModule", {{"module", {{"name", "商会"}}}}, 200, "/result", true},
      {"type options", "typeOptions", {{"catalog", j(R"([{"name":"守望","category":"general"}])")}, {"category", "location"}}, 200, "/result/preselect", "守望"},
      {"links as relations", "buildFieldReferenceLinks",
       {{"entries", j(R"([{"id":"a","moduleId":"m","title":"甲","fieldValues":{"r":"b"}},{"id":"b","moduleId":"m","title":"乙"}])")},
        {"modules", j(R"([{"id":"m","name":"人物","fields":[{"key":"r","label":"师父","type":"entryRef"}]}])")}, {"asRelations", true}},
       200, "/result/0/note", "来自字段引用：人物 / 师父"},
      {"list address", "entryListRefUrl", {{"worldId", "w"}, {"sourceModuleId", "m"}, {"fieldKey", "r"}, {"targetEntryId", "b"}}, 200, "/result",
       "/world/w/entries?moduleId=m&refModule=m&refField=r&refTarget=b"},
      {"a missing argument", "entryListRefUrl", {{"worldId", "w"}}, 400, "/error/code", "INVALID_ARGUMENT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Joins the service name entryRules to each operation.
    const Answer a = rpc(*client, std::string("entryRules.") + c.op, c.args);
    // Status is compared exactly, so a refusal must be 400 and not just any client error.
    EXPECT_EQ(a.status, c.status) << a.body.dump();
    // A missing path yields "<absent>", so a want of null needs the path present and holding null,
    // not merely absent.
    EXPECT_EQ(a.body.value(Json::json_pointer(c.pointer), Json("<absent>")), c.want) << a.body.dump();
  }
}

}  // namespace
}  // namespace lk::testing
