// Chinese names must sort as Intl.Collator("zh-Hans-CN") sorts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/collation.h"

namespace lk::text {
namespace {

TEST(CompareZh, SortsLikeTheBrowserCollator) {
  std::vector<std::string> names = {"张三", "李四", "王五", "赵六", "阿九", "Zoe", "alice", "钱七", "孙八", "周一"};
  std::stable_sort(names.begin(), names.end(), ZhLess{});
  const std::vector<std::string> want = {"阿九", "李四", "钱七", "孙八", "王五", "张三", "赵六", "周一", "alice", "Zoe"};
  EXPECT_EQ(names, want);
}

TEST(CompareZh, EqualTextComparesEqual) {
  EXPECT_EQ(compareZh("世界", "世界"), 0);
  EXPECT_LT(compareZh("", "a"), 0);
}

TEST(ZhSortKey, KeysOrderTextsAsTheCollatorDoes) {
  // Prefixes, separators, mixed scripts, case, digits, full-width and empty texts: every pair of keys
  // must compare as compareZh compares the texts.
  const std::vector<std::string> texts = {"王都",  "王都 / 边境", "王都/边境", "孤岛", "海角", "阿九", "Zoe",
                                          "alice", "Alice",       "a",        "",     "10",   "9",    "ＡＢ",
                                          "世界",  "世界之外",    "李四",     "李",   "😀",   "\u3000"};
  for (const auto& a : texts) {
    for (const auto& b : texts) {
      SCOPED_TRACE(a + " | " + b);
      const int byCollator = compareZh(a, b);
      const int byKey = zhSortKey(a).compare(zhSortKey(b));
      EXPECT_EQ(byCollator < 0, byKey < 0);
      EXPECT_EQ(byCollator == 0, byKey == 0);
    }
  }
}

}  // namespace
}  // namespace lk::text
