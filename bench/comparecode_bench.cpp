// Reading comparison code 1 into the bars of a calculation-only chart (the
// screening reads it for every code) against loading the chart's own price
// file.
//
// Writes two daily price files of 5,000 bars (RUVELO_BENCH_BARS sets
// another count) into a temporary program folder, loads the chart's own
// once, then times
//   CdsExtToMemCalc  comparison code 1 read over all displayed bars (the
//                    slot is reset each round so the file is read again);
//   CdsToMemCalc     the load of the chart's own price file.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "chart/ChartA.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/Settings.h"
#include "platform/ProgramFolder.h"

namespace {

struct TSetup {
  QTemporaryDir Home;
  int Bars = 0;
};

TSetup& Setup() {
  static TSetup s = [] {
    TSetup t;
    SetProgramFolder(t.Home.path());
    QDir().mkpath(t.Home.path() + "/Dat");
    InitParamSetDefaults();
    FunMaxRead = 40000;
    t.Bars = qEnvironmentVariableIntValue("RUVELO_BENCH_BARS");
    if (t.Bars <= 0) t.Bars = 5000;
    for (const char* code : {"1332", "1301"}) {
      std::vector<TPriceRec> recs(size_t(t.Bars));
      for (int i = 0; i < t.Bars; ++i) {
        TPriceRec& r = recs[size_t(i)];
        r.Dt = 40000 + i;
        r.Ed = Currency(1000 + (i * 37) % 200);
        r.St = r.Ed - Currency(3);
        r.Hi = r.Ed + Currency(5);
        r.Lo = r.Ed - Currency(7);
        r.Ch = r.Ed;
        r.Dk = Currency(100000 + i);
      }
      WritePriceFile(GetKabukaFileName(code, chtDay), recs, false);
    }
    return t;
  }();
  return s;
}

void CdsExtToMemCalc(benchmark::State& state) {
  Setup();
  TChartA chart(true);
  chart.Code = QStringLiteral("1332");
  chart.CdsToMem(false, true);
  chart.SetExCd(1, QStringLiteral("1301"));
  chart.SIndex = 0;
  chart.EIndex = chart.LastIdx = chart.FCdsHigh;
  for (auto _ : state) {
    chart.ExCd[1] = QStringLiteral("****");
    benchmark::DoNotOptimize(chart.CdsExtToMem());
  }
  state.counters["bars"] = chart.FCdsHigh + 1;
}
BENCHMARK(CdsExtToMemCalc)->Unit(benchmark::kMillisecond);

void CdsToMemCalc(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    TChartA chart(true);
    chart.Code = QStringLiteral("1332");
    benchmark::DoNotOptimize(chart.CdsToMem(false, true));
  }
}
BENCHMARK(CdsToMemCalc)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
