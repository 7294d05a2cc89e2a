// The indicator panel's result list "指標 成績" and its automatic search on a
// generated 5,000-bar daily chart with the default settings (indicator mode
// 0, the automatic search's default kind), each as the chart computes it
// itself on one thread and on the optimiser's worker pool, in one run:
//   ResultListOnChart     the list of every signal and rule-mode variant,
//                         evaluated one after the other on the chart;
//   ResultListOnPool/N    the same list on N workers (1, and one per
//                         hardware thread), merged in the list's order;
//   AutoSearchOnChart     the automatic search of mode 0 on the chart;
//   AutoSearchOnPool/N    the same search with its list on N workers.
// The speed-up is the ratio of the times; "rows" counts the list's rows.
// The chart is a calculation-only one (no window to paint); each iteration
// of the automatic search starts from the loaded chart again.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchMain.h"
#include "RandomWalkDaily.h"
#include "chart/ChartA.h"
#include "signals/CandidatePool.h"
#include "signals/CandidateSearch.h"
#include "signals/SearchEvaluator.h"
#include "signals/SimSearch.h"
#include "signals/optimiser/OptimiserRun.h"

namespace {

constexpr int DailyBars = 5000;
constexpr int Mode = 0;

// The chart of "1332" in mode 0 with its default sets, computed once.
void Load(TChartA& AChart) {
  RandomWalkDailyHome(DailyBars);
  AChart.SetSettingsCopy(TChartSettingsCopy::Take());
  AChart.Code = QStringLiteral("1332");
  AChart.Style = chtDay;
  AChart.IniMode = Mode;
  TChartParam param;
  TItemSetRec sets;
  TSimThRec ths;
  AChart.ReadParam(Mode, param);
  AChart.ReadItemSets(Mode, sets);
  AChart.ReadSimThs(Mode, ths);
  LoadWorkerChart(AChart, AChart.Code, Mode, param, sets, ths, 0);
}

void ResultListOnChart(benchmark::State& state) {
  TChartA chart(true);
  Load(chart);
  for (auto _ : state) {
    SearchCandidates(chart, 1, false, ChartSearchEvaluator());
    benchmark::DoNotOptimize(chart.ScreList);
  }
  state.counters["rows"] = double(chart.ScreList.size());
}

void ResultListOnPool(benchmark::State& state) {
  TChartA chart(true);
  Load(chart);
  TScreList rows;
  for (auto _ : state) {
    if (SearchCandidatesPooled(chart, 1, false, int(state.range(0)), {}, rows) != TPoolOutcome::Done)
      state.SkipWithError("the workers' charts did not stand in for the chart");
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = double(rows.size());
}

void AutoSearch(benchmark::State& state, int AWorkers) {
  int pooled = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TChartA chart(true);
    Load(chart);
    state.ResumeTiming();
    if (AWorkers > 0) {
      const TCandidatePoolScope pool(chart, AWorkers, {});
      SearchSimulation(chart);
      pooled += pool.Pooled();
    } else {
      SearchSimulation(chart);
    }
    benchmark::DoNotOptimize(chart.Search.BuyText);
  }
  state.counters["pooled searches"] = pooled;
}

void AutoSearchOnChart(benchmark::State& state) { AutoSearch(state, 0); }
void AutoSearchOnPool(benchmark::State& state) { AutoSearch(state, int(state.range(0))); }

BENCHMARK(ResultListOnChart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(ResultListOnPool)
    ->Arg(1)
    ->Arg(OptimiserWorkerCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(AutoSearchOnChart)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(AutoSearchOnPool)
    ->Arg(1)
    ->Arg(OptimiserWorkerCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }
