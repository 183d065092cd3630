// Number printing and reading must match a JavaScript engine's String(n) and Number(s).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/text/js_number.h"

namespace lk::text {
namespace {

// Each input is paired with the text String(n) gives. The list spans the switch to exponent form
// at 1e21 and the switch below 1e-6, and shows negative zero printing as "0". It also covers the
// shortest digits that read back the same value (1/3 gives 16 digits), the smallest subnormal, the
// largest finite double, and the names NaN and -Infinity.
TEST(FormatJsNumber, MatchesNumberToString) {
  struct Case {
    double input;
    const char* want;
  };
  const Case cases[] = {
      {1e21, "1e+21"},
      {1e20, "100000000000000000000"},
      {123456789012345680000.0, "123456789012345680000"},
      {0.1, "0.1"},
      {1.5e-7, "1.5e-7"},
      {0.000001, "0.000001"},
      {-0.0, "0"},
      {3, "3"},
      {8000.0, "8000"},
      {3.5, "3.5"},
      {-2.5e-10, "-2.5e-10"},
      {1.0 / 3, "0.3333333333333333"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {123.456, "123.456"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) {
    // The trace carries the expected text, so a failure names the entry it came from.
    SCOPED_TRACE(c.want);
    EXPECT_EQ(formatJsNumber(c.input), c.want);
  }
}

// Cases follow Number(s). White space at both ends is dropped, including U+3000, and empty or
// blank text reads as 0. Hex and binary prefixes are accepted, and a lone "." on either side of
// digits is allowed. Digit separators, trailing units, a bare sign and an exponent without digits
// all give nullopt.
TEST(ParseJsNumber, MatchesNumberOfString) {
  struct Case {
    const char* input;
    std::optional<double> want;
  };
  const Case cases[] = {
      {"  0x1F ", 31}, {"1e3", 1000}, {"", 0}, {" ", 0}, {".5", 0.5}, {"5.", 5},
      {"1e", std::nullopt}, {"abc", std::nullopt}, {"+.5e-2", 0.005}, {"0b101", 5},
      {"1_000", std::nullopt}, {"\u3000-7\u3000", -7}, {"12px", std::nullopt}, {"-", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const auto got = parseJsNumber(c.input);
    // ASSERT ends the case when only one side has a value, so the dereference below never runs on
    // an empty optional.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so results like 0.005 from "+.5e-2"
    // need not match bit for bit.
    if (got) EXPECT_DOUBLE_EQ(*got, *c.want);
  }
  // Kept out of the table because only infiniteness is asserted here, not the sign.
  EXPECT_TRUE(std::isinf(*parseJsNumber("-Infinity")));
}

}  // namespace
}  // namespace lk::text
