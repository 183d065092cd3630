// The timeline density buckets.
#include "core/worlds/statistics_buckets.h"

#include <algorithm>
#include <string>

namespace lk::worlds {
namespace {

// Smallest k with k*k >= n, found by counting up; it returns 0 for n <= 0. The caller passes at
// most 64, so the loop runs at most 8 times. For example, ceilSqrt(10) = 4.
std::int64_t ceilSqrt(std::int64_t n) {
  std::int64_t k = 0;
  while (k * k < n) ++k;
  return k;
}

}  // namespace

Json timelineBuckets(const std::vector<std::int64_t>& days) {
  Json out = Json::array();
  if (days.empty()) return out;
  const auto [lo, hi] = std::minmax_element(days.begin(), days.end());
  const std::int64_t low = *lo;
  const std::int64_t high = *hi;
  // Days are within ±(2^53 - 1), so the span and every bound below fit in 64 bits.
  const std::int64_t span = std::max<std::int64_t>(1, high - low);
  const std::int64_t n = static_cast<std::int64_t>(days.size());
  // Capping n at 64 keeps the count between 3 and 8. With 5 days, ceilSqrt gives 3, so the count
  // is 3. With 20 days it is 5. With 100 days, 64 gives 8.
  const std::int64_t count = std::min<std::int64_t>(8, std::max<std::int64_t>(3, ceilSqrt(std::min<std::int64_t>(n, 64))));
  const std::int64_t width = std::max<std::int64_t>(1, (span + count - 1) / count);
  std::vector<std::int64_t> counts(static_cast<std::size_t>(count), 0);
  for (const std::int64_t day : days) {
    // Days 0 and 10: the span is 10, the count is 3 and the width is 4. Day 10 maps to 10/4 = 2,
    // the last bucket. The min only matters when rounding would put a day past the last index.
    ++counts[static_cast<std::size_t>(std::min(count - 1, (day - low) / width))];
  }
  for (std::int64_t k = 0; k < count; ++k) {
    const std::int64_t start = low + k * width;
    // Days 0 and 1: the count is 3 and the width is 1, so the starts are 0, 1 and 2. The last end
    // is max(1, 2) = 2, so the labels are "0", "1" and "2".
    const std::int64_t end = k == count - 1 ? std::max(high, start) : low + (k + 1) * width - 1;
    std::string label = std::to_string(start);
    if (end != start) label += "\u2013" + std::to_string(end);
    out.push_back(Json{{"label", std::move(label)}, {"count", counts[static_cast<std::size_t>(k)]}});
  }
  return out;
}

}  // namespace lk::worlds
