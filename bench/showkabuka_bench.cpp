// The display pipeline's speed where screening feels it.
//
// Writes its own files into a temporary program folder, then times
//   ShowKabukaCalcOnly  one calculation-only TChartA::ShowKabuka(code, True,
//                       True) of a 5,000-bar daily file with the default
//                       parameter set: what a screening does per code and
//                       bar kind (the figure to watch as the indicator
//                       phases land), in displays per second;
//   CdsToMemMinute      TChartA::CdsToMem of a 40,000-record minute file
//                       (one-minute records, the default minute length);
//   RawMinute           reading the same file into a dataset and every
//                       field of every record, the floor under that load.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "BenchMain.h"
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

constexpr int DailyBars = 5000;
constexpr int MinuteRecords = 40000;

TPriceRec Rec(TDateTime dt, int i) {
  TPriceRec r;
  r.Dt = dt;
  r.Ed = Currency(1000 + (i * 37) % 200);
  r.St = r.Ed - Currency(3);
  r.Hi = r.Ed + Currency(5);
  r.Lo = r.Ed - Currency(7);
  r.Ch = r.Ed;
  r.Dk = Currency(100000 + i);
  return r;
}

struct TSetup {
  QTemporaryDir Home;
  QString MinutePath;
};

TSetup& Setup() {
  static TSetup s = [] {
    TSetup t;
    SetProgramFolder(t.Home.path());
    QDir().mkpath(t.Home.path() + "/Dat");
    // Every setting at its default (the session times among them).
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    FunMaxRead = 40000;

    std::vector<TPriceRec> daily;
    TDateTime d = EncodeDate(2000, 1, 3);
    for (int i = 0; i < DailyBars; ++i) {
      daily.push_back(Rec(d, i));
      d += DayOfWeek(d) == 6 ? 3 : 1;
    }
    WritePriceFile(GetKabukaFileName("1332", chtDay), daily, false);

    // One-minute records of the morning and afternoon sessions, weekdays.
    std::vector<TPriceRec> minute;
    TDateTime day = EncodeDate(2024, 1, 8);
    while (int(minute.size()) < MinuteRecords) {
      for (int m = 9 * 60; m < 15 * 60 + 30 && int(minute.size()) < MinuteRecords; ++m) {
        if (m >= 11 * 60 + 30 && m < 12 * 60 + 30) continue;
        minute.push_back(Rec(day + m / 1440.0, int(minute.size())));
      }
      day += DayOfWeek(day) == 6 ? 3 : 1;
    }
    t.MinutePath = GetKabukaFileName("1332", chtFun);
    WritePriceFile(t.MinutePath, minute, true);
    return t;
  }();
  return s;
}

void ShowKabukaCalcOnly(benchmark::State& state) {
  Setup();
  TChartA chart(true);
  for (auto _ : state) {
    chart.ShowKabuka(QStringLiteral("1332"), true, true);
    if (chart.FCdsHigh < 0) state.SkipWithError("nothing loaded");
    benchmark::DoNotOptimize(chart.Datas.data());
  }
  state.counters["bars"] = chart.FCdsHigh + 1;
  state.counters["displays/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  // The bars a display gave an indicator block and a signal part.
  int idx = 0, sim = 0;
  for (const TData& b : chart.Datas) {
    idx += b.IdxBlock() ? 1 : 0;
    sim += b.SimBlock() ? 1 : 0;
  }
  state.counters["idx blocks"] = idx;
  state.counters["sim blocks"] = sim;
}

void CdsToMemMinute(benchmark::State& state) {
  Setup();
  TChartA chart(true);
  chart.SetStyle(chtFun);
  chart.Code = "1332";
  for (auto _ : state) {
    if (!chart.CdsToMem(false, false)) {
      state.SkipWithError("load failed");
    }
    benchmark::DoNotOptimize(chart.Datas.data());
  }
  state.counters["records"] = MinuteRecords;
  state.counters["bars"] = chart.FCdsHigh + 1;
}

void RawMinute(benchmark::State& state) {
  TSetup& s = Setup();
  for (auto _ : state) {
    TClientDataSet ds;
    ds.SetFileName(s.MinutePath);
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
  state.counters["records"] = MinuteRecords;
}

BENCHMARK(ShowKabukaCalcOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CdsToMemMinute)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(RawMinute)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QCoreApplication>(argc, argv); }
