// The timeline density buckets: day lists against their labels and counts.
#include <gtest/gtest.h>

#include <numeric>

#include "core/worlds/statistics_buckets.h"

namespace lk::testing {
namespace {

// Returns count consecutive days, starting at first.
std::vector<std::int64_t> daysFrom(std::int64_t first, int count) {
  std::vector<std::int64_t> out(static_cast<std::size_t>(count));
  std::iota(out.begin(), out.end(), first);
  return out;
}

TEST(StatisticsBuckets, DayListsGiveTheirLabelsAndCounts) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> days;
    std::vector<std::string> labels;
    std::vector<std::int64_t> counts;
  };
  const std::int64_t safe = 9007199254740991;
  // Labels join a bucket's first and last day with an en dash, or show a single day alone. In two
  // far days, 0 to 1000 spans 1001 days in buckets of 334, with the last cut at 1000. Three equal
  // days still give three one-day buckets, the last two past the data. For the safe range,
  // 2·safe+1 days split exactly into thirds of 6004799503160661.
  const Case cases[] = {
      {"no rows, no buckets", {}, {}, {}},
      {"two far days", {1000, 0}, {"0–333", "334–667", "668–1000"}, {1, 0, 1}},
      {"one day three times runs past it", {5, 5, 5}, {"5", "6", "7"}, {3, 0, 0}},
      {"one row", {-4}, {"-4", "-3", "-2"}, {1, 0, 0}},
      {"nine rows", daysFrom(0, 9), {"0–2", "3–5", "6–8"}, {3, 3, 3}},
      {"seventeen rows", daysFrom(0, 17), {"0–3", "4–7", "8–11", "12–15", "16"}, {4, 4, 4, 4, 1}},
      {"a hundred rows", daysFrom(0, 100),
       {"0–12", "13–25", "26–38", "39–51", "52–64", "65–77", "78–90", "91–99"}, {13, 13, 13, 13, 13, 13, 13, 9}},
      {"negative days", {10, -10}, {"-10–-4", "-3–3", "4–10"}, {1, 0, 1}},
      {"the whole safe range in whole numbers", {-safe, safe},
       {"-9007199254740991–-3002399751580331", "-3002399751580330–3002399751580330",
        "3002399751580331–9007199254740991"},
       {1, 0, 1}},
  };
  // Each bucket is read as a label and a count, so whole lists can be compared in order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Json got = worlds::timelineBuckets(c.days);
    std::vector<std::string> labels;
    std::vector<std::int64_t> counts;
    for (const auto& b : got) {
      labels.push_back(b.at("label"));
      counts.push_back(b.at("count"));
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_EQ(counts, c.counts);
  }
}

}  // namespace
}  // namespace lk::testing
