// Speed of the per-bar indicator pass: the families of the default daily
// parameter set with every item shown, over 5,000 daily bars (the whole pass
// a display run makes when it shows the newest bars of a long file), as bars
// per second, beside plain loops over the same bars as anchors.
//
//   PlainPass      the walk alone, handing each step the bar before in place
//                  as the display run does
//   IndicatorPass  the walk with every family's per-bar steps as the display
//                  run calls them (its step tables, trace steps included)
//   PassValues     one such walk, and the values it leaves a bar
//   Family/<name>  one family's steps alone over the same walk
//   PlainSma25     a plain loop: the 25-bar simple average of the closes,
//                  rounded as money rounds (the floor under an average)
//   Sma25          the same average by the indicator helper, bar by bar, with
//                  the pass's window sums on as in a display run (the pass
//                  start that takes the columns is left out)
//   OldPriceSteps  the once-per-run old-price steps (shift display with the
//                  pattern search, old prices one to five months back)

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#include "../tests/common/XorShift.h"
#include "BenchMain.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "indicators/BandVolumeSteps.h"
#include "indicators/CandleSteps.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/OscillatorSteps.h"
#include "indicators/PassSteps.h"
#include "indicators/WindowSums.h"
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
    TXorShift next;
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

using TFamily = void (*)(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

template <std::span<const TIndicatorStep> (*Steps)()>
void RunFamily(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  for (const TIndicatorStep& s : Steps()) s.Run(C, I, Prev, PrevOk);
}
void Averages(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk) {
  MovingAveragesBar(C, I, Prev, PrevOk);
  AdaptiveAveragesBar(C, I, Prev, PrevOk);
}

// The families of the display run's per-bar pass in its order; the first
// four run on every bar, the others on priced bars.
struct TFamilyRow {
  const char* Name;
  TFamily Run;
  bool PricedOnly;
};
const TFamilyRow Families[] = {
    {"Averages", &Averages, false},
    {"Fractal", &FractalBar, false},
    {"Ichimoku", &IchimokuBar, false},
    {"Bands", &RunFamily<&BandSteps>, false},
    {"Macd", &RunFamily<&MacdStcSteps>, true},
    {"Oscillators", &RunFamily<&OscillatorSteps>, true},
    {"Dmi", &RunFamily<&DmiVectorSteps>, true},
    {"RangeOsc", &RunFamily<&RangeOscSteps>, true},
    {"Volume", &RunFamily<&VolumeSteps>, true},
    {"AroonAtr", &RunFamily<&AroonAtrSteps>, true},
    {"SafeZone", &RunFamily<&SafeZoneSteps>, true},
    {"Candles", &RunFamily<&CandleSteps>, true},
    {"VolAverages", &RunFamily<&VolumeCandleSteps>, true},
};

// The walk of the display run over every bar, each bar handed to Bar with
// the indicator block of the bar PassPrefetchAhead on: with WholeAhead that
// block is asked for before the bar, else Bar asks for it (RunPassBar).
template <bool WholeAhead = true, class TBar>
void Walk(benchmark::State& state, TBar Bar) {
  TBench& b = Bench();
  static const TData none{};
  for (auto _ : state) {
    b.C.Pass.Reset();
    const TWindowSumsScope sums(b.C);
    for (int i = 0; i < BarCount; ++i) {
      const TDataIdx* ahead = nullptr;
      if constexpr (WholeAhead)
        PrefetchPassRecord(b.Bars, i + PassPrefetchAhead);
      else
        ahead = PassAheadRecord(b.Bars, i + PassPrefetchAhead);
      const TData& prev = i == 0 ? none : b.Bars[size_t(i - 1)];
      const bool prevOk = prev.Ed > 0;
      Bar(i, prev, prevOk, ahead);
      benchmark::DoNotOptimize(prevOk);
    }
  }
  state.SetItemsProcessed(state.iterations() * BarCount);
  state.counters["bars/s"] = benchmark::Counter(double(state.iterations()) * BarCount, benchmark::Counter::kIsRate);
}
// The walk with the chosen families in their order (none for the plain walk).
void WalkFamilies(benchmark::State& state, std::span<const TFamilyRow> rows) {
  TBench& b = Bench();
  Walk(state, [&](int i, const TData& prev, bool prevOk, const TDataIdx*) {
    for (const TFamilyRow& f : rows)
      if (!f.PricedOnly || b.Bars[size_t(i)].Ed > 0) f.Run(b.C, i, prev, prevOk);
  });
}

void PlainPass(benchmark::State& state) { WalkFamilies(state, {}); }
// Every step as the display run calls them, trace steps included.
void IndicatorPass(benchmark::State& state) {
  TBench& b = Bench();
  std::atomic<int> step{0};
  Walk<false>(state, [&](int i, const TData& prev, bool prevOk, const TDataIdx* ahead) {
    RunPassBar<false>(b.C, i, prev, prevOk, b.Bars[size_t(i)].Ed > 0, step, ahead);
  });
}
// The values the pass leaves a bar (the 8-byte words of its indicator block
// that are not 0: a lower bound, as some values are 0), so that the walk's
// time reads as a time a value beside the plain loops'. Counted after one
// walk of its own, apart from IndicatorPass, whose instruction count the
// count would swell.
void PassValues(benchmark::State& state) {
  IndicatorPass(state);
  TBench& b = Bench();
  size_t filled = 0;
  for (const TData& bar : b.Bars) {
    const TDataIdx* x = bar.IdxBlock();
    if (!x) continue;
    std::array<int64_t, sizeof(TDataIdx) / sizeof(int64_t)> words{};
    std::memcpy(words.data(), x, sizeof(words));
    filled += size_t(std::count_if(words.begin(), words.end(), [](int64_t w) { return w != 0; }));
  }
  state.counters["values/bar"] = double(filled) / BarCount;
}
void Family(benchmark::State& state) {
  const auto f = size_t(state.range(0));
  state.SetLabel(Families[f].Name);
  WalkFamilies(state, std::span(&Families[f], 1));
}

// The 25-bar simple average of the closes in a plain loop over a plain
// array: a running sum, the quotient rounded to four decimals, ties to even.
void PlainSma25(benchmark::State& state) {
  TBench& b = Bench();
  std::vector<int64_t> closes;
  for (const TData& bar : b.Bars) closes.push_back(bar.Ed.Raw());
  std::vector<int64_t> out(closes.size());
  for (auto _ : state) {
    int64_t sum = 0;
    for (size_t i = 0; i < closes.size(); ++i) {
      sum += closes[i];
      if (i >= 25) sum -= closes[i - 25];
      out[i] = i >= 24 ? Currency::DivRoundEven(sum, 25) : 0;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bars/s"] = benchmark::Counter(double(state.iterations()) * BarCount, benchmark::Counter::kIsRate);
}

// The same average by the helper the families call, bar by bar.
void Sma25(benchmark::State& state) {
  TBench& b = Bench();
  std::vector<Currency> out(static_cast<size_t>(BarCount));
  // One pass's window sums and columns, opened once: the figure is the
  // average's own cost, not the pass start's.
  b.C.Pass.Reset();
  const TWindowSumsScope sums(b.C);
  for (auto _ : state) {
    for (int i = 0; i < BarCount; ++i) out[size_t(i)] = AveSimple(b.C, 25, i, 0, 0);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bars/s"] = benchmark::Counter(double(state.iterations()) * BarCount, benchmark::Counter::kIsRate);
}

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
BENCHMARK(PassValues)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Family)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->DenseRange(0, int(std::size(Families)) - 1)
    ->ArgNames({"family"});
BENCHMARK(PlainSma25)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(Sma25)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(OldPriceSteps)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }
