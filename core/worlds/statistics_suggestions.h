// The tidying suggestions of the world statistics, derived from gaps in the world's structure.
#pragma once

#include <cstdint>

#include "core/text/json.h"

namespace lk::worlds {

struct StatisticsGaps {
  std::int64_t entryCount = 0;
  std::int64_t moduleCount = 0;
  std::int64_t relationCount = 0;
  std::int64_t timelineCount = 0;
  std::int64_t isolatedEntryCount = 0;
  std::int64_t undescribedEntryCount = 0;  // entries whose summary and notes are both blank
  std::int64_t undatedEntryCount = 0;      // entries without any counted index row
};

// [{key, title, desc, severity}] in their fixed order, at most 5: "empty-world" alone for a world
// without entries; else "isolated-entries", "summary-missing", "relation-empty", "time-missing",
// "module-underused" as each gap holds.
Json statisticsSuggestions(const StatisticsGaps& gaps);

}  // namespace lk::worlds
