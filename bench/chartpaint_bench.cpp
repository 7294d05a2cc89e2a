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
// BarePainter is the anchor: the same bars as candles, the average, volume,
// RSI and MACD lines drawn with QPainter directly (values mapped to pixels
// on every frame, no texts); the run ends with each chart's frame rate as a
// fraction of the anchor's over the same bars, by the painting thread's own
// processor time (on a loaded machine the wall clock counts other programs'
// turns) and by the wall clock.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "SawtoothDaily.h"
#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartpaint/ChartPainting.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/IniKeys.h"

namespace {

constexpr int DailyBars = 5000;

// The frame rates of each case's last run, by case and bar count: by the
// thread's processor time and by the wall clock.
struct TFrameRate {
  double Cpu = 0, Wall = 0;
};

std::map<std::string, TFrameRate>& Rates() {
  static std::map<std::string, TFrameRate> rates;
  return rates;
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class TRate {
 public:
  TRate(benchmark::State& AState, std::string AName)
      : State_(AState), Name_(std::move(AName)), Cpu_(ThreadSeconds()) {
    Timer_.start();
  }
  ~TRate() {
    const double wall = double(Timer_.nsecsElapsed()) / 1e9, cpu = ThreadSeconds() - Cpu_;
    const double n = double(State_.iterations());
    if (wall > 0 && cpu > 0) Rates()[Name_ + "/" + std::to_string(State_.range(0))] = {n / cpu, n / wall};
  }
  TRate(const TRate&) = delete;
  TRate& operator=(const TRate&) = delete;

 private:
  benchmark::State& State_;
  std::string Name_;
  QElapsedTimer Timer_;
  double Cpu_;
};

// The chart window's view: shown, with the period strip and the memo bar
// below the chart, so the chart lays out its panes as on the screen.
class TShown : public TChartAView {
 public:
  bool ChartVisible() override { return true; }
  TStripSizes StripSizes() override { return {true, 20, 14}; }
};

QTemporaryDir& Home() {
  static QTemporaryDir home;
  static const bool ready = [] {
    WriteSawtoothHome(home.path(), EncodeDate(2000, 1, 3), DailyBars);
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
  {
    TRate rate(state, AAllPhases ? "BarLoopPaint" : AItems.size() > 4 ? "LowerPanesPaint" : "FullPaint");
    for (auto _ : state) {
      chart.Draw(&image);
      benchmark::DoNotOptimize(image.constBits());
    }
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
  TRate rate(state, "MouseMovePaint");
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

// ---- the anchor: the same bars drawn with a bare QPainter

struct TBareBar {
  double Open, High, Low, Close, Volume;
};

std::vector<TBareBar> BareBars() {
  std::vector<TBareBar> bars;
  for (int i = 0; i < DailyBars; ++i) {
    const double close = 1000 + (i * 37) % 200;
    bars.push_back({close - 3, close + 5, close - 7, close, double(100000 + (i * 53) % 9000)});
  }
  return bars;
}

// An exponential average of AIn over APeriod bars.
std::vector<double> Ema(const std::vector<double>& AIn, int APeriod) {
  std::vector<double> out(AIn.size());
  const double k = 2.0 / (APeriod + 1);
  double v = AIn.empty() ? 0 : AIn[0];
  for (size_t i = 0; i < AIn.size(); ++i) out[i] = v = v + k * (AIn[i] - v);
  return out;
}

void BarePainter(benchmark::State& state) {
  const int bars = int(state.range(0));
  const std::vector<TBareBar> all = BareBars();
  std::vector<double> close;
  for (const TBareBar& b : all) close.push_back(b.Close);
  const std::vector<double> average = Ema(close, 25);
  std::vector<double> gains(close.size()), losses(close.size());
  for (size_t i = 1; i < close.size(); ++i) {
    gains[i] = std::max(close[i] - close[i - 1], 0.0);
    losses[i] = std::max(close[i - 1] - close[i], 0.0);
  }
  const std::vector<double> up = Ema(gains, 14), down = Ema(losses, 14);
  std::vector<double> rsi(close.size()), macd(close.size());
  const std::vector<double> fast = Ema(close, 12), slow = Ema(close, 26);
  for (size_t i = 0; i < close.size(); ++i) {
    rsi[i] = up[i] + down[i] > 0 ? 100 * up[i] / (up[i] + down[i]) : 50;
    macd[i] = fast[i] - slow[i];
  }
  const std::vector<double> signal = Ema(macd, 9);

  const int first = DailyBars - bars;
  const QRect price(40, 20, 1500, 480), volume(40, 510, 1500, 110), osc(40, 630, 1500, 110),
      macdPane(40, 750, 1500, 110);
  QImage image(1600, 900, QImage::Format_RGB32);
  std::vector<QPointF> line(static_cast<size_t>(bars));
  TRate rate(state, "BarePainter");
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.setPen(Qt::gray);
    for (const QRect& r : {price, volume, osc, macdPane}) p.drawRect(r);
    double hi = -1e300, lo = 1e300, vhi = 0, mhi = -1e300, mlo = 1e300;
    for (int i = first; i < DailyBars; ++i) {
      hi = std::max(hi, all[size_t(i)].High);
      lo = std::min(lo, all[size_t(i)].Low);
      vhi = std::max(vhi, all[size_t(i)].Volume);
      mhi = std::max({mhi, macd[size_t(i)], signal[size_t(i)]});
      mlo = std::min({mlo, macd[size_t(i)], signal[size_t(i)]});
    }
    const double step = double(price.width()) / bars;
    const auto x = [&](int i) { return price.left() + (i - first + 0.5) * step; };
    const auto y = [](const QRect& r, double v, double top, double bottom) {
      return r.top() + (top - v) / (top - bottom) * r.height();
    };
    const double body = std::max(1.0, step * 0.6);
    for (int i = first; i < DailyBars; ++i) {
      const TBareBar& b = all[size_t(i)];
      const double cx = x(i);
      const QColor c = b.Close >= b.Open ? QColor(Qt::red) : QColor(Qt::blue);
      p.setPen(c);
      p.drawLine(QPointF(cx, y(price, b.High, hi, lo)), QPointF(cx, y(price, b.Low, hi, lo)));
      const double top = y(price, std::max(b.Open, b.Close), hi, lo);
      const double bottom = y(price, std::min(b.Open, b.Close), hi, lo);
      p.fillRect(QRectF(cx - body / 2, top, body, std::max(bottom - top, 1.0)), c);
      p.fillRect(
          QRectF(cx - body / 2, y(volume, b.Volume, vhi, 0), body, volume.bottom() - y(volume, b.Volume, vhi, 0)),
          Qt::darkCyan);
    }
    const auto polyline = [&](const std::vector<double>& v, const QRect& r, double top, double bottom, QColor c) {
      for (int i = first; i < DailyBars; ++i) line[size_t(i - first)] = QPointF(x(i), y(r, v[size_t(i)], top, bottom));
      p.setPen(c);
      p.drawPolyline(line.data(), int(line.size()));
    };
    polyline(average, price, hi, lo, Qt::darkGreen);
    polyline(rsi, osc, 100, 0, Qt::magenta);
    polyline(macd, macdPane, mhi, mlo, Qt::red);
    polyline(signal, macdPane, mhi, mlo, Qt::blue);
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BarePainter)->Arg(250)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(MouseMovePaint)->Arg(250)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(FullPaint)->Arg(250)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BarLoopPaint)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(LowerPanesPaint)->Arg(250)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  const int result = RunBenchmarksIn<QGuiApplication>(argc, argv);
  // Each chart's frame rate against the bare painter's over the same bars.
  for (const auto& [name, fps] : Rates()) {
    const std::string bars = name.substr(name.find('/'));
    const auto anchor = Rates().find("BarePainter" + bars);
    if (anchor == Rates().end() || name.starts_with("BarePainter")) continue;
    const TFrameRate& a = anchor->second;
    std::printf(
        "%-22s %8.1f frames/s  %.2f of the bare painter (%.1f frames/s) by processor time;"
        " by the wall clock %.2f (%.1f of %.1f frames/s)\n",
        name.c_str(), fps.Cpu, fps.Cpu / a.Cpu, a.Cpu, fps.Wall / a.Wall, fps.Wall, a.Wall);
  }
  return result;
}
