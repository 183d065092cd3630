// Calendar conversions per second in both directions, near the reform year and a trillion years away.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/time/calendar_engine.h"

namespace {

using namespace lk::time;

// Twelve 30-day months and a leap day every four years, as a world's calendar typically looks.
Regime calendar() {
  Regime r;
  r.id = "bench";
  r.name = "基准历";
  for (int i = 1; i <= 12; ++i) r.months.push_back({i, "第" + std::to_string(i) + "月", 30});
  r.weekdayCount = 7;
  r.leapRule = {true, 4, 1, "闰日"};
  return r;
}

// Years spread around a centre so that every iteration converts a different date.
constexpr std::int64_t kSpread = 4096;

void toDay(benchmark::State& state, std::int64_t centre) {
  const Regime r = calendar();
  std::int64_t i = 0;
  for (auto _ : state) {
    const std::int64_t year = centre + (i % kSpread) - kSpread / 2;
    auto result = toAbsoluteDay(r, year, 1 + i % 12, 1 + i % 30);
    benchmark::DoNotOptimize(result);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void fromDay(benchmark::State& state, std::int64_t centreYear) {
  const Regime r = calendar();
  const std::int64_t centre = toAbsoluteDay(r, centreYear, 1, 1).day;
  std::int64_t i = 0;
  for (auto _ : state) {
    auto parts = fromAbsoluteDay(r, centre + (i % (kSpread * 361)) * 37 % (kSpread * 361) - kSpread * 180);
    benchmark::DoNotOptimize(parts);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ToAbsoluteDay_SmallYears(benchmark::State& s) { toDay(s, 0); }
void BM_ToAbsoluteDay_HugeYears(benchmark::State& s) { toDay(s, 1'000'000'000'000); }
void BM_ToAbsoluteDay_HugeNegativeYears(benchmark::State& s) { toDay(s, -1'000'000'000'000); }
void BM_FromAbsoluteDay_SmallYears(benchmark::State& s) { fromDay(s, 0); }
void BM_FromAbsoluteDay_HugeYears(benchmark::State& s) { fromDay(s, 1'000'000'000'000); }
void BM_FromAbsoluteDay_HugeNegativeYears(benchmark::State& s) { fromDay(s, -1'000'000'000'000); }

// The timeline's call: pick the regime in force among a calendar's history, then convert.
void BM_FromAbsoluteDayWithRegimes_FiveReforms(benchmark::State& state) {
  std::vector<Regime> regimes;
  for (int k = 0; k < 5; ++k) {
    Regime r = calendar();
    r.id = "regime-" + std::to_string(k);
    r.effectiveFromDay = k * 360'000;
    r.reformYear = k * 1000;
    if (k < 4) r.effectiveToDay = (k + 1) * 360'000 - 1;
    regimes.push_back(std::move(r));
  }
  std::int64_t i = 0;
  for (auto _ : state) {
    auto parts = fromAbsoluteDayWithRegimes(regimes, (i * 7919) % 2'000'000 - 100'000);
    benchmark::DoNotOptimize(parts);
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ToAbsoluteDay_SmallYears);
BENCHMARK(BM_ToAbsoluteDay_HugeYears);
BENCHMARK(BM_ToAbsoluteDay_HugeNegativeYears);
BENCHMARK(BM_FromAbsoluteDay_SmallYears);
BENCHMARK(BM_FromAbsoluteDay_HugeYears);
BENCHMARK(BM_FromAbsoluteDay_HugeNegativeYears);
BENCHMARK(BM_FromAbsoluteDayWithRegimes_FiveReforms);

}  // namespace

BENCHMARK_MAIN();
