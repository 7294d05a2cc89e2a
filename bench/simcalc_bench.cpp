// Speed of the signal computation with its simulated trading on a
// calculation-only chart of 5,000 daily bars (a deterministic random walk,
// the default parameters and thresholds of the daily set), all bars shown,
// in calls per second:
//   SimCalcEverySignal  every signal pair chosen (what a screening of a
//                       full set costs per code);
//   SimCalcOnePair      one signal pair chosen (the searches' case, which
//                       computes one candidate at a time);
//   TradingStepOnePair  the trading step alone on the flags of one call;
//   SimCalcEvaluation, TradingStepEvaluation  the same two for one pair as
//                       a candidate search's evaluation computes them
//                       (only the totals read, TCandidateEvaluation).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdint>
#include <optional>

#include "BenchMain.h"
#include "chart/ChartA.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "datastore/settings/IniKeys.h"
#include "signals/SimCalc.h"
#include "signals/TradeSim.h"
#include "../tests/common/XorShift.h"

namespace {

constexpr int BarCount = 5000;

void PrepareSettings() {
  static const bool once = [] {
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    return true;
  }();
  (void)once;
}

void FillChart(TChartA& C, bool AEverySignal) {
  PrepareSettings();
  C.Style = chtDay;
  C.IniMode = 29;
  C.Code = QStringLiteral("7203");
  GetDefChartParam(chtDay, 29, C.GetParam());
  GetDefSimParams(chtDay, 29, C.GetSimThs());
  // Any chosen signal decides, so every signal's flags reach the trading.
  C.GetParam().SimAndOr = 0;
  TSimItems& sims = C.ItemSets[29].Simulations;
  sims.Clear();
  if (AEverySignal) {
    for (int s = 2; s <= 127; ++s) {
      sims.Include(TSimItem(s));
      sims.Include(TSimItem(s + SimPairOffset));
    }
  } else {
    sims = {smRs1k, smRs1u};
  }
  TXorShift next;
  int64_t close = 1000;
  TDateTime d = EncodeDate(2006, 1, 4);
  C.Datas.assign(size_t(BarCount), TData{});
  for (int i = 0; i < BarCount; ++i) {
    TData& b = C.Datas[size_t(i)];
    const int64_t open = close + int64_t(next() % 11) - 5;
    close = std::max<int64_t>(100, close + int64_t(next() % 41) - 20);
    b.Dt = d;
    b.St = Currency(open);
    b.Ed = Currency(close);
    b.Hi = Currency(std::max(open, close) + int64_t(next() % 8));
    b.Lo = Currency(std::min(open, close) - int64_t(next() % 8));
    b.Dk = Currency(int64_t(50 + next() % 500));
    // Something to trade on: RSI-like values swinging through the levels.
    b.X().RSI1 = Currency(int64_t(next() % 100));
    d += DayOfWeek(d) == 6 ? 3 : 1;
  }
  C.FCdsHigh = BarCount - 1;
  C.SIndex = 0;
  C.EIndex = BarCount - 1;
}

void Run(benchmark::State& state, bool AEverySignal, bool AEvaluation = false) {
  TChartA chart(true);
  FillChart(chart, AEverySignal);
  std::optional<TCandidateEvaluation> evaluation;
  if (AEvaluation) evaluation.emplace(chart);
  TSimCalc& calc = SimCalcService();
  for (auto _ : state) {
    const bool ok = calc.SimCalc(chart);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["trades"] = chart.SimTotals.BuySigTotal + chart.SimTotals.SellSigTotal;
}

void TradingStep(benchmark::State& state, bool AEvaluation) {
  TChartA chart(true);
  FillChart(chart, false);
  std::optional<TCandidateEvaluation> evaluation;
  if (AEvaluation) evaluation.emplace(chart);
  SimCalcService().SimCalc(chart);
  const int from = chart.GetCalcStart();
  for (auto _ : state) SimulateTrades(chart, from, chart.EIndex);
  state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void SimCalcEverySignal(benchmark::State& state) { Run(state, true); }
void SimCalcOnePair(benchmark::State& state) { Run(state, false); }
void SimCalcEvaluation(benchmark::State& state) { Run(state, false, true); }
void TradingStepOnePair(benchmark::State& state) { TradingStep(state, false); }
void TradingStepEvaluation(benchmark::State& state) { TradingStep(state, true); }

BENCHMARK(SimCalcEverySignal)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SimCalcOnePair)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TradingStepOnePair)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SimCalcEvaluation)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(TradingStepEvaluation)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }
