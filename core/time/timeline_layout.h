// The river's geometry: the scale declutter, lanes and bars, clusters, ticks, the density strip and
// era bands, each computed from the axis and the visible window.
#pragma once

#include <string>
#include <vector>

#include "core/text/json.h"
#include "core/time/timeline_view.h"

namespace lk::time::timeline {

// The items that stay at the visible span (all of them under an importance filter or highlight-only),
// and how many were removed.
std::vector<const TimelineItem*> declutter(const std::vector<const TimelineItem*>& axisItems,
                                           const TimelineState& state, double span, std::size_t& removed);

// An item placed in the river: its lane, left edge and width in percent of the window.
struct Laid {
  const TimelineItem* item = nullptr;
  int lane = 0;
  double left = 0, width = 0;
};

// Sorts, assigns lanes and left/width in percent of the window, and drops what lies outside it.
std::vector<Laid> layoutLanes(std::vector<const TimelineItem*> items, const TimelineState& state,
                              const YearRange& visible);

struct Cluster {
  std::string id, label;
  int lane = 0;
  double bucketStart = 0, left = 0, width = 0;
  std::vector<const TimelineItem*> items;
};
// Groups close point items of a lane into clusters; the items of a cluster are not drawn alone.
std::vector<Cluster> clusterItems(const TimelineSource& source, const std::vector<Laid>& laidOut,
                                  const YearRange& visible);

// Ticks of the window: [{position (percent), label, level}].
Json ticks(const TimelineSource& source, const YearRange& visible);
// The density strip over the base range: [{left, width (percent of the base), count, intensity, label}].
Json densityStrip(const TimelineSource& source, const std::vector<const TimelineItem*>& axisItems, const YearRange& base,
                  double visibleSpan);
// The era bands meeting the window.
Json eraBands(const TimelineSource& source, const TimelineState& state, const YearRange& visible);

double percentOf(double value, const YearRange& window);

}  // namespace lk::time::timeline
