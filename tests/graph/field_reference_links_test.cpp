// Field reference links from entries' reference values, their relation shape and the list address.
#include <gtest/gtest.h>

#include "core/graph/field_reference_links.h"

namespace lk::testing {
namespace {

// j parses JSON text and keeps test data readable as raw strings.
Json j(const char* text) { return Json::parse(text); }

TEST(FieldReferenceLinks, EveryKnownTargetOfEveryReferenceField) {
  const Json modules = j(R"([
    {"id":"m-char","name":"人物","fields":[
      {"key":"faction","label":"所属势力","type":"entryRef"},
      {"key":"friends","label":"好友","type":"entryRef","referenceMode":"multiple"},
      {"key":"note","label":"备注","type":"text"}]},
    {"id":"m-fac","name":"势力","fields":[{"key":"leader","label":"首领","type":"entryRef"}]}
  ])");
  // In c1: the self link c1, the unknown "gone" and the second c2 are dropped; " f1 " in an
  // entryId object is trimmed; the text field note gives no link. Entry x, whose module is
  // unknown, and the non-object "odd" give no links.
  const Json entries = j(R"([
    {"id":"c1","worldId":"w","moduleId":"m-char","title":"乙","fieldValues":{
      "faction":{"entryId":" f1 "},"friends":["c2","c1","gone","c2",{"id":"f1"}],"note":"f1"}},
    {"id":"c2","worldId":"w","moduleId":"m-char","title":"甲","fieldValues":{"faction":"f1"}},
    {"id":"f1","worldId":"w","moduleId":"m-fac","title":"王国","fieldValues":{"leader":["c2"]}},
    {"id":"x","worldId":"w","moduleId":"m-missing","title":"孤","fieldValues":{"faction":"f1"}},
    "odd"
  ])");
  Json got = Json::array();
  for (const auto& l : graph::buildFieldReferenceLinks(entries, modules)) got.push_back(l["id"]);
  // 人物 before 势力; within 人物: 好友 (hao) before 所属势力 (suo); sources 甲 before 乙.
  EXPECT_EQ(got.dump(),
            R"(["entry_ref:c1:friends:c2","entry_ref:c1:friends:f1","entry_ref:c2:faction:f1","entry_ref:c1:faction:f1","entry_ref:f1:leader:c2"])");

  const Json first = graph::buildFieldReferenceLinks(entries, modules)[0];
  // The relation type of a link is its field label, and the link carries both titles and the
  // source module's name.
  EXPECT_EQ(first.dump(),
            R"({"id":"entry_ref:c1:friends:c2","worldId":"w","sourceEntryId":"c1","targetEntryId":"c2","sourceTitle":"乙","targetTitle":"甲","sourceModuleId":"m-char","sourceModuleName":"人物","fieldKey":"friends","fieldLabel":"好友","relationType":"好友"})");
  // In relation form, the link becomes fromEntryId/toEntryId with a note naming the module and
  // label, and an empty createdAt.
  EXPECT_EQ(graph::fieldReferenceLinksAsRelations(Json::array({first}))[0].dump(),
            R"({"id":"entry_ref:c1:friends:c2","worldId":"w","fromEntryId":"c1","toEntryId":"c2","relationType":"好友","note":"来自字段引用：人物 / 好友","createdAt":""})");
}

// Within one entry, links follow the module's field order (first before second) and not the key
// order in fieldValues. Within a field they keep the value order (c before b), and the shared
// label does not merge the fields.
TEST(FieldReferenceLinks, OneEntrysLinksFollowTheModulesFieldOrder) {
  const Json modules = j(R"([{"id":"m","name":"人物","fields":[
    {"key":"first","label":"同名","type":"entryRef"},{"key":"second","label":"同名","type":"entryRef"}]}])");
  const Json entries = j(R"([
    {"id":"a","moduleId":"m","title":"甲","fieldValues":{"second":["c","b"],"first":"b"}},
    {"id":"b","moduleId":"m","title":"乙"},{"id":"c","moduleId":"m","title":"丙"}])");
  Json got = Json::array();
  for (const auto& l : graph::buildFieldReferenceLinks(entries, modules)) got.push_back(l["id"]);
  EXPECT_EQ(got.dump(), R"(["entry_ref:a:first:b","entry_ref:a:second:c","entry_ref:a:second:b"])");
}

TEST(FieldReferenceLinks, OddInputsGiveNoLinks) {
  // The entries input is not an array, so it yields no links instead of an error.
  EXPECT_TRUE(graph::buildFieldReferenceLinks("odd", Json::array()).empty());
  // A module whose fields value is not an array contributes no reference fields.
  EXPECT_TRUE(graph::buildFieldReferenceLinks(j(R"([{"id":"a","moduleId":"m","fieldValues":{"r":"a"}}])"),
                                              j(R"([{"id":"m","fields":"odd"}])")).empty());
  EXPECT_TRUE(graph::fieldReferenceLinksAsRelations(nullptr).empty());
}

TEST(FieldReferenceLinks, ListAddressEncodesItsValues) {
  // The module id is given both as moduleId and as refModule.
  EXPECT_EQ(graph::entryListRefUrl("w1", "m-char", "faction", "f1"),
            "/world/w1/entries?moduleId=m-char&refModule=m-char&refField=faction&refTarget=f1");
  // Each value is percent-encoded on its own: a space, &, / and ? are escaped, and Chinese
  // characters become their UTF-8 bytes.
  EXPECT_EQ(graph::entryListRefUrl("w 1", "m&x", "所属", "a/b?c"),
            "/world/w%201/entries?moduleId=m%26x&refModule=m%26x&refField=%E6%89%80%E5%B1%9E&refTarget=a%2Fb%3Fc");
}

}  // namespace
}  // namespace lk::testing
