// A relation read from its source and from its target.
#include <gtest/gtest.h>

#include "core/graph/relation_reading.h"
#include "core/graph/relation_type_catalog.h"

namespace lk::testing {
namespace {

using namespace lk::graph;

// The catalogue holds one own type, 守望 with the reverse name 被守望, next to the built-ins; its id
// comes from a fixed function, so it never varies.
TEST(RelationReading, FromEitherEnd) {
  const Json catalog = normalizeRelationTypeCatalog(Json::parse(R"([{"name":"守望","reverseName":"被守望"}])"),
                                                    [] { return std::string("reltype-test"); });
  struct Case {
    const char* name;
    Json relation;
    const char* current;  // "a" (the source) or "b" (the target)
    bool withCatalog;
    Json want;
  };
  // Read from the target, a type with a reverse name puts the current entry first with that name
  // (父母 gives 子女, 守望 gives 被守望); a type without one keeps the recorded order. Read from the
  // source, the recorded sentence shrinks to the arrow. A role label at the reading end, once
  // trimmed, takes the place of the type or its reverse. 位于 still reverses to 包含 with no
  // catalogue, so built-in reverse names need none. A blank type reads 关联 and, like 朋友, is not
  // directional.
  const Case cases[] = {
      {"parent read from the child", Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"父母"})"), "b", true,
       Json::parse(R"({"direction":"incoming","label":"来源指向本条目","badge":"被引用","semanticLabel":"子女",
         "semanticSentence":"乙 子女 甲","recordedSentence":"甲 父母 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":true,"directional":true})")},
      {"parent read from the parent", Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"父母"})"), "a", true,
       Json::parse(R"({"direction":"outgoing","label":"本条目指向","badge":"主动关系","semanticLabel":"父母",
         "semanticSentence":"甲 父母 乙","recordedSentence":"甲 → 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":false,"directional":true})")},
      {"a type the catalogue lacks reads as recorded", Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"守护"})"),
       "b", true,
       Json::parse(R"({"direction":"incoming","label":"来源指向本条目","badge":"被引用","semanticLabel":"守护",
         "semanticSentence":"甲 守护 乙","recordedSentence":"甲 守护 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":false,"directional":true})")},
      {"located-in read from the containing place", Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"位于"})"),
       "b", false,
       Json::parse(R"({"direction":"incoming","label":"来源指向本条目","badge":"被引用","semanticLabel":"包含",
         "semanticSentence":"乙 包含 甲","recordedSentence":"甲 位于 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":true,"directional":true})")},
      {"friend without role labels", Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"朋友"})"), "b", true,
       Json::parse(R"({"direction":"incoming","label":"来源指向本条目","badge":"被引用","semanticLabel":"朋友",
         "semanticSentence":"甲 朋友 乙","recordedSentence":"甲 朋友 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":false,"directional":false})")},
      {"the target's role label comes first",
       Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"父母","fromRoleLabel":"母亲","toRoleLabel":" 女儿 "})"),
       "b", true,
       Json::parse(R"({"direction":"incoming","label":"来源指向本条目","badge":"被引用","semanticLabel":"女儿",
         "semanticSentence":"乙 女儿 甲","recordedSentence":"甲 父母 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":true,"directional":true})")},
      {"the source's role label from the source",
       Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"父母","fromRoleLabel":"母亲","toRoleLabel":"女儿"})"),
       "a", true,
       Json::parse(R"({"direction":"outgoing","label":"本条目指向","badge":"主动关系","semanticLabel":"母亲",
         "semanticSentence":"甲 母亲 乙","recordedSentence":"甲 → 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":false,"directional":true})")},
      {"a blank type reads 关联", Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"  "})"), "b", true,
       Json::parse(R"({"direction":"incoming","label":"来源指向本条目","badge":"被引用","semanticLabel":"关联",
         "semanticSentence":"甲 关联 乙","recordedSentence":"甲 关联 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":false,"directional":false})")},
      {"the catalogue's own reverse name", Json::parse(R"({"fromEntryId":"a","toEntryId":"b","relationType":"守望"})"), "b", true,
       Json::parse(R"({"direction":"incoming","label":"来源指向本条目","badge":"被引用","semanticLabel":"被守望",
         "semanticSentence":"乙 被守望 甲","recordedSentence":"甲 守望 乙","directionSummary":"甲 → 乙",
         "hasReverseLabel":true,"directional":true})")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 甲 is always a's title and 乙 is b's, whichever end is current.
    const bool fromA = std::string(c.current) == "a";
    const auto got = describeRelationForEntry(c.relation, c.current, fromA ? "甲" : "乙", fromA ? "乙" : "甲",
                                              c.withCatalog ? &catalog : nullptr);
    // The whole reading is compared through its JSON form, so every field of each case must match.
    EXPECT_EQ(relationReadingJson(got), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
