// The river's geometry: declutter, lanes, clusters, ticks, density and era bands.
#include "core/time/timeline_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "core/time/date_format.h"

namespace lk::time::timeline {
namespace {

// Holidays, highlighted items, primary items and graded ranges are always kept. Up to 60 years
// everything stays; up to 160 only ungraded items go; beyond that only secondary ones survive. For
// example, a tertiary point is dropped at span 200.
bool keepsAtScale(const TimelineItem& i, double span) {
  if (i.holiday || i.highlighted || i.importance == "primary" || (i.isRange && i.importance != "none")) return true;
  if (span <= 60) return true;
  if (span <= 160) return i.importance == "secondary" || i.importance == "tertiary";
  return i.importance == "secondary";
}

// Whole-number floor division, so that negative years fall into the bucket below them.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  // For example, floorDiv(−7, 5): q = −1, the remainder is nonzero and the signs differ, so the
  // result is −2.
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Year 0 is labelled with the first-year text instead of a digit.
std::string plainNumber(std::int64_t v) { return v == 0 ? "元年" : std::to_string(v); }

}  // namespace

// An empty or inverted window gives 0. Values outside the window give results below 0 or above
// 100.
double percentOf(double value, const YearRange& window) {
  const double span = window.span();
  return span > 0 ? (value - window.min) / span * 100 : 0;
}

std::vector<const TimelineItem*> declutter(const std::vector<const TimelineItem*>& axisItems,
                                           const TimelineState& state, double span, std::size_t& removed) {
  std::vector<const TimelineItem*> out;
  out.reserve(axisItems.size());
  // Decluttering applies only with no importance filter and highlight-only off, so a filtered view
  // keeps every match.
  const bool active = state.importanceFilter == "all" && !state.highlightOnly;
  for (const TimelineItem* item : axisItems)
    if (!active || keepsAtScale(*item, span)) out.push_back(item);
  removed = axisItems.size() - out.size();
  return out;
}

std::vector<Laid> layoutLanes(std::vector<const TimelineItem*> items, const TimelineState& state,
                              const YearRange& visible) {
  // Items sort by start, then rank, then end; the stable sort keeps the input order for full ties.
  std::stable_sort(items.begin(), items.end(), [](const TimelineItem* a, const TimelineItem* b) {
    if (a->startPosition != b->startPosition) return a->startPosition < b->startPosition;
    if (a->importanceRank != b->importanceRank) return a->importanceRank < b->importanceRank;
    return a->endPosition < b->endPosition;
  });
  std::unordered_map<std::string, int> moduleLanes;
  std::vector<double> laneEnds;
  std::vector<Laid> out;
  out.reserve(items.size());
  for (const TimelineItem* item : items) {
    Laid placed{item};
    if (state.laneMode == "module") {
      // Module lanes are numbered in order of first appearance in the sorted list. emplace leaves
      // an existing module's lane as it was.
      const auto [it, added] = moduleLanes.emplace(item->moduleId, static_cast<int>(moduleLanes.size()));
      placed.lane = it->second;
    } else if (state.laneMode == "timeType") {
      placed.lane = item->isRange ? 1 : 0;
    } else {
      // Lanes are searched from the first; the lane's end only grows, so the first that fits is kept.
      std::size_t lane = 0;
      while (lane < laneEnds.size() && !(laneEnds[lane] < item->startPosition - 0.08)) ++lane;
      // A lane fits when its last end lies more than 0.08 years before this start, and a new lane
      // opens when none does. For example, an end of 2000.0 blocks a start of 2000.05.
      if (lane == laneEnds.size()) laneEnds.push_back(item->endPosition);
      else laneEnds[lane] = item->endPosition;
      placed.lane = static_cast<int>(lane);
    }
    placed.left = percentOf(item->startPosition, visible);
    // Bars have a minimum width of 8% for ranges and 2.4% for points, so short items stay visible.
    placed.width = std::max(percentOf(item->endPosition, visible) - placed.left, item->isRange ? 8.0 : 2.4);
    // Items wholly beyond a 2% margin past either edge are not returned, though they have already
    // been given a lane.
    if (placed.left >= 102 || placed.left + placed.width <= -2) continue;
    out.push_back(placed);
  }
  return out;
}

std::vector<Cluster> clusterItems(const TimelineSource& source, const std::vector<Laid>& laidOut,
                                  const YearRange& visible) {
  const double span = visible.span();
  // Month buckets come from the item's whole (year, month) so a month start of a negative year never
  // slips into the month before it through rounding.
  const bool monthly = span <= 2.5;
  // Buckets are months within 2.5 years, else 1-, 5- or 10-year spans. The minimum cluster size
  // falls from 4 to 3 to 2 as the window widens.
  const std::int64_t step = span <= 24 ? 1 : span <= 120 ? 5 : 10;
  const std::size_t least = span <= 2.5 ? 4 : span <= 24 ? 3 : 2;
  const int months = monthCount(source.current);
  std::map<std::pair<int, std::int64_t>, std::vector<const TimelineItem*>> groups;
  for (const Laid& placed : laidOut) {
    const TimelineItem* item = placed.item;
    // Ranges, primary items and highlighted items never join a cluster.
    if (item->isRange || item->importance == "primary" || item->highlighted) continue;
    // For example, with 12 months, year −1 and month 3 give −12 + 3 = −9. That decodes as
    // floorDiv(−9, 12) = −1 and −9 + 12 = 3. Months past the last are clamped into it.
    const std::int64_t bucket = monthly ? item->startYear * months + std::min(item->startMonth, months - 1)
                                        : floorDiv(item->startYear, step);
    groups[{placed.lane, bucket}].push_back(item);
  }
  std::vector<Cluster> out;
  // Groups are ordered by lane, then bucket, because of the map's ordering.
  for (auto& [key, items] : groups) {
    if (items.size() < least) continue;
    Cluster c;
    c.lane = key.first;
    const std::int64_t bucket = key.second;
    std::string label;
    if (monthly) {
      const std::int64_t year = floorDiv(bucket, months);
      const int month = static_cast<int>(bucket - year * months);
      c.bucketStart = static_cast<double>(year) + static_cast<double>(month) / months;
      label = yearText(year);
      if (source.current && !source.current->months.empty()) label += " " + monthName(source.current, month);
      else label += " 月份";
    } else if (step == 1) {
      c.bucketStart = static_cast<double>(bucket);
      label = yearText(bucket);
    } else {
      c.bucketStart = static_cast<double>(bucket * step);
      // For example, bucket 199 with step 10 covers 1990 to 2000.
      label = yearText(bucket * step) + "—" + yearText(bucket * step + step);
    }
    // The step suffix keeps ids distinct between zoom levels that share a bucket number.
    c.id = "cluster_" + std::to_string(c.lane) + "_" + std::to_string(bucket) + (monthly ? "m" : "y" + std::to_string(step));
    c.label = label + " · " + std::to_string(items.size()) + " 个事件";
    c.left = percentOf(c.bucketStart, visible);
    c.width = 3.4;
    c.items = std::move(items);
    out.push_back(std::move(c));
  }
  return out;
}

Json ticks(const TimelineSource& source, const YearRange& visible) {
  Json out = Json::array();
  const double span = visible.span();
  // Month ticks need a window under 2.5 years and a current regime with months; otherwise
  // year-based ticks follow.
  if (span <= 2.5 && source.current && !source.current->months.empty()) {
    const int months = monthCount(source.current);
    for (std::int64_t year = floorYear(visible.min) - 1; year <= static_cast<std::int64_t>(std::ceil(visible.max)) + 1;
         ++year)
      for (int m = 0; m < months; ++m) {
        const double position = static_cast<double>(year) + static_cast<double>(m) / months;
        // A 0.02-year tolerance keeps ticks that sit just at the window's edges.
        if (position < visible.min - 0.02 || position > visible.max + 0.02) continue;
        out.push_back({{"position", percentOf(position, visible)},
                       {"label", yearText(year) + " " + monthName(source.current, m)},
                       {"level", "month"}});
      }
    return out;
  }
  std::int64_t step = span <= 24 ? 1 : span <= 60 ? 5 : span <= 140 ? 10 : span <= 360 ? 50 : 100;
  // Past a hundred years the step keeps growing tenfold, so a window of any width has at most a few
  // hundred ticks.
  while (span / static_cast<double>(step) > 200) step *= 10;
  // Ticks fall on multiples of the step inside the window. For example, a window of 1983.5–2011
  // has step 5, and k runs from 397 to 402, giving 1985 to 2010.
  const double lo = std::ceil(visible.min / static_cast<double>(step));
  const double hi = std::floor(visible.max / static_cast<double>(step));
  for (double k = lo; k <= hi; ++k) {
    const auto year = static_cast<std::int64_t>(k) * step;
    out.push_back({{"position", percentOf(static_cast<double>(year), visible)},
                   {"label", plainNumber(year)},
                   {"level", step < 10 ? "year" : step < 100 ? "decade" : "century"}});
  }
  return out;
}

Json densityStrip(const TimelineSource& source, const std::vector<const TimelineItem*>& axisItems, const YearRange& base,
                  double visibleSpan) {
  const double range = std::max(base.span(), 1.0);
  // The bucket width grows with the base range, and the count is clamped to between 12 and 80. For
  // example, a range of 5000 wants 100 buckets of 50, so it uses 80 buckets of 62.5.
  double width = range <= 3 ? 1.0 / 12 : range <= 24 ? 1 : range <= 120 ? 5 : range <= 420 ? 10 : 50;
  const double wanted = std::ceil(range / width);
  const int count = static_cast<int>(std::clamp(wanted, 12.0, 80.0));
  // With the count capped the buckets widen to cover the whole range: nothing falls past the last one.
  if (wanted > 80) width = range / 80;
  std::vector<int> counts(static_cast<std::size_t>(count), 0);
  for (const TimelineItem* item : axisItems) {
    const double index = std::floor((item->middle() - base.min) / width);
    // Items whose middle lies off the base are counted in the first or last bucket.
    counts[static_cast<std::size_t>(std::clamp(index, 0.0, static_cast<double>(count - 1)))]++;
  }
  // The maximum is at least 1, so an empty strip has all intensities at 0 instead of dividing by
  // zero.
  const int largest = std::max(1, *std::max_element(counts.begin(), counts.end()));
  Json out = Json::array();
  for (int i = 0; i < count; ++i) {
    const double from = base.min + i * width;
    const double to = from + width;
    const int n = counts[static_cast<std::size_t>(i)];
    out.push_back({{"left", (from - base.min) / range * 100},
                   {"width", width / range * 100},
                   {"count", n},
                   {"intensity", static_cast<double>(n) / largest},
                   {"label", positionText(source, from, visibleSpan) + " — " + positionText(source, to, visibleSpan) +
                                 " · " + std::to_string(n) + " 条"}});
  }
  return out;
}

Json eraBands(const TimelineSource& source, const TimelineState& state, const YearRange& visible) {
  Json out = Json::array();
  for (const auto& era : source.eras) {
    // Eras missing either bound get no band.
    if (!era.startDay || !era.endDay) continue;
    const double a = axisPoint(source.regimes, *era.startDay).position;
    const double b = axisPoint(source.regimes, *era.endDay).position;
    if (b < visible.min || a > visible.max) continue;
    const double left = percentOf(std::max(a, visible.min), visible);
    // The band is clipped to the window, with a minimum width of 2.2%; the gap for the bars is 8
    // or 2.4.
    const double width = std::max(percentOf(std::min(b, visible.max), visible) - left, 2.2);
    const std::string startText =
        era.startText.empty() ? yearText(axisPoint(source.regimes, *era.startDay).year) : era.startText;
    const std::string endText = era.endText.empty() ? yearText(axisPoint(source.regimes, *era.endDay).year) : era.endText;
    out.push_back({{"id", era.id},
                   {"name", era.name},
                   {"color", era.color.empty() ? "#9a8f7a" : era.color},
                   {"left", left},
                   {"width", width},
                   {"rangeLabel", startText + " — " + endText},
                   {"active", state.eraFilter == era.id}});
  }
  return out;
}

}  // namespace lk::time::timeline
