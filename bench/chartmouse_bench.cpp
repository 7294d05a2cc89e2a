// The pointer moving over a shown chart: a chart window's chart widget of
// 250 daily bars (price, volume, RSI and MACD panes, the value tip and the
// crosshair on), 1600 x 900, offscreen. Every step sends one mouse move a few
// pixels on and lets the widget paint. The figures per move: the paint
// events the widget got, the area they covered (pixels, beside the whole
// widget's) and the processor time from the move to the painted widget.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchMain.h"
#include "SawtoothDaily.h"
#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartPointer.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/IniKeys.h"
#include "widgetbase/Windows.h"

namespace {

constexpr int DailyBars = 1000;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

QTemporaryDir& Home() {
  static QTemporaryDir home;
  static const bool ready = [] {
    WriteSawtoothHome(home.path(), EncodeDate(2018, 1, 4), DailyBars);
    StyleInis[chtDay].TxtCount = 0;
    return true;
  }();
  (void)ready;
  return home;
}

// The pointer is where the last move event put it.
class TBenchPointer : public TChartPointer {
 public:
  QPoint Pos() override { return At; }
  void SetPos(const QPoint& p) override { At = p; }
  QPoint At;
};

// Counts the widget's paint events and the area of their regions.
class TPaintCount : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++Paints;
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) Area += double(r.width()) * r.height();
    }
    return false;
  }
  long Paints = 0;
  double Area = 0;
};

void Settle(TChartA& c) {
  QElapsedTimer waited;
  waited.start();
  do QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  while ((c.WndLocked || waited.elapsed() < 200) && waited.elapsed() < 20000);
}

void MouseMove(benchmark::State& state) {
  Home();
  TBenchPointer pointer;
  SetChartPointer(&pointer);
  QWidget window;
  auto* w = new TChartAWidget(&window);
  window.resize(1600, 900);
  window.show();
  w->resize(1600, 900);
  SetMainForm(&window);
  TChartA& chart = w->ChartA();
  chart.ShowKabuka(QStringLiteral("1332"), true, false);
  Settle(chart);
  TChtItems items;
  for (TChtItem i : {chiDeki, chiRSI1, chiMACD, chiAv1}) items.Include(i);
  chart.SetChtIndexs(items);
  chart.SetValueHLine(1);
  chart.SetValueTips(1);
  chart.SetComboVal(int(state.range(0)));
  chart.Resize();
  chart.ShowKabuka(-1, -1, true);
  Settle(chart);

  TPaintCount count;
  w->installEventFilter(&count);
  const QRect r = chart.ChartRect();
  int step = 0;
  const double cpu0 = ThreadSeconds();
  for (auto _ : state) {
    const QPoint at(r.left() + 1 + (step * 5) % std::max(r.width() - 2, 1), r.top() + r.height() / 3 + step % 40);
    ++step;
    pointer.At = w->mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, pointer.At, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QCoreApplication::processEvents();
  }
  const double cpu = ThreadSeconds() - cpu0, n = double(state.iterations());
  w->removeEventFilter(&count);
  state.counters["paints/move"] = double(count.Paints) / n;
  state.counters["px/move"] = count.Area / n;
  state.counters["of widget"] = count.Area / n / (double(w->width()) * w->height());
  state.counters["cpu ms/move"] = cpu * 1000 / n;
  std::printf("MouseMove/%d: %.2f paints, %.0f px (%.3f of the widget), %.2f ms processor time per move\n",
              int(state.range(0)), double(count.Paints) / n, count.Area / n,
              count.Area / n / (double(w->width()) * w->height()), cpu * 1000 / n);
  SetMainForm(nullptr);
  SetChartPointer(nullptr);
}

BENCHMARK(MouseMove)->Arg(250)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksIn<QApplication>(argc, argv); }
