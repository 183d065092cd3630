// Trimming, case and lengths must answer exactly what a JavaScript engine answers.
#include <gtest/gtest.h>

#include "core/text/js_string.h"

namespace lk::text {
namespace {

// This case type is shared by the trim and lower-casing tables. name labels the trace, and input
// and want are both UTF-8 text.
struct Case {
  const char* name;
  std::string input;
  std::string want;
};

// The white-space set is String.prototype.trim's. U+3000, U+FEFF, U+00A0, U+2000 to U+200A,
// U+2028, U+2029 and the ASCII blanks are removed. U+0085, U+200B and U+180E are kept, and blanks
// between other characters stay.
TEST(JsTrim, MatchesStringPrototypeTrim) {
  const Case cases[] = {
      {"ideographic space", "\u3000a\u3000", "a"},
      {"byte order mark and nbsp", "\uFEFFb\u00A0", "b"},
      {"next line is not white space", "\u0085c\u0085", "\u0085c\u0085"},
      {"zero width space is not white space", "\u200Bd\u200B", "\u200Bd\u200B"},
      {"line and paragraph separators", "\u2028e\u2029", "e"},
      {"mongolian vowel separator is kept", "\u180Ef", "\u180Ef"},
      {"en quad to hair space", "\u2000\u200Ag\u2005", "g"},
      {"inner blanks survive", "  a  b \t", "a  b"},
      {"tabs and form feeds", "\t\v\fh\r\n", "h"},
      {"only white space", " \u3000\uFEFF ", ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(jsTrim(c.input), c.want);
    // isBlank must hold exactly when trimming leaves nothing, so every trim case also checks it.
    EXPECT_EQ(isBlank(c.input), c.want.empty());
  }
}

// Lower-casing works on characters, not bytes. İ grows into i plus a combining dot, and Σ becomes
// ς only at the end of a word. Title-case ǅ, roman numerals and full-width letters map to their
// lower forms, while CJK has no case and is returned unchanged.
TEST(ToLower, FullUnicodeLowerCasing) {
  const Case cases[] = {
      {"ascii", "Hero", "hero"},
      {"umlauts", "ÄÖÜ", "äöü"},
      {"dotted capital I expands", "İstanbul", "i̇stanbul"},
      {"final sigma", "ΣΑΣ", "σας"},
      {"capital sharp s", "ẞ", "ß"},
      {"title-case digraph", "ǅ", "ǆ"},
      {"roman numeral", "Ⅻ", "ⅻ"},
      {"full-width latin", "ＡＢＣ", "ａｂｃ"},
      {"chinese unchanged", "张三", "张三"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toLower(c.input), c.want);
  }
  // comparisonKey both trims, with U+3000 counted as blank, and lower-cases, so padded or
  // capitalised names compare equal.
  EXPECT_EQ(comparisonKey("\u3000 Hero "), "hero");
}

// Lengths are UTF-16 code units, as JavaScript's length counts them. Characters above U+FFFF, such
// as 😀 or 𠮷, count 2, and BMP characters, CJK included, count 1.
TEST(Utf16, LengthsAndPrefixes) {
  struct LenCase {
    const char* name;
    std::string input;
    std::size_t units;
  };
  const LenCase lengths[] = {
      {"emoji is a surrogate pair", "😀", 2},
      {"cjk is one unit each", "中文", 2},
      {"mixed", "a😀b", 4},
      {"supplementary ideograph", "𠮷野家", 4},
      {"empty", "", 0},
  };
  for (const auto& c : lengths) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf16Length(c.input), c.units);
  }
  // A cut inside a pair keeps the pair out rather than splitting it.
  EXPECT_EQ(utf16Prefix("a😀b", 2), "a");
  // A limit of 3 covers "a" plus both units of the emoji, so the pair is taken whole.
  EXPECT_EQ(utf16Prefix("a😀b", 3), "a😀");
  // Each of these CJK characters is one unit, so a limit of 2 keeps exactly two characters.
  EXPECT_EQ(utf16Prefix("中文字", 2), "中文");
}

}  // namespace
}  // namespace lk::text
