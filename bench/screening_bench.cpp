// Speed of a screening on daily bars: a market of made-up stocks (by
// default 2,000 codes x 5,000 daily bars, a seeded random walk each) is
// written into a temporary program folder, then every code is screened on
// its daily bars (the simulation search) by the screening's workers (TChartThread, one per core, the
// list split as a run splits it), each on its own calculation-only chart.
// The write-back is counted, not stored. Prints the codes per second per
// core and the total time.
//
//   build/test/bench/screening_bench
//   RUVELO_BENCH_CODES=200 RUVELO_BENCH_BARS=5000 RUVELO_BENCH_THREADS=4 build/test/bench/screening_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "chart/ChartServices.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/IniKeys.h"
#include "screening/ChartThread.h"
#include "screening/ScreeningHost.h"
#include "screening/ScreeningSearch.h"
#include "screening/ScreeningSplits.h"
#include "signals/SimCalc.h"

namespace {

int EnvInt(const char* name, int fallback) {
  bool ok = false;
  const int v = qEnvironmentVariableIntValue(name, &ok);
  return ok && v > 0 ? v : fallback;
}

// Counts the charts handed back instead of writing them.
class TCountingHost : public TScreeningHost {
 public:
  void ClearScrFields(const QString&) override {}
  void ChartAfterScr(const TChartA& chart) override { Written += chart.HasData() ? 1 : 0; }
  int Written = 0;
};

std::vector<TPriceRec> RandomWalk(int bars, uint64_t seed) {
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  std::vector<TPriceRec> recs(static_cast<size_t>(bars));
  int64_t close = 1000 + int64_t(next() % 2000);
  TDateTime d = EncodeDate(2000, 1, 4);
  for (TPriceRec& r : recs) {
    const int64_t open = close + int64_t(next() % 11) - 5;
    close = std::max<int64_t>(50, close + int64_t(next() % 41) - 20);
    r.Dt = d;
    r.St = Currency(open);
    r.Ed = Currency(close);
    r.Hi = Currency(std::max(open, close) + int64_t(next() % 8));
    r.Lo = Currency(std::min(open, close) - int64_t(next() % 8));
    r.Ch = r.Ed;
    r.Dk = Currency(int64_t(1000 + next() % 50000));
    d += DayOfWeek(d) == 6 ? 3 : 1;
  }
  return recs;
}

void ScreenMarketOnDayBars(benchmark::State& state) {
  const int codes = EnvInt("RUVELO_BENCH_CODES", 2000);
  const int bars = EnvInt("RUVELO_BENCH_BARS", 5000);
  const int threads = EnvInt("RUVELO_BENCH_THREADS", std::max(1u, std::thread::hardware_concurrency()));

  QElapsedTimer writeTimer;
  writeTimer.start();
  QStringList list;
  for (int i = 0; i < codes; ++i) {
    const QString code = QString::number(1000 + i);
    WritePriceFile(GetKabukaFileName(code, chtDay), RandomWalk(bars, 88172645463325252ull + uint64_t(i)), false);
    list << code;
  }
  const double writeSecs = double(writeTimer.elapsed()) / 1000.0;

  TCountingHost host;
  SetScreeningHost(&host);
  const std::vector<QStringList> parts = ListsAdd(list, threads);
  double secs = 0;
  for (auto _ : state) {
    host.Written = 0;
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<TChartThread>> workers;
    const TJobSettingsPtr settings = TJobSettings::Take();
    const auto chartCopy = TChartSettingsCopy::Take();
    for (const QStringList& part : parts)
      if (!part.isEmpty())
        workers.push_back(std::make_unique<TChartThread>(part, TScrStyles{true, false, false}, false, settings,
                                                         *chartCopy, CurrentScreeningStep()));
    for (auto& w : workers) w->Start();
    for (auto& w : workers) w->WaitFor();
    secs = double(timer.elapsed()) / 1000.0;
    state.SetIterationTime(secs);
  }
  SetScreeningHost(nullptr);
  state.counters["codes"] = codes;
  state.counters["bars"] = bars;
  state.counters["threads"] = threads;
  state.counters["written"] = host.Written;
  state.counters["codes/s/core"] = secs > 0 ? double(codes) / secs / threads : 0;
  state.counters["total s"] = secs;
  std::printf(
      "screening: %d codes x %d daily bars on %d threads: %.1f s (%.2f codes/s per core), files written in %.1f s\n",
      codes, bars, threads, secs, secs > 0 ? double(codes) / secs / threads : 0.0, writeSecs);
}

BENCHMARK(ScreenMarketOnDayBars)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // The market lives in a temporary program folder, never the user's.
  QTemporaryDir home;
  qputenv("RUVELO_HOME", home.path().toUtf8());
  QCoreApplication app(argc, argv);
  QDir().mkpath(home.path() + QStringLiteral("/Dat"));
  for (const TIniKey& k : IniKeys())
    if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
  InitChartDefaults();
  InitParamSetDefaults();
  for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
  SetChartSignals(&SimCalcService());
  // Each code runs the simulation search, as in the program.
  SetScreeningStep(&SearchStock);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetChartSignals(nullptr);
  return 0;
}
