// The thumbnail indicator pass (TChartB::CalcIndexs) where a thumbnail page
// spends its time after loading.
//
//   PassEveryItem1700   one chart of 1,700 generated day bars (1,500 shown)
//                       with every indicator item of the catalogue on: the
//                       pass over the rows, the series fill, ranges, layout;
//   PageEveryItem24     24 such charts: one page of the grid;
//   PageBarsOnly24      the same 24 charts showing only their bars and
//                       laying out, what a chart costs without the pass.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "../tests/common/XorShift.h"
#include "BenchMain.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/Settings.h"
#include "platform/ProgramFolder.h"
#include "thumbnails/ChartB.h"

namespace {

constexpr int Rows = 1700;
constexpr int PageCharts = 24;

// The main bar kinds other than candles, which would replace the time axis.
bool IsOtherBarKind(TChtItem i) {
  return i == chiBar || i == chiLine || i == chiArms || i == chiCanAv || i == chiAnWt || i == chiPF || i == chiKagi ||
         i == chiRenko || i == chiSinNe;
}

struct TSetup {
  QTemporaryDir Home;
};

TSetup& Setup() {
  static TSetup s = [] {
    TSetup t;
    SetProgramFolder(t.Home.path());
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    QDir().mkpath(GetDatDir());
    ThumbStyle = chtDay;
    ThumbIniMode = 0;
    TChtItems& items = ThumbChtSlots[chtDay][0].ChtIndexs;
    items.Clear();
    for (int i = 0; i < ChtItemCount - 1; ++i)
      if (!IsOtherBarKind(TChtItem(i))) items.Include(TChtItem(i));
    TChartParam& p = ThumbChartParams[chtDay][0];
    p.ComboIndex = -1;
    p.ComboVal = 1500;
    return t;
  }();
  return s;
}

// A random walk of day bars with volume, one seed per chart.
TDatas_ MakeRows(uint64_t seed) {
  TXorShift next{seed};
  TDatas_ rows(Rows);
  double c = 1000;
  for (int i = 0; i < Rows; ++i) {
    TDataRowB& r = rows[size_t(i)];
    const double o = c;
    c = std::max(50.0, c + double(int(next() % 4001) - 2000) / 100.0);
    r.Dt = 40000 + i;
    r.St = Currency(o);
    r.Ed = Currency(c);
    r.Hi = Currency(std::max(o, c) + double(next() % 500) / 100.0);
    r.Lo = Currency(std::min(o, c) - double(next() % 500) / 100.0);
    r.Dk = Currency(double(100 + next() % 5000));
    r.Uz = Currency(double(next() % 300));
    r.Kz = Currency(double(next() % 900));
  }
  return rows;
}

std::vector<std::unique_ptr<TChartB>> MakeCharts(int n) {
  std::vector<std::unique_ptr<TChartB>> charts;
  for (int i = 0; i < n; ++i) {
    auto c = std::make_unique<TChartB>();
    c->Loaded();
    c->SetSize(250, 200);
    c->FCd = QStringLiteral("7203");
    c->FDatas = MakeRows(88172645463325252ull + uint64_t(i) * 7919);
    c->FLastIndex = Rows - 1;
    charts.push_back(std::move(c));
  }
  return charts;
}

void PassEveryItem1700(benchmark::State& state) {
  Setup();
  auto charts = MakeCharts(1);
  for (auto _ : state) {
    charts[0]->CalcIndexs();
    benchmark::DoNotOptimize(charts[0]->FDatas.back().Kama);
  }
  state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * Rows, benchmark::Counter::kIsRate);
}
BENCHMARK(PassEveryItem1700)->Unit(benchmark::kMillisecond);

void PageEveryItem24(benchmark::State& state) {
  Setup();
  auto charts = MakeCharts(PageCharts);
  for (auto _ : state)
    for (auto& c : charts) c->CalcIndexs();
  state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PageEveryItem24)->Unit(benchmark::kMillisecond);

void PageBarsOnly24(benchmark::State& state) {
  Setup();
  auto charts = MakeCharts(PageCharts);
  for (auto& c : charts) c->CalcIndexs();
  for (auto _ : state)
    for (auto& c : charts) {
      c->ShowBarsOnly();
      c->Resize();
    }
  state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PageBarsOnly24)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QApplication>(argc, argv); }
