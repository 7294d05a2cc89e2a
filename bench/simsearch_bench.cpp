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
#include "signals/SimSearch.h"
#include "../tests/common/XorShift.h"

namespace {

constexpr int DailyBars = 5000;

QTemporaryDir& Setup() {
  static QTemporaryDir home;
  static const bool once = [] {
    SetProgramFolder(home.path());
    QDir().mkpath(home.path() + "/Dat");
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    SetChartSignals(&SimCalcService());
    // A deterministic random walk.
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
  return home;
}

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
