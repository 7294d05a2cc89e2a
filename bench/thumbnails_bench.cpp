// The thumbnail page's loading where the user waits for a page of charts.
//
// Copies the sample codes' files into a temporary program folder, then times
//   LoadAndLayout24  24 thumbnail charts of 250 x 200 pixels, each loading
//                    its day file (forced) and laying out its panes, the
//                    four sample codes in turn: one page of the grid;
//   Redisplay24      the same 24 charts shown again without force, which
//                    reuses their rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "BenchMain.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/Settings.h"
#include "platform/ProgramFolder.h"
#include "thumbnails/ChartB.h"

namespace {

constexpr int PageCharts = 24;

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
    // The sample folder the build wrote, as the first start installs it.
    QDir().mkpath(GetSampleDir());
    for (const QFileInfo& f : QDir(SampleSourceFolder()).entryInfoList(QDir::Files))
      QFile::copy(f.filePath(), GetSampleDir() + f.fileName());
    CopySampleCdFiles();
    ThumbStyle = chtDay;
    ThumbIniMode = 0;
    return t;
  }();
  return s;
}

std::vector<std::unique_ptr<TChartB>> MakeCharts() {
  std::vector<std::unique_ptr<TChartB>> charts;
  for (int i = 0; i < PageCharts; ++i) {
    auto c = std::make_unique<TChartB>();
    c->Loaded();
    c->SetSize(250, 200);
    charts.push_back(std::move(c));
  }
  return charts;
}

const QStringList& Codes() {
  static const QStringList codes = SampleCodes();
  return codes;
}

void LoadAndLayout24(benchmark::State& state) {
  Setup();
  auto charts = MakeCharts();
  for (auto _ : state) {
    for (int i = 0; i < PageCharts; ++i) charts[size_t(i)]->ShowKabuka(Codes()[i % Codes().size()], "", true);
    benchmark::DoNotOptimize(charts.back()->FLastIndex);
  }
  state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LoadAndLayout24)->Unit(benchmark::kMillisecond);

void Redisplay24(benchmark::State& state) {
  Setup();
  auto charts = MakeCharts();
  for (int i = 0; i < PageCharts; ++i) charts[size_t(i)]->ShowKabuka(Codes()[i % Codes().size()], "", true);
  for (auto _ : state)
    for (int i = 0; i < PageCharts; ++i) charts[size_t(i)]->ShowKabuka(Codes()[i % Codes().size()], "", false);
  state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Redisplay24)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QApplication>(argc, argv); }
