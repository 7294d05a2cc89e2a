// A shown chart's full paint through its painting: a 5,000-bar daily file
// with the price pane and three lower panes (volume, RSI, MACD), shown over
// the newest 250 bars and over all 5,000, painted into a 1600 x 900 image,
// in frames per second. The figure to watch as the painting phases land.
// BarLoopPaint turns on every phase of the per-bar loop (band fills,
// background marks, per-bar marks, moons, memos) and the right-margin guides
// over all 5,000 bars. MouseMovePaint moves the pointer over the newest
// 250 bars with the value tip and crosshair on. LowerPanesPaint stacks
// oscillator panes with their overbought and oversold bands and level
// lines, the three-roles strip and the simulation pane with its zones.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/settings/IniKeys.h"
#include "platform/ProgramFolder.h"

namespace {

constexpr int DailyBars = 5000;

class TShown : public TChartAView {
 public:
  bool ChartVisible() override { return true; }
};

QTemporaryDir& Home() {
  static QTemporaryDir home;
  static const bool ready = [] {
    SetProgramFolder(home.path());
    QDir().mkpath(home.path() + "/Dat");
    for (const TIniKey& k : IniKeys())
      if (!k.IsStep() && k.Set && !(k.Flags & (ikWindow | ikSecret | ikWriteOnly))) k.Set(k.Default);
    InitParamSetDefaults();
    LinePens = DefLinePens;
    ChartBands = DefChartBands;
    for (TChartStyle st : {chtFun, chtDay, chtWeek, chtMon}) StyleInis[st] = GetDefStyleIni(st);
    std::vector<TPriceRec> daily;
    TDateTime d = EncodeDate(2000, 1, 3);
    for (int i = 0; i < DailyBars; ++i) {
      TPriceRec r;
      r.Dt = d;
      r.Ed = Currency(1000 + (i * 37) % 200);
      r.St = r.Ed - Currency(3);
      r.Hi = r.Ed + Currency(5);
      r.Lo = r.Ed - Currency(7);
      r.Ch = r.Ed;
      r.Dk = Currency(100000 + (i * 53) % 9000);
      daily.push_back(r);
      d += DayOfWeek(d) == 6 ? 3 : 1;
    }
    WritePriceFile(GetKabukaFileName("1332", chtDay), daily, false);
    return true;
  }();
  (void)ready;
  return home;
}

void PaintChart(benchmark::State& state, std::initializer_list<TChtItem> AItems, bool AAllPhases) {
  Home();
  const int bars = int(state.range(0));
  TShown view;
  TChartA chart;
  chart.SetView(&view);
  chart.Loaded();
  TChartPainting painting(chart);
  chart.SetSize(1600, 900);
  chart.ShowKabuka(QStringLiteral("1332"), true, false);
  TChtItems items;
  for (TChtItem i : AItems) items.Include(i);
  chart.SetChtIndexs(items);
  StyleInis[chtDay].RightLine = AAllPhases;
  chart.SetComboVal(bars);
  chart.Resize();
  chart.ShowKabuka(-1, -1, true);
  chart.Resize();
  painting.FResizeTimer();
  if (AAllPhases)
    for (size_t i = 0; i < chart.Datas.size(); i += 10) chart.Datas[i].Txt = QStringLiteral("memo");
  QImage image(1600, 900, QImage::Format_RGB32);
  for (auto _ : state) {
    chart.Draw(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["shown bars"] = chart.EIndex - chart.SIndex + 1;
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  chart.SetView(nullptr);
}

void FullPaint(benchmark::State& state) { PaintChart(state, {chiDeki, chiRSI1, chiMACD, chiAv1}, false); }

void BarLoopPaint(benchmark::State& state) {
  PaintChart(state, {chiDeki, chiAv1,  chiAv1E, chiAv1HL, chiAtrB, chiHLk, chiEldSz, chiSenkA, chiTreSk, chiBoA,
                     chiBoB,  chiIchi, chiScal, chiMado,  chiNR,   chiVvs, chiPara,  chiSQbi,  chiAvZB,  chiNRD,
                     chiSin8, chiHMA,  chiALMA, chiObv1,  chiDR,   chiFrc, chiKltBo, chiMoon},
             true);
}

void LowerPanesPaint(benchmark::State& state) {
  PaintChart(state, {chiDeki, chiAv1, chiPsyc, chiRSI1, chiRCI1, chiSto1, chiR1, chiDMI1, chiIchiY, chiSim}, false);
}

// The pointer moving across the chart: every step repaints with the value
// tip and the crosshair, and the cursor bar follows the pointer.
class TMovingPointer : public TChartPaintHost {
 public:
  bool PointerPos(QPoint& p) override {
    p = Pos;
    return true;
  }
  QPoint Pos;
};

void MouseMovePaint(benchmark::State& state) {
  Home();
  TShown view;
  TChartA chart;
  chart.SetView(&view);
  chart.Loaded();
  TMovingPointer host;
  TChartPainting painting(chart, &host);
  chart.SetSize(1600, 900);
  chart.ShowKabuka(QStringLiteral("1332"), true, false);
  TChtItems items;
  for (TChtItem i : {chiDeki, chiRSI1, chiMACD, chiAv1}) items.Include(i);
  chart.SetChtIndexs(items);
  StyleInis[chtDay].RightLine = false;
  chart.SetValueHLine(1);
  chart.SetValueTips(1);
  chart.SetComboVal(int(state.range(0)));
  chart.Resize();
  chart.ShowKabuka(-1, -1, true);
  chart.Resize();
  painting.FResizeTimer();
  QImage image(1600, 900, QImage::Format_RGB32);
  const QRect r = chart.ChartRect();
  int step = 0;
  for (auto _ : state) {
    const int x = r.left() + 1 + (step * 7) % std::max(r.width() - 2, 1);
    host.Pos = QPoint(x, r.top() + r.height() / 3 + step % 40);
    int bar = -1;
    if (chart.GetSeriesIdxAtX(chart.FArrowKabuka, bar, x) && bar >= 0) chart.CursorIdx = bar;
    ++step;
    chart.Draw(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  chart.SetView(nullptr);
}

BENCHMARK(MouseMovePaint)->Arg(250)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FullPaint)->Arg(250)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BarLoopPaint)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(LowerPanesPaint)->Arg(250)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QGuiApplication>(argc, argv); }
