// Age texts, compacted summaries and ISO timestamps.
#include <gtest/gtest.h>

#include "core/worlds/age_text.h"

namespace lk::testing {
namespace {

TEST(AgeText, CountsMinutesHoursAndDaysThenShowsTheDate) {
  // Every case measures back from this fixed moment, noon UTC.
  const std::string now = "2026-03-31T12:00:00.000Z";
  struct Case {
    std::string timestamp, want;
  };
  // Empty gives a dash, and unparseable text comes back as it is. Under a minute, or a time ahead
  // of now, reads as just now. Each unit rounds down, so 59:59.999 is 59 minutes, and from 30 full
  // days the date is shown. An offset is applied before comparing, and a bare date counts as
  // midnight UTC.
  const std::vector<Case> cases = {
      {"", "-"},
      {"不是时间", "不是时间"},
      {"2026-03-31T11:59:00.001Z", "刚刚"},
      {"2026-03-31T12:05:00.000Z", "刚刚"},  // a clock behind the record
      {"2026-03-31T11:59:00.000Z", "1 分钟前"},
      {"2026-03-31T11:00:00.001Z", "59 分钟前"},
      {"2026-03-31T11:00:00.000Z", "1 小时前"},
      {"2026-03-30T12:00:00.001Z", "23 小时前"},
      {"2026-03-30T12:00:00.000Z", "1 天前"},
      {"2026-03-01T12:00:00.001Z", "29 天前"},
      {"2026-03-01T12:00:00.000Z", "2026-03-01"},
      {"2026-03-31T20:00:00.000+08:00", "刚刚"},
      {"2026-03-31", "12 小时前"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timestamp);
    EXPECT_EQ(worlds::ageText(c.timestamp, now), c.want);
  }
}

TEST(IsoTimestamps, ParseOnlyRealDatesAndTimes) {
  struct Case {
    std::string text;
    std::optional<std::int64_t> want;
  };
  // Fractions of a second scale to milliseconds (.5 is 500), and leap days are checked. A space
  // instead of T, or any trailing text, makes the whole parse fail.
  const std::vector<Case> cases = {
      {"1970-01-01T00:00:00.000Z", 0},
      {"1970-01-01T00:00:01.5Z", 1500},
      {"1970-01-02", 86400000},
      {"1970-01-01T01:00+01:00", 0},
      {"2024-02-29T00:00:00Z", 1709164800000},
      {"2023-02-29T00:00:00Z", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-03-01T25:00Z", std::nullopt},
      {"2026-03-01 10:00", std::nullopt},
      {"2026-03-01T10:00:00.000Zjunk", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(worlds::parseIsoMillis(c.text), c.want);
  }
}

TEST(CompactText, CollapsesWhiteSpaceAndCutsByCharacters) {
  struct Case {
    std::string name, input;
    std::size_t max;
    std::string want;
  };
  // Runs of white space, the ideographic space included, become one space and the ends are
  // trimmed. A text over max keeps max characters plus an ellipsis. An emoji that would be cut is
  // dropped whole, leaving ab.
  const std::vector<Case> cases = {
      {"empty", "", 56, ""},
      {"only blanks", " \n\u3000 ", 56, ""},
      {"collapsed", "  他想\n\n找到\t导师\u3000。 ", 56, "他想 找到 导师 。"},
      {"exactly max", "一二三四五", 5, "一二三四五"},
      {"cut", "一二三四五六", 5, "一二三四五…"},
      {"never splits a pair", "ab😀cd", 3, "ab…"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(worlds::compactText(c.input, c.max), c.want);
  }
}

}  // namespace
}  // namespace lk::testing
