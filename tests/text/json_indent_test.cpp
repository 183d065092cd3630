// The one-pass indenter prints what JSON.stringify(value, null, 2) prints, for the shapes records take.
#include <gtest/gtest.h>

#include "core/text/json.h"
#include "core/text/json_indent.h"

namespace lk::text {
namespace {

// Each value is stringified compactly and run through appendIndentedJson with width 2. The result
// is then compared with the library's two-space stringify at starting levels 0 and 2.
TEST(JsonIndent, MatchesTheIndentedStringify) {
  const struct {
    const char* name;
    Json value;
  } cases[] = {
      {"number", 3},
      {"string with quotes, escapes and brackets", "a \"[{,:}]\" \\ b\n"},
      {"empty object", Json::object()},
      {"empty array", Json::array()},
      {"flat object", {{"id", "e1"}, {"sortOrder", 1000}, {"ok", true}, {"gone", nullptr}}},
      {"nested with empties", {{"a", Json::array()}, {"b", {{"c", Json::object()}, {"d", {1, 2.5, "x"}}}}}},
      {"array of objects", Json::array({{{"k", "v"}}, Json::object(), Json::array({Json::array()})})},
      {"Chinese text and keys", {{"名称", "北境：王国,第一"}, {"标签", {"群像"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int level : {0, 2}) {
      std::string out;
      // The arguments after the compact text are the indent width and the starting level. out
      // starts empty, so only the appended text is compared.
      appendIndentedJson(out, jsonStringify(c.value), 2, level);
      std::string want = jsonStringify(c.value, 2);
      // Deeper levels continue the surrounding document: every line break carries the extra indent.
      std::string shifted;
      for (char ch : want) {
        shifted.push_back(ch);
        // At level 2 with width 2, four spaces follow each line break. The first line gets none,
        // since it continues a line the surrounding document has already begun.
        if (ch == '\n') shifted.append(static_cast<std::size_t>(2 * level), ' ');
      }
      EXPECT_EQ(out, shifted);
    }
  }
}

// The spaces between tokens are dropped while the space inside "b c" stays, and the empty object
// prints as {} with no line break.
TEST(JsonIndent, IgnoresWhiteSpaceOutsideStrings) {
  std::string out;
  appendIndentedJson(out, "{ \"a\" : [ 1 , \"b c\" ] , \"d\" : { } }", 2, 0);
  EXPECT_EQ(out, "{\n  \"a\": [\n    1,\n    \"b c\"\n  ],\n  \"d\": {}\n}");
}

}  // namespace
}  // namespace lk::text
