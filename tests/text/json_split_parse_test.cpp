// The two-thread reader answers exactly what the one-piece reader answers, for texts it splits and
// for those whose outline sends them to it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/json.h"
#include "core/text/json_split_parse.h"
#include "support/json_typed.h"

namespace lk::text {
namespace {

using testing::describeJson;

struct Case {
  const char* name;
  std::string text;
};

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// A package-like text large enough that both threads take elements.
std::string manyRecords() {
  // The result is a top-level object with a 400-element "entries" array between a leading member
  // and two trailing ones, so text before and after the list must be kept as well.
  std::string out = "{\n  \"version\": \"1.11.0\",\n  \"entries\": [";
  for (int i = 0; i < 400; ++i) {
    out += i == 0 ? "\n    " : ",\n    ";
    // Each title holds an escaped quote and closing brackets inside a string, so element ends can
    // only be found while tracking strings and escapes. "n" is i plus 0.5, which makes record 399
    // hold 399.5.
    out += R"({"id": "entry_)" + std::to_string(i) + R"(", "title": "北境\"王冠]}", "tags": ["a", "b"], "n": )" +
           std::to_string(i) + R"(.5, "fieldValues": {"x": [1, {"y": null}]}})";
  }
  out += "\n  ],\n  \"relations\": [],\n  \"world\": {\"name\": \"w\"}\n}";
  return out;
}

const std::vector<Case>& cases() {
  // With the object and the list counted, nested(126) reaches 128 levels and nested(127) reaches
  // 129, and the plain member with nested(128) also reaches 129. The NUL cases pass explicit
  // lengths of 23 and 9 so the NULs stay in the text. The byte-order mark before an element is
  // split into two literals, because the hex escape would otherwise swallow the following "1",
  // which is a hex digit.
  static const std::vector<Case> all = {
      {"a package", manyRecords()},
      {"no members", "{}"},
      {"only scalars", R"({"a": 1, "b": "x", "c": null, "d": true, "e": -0.5e3})"},
      {"empty arrays", R"({"a": [], "b": [ ], "c": [
      ]})"},
      {"arrays of scalars", R"({"a": [1, 2.0, -3, "四", null, false, 18446744073709551616]})"},
      {"nested arrays as elements", R"({"a": [[1, [2]], [], {"k": [[]]}]})"},
      {"brackets and escapes inside strings", R"({"a": ["]", "[", "\"]", "\\", "\u005d", {"k]": "}{"}], "b\"": 1})"},
      {"arrays inside a non-array member", R"({"world": {"tags": [1, 2]}, "a": [{"b": [3]}]})"},
      {"every kind of white space", "{\t\"a\"\r\n:\n[ 1 ,\t2\r]\n,\"b\" : [ ] }\n"},
      {"a repeated member", R"({"a": [1], "b": 2, "a": [3, 4]})"},
      {"a repeated member, escaped", R"({"a": [1], "\u0061": [2]})"},
      {"a top-level array", R"([{"a": 1}, {"b": 2}])"},
      {"a top-level scalar", "17"},
      {"a byte-order mark", "\xEF\xBB\xBF{\"a\": [1]}"},
      {"trailing text", R"({"a": [1]} x)"},
      {"a second object", R"({"a": [1]}{"b": 2})"},
      {"a missing comma between elements", R"({"a": [1 2]})"},
      {"a trailing comma in an array", R"({"a": [1, ]})"},
      {"a trailing comma in the object", R"({"a": [1],})"},
      {"a missing colon", R"({"a" [1]})"},
      {"an element that is not JSON", R"({"a": [{"b": }]})"},
      {"a bare word element", R"({"a": [nul]})"},
      {"mismatched brackets in an element", R"({"a": [{"b": [1}], "c": 2]})"},
      {"an unterminated string", R"({"a": ["abc]})"},
      {"an unterminated array", R"({"a": [1, 2)"},
      {"invalid UTF-8 in an element", "{\"a\": [\"\xC3\x28\"]}"},
      {"a control character in an element", "{\"a\": [\"x\ty\"]}"},
      {"nesting at the limit", "{\"a\": [" + nested(126) + "]}"},
      {"nesting past the limit", "{\"a\": [" + nested(127) + "]}"},
      {"nesting past the limit in a plain member", "{\"a\": " + nested(128) + "}"},
      {"empty text", ""},
      {"a NUL byte after a number element", std::string("{\"a\": [1\0\0, 2], \"c\": 2}", 23)},
      {"a NUL byte after a plain member", std::string("{\"c\": 2\0}", 9)},
      {"a byte-order mark before an element", "{\"a\": [\xEF\xBB\xBF" "1]}"},
      {"a byte-order mark inside a number", "{\"a\": [1\xEF\xBB\xBF]}"},
  };
  return all;
}

TEST(JsonSplitParse, AnswersWhatTheWholeReaderAnswers) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    // Only the first 200 bytes are printed, which keeps the failure output of the 400-record
    // package short.
    EXPECT_EQ(describeJson(parseJsonSplit(c.text, 0)), describeJson(parseJson(c.text))) << c.text.substr(0, 200);
  }
}

TEST(JsonSplitParse, RefusesNestingPastTheGivenDepthSplitOrWhole) {
  // Each check runs with splitFrom 0 and with 1 << 30 (1073741824), so the depth limit is enforced
  // for both values.
  for (const std::size_t splitFrom : {std::size_t{0}, std::size_t{1} << 30}) {
    SCOPED_TRACE(splitFrom);
    // The object, the list and the nested lists: 2 + 9 levels.
    EXPECT_TRUE(parseJsonSplit("{\"a\": [" + nested(9) + "]}", splitFrom, 11));
    EXPECT_FALSE(parseJsonSplit("{\"a\": [" + nested(10) + "]}", splitFrom, 11));
    EXPECT_FALSE(parseJsonSplit("{\"a\": " + nested(11) + "}", splitFrom, 11));
  }
}

TEST(JsonSplitParse, ReadsEveryElementOfALargeText) {
  const auto parsed = parseJsonSplit(manyRecords(), 0);
  ASSERT_TRUE(parsed);
  // 400u is unsigned to match the type size() returns.
  ASSERT_EQ((*parsed)["entries"].size(), 400u);
  EXPECT_EQ((*parsed)["entries"][0]["id"], "entry_0");
  EXPECT_EQ((*parsed)["entries"][399]["n"], 399.5);
  // The JSON escape \" in the text decodes to a plain quote, and the brackets that follow it are
  // string content, not structure.
  EXPECT_EQ((*parsed)["entries"][200]["title"], "北境\"王冠]}");
}

}  // namespace
}  // namespace lk::text
