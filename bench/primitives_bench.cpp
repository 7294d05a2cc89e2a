// Speed of the indicator primitives: a 25-bar simple average and a 12-bar
// exponential average over 5,000,000 bars, reported as bars per second, with
// a plain pass over the same bars as the baseline of the run.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "datastore/chartshared/IndicatorPrimitives.h"

namespace {

constexpr int BarCount = 5000000;

// A deterministic random walk of closes around 1,000 yen.
const std::vector<Currency>& Closes() {
  static const std::vector<Currency> closes = [] {
    std::vector<Currency> v(BarCount);
    uint64_t seed = 88172645463325252ull;
    int64_t raw = 1000 * Currency::Scale;
    for (Currency& c : v) {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      raw += static_cast<int64_t>(seed % 201) * 100 - 10000;  // -1.00 .. +1.00
      if (raw < 100 * Currency::Scale) raw = 100 * Currency::Scale;
      c = Currency::FromRaw(raw);
    }
    return v;
  }();
  return closes;
}

void SetBarsPerSecond(benchmark::State& state) {
  state.counters["bars_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * BarCount, benchmark::Counter::kIsRate);
}

void BM_Baseline_ReadBars(benchmark::State& state) {
  const auto& closes = Closes();
  for (auto _ : state) {
    int64_t sum = 0;
    for (const Currency& c : closes) sum += c.Raw();
    benchmark::DoNotOptimize(sum);
  }
  SetBarsPerSecond(state);
}

void BM_CalcRingAve_25(benchmark::State& state) {
  const auto& closes = Closes();
  std::array<Currency, ChartRingLen> ring{};
  for (auto _ : state) {
    int pos = 0;
    bool full = false;
    Currency ave;
    int64_t check = 0;
    for (const Currency& c : closes) {
      CalcRingAve(ring, 25, c, pos, full, ave);
      check += ave.Raw();
    }
    benchmark::DoNotOptimize(check);
  }
  SetBarsPerSecond(state);
}

void BM_CalcEma_12(benchmark::State& state) {
  const auto& closes = Closes();
  for (auto _ : state) {
    Currency ema;
    for (const Currency& c : closes) ema = CalcEma(12, c, closes.front(), ema);
    benchmark::DoNotOptimize(ema);
  }
  SetBarsPerSecond(state);
}

}  // namespace

BENCHMARK(BM_Baseline_ReadBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcRingAve_25)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcEma_12)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
