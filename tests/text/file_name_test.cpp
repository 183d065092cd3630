// File names offered for download are safe on every platform and never carry half a character.
#include <gtest/gtest.h>

#include "core/text/file_name.h"
#include "core/text/js_string.h"

namespace lk::text {
namespace {

TEST(SanitizeFileName, Table) {
  struct Case {
    const char* name;
    std::string input;
    std::string want;
  };
  const Case cases[] = {
      {"separators become one hyphen", "  a/b:c  ", "a-b-c"},
      {"a run of slashes", "///", "-"},
      {"empty gives the fallback", "", "download"},
      {"blank gives the fallback", " \u3000 ", "download"},
      {"white-space runs become one blank", "世界\t\t设定  集", "世界 设定 集"},
      {"hyphen runs collapse", "a--b - -c", "a-b - -c"},
      {"every forbidden character", "a\\b*c?d\"e<f>g|h", "a-b-c-d-e-f-g-h"},
      {"forbidden next to hyphens", "a-/-b", "a-b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizeFileName(c.input), c.want);
  }
  EXPECT_EQ(sanitizeFileName("", "world"), "world");
}

TEST(SanitizeFileName, CutsAt120UnitsWithoutSplittingAPair) {
  const std::string longName(200, 'x');
  EXPECT_EQ(sanitizeFileName(longName).size(), 120u);
  // 119 letters then an emoji: the pair would straddle the limit, so it is left out whole.
  const std::string straddle = std::string(119, 'y') + "😀tail";
  const std::string cut = sanitizeFileName(straddle);
  EXPECT_EQ(cut, std::string(119, 'y'));
  EXPECT_EQ(utf16Length(sanitizeFileName(std::string(118, 'y') + "😀tail")), 120u);
}

}  // namespace
}  // namespace lk::text
