// The quick JSON reader answers exactly what the library's reader answers: the same values, member
// order, number kinds and refusals, for texts it reads itself and for those it hands over.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/json.h"
#include "core/text/json_fast_parse.h"
#include "support/json_typed.h"

namespace lk::text {
namespace {

// On a mismatch the input text is printed, which is the only way to see which randomly damaged
// text failed.
void expectSame(const std::string& text) {
  EXPECT_EQ(testing::describeJson(parseJsonFast(text)), testing::describeJson(parseJson(text))) << "text: " << text;
}

struct Case {
  const char* name;
  std::string text;
};

// nested(3) gives "[[[]]]": levels opening brackets, then as many closing ones, nested exactly
// levels deep.
std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// The list is built once in a function-local static, so the table test and the damage test walk
// the same cases.
const std::vector<Case>& cases() {
  // Texts holding a NUL use the length-taking constructor, because a plain C string would end at
  // the first NUL and drop the bytes after it. The tests only assert that both readers agree, so
  // the limits named in the case names are not checked here.
  static const std::vector<Case> all = {
      {"a record's members", R"(["entry_1","module_2","北境王冠",null,{"born":{"type":"world_date","absoluteDay":"-12"}}])"},
      {"every kind of number", "[0,-0,7,-7,123456789012345678,-123456789012345678,1.5,-0.25,1e3,1E-3,2.5e+2,0.1]"},
      {"integers too long for the quick path", "[1234567890123456789,18446744073709551615,18446744073709551616,-9223372036854775808,-9223372036854775809]"},
      {"floats that overflow", "[1e400]"},
      {"negative float overflow", "[-1e400]"},
      {"tiny float", "[4.9e-324,1e-400]"},
      {"literals", "[true,false,null]"},
      {"truncated literal", "[tru]"},
      {"literal with tail", "[nulls]"},
      {"empty containers", R"({"a":[],"b":{},"c":""})"},
      {"whitespace everywhere", " \t\r\n{ \"a\" : [ 1 , 2 ] , \"b\" : null }\n "},
      {"repeated key keeps the first place and the last value", R"({"a":1,"b":2,"a":3})"},
      {"repeated key with containers", R"({"a":{"x":1},"b":[1],"a":[2],"b":{"y":2}})"},
      {"simple escapes", R"(["\"\\\/\b\f\n\r\t"])"},
      {"unicode escapes", R"(["\u0041\u00e9\u4e2d\u0000\u001f\u2028"])"},
      {"surrogate pair", R"(["\ud83d\ude00","\uD83D\uDE00"])"},
      {"lone high surrogate", R"(["\ud83d"])"},
      {"high surrogate then letter", R"(["\ud83dx"])"},
      {"high surrogate then non-low escape", R"(["\ud83d\u0041"])"},
      {"lone low surrogate", R"(["\ude00"])"},
      {"bad hex", R"(["\u12g4"])"},
      {"short escape at the end", R"(["\u12)"},
      {"unknown escape", R"(["\x41"])"},
      {"raw control character", std::string("[\"a\x01b\"]")},
      {"raw tab in a string", std::string("[\"a\tb\"]")},
      {"delete character", std::string("[\"a\x7f\"]")},
      {"two, three and four byte characters", "[\"é中😀\"]"},
      {"overlong two bytes", std::string("[\"\xC0\xAF\"]")},
      {"overlong three bytes", std::string("[\"\xE0\x80\xAF\"]")},
      {"encoded surrogate", std::string("[\"\xED\xA0\x80\"]")},
      {"past U+10FFFF", std::string("[\"\xF4\x90\x80\x80\"]")},
      {"stray continuation byte", std::string("[\"\x80\"]")},
      {"truncated sequence", std::string("[\"\xE4\xB8\"]")},
      {"byte 0xFF", std::string("[\"\xFF\"]")},
      {"byte-order mark", std::string("\xEF\xBB\xBF[1]")},
      {"null byte after the value", std::string("[1]\0junk", 8)},
      {"null byte inside an array", std::string("[1\0]", 4)},
      {"nesting the quick path hands over", nested(100)},
      {"nesting past the limit", nested(200)},
      {"nesting at the quick limit", nested(64)},
      {"nesting just past the quick limit", nested(65)},
      {"leading zero", "[01]"},
      {"leading zero alone", "01"},
      {"minus alone", "[-]"},
      {"dot without digits", "[1.]"},
      {"exponent without digits", "[1e]"},
      {"plus sign", "[+1]"},
      {"trailing comma in an array", "[1,]"},
      {"trailing comma in an object", R"({"a":1,})"},
      {"missing colon", R"({"a" 1})"},
      {"unquoted key", "{a:1}"},
      {"unclosed string", "[\"abc"},
      {"unclosed array", "[1,2"},
      {"unclosed object", R"({"a":1)"},
      {"two values", "[1][2]"},
      {"comment", "[1]//x"},
      {"empty text", ""},
      {"only spaces", "   "},
      {"scalar document", "\"text\""},
      {"number document", "-12.5e1"},
  };
  return all;
}

// Every case, valid or not, must give the same description from both readers, refusals included.
TEST(ParseJsonFast, AnswersAsTheLibraryReader) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    expectSame(c.text);
  }
}

// Non-negative integers must be unsigned and negatives signed, with -0 counted as negative. Any
// fraction or exponent makes a float, and so does an integer one past the unsigned 64-bit maximum
// (18446744073709551616 is 2^64).
TEST(ParseJsonFast, KeepsNumberKinds) {
  struct Kind {
    const char* text;
    Json::value_t want;
  };
  const Kind kinds[] = {{"0", Json::value_t::number_unsigned},   {"-0", Json::value_t::number_integer},
                        {"5", Json::value_t::number_unsigned},   {"-5", Json::value_t::number_integer},
                        {"5.0", Json::value_t::number_float},    {"5e0", Json::value_t::number_float},
                        {"18446744073709551616", Json::value_t::number_float}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.text);
    const auto v = parseJsonFast(k.text);
    // ASSERT guards the dereference on the next line.
    ASSERT_TRUE(v);
    EXPECT_EQ(v->type(), k.want);
  }
}

// Every case cut short and with single bytes changed: texts near the covered shape, valid or not,
// still get the library's answer.
TEST(ParseJsonFast, AgreesOnDamagedTexts) {
  // A fixed seed makes the damaged texts the same on every run, so a failure can be reproduced.
  std::mt19937 rng(20261213);
  // The replacements are the JSON structural characters, number characters, a space, a NUL and two
  // high bytes. Each is chosen to land a damaged text near a boundary the reader must handle.
  const char replacements[] = {'"', '\\', '[', ']', '{', '}', ',', ':', '0', '-', '.', 'e', 'u', ' ', '\x00', '\x80', '\xE4'};
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.name);
    // Every proper prefix is tried, from the empty text up to one byte short. The full text is
    // already covered by the first test.
    for (std::size_t cut = 0; cut < c.text.size(); ++cut) expectSame(c.text.substr(0, cut));
    // There are 40 rounds per case. The empty text is skipped, because taking a position modulo
    // its size would divide by zero.
    for (int round = 0; round < 40 && !c.text.empty(); ++round) {
      std::string damaged = c.text;
      // Each round changes one byte at a random position. sizeof counts the 17 array elements,
      // because each element is one char. A round may write the byte that was already there, which
      // leaves the text unchanged.
      damaged[rng() % damaged.size()] = replacements[rng() % sizeof replacements];
      expectSame(damaged);
    }
  }
}

}  // namespace
}  // namespace lk::text
