// Speed of the per-bar indicator pass: the families of the default daily
// parameter set with every item shown, over 5,000 daily bars (the whole pass
// a display run makes when it shows the newest bars of a long file), as bars
// per second, beside a plain pass that only walks the bars and copies the
// bar before as the pipeline does. A family joins PassBar when it lands.
//
//   PlainPass      the walk alone
//   IndicatorPass  the walk with the families' per-bar steps
//   OldPriceSteps  the once-per-run old-price steps (shift display with the
//                  pattern search, old prices one to five months back)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdint>

#include "BenchMain.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "indicators/BandVolumeSteps.h"
#include "indicators/IndicatorContext.h"
#include "indicators/pricelines/AdaptiveAverages.h"
#include "indicators/pricelines/Fractal.h"
#include "indicators/pricelines/Ichimoku.h"
#include "indicators/pricelines/MovingAverages.h"
#include "indicators/pricelines/OldPrices.h"

namespace {

constexpr int BarCount = 5000;

// A deterministic random walk of daily bars around 1,000 yen with volume.
struct TBench {
  TDatas Bars;
  TChartParam Param{};
  TSimThRec SimThs{};
  TIndicatorContext C;

  TBench() {
    GetDefChartParam(chtDay, 8, Param);
    GetDefSimParams(chtDay, 8, SimThs);
    uint64_t seed = 88172645463325252ull;
    auto next = [&seed] {
      seed ^= seed << 13;
      seed ^= seed >> 7;
      seed ^= seed << 17;
      return seed;
    };
    int64_t close = 1000;
    TDateTime d = EncodeDate(2006, 1, 4);
    for (int i = 0; i < BarCount; ++i) {
      TData& b = Bars.emplace_back();
      const int64_t open = close + int64_t(next() % 11) - 5;
      close = std::max<int64_t>(100, close + int64_t(next() % 41) - 20);
      b.Dt = d;
      b.St = Currency(open);
      b.Ed = Currency(close);
      b.Hi = Currency(std::max(open, close) + int64_t(next() % 8));
      b.Lo = Currency(std::min(open, close) - int64_t(next() % 8));
      b.Dk = Currency(int64_t(50 + next() % 500));
      d += DayOfWeek(d) == 6 ? 3 : 1;
    }
    for (int i = 0; i < ChtItemCount; ++i) C.ChtIndexs.Set(TChtItem(i), true);
    C.Datas = &Bars;
    C.Param = &Param;
    C.SimThs = &SimThs;
    C.Style = chtDay;
    C.HasDk = true;
    C.FCdsHigh = BarCount - 1;
    C.SIndex = BarCount - 120;
    C.EIndex = BarCount - 1;
    C.CalcStart = 0;
    C.LastIdx = BarCount - 1;
    C.Stats.AveEd = Currency(1000);
  }
};

TBench& Bench() {
  static TBench b;
  return b;
}

void PassBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  MovingAveragesBar(C, I, Prev, PrevOk);
  AdaptiveAveragesBar(C, I, Prev, PrevOk);
  FractalBar(C, I, Prev, PrevOk);
  IchimokuBar(C, I, Prev, PrevOk);
  for (const TIndicatorStep& s : BandSteps()) s.Run(C, I, Prev, PrevOk);
  if (C.Bar(I).Ed <= 0) return;
  for (auto steps : {VolumeSteps(), AroonAtrSteps()})
    for (const TIndicatorStep& s : steps) s.Run(C, I, Prev, PrevOk);
}

template <bool Families>
void Pass(benchmark::State& state) {
  TBench& b = Bench();
  TData prev;
  for (auto _ : state) {
    b.C.Pass.Reset();
    for (int i = 0; i < BarCount; ++i) {
      if (i == 0)
        prev = TData{};
      else
        prev = b.Bars[size_t(i - 1)];
      if constexpr (Families) PassBar(b.C, i, prev, prev.Ed > 0);
      benchmark::DoNotOptimize(prev);
    }
  }
  state.SetItemsProcessed(state.iterations() * BarCount);
  state.counters["bars/s"] = benchmark::Counter(double(state.iterations()) * BarCount, benchmark::Counter::kIsRate);
}

void PlainPass(benchmark::State& state) { Pass<false>(state); }
void IndicatorPass(benchmark::State& state) { Pass<true>(state); }

void OldPriceSteps(benchmark::State& state) {
  TBench& b = Bench();
  b.Param.OldKn = 4;
  b.Param.Fitting = false;
  b.SimThs.SimShPn = 20;
  TDateToIndex firstFrom = [&b](int& index, bool last, TDateTime date) {
    // The bars are in date order: a binary search.
    auto it =
        std::lower_bound(b.Bars.begin(), b.Bars.end(), date, [](const TData& bar, TDateTime d) { return bar.Dt < d; });
    index = it == b.Bars.end() ? (last ? BarCount - 1 : -1) : int(it - b.Bars.begin());
    return index >= 0;
  };
  for (auto _ : state) {
    TShiftDisplay shift;
    ShiftDisplayStep(b.C, BarCount - 1, shift);
    TOldPriceRange range;
    OldPricesStep(b.C, firstFrom, range);
    benchmark::DoNotOptimize(shift);
    benchmark::DoNotOptimize(range);
  }
  state.counters["runs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(IndicatorPass)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OldPriceSteps)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }
