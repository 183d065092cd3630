// The stored asset scan: members found past every kind of value, and anything it cannot read plainly
// (escapes, other kinds, broken text) answered with nothing rather than a wrong view.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/maps/asset_record_scan.h"

namespace lk::testing {
namespace {

TEST(AssetRecordScan, FindsPlainStringMembersAndRefusesTheRest) {
  struct Case {
    std::string name;
    std::string text;
    std::string key;
    std::optional<std::string> want;
  };
  // A 200000-character value checks that long strings before the member are skipped rather than
  // rejected.
  const std::string longValue(200000, 'Q');
  const std::vector<Case> cases = {
      {"first member", R"({"dataUrl":"data:image/png;base64,AAAA"})", "dataUrl", "data:image/png;base64,AAAA"},
      {"after scalars, objects and arrays",
       R"({"a":1,"b":-2.5e3,"c":true,"d":null,"e":{"x":[1,{"y":"}"}]},"f":["]",[]],"dataUrl":"v"})", "dataUrl", "v"},
      {"spaces and line breaks", "{ \"a\" : \"b\" ,\n\t\"key\" :\r\n \"value\" }", "key", "value"},
      {"empty string", R"({"key":""})", "key", ""},
      {"long value before the member", "{\"pad\":\"" + longValue + "\",\"key\":\"k\"}", "key", "k"},
      {"escaped quote in an earlier value", R"({"a":"say \"key\":\"no\"","key":"yes"})", "key", "yes"},
      {"escaped backslash ending an earlier value", R"({"a":"x\\","key":"yes"})", "key", "yes"},
      {"key only inside a nested object", R"({"a":{"key":"inner"}})", "key", std::nullopt},
      {"key only inside a string", R"({"a":"\"key\":\"no\""})", "key", std::nullopt},
      {"value with an escape", R"({"key":"image\/png"})", "key", std::nullopt},
      {"value not a string", R"({"key":42})", "key", std::nullopt},
      {"value an object", R"({"key":{"a":"b"}})", "key", std::nullopt},
      {"missing", R"({"a":"b"})", "key", std::nullopt},
      {"empty object", "{}", "key", std::nullopt},
      {"not an object", R"(["key","v"])", "key", std::nullopt},
      {"empty text", "", "key", std::nullopt},
      {"unclosed value", R"({"key":"abc)", "key", std::nullopt},
      {"unclosed earlier string", R"({"a":"abc,"key":"v")", "key", std::nullopt},
      {"missing colon", R"({"a" "b","key":"v"})", "key", std::nullopt},
      {"missing comma", R"({"a":"b" "key":"v"})", "key", std::nullopt},
      {"unbalanced nesting", R"({"a":{"b":[1}],"key":"v"})", "key", std::nullopt},
      {"prefix of another key", R"({"keys":"no","key2":"no"})", "key", std::nullopt},
  };
  // The member must sit at the top level with a string value free of escapes; a nested, escaped or
  // non-string value, a prefix-only key match, or malformed text anywhere before it gives nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = maps::plainStringMember(c.text, c.key);
    // ASSERT stops the case before *got is read when nothing was found.
    ASSERT_EQ(got.has_value(), c.want.has_value()) << (got ? std::string(*got) : std::string("(nothing)"));
    if (got) {
      EXPECT_EQ(std::string(*got), *c.want);
    }
  }
}

// At 200000 levels a recursive walk would risk exhausting the stack, so this passes only if
// nesting is tracked in data.
TEST(AssetRecordScan, DeepNestingIsWalkedWithoutRecursion) {
  const std::size_t depth = 200000;
  // The text is an array 200000 levels deep under a, then the wanted member after it.
  const std::string text = "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"key\":\"deep\"}";
  // value() throws when nothing is found, which fails the test.
  EXPECT_EQ(maps::plainStringMember(text, "key").value(), "deep");
}

}  // namespace
}  // namespace lk::testing
