// The world statistics report built from compact records of a world's visible modules and entries, its
// relations and its temporal index rows: summary, distributions, the most connected entries, timeline
// buckets and suggestions. Pure; nothing is stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/text/json.h"

namespace lk::worlds {

struct StatisticsModule {
  std::string id;
  std::string name;
  std::string tone;  // the colorTone, "rule" when the module has none
};

struct StatisticsEntry {
  std::string id;
  std::string moduleId;
  std::string title;
  std::string updatedAt;  // "" when the entry has none
  std::int64_t textLength = 0;
  bool described = false;  // summary or notes not blank
};

struct StatisticsRelation {
  std::string fromEntryId;
  std::string toEntryId;
  std::string type;  // as stored; trimmed here
};

struct StatisticsIndexRow {
  std::string entryId;
  std::optional<std::int64_t> day;  // the start day, else the end day; nothing when neither reads
};

// {summary: {entryCount, moduleCount, relationCount, timelineCount, totalTextLength,
//            isolatedEntryCount, latestUpdatedAt | null},
//  moduleDistribution: [{moduleId, name, count, tone}],
//  relationDistribution: [{name, count}] (at most 12),
//  topConnectedEntries: [{entryId, title, moduleName, degree, incoming, outgoing}] (at most 8),
//  timelineBuckets: [{label, count}], suggestions: [{key, title, desc, severity}] (at most 5)}.
// Relations count only when both ends are among the entries, index rows only when their entry is.
// Orders: count or degree descending, then the name or title in zh-Hans-CN collation, then id.
Json buildStatisticsReport(const std::vector<StatisticsModule>& modules, const std::vector<StatisticsEntry>& entries,
                           const std::vector<StatisticsRelation>& relations,
                           const std::vector<StatisticsIndexRow>& rows);

}  // namespace lk::worlds
