// Loading a price file into a chart's bars (a screening loads one per code
// and bar kind, thousands in a run).
//
// Writes a daily price file of 5,000 bars (RUVELO_BENCH_BARS sets another
// count) into a temporary program folder, then times
//   OpenAndWalk      opening the file as a dataset and reading every field
//                    of every record (the floor any loader stands on);
//   OpenAndWalkMinutes  the same over the one-minute file of MinuteLoad;
//   CdsToMemCalc     TChartA::CdsToMem of a calculation-only chart, the
//                    screening's load (the whole file: the chart shows the
//                    shift chart, so no warm-up shortening applies);
//   CdsToMemShown    the same load of a chart of a window;
//   MinuteLoad/N     a chart of a window loading a one-minute file of 40,000
//                    records (RUVELO_BENCH_MINUTES sets another count) as
//                    N-minute bars over every session of the file. The
//                    counter "MB" is the bar array's reserved bytes after
//                    the load with the blocks its bars have, "bars" its
//                    length;
//   MinuteLoadDefaultPeriod/1  the same file at the period a minute chart
//                    opens with (one day).
// and prints sizeof(TData) and the bytes of a 40,400-bar array (the most a
// load holds with the default FunMaxRead).
//
// MinuteLoad in the sanitised debug build (build/test), before and after the
// bar array grew with the bars written instead of one slot per record:
//   N = 1:  40,000 bars  252.5 MB  4.6 s  ->  252.5 MB  5.4 s (the bars are
//           the records; the time is within the noise of a loaded machine)
//   N = 5:  10,904 bars  252.5 MB  5.0 s  ->   68.6 MB  3.7 s
//   N = 60:  4,237 bars  252.5 MB  4.7 s  ->   29.1 MB  1.0 s
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "chart/ChartA.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"

namespace {

struct TSetup {
  QTemporaryDir Home;
  int Bars = 0;
  QString Path;
  int Minutes = 0;  // records of the one-minute file of "7203"
};

TSetup& Setup() {
  static TSetup s = [] {
    TSetup t;
    SetProgramFolder(t.Home.path());
    QDir().mkpath(t.Home.path() + "/Dat");
    // The plain settings at their defaults (the session hours among them).
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    FunMaxRead = 40000;
    t.Bars = qEnvironmentVariableIntValue("RUVELO_BENCH_BARS");
    if (t.Bars <= 0) t.Bars = 5000;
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
      r.Uz = Currency(5000);
      r.Kz = Currency(15000);
      r.Sb = Currency(3);
    }
    t.Path = GetKabukaFileName("1332", chtDay);
    WritePriceFile(t.Path, recs, false);

    // One-minute records of the Tokyo sessions (09:00-11:29, 12:30-15:29),
    // weekdays from 2024-01-04 on.
    t.Minutes = qEnvironmentVariableIntValue("RUVELO_BENCH_MINUTES");
    if (t.Minutes <= 0) t.Minutes = 40000;
    std::vector<TPriceRec> mins;
    mins.reserve(size_t(t.Minutes));
    for (TDateTime day = EncodeDate(2024, 1, 4); int(mins.size()) < t.Minutes; day += 1) {
      if (DayOfWeek(day) == 1 || DayOfWeek(day) == 7) continue;
      for (int m = 0; m < 24 * 60 && int(mins.size()) < t.Minutes; ++m) {
        const int hm = (m / 60) * 100 + m % 60;
        if (!((hm >= 900 && hm < 1130) || (hm >= 1230 && hm < 1530))) continue;
        TPriceRec r;
        r.Dt = day + m / 1440.0;
        const int i = int(mins.size());
        r.Ed = Currency(2000 + (i * 13) % 50);
        r.St = r.Ed - Currency(1);
        r.Hi = r.Ed + Currency(2);
        r.Lo = r.Ed - Currency(2);
        r.Dk = Currency(1000 + i % 100);
        mins.push_back(r);
      }
    }
    WritePriceFile(GetKabukaFileName("7203", chtFun), mins, true);
    return t;
  }();
  return s;
}

void Walk(benchmark::State& state, const QString& path, int records) {
  for (auto _ : state) {
    TClientDataSet ds;
    ds.SetFileName(path);
    ds.SetIndexFieldNames("Dt");
    ds.Open();
    int64_t sum = 0;
    const int n = ds.FieldCount();
    for (ds.Last(); !ds.Bof(); ds.Prior())
      for (int f = 0; f < n - 1; ++f) sum += ds.Fields(f)->AsCurrency().Raw();
    benchmark::DoNotOptimize(sum);
    ds.SetFileName({});
    ds.Close();
  }
  state.counters["records"] = records;
}

void OpenAndWalk(benchmark::State& state) {
  TSetup& s = Setup();
  Walk(state, s.Path, s.Bars);
}

// The same walk over the one-minute file MinuteLoad reads.
void OpenAndWalkMinutes(benchmark::State& state) {
  TSetup& s = Setup();
  Walk(state, GetKabukaFileName("7203", chtFun), s.Minutes);
}

void Load(benchmark::State& state, bool calc) {
  TSetup& s = Setup();
  TChartA chart(calc);
  chart.Code = "1332";
  chart.GetItemSets().ChtIndexs.Include(chiShift);
  for (auto _ : state) {
    if (!chart.CdsToMem(false, calc)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(chart.Datas.data());
  }
  state.counters["bars"] = s.Bars;
  state.counters["loads/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void CdsToMemCalc(benchmark::State& state) { Load(state, true); }

void LoadMinutes(benchmark::State& state, bool everySession) {
  TSetup& s = Setup();
  TChartA chart;
  chart.Code = "7203";
  chart.SetStyle(chtFun);
  chart.SetFunMinutes(int(state.range(0)));
  // The parameter set is shared by the charts of a bar kind: set the period
  // either way.
  chart.GetParam().ComboIndex = everySession ? -1 : 1;  // 1: "１日", the default
  chart.GetParam().ComboVal = everySession ? -100000 : 0;
  for (auto _ : state) {
    if (!chart.CdsToMem(false, false)) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(chart.Datas.data());
  }
  state.counters["records"] = s.Minutes;
  state.counters["bars"] = double(chart.Datas.size());
  // The records, and the indicator and signal blocks of the bars that have
  // them (a load writes none).
  size_t bytes = chart.Datas.capacity() * sizeof(TData);
  for (const TData& b : chart.Datas)
    bytes += (b.IdxBlock() ? sizeof(TDataIdx) : 0) + (b.SimBlock() ? sizeof(TDataSim) : 0);
  state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}
void MinuteLoad(benchmark::State& state) { LoadMinutes(state, true); }
// The same file as a minute chart opens: the period at its default (one day).
void MinuteLoadDefaultPeriod(benchmark::State& state) { LoadMinutes(state, false); }
void CdsToMemShown(benchmark::State& state) { Load(state, false); }

BENCHMARK(OpenAndWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CdsToMemCalc)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CdsToMemShown)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(MinuteLoad)->Arg(1)->Arg(5)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(MinuteLoadDefaultPeriod)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// After the minute loads: its heap churn ahead of their first load (a fresh
// bar array of 250 MB) made that load wait on the system for seconds.
BENCHMARK(OpenAndWalkMinutes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  std::printf("sizeof(TData) = %zu bytes; a 40,400-bar array = %.1f MB\n", sizeof(TData),
              double(sizeof(TData)) * 40400 / (1024.0 * 1024.0));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
