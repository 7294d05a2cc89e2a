// The optimiser's parameter search on every core: one period-parameter run
// of the RSI signal (smRs1k: its rule mode 0..5 and period 4..24, the ranges
// the window derives, 126 combinations) on a 5,000-bar daily file, each
// combination a full recomputation on a worker's own chart, in combinations
// per second:
//   SearchOnWorkers/1   one worker;
//   SearchOnWorkers/N   one worker per hardware thread.
// The speed-up is the ratio of the two rates. Writes its own file into a
// temporary program folder.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdint>

#include "BenchMain.h"
#include "chart/ChartA.h"
#include "chart/ChartServices.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/IniKeys.h"
#include "platform/ProgramFolder.h"
#include "signals/SimCalc.h"
#include "signals/optimiser/OptimiserRun.h"
#include "signals/optimiser/ParamDescriptors.h"
#include "../tests/common/XorShift.h"

namespace {

constexpr int DailyBars = 5000;

void Setup() {
  static QTemporaryDir home;
  static const bool once = [] {
    SetProgramFolder(home.path());
    QDir().mkpath(home.path() + "/Dat");
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    SetChartSignals(&SimCalcService());
    TXorShift next;
    std::vector<TPriceRec> daily;
    int64_t close = 1000;
    TDateTime d = EncodeDate(2000, 1, 3);
    for (int i = 0; i < DailyBars; ++i) {
      TPriceRec r;
      r.Dt = d;
      const int64_t open = close + int64_t(next() % 11) - 5;
      close = std::max<int64_t>(100, close + int64_t(next() % 41) - 20);
      r.St = Currency(open);
      r.Ed = Currency(close);
      r.Hi = Currency(std::max(open, close) + int64_t(next() % 8));
      r.Lo = Currency(std::min(open, close) - int64_t(next() % 8));
      r.Ch = r.Ed;
      r.Dk = Currency(int64_t(100000 + next() % 50000));
      daily.push_back(r);
      d += DayOfWeek(d) == 6 ? 3 : 1;
    }
    WritePriceFile(GetKabukaFileName("1332", chtDay), daily, false);
    return true;
  }();
  (void)once;
}

// The walk writes into the working chart, as the window's does.
class TChartTarget : public TSearchTarget {
 public:
  explicit TChartTarget(TChartA& AChart) : Chart_(AChart) {}
  void Apply(int AIndex, Currency AValue) override { SetParamRec(Chart_, Chart_, smRs1k, true, AIndex, AValue); }
  const TChartParam& Param() const override { return Chart_.GetParam(); }

 private:
  TChartA& Chart_;
};

void SearchOnWorkers(benchmark::State& state) {
  Setup();
  TChartA work(true);
  work.SetSettingsCopy(TChartSettingsCopy::Take());
  work.Code = QStringLiteral("1332");
  work.Style = chtDay;
  work.IniMode = 2;
  work.CalcOnly = true;
  work.SetChtIndexs(TChtItems{chiRSI1, chiSim});
  work.SetSimulations(TSimItems{smRs1k, smRs1u});
  auto seed = std::make_shared<TWorkerSeed>();
  seed->Copy = work.SettingsCopy();
  seed->Code = work.Code;
  seed->Style = work.Style;
  seed->IniMode = work.IniMode;
  seed->Param = work.GetParam();
  seed->ItemSets = work.GetItemSets();
  seed->SimThs = work.GetSimThs();
  seed->Sim = smRs1k;
  seed->Graph = true;
  TSearchSpec spec;
  spec.Sim = smRs1k;
  spec.Count = 2;
  spec.Start = {Currency(), Currency(0), Currency(4), Currency(), Currency()};
  spec.End = {Currency(), Currency(5), Currency(24), Currency(), Currency()};
  spec.Step = {Currency(), Currency(1), Currency(1), Currency(), Currency()};
  TChartTarget target(work);
  int64_t combinations = 0;
  for (auto _ : state) {
    const TSearchOutcome out = RunSearch(spec, target, int(state.range(0)), ChartEvaluatorFactory(seed), true, {});
    combinations += out.Visited;
    benchmark::DoNotOptimize(out.Lines);
  }
  state.counters["combinations/s"] = benchmark::Counter(double(combinations), benchmark::Counter::kIsRate);
}

BENCHMARK(SearchOnWorkers)
    ->Arg(1)
    ->Arg(OptimiserWorkerCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }
