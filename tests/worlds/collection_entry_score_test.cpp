// The main-entry chooser's score as a table of query × entry texts → score, over NFKC and compact forms
// and queries of several words.
#include <gtest/gtest.h>

#include "core/worlds/collection_entry_score.h"

namespace lk::testing {
namespace {

// The expected scores add up from fixed parts that the cases isolate one at a time: 160 when the
// query equals the title, 110 when the title contains it, 45 for the module name, 70 when the
// search text contains it, and 35 when every word of a query of several words is found in the
// search text. A blank query scores 1 and no match scores 0.
TEST(CollectionEntryScore, ScoresAsATable) {
  // The texts go in the order title, module name, search text, and the search text repeats the
  // title. So a query that matches the title also earns the 70 for the search text.
  const worlds::ScoredEntryTexts lin{"林雾", "人物", "林雾 港口的领航人 龙族 人物"};
  const worlds::ScoredEntryTexts dot{"艾莉·风行", "人物", "艾莉·风行 北境 游侠 人物"};
  // Full-width letters with a plain space, so lowercase ASCII queries match only after NFKC
  // folding.
  const worlds::ScoredEntryTexts wide{"ＡＢＣ 城", "地点", "ＡＢＣ 城 地点"};
  struct Case {
    std::string name, query;
    worlds::ScoredEntryTexts entry;
    int want;
  };
  const std::vector<Case> cases = {
      {"empty query", "  ", lin, 1},
      {"equal title: equal + contains + search text", "林雾", lin, 160 + 110 + 70},
      {"title contains", "林", lin, 110 + 70},
      {"module name only through search text too", "人物", lin, 45 + 70},
      {"search text only", "领航", lin, 70},
      {"nothing", "伊瑟拉", lin, 0},
      {"compact form equals the title", "艾莉风行", dot, 160 + 110 + 70},
      {"punctuation variants compact alike", "艾莉・风行", dot, 160 + 110 + 70},
      {"NFKC folds full-width letters; two words both in the text", "abc 城", wide, 160 + 110 + 70 + 35},
      {"ideographic space collapses", "abc\u3000城", wide, 160 + 110 + 70 + 35},
      {"several words in the search text, not side by side", "游侠 北境", dot, 35},
      {"several words side by side also contain the query", "北境 游侠", dot, 70 + 35},
      {"several words, one missing", "北境 法师", dot, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::scoreEntryForQuery(c.query, c.entry), c.want);
  }
}

TEST(CollectionEntryScore, NormalAndCompactForms) {
  // Full-width Ａ folds to a, letters are lowercased, runs of ideographic and ASCII spaces become
  // one space, and the ends are trimmed.
  EXPECT_EQ(worlds::normaliseSearchText("  Ａ\u3000\u3000b  C "), "a b c");
  // The compact form drops corner brackets, dashes and full-width parentheses, so only the letters
  // remain.
  EXPECT_EQ(worlds::compactSearchText("「北境」—（第一卷）"), "北境第一卷");
}

}  // namespace
}  // namespace lk::testing
