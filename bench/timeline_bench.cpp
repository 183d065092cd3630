// Recomputing the timeline's whole view for the 20 000-entry world: one dated index row per entry
// (points and ranges over about eleven centuries, some undated, importance and highlight spread as
// users set them), a few eras and holidays, at the whole range, at a middle zoom, deep in one year,
// with a search, and in the chronicle and compare views. The view is what every zoom, pan or filter
// step asks for, so this is the figure the page's responsiveness rests on.
#include <benchmark/benchmark.h>

#include <random>

#include "core/text/json.h"
#include "core/time/timeline_view.h"
#include "support/large_world.h"

namespace {

using lk::Json;
namespace time = lk::time;

const time::TimelineSource& source() {
  // Built once, with its own fixed seed, so every run scores the same rows. The entries are
  // copied, so the shared world is left unchanged.
  static const time::TimelineSource s = [] {
    const auto& w = lk::bench::sharedLargeWorld();
    std::mt19937 rng(20261213);
    Json months = Json::array();
    // Twelve months of 30 days with no leap rule make a 360-day year.
    for (int i = 1; i <= 12; ++i) months.push_back({{"order", i}, {"name", "第" + std::to_string(i) + "月"}, {"days", 30}});
    const Json regime = {{"id", "regime_bench"}, {"name", "旧历"}, {"effectiveFromDay", "0"}, {"reformYear", 0},
                         {"months", months}, {"weekdays", Json::array({"一", "二", "三", "四", "五", "六", "日"})},
                         {"leapRule", {{"type", "none"}}}};
    std::vector<Json> entries = w.entries;
    std::vector<Json> rows;
    rows.reserve(entries.size());
    // rng() % 6 gives each named level about 1/6 of entries and "none" about half.
    const char* importance[] = {"primary", "secondary", "tertiary", "none", "none", "none"};
    for (auto& e : entries) {
      // One roll drives several traits: under 3 highlighted, under 4 undated, 4 to 24 ranges, a
      // multiple of 7 gets an era, and a multiple of 3 is estimated. Highlighted entries are
      // therefore also undated.
      const int roll = static_cast<int>(rng() % 100);
      e["timelineImportance"] = importance[rng() % 6];
      if (roll < 3) e["timelineHighlighted"] = true;
      if (roll % 7 == 0) e["eraIds"] = Json::array({"era_bench_" + std::to_string(rng() % 4)});
      // Start days fall in [-40000, 359999]. Days are stored as decimal strings.
      const std::int64_t start = static_cast<std::int64_t>(rng() % 400000) - 40000;
      Json row = {{"id", "row_" + e["id"].get<std::string>()}, {"entryId", e["id"]}, {"moduleId", e["moduleId"]},
                  {"fieldKey", "recordedAt"}, {"fieldLabel", "记载时间"}, {"precision", "exact_day"},
                  {"confidence", roll % 3 == 0 ? "estimated" : "confirmed"}, {"rangeType", "fixed"}};
      if (roll < 4) {
        row["precision"] = "unknown";
      } else {
        row["absoluteDayStart"] = std::to_string(start);
        // A range runs up to 8999 days past its start. A point has end equal to start.
        row["absoluteDayEnd"] = std::to_string(roll < 25 ? start + static_cast<std::int64_t>(rng() % 9000) : start);
      }
      rows.push_back(std::move(row));
    }
    std::vector<Json> eras;
    // Each era lasts 50000 days, followed by a 40000-day gap: era 0 spans -40000 to 10000, era 1
    // spans 50000 to 100000.
    for (int i = 0; i < 4; ++i)
      eras.push_back({{"id", "era_bench_" + std::to_string(i)}, {"name", "时代" + std::to_string(i)},
                      {"absoluteDayStart", std::to_string(i * 90000 - 40000)},
                      {"absoluteDayEnd", std::to_string(i * 90000 + 50000 - 40000)}, {"sortOrder", i}});
    std::vector<Json> holidays = {
        {{"id", "h_spring"}, {"name", "春祭"}, {"type", "festival"}, {"recurrence", "yearly"}, {"monthOrder", 1},
         {"day", 1}, {"durationDays", 3}, {"showInTimeline", true}},
        {{"id", "h_found"}, {"name", "立国日"}, {"type", "memorial"}, {"recurrence", "once"}, {"year", 12},
         {"monthOrder", 5}, {"day", 10}, {"durationDays", 1}, {"showInTimeline", true}}};
    return time::makeTimelineSource(w.world["id"], std::move(rows), entries, w.modules, holidays, eras, {regime},
                                    regime, true);
  }();
  return s;
}

// The state is parsed once, outside the loop. Each iteration builds and also serializes the view,
// so serialization is part of the timing. answerKB reflects the last iteration.
void runView(benchmark::State& state, const Json& stateJson) {
  const auto& s = source();
  const time::TimelineState st = time::readTimelineState(stateJson);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Json view = time::buildTimelineView(s, st);
    bytes = view.dump().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["items"] = static_cast<double>(s.rows.size());
  state.counters["answerKB"] = static_cast<double>(bytes) / 1024;
}

void BM_TimelineView_WholeRange(benchmark::State& state) { runView(state, Json::object()); }
void BM_TimelineView_MiddleZoom(benchmark::State& state) { runView(state, {{"zoom", 12}, {"centre", 400}}); }
void BM_TimelineView_OneYear(benchmark::State& state) { runView(state, {{"zoom", 120}, {"centre", 400.5}}); }
void BM_TimelineView_Search(benchmark::State& state) {
  runView(state, {{"search", lk::bench::sharedLargeWorld().commonWord}, {"zoom", 4}, {"centre", 300}});
}
void BM_TimelineView_Chronicle(benchmark::State& state) { runView(state, {{"viewMode", "chronicle"}}); }
void BM_TimelineView_CompareByEra(benchmark::State& state) {
  runView(state, {{"viewMode", "compare"}, {"compareMode", "era"}, {"zoom", 3}, {"centre", 500}});
}
void BM_TimelineAction_WheelZoom(benchmark::State& state) {
  const auto& s = source();
  // The state is read again on every iteration, so each wheel step starts from zoom 8. Reusing one
  // state would let the zoom drift across iterations.
  for (auto _ : state) {
    time::TimelineState st = time::readTimelineState({{"zoom", 8}, {"centre", 500}});
    time::applyTimelineAction(s, st, {{"type", "wheel"}, {"ctrl", true}, {"deltaY", -100}, {"ratio", 0.3}});
    const Json view = time::buildTimelineView(s, st);
    benchmark::DoNotOptimize(view);
  }
}

BENCHMARK(BM_TimelineView_WholeRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineView_MiddleZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineView_OneYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineView_Search)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineView_Chronicle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineView_CompareByEra)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimelineAction_WheelZoom)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
