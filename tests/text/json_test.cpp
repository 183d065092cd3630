// Documents print as JSON.stringify prints them and keep their key order.
#include <gtest/gtest.h>

#include "core/text/json.h"

namespace lk::text {
namespace {

TEST(JsonStringify, MatchesTheBrowser) {
  const auto doc = parseJson(R"({"z":1,"a":"\u0001\u001f\u007f\u2028","b":[1.0,8000,1e21,0.1],"c":{}})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(jsonStringify(*doc), "{\"z\":1,\"a\":\"\\u0001\\u001f\x7f\u2028\",\"b\":[1,8000,1e+21,0.1],\"c\":{}}");
}

TEST(JsonStringify, IndentsLikeStringifyWithTwoSpaces) {
  const auto doc = parseJson(R"({"a":[1,{"b":null}],"e":[]})");
  ASSERT_TRUE(doc);
  // Empty containers stay on one line as [] or {}, and nested members gain two spaces per level.
  EXPECT_EQ(jsonStringify(*doc, 2), "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ],\n  \"e\": []\n}");
}

TEST(ParseJson, RefusesInvalidText) {
  EXPECT_FALSE(parseJson("{\"a\":"));
  // Empty text is refused rather than read as some default value.
  EXPECT_FALSE(parseJson(""));
  EXPECT_TRUE(parseJson("[]"));
}

}  // namespace
}  // namespace lk::text
