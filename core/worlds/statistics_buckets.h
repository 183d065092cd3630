// The timeline density buckets of the world statistics: the dated index rows spread over three to eight
// equal spans of the absolute-day axis.
#pragma once

#include <cstdint>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

// [{label, count}] for the rows' days (one day per counted row; order does not matter): none without
// days, else K = min(8, max(3, ceil(sqrt(n)))) buckets of width max(1, ceil(span / K)) from the smallest
// day, the last ending at the largest day or at its own start when that is later. A label is the
// start, or "start–end" (en dash) when they differ. Whole-number arithmetic throughout.
Json timelineBuckets(const std::vector<std::int64_t>& days);

}  // namespace lk::worlds
