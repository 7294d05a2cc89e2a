// The simulation search's speed where screening feels it: one
// LoadAndSearch (load, the base set shown, set 0 built from the best
// single signals, set 1 by majority, the code's settings saved) of a
// 5,000-bar daily file on a calculation-only chart with the default
// settings, in searches per second:
//   LoadAndSearchBest     ScrAutoMode 1, the default;
//   LoadAndSearchClassic  ScrAutoMode 0, the classic search of set 0.
// Writes its own file into a temporary program folder. The calculation-mode
// load keeps the bars a screening reads of a daily file (counter "bars").
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchMain.h"
#include "RandomWalkDaily.h"
#include "chart/ChartA.h"
#include "signals/SimSearch.h"

namespace {

constexpr int DailyBars = 5000;

QTemporaryDir& Setup() { return RandomWalkDailyHome(DailyBars); }

void Run(benchmark::State& state, int AScrAutoMode) {
  Setup();
  TSimSearchSettings s = TSimSearchSettings::FromStore();
  s.ScrAutoMode = AScrAutoMode;
  TChartA chart(true);
  for (auto _ : state) {
    if (!LoadAndSearch(chart, QStringLiteral("1332"), chtDay, s)) state.SkipWithError("nothing loaded");
    benchmark::DoNotOptimize(chart.Search.BuyText);
  }
  state.counters["bars"] = chart.FCdsHigh + 1;
  state.counters["searches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void LoadAndSearchBest(benchmark::State& state) { Run(state, 1); }
void LoadAndSearchClassic(benchmark::State& state) { Run(state, 0); }

BENCHMARK(LoadAndSearchBest)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LoadAndSearchClassic)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }
