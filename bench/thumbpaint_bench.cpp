// The thumbnail page's painting and paging, where the user waits for a page.
//
// Copies the sample codes' files into a temporary program folder, then times
//   Paint24     24 loaded thumbnail charts of 250 x 200 pixels painted into an
//               image each (frame, candles, volume, labels): one page shown;
//   PageFlip24  a grid of 6 x 4 charts over 48 codes turned a page forward
//               and back: each flip loads the codes of the page and lays the
//               charts out (painting is left to the screen).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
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
#include "thumbnails/ThumbPaint.h"
#include "thumbnailsui/ThumbChart.h"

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

const QStringList& Codes() {
  static const QStringList codes = SampleCodes();
  return codes;
}

void Paint24(benchmark::State& state) {
  Setup();
  std::vector<std::unique_ptr<TChartB>> charts;
  std::vector<std::unique_ptr<TThumbPainter>> painters;
  for (int i = 0; i < PageCharts; ++i) {
    auto c = std::make_unique<TChartB>();
    painters.push_back(std::make_unique<TThumbPainter>(*c));
    c->Loaded();
    c->SetSize(250, 200);
    c->ShowKabuka(Codes()[i % Codes().size()], QStringLiteral("サンプル"), true);
    charts.push_back(std::move(c));
  }
  QImage image(250, 200, QImage::Format_RGB32);
  for (auto _ : state) {
    for (auto& c : charts) c->Draw(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Paint24)->Unit(benchmark::kMillisecond);

void PageFlip24(benchmark::State& state) {
  Setup();
  TThumbChart grid;
  grid.resize(1500, 800);
  for (int i = 0; i < 2 * PageCharts; ++i) grid.AddCd(Codes()[i % Codes().size()], QStringLiteral("サンプル"));
  grid.SetStyle(chtDay);
  grid.FNx = 6;
  grid.FNy = 4;
  grid.SetThumbCnt(10);
  bool forward = true;
  for (auto _ : state) {
    grid.Navigate(forward ? tnPageForward : tnPageBack);
    forward = !forward;
    benchmark::DoNotOptimize(grid.TopIndex());
  }
  state.counters["flips/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PageFlip24)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QApplication>(argc, argv); }
