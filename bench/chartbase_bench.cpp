// Painting speed of the chart base layer: a price chart of 5,000 bars with 20
// series (volume and histogram bars, indicator lines, signal points, the
// reference series) and candles drawn on the canvas, into a 1600 x 900 image.
//
// Counters: fps (frames per second), allocs_per_frame (heap allocations of
// one paint: labels and pens only, never per point; compare the 5,000-bar and
// the 250-bar windows), and the baseline: the same rectangles and polylines
// put through QPainter directly, without the chart layer.
//
//   build/test/bench/chartbase_bench

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "BenchMain.h"
#include "platform/chart/Chart.h"

namespace {
// Counts calls to the replaced operator new from the whole process. It only ever grows, so a
// reader takes the difference of two loads. Relaxed order is enough because no other data is
// published through it.
std::atomic<long> gAllocs{0};
}  // namespace

// Replaces the global operator new for the whole program; the default array form ends up here too.
// A request for 0 bytes asks malloc for 1, since malloc(0) may return null, which would be taken
// for a failure and throw.
void* operator new(std::size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Both forms must stay paired with the malloc above: memory from operator new is handed back with
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {
constexpr int kBars = 5000;
constexpr int kWidth = 1600, kHeight = 900;

// The draw handler set in the constructor captures this, so an instance must stay where it was
// built and not be copied or moved.
struct TBenchChart {
  TChart Chart;
  TArrowSeries* Kabuka;
  std::vector<double> Open, High, Low, Close;

  TBenchChart() {
    Chart.SetSize(kWidth, kHeight);
    // The panes are stacked by axis positions: price ends at 60, volume takes 62 to 80 and the
    // oscillators 82 to 100, with a gap of 2 between them.
    Chart.LeftAxis()->EndPosition = 60;
    Chart.BottomAxis()->LabelsVisible = false;
    TChartAxis* vol = Chart.AddCustomAxis();
    vol->StartPosition = 62;
    vol->EndPosition = 80;
    TChartAxis* osc = Chart.AddCustomAxis();
    osc->StartPosition = 82;
    osc->EndPosition = 100;
    Kabuka = Chart.AddSeries<TArrowSeries>();
    // Drawn in the background colour because DrawCandles paints the bars; the series supplies the
    // mapping from bar and price to pixels.
    Kabuka->SeriesColor = Chart.BackColor;
    double price = 1000;
    for (int i = 0; i < kBars; ++i) {
      // Each bar opens at the previous close. Bar 0 opens at 1000 and closes at 1000 + 0 - 3 =
      // 997, so its high is 1008 and its low 989.
      const double o = price, c = price + 30 * std::sin(i * 0.37) + (i % 7 - 3);
      Open.push_back(o);
      Close.push_back(c);
      High.push_back(std::max(o, c) + 8);
      Low.push_back(std::min(o, c) - 8);
      price = c;
      Kabuka->AddXY(i, c);
    }
    auto addBars = [&](TChartAxis* axis, TColor color, double scale) {
      auto* s = Chart.AddSeries<TBarSeries>();
      s->SetCustomVertAxis(axis);
      s->SeriesColor = color;
      s->BarWidthPercent = 55;
      for (int i = 0; i < kBars; ++i) s->AddXY(i, scale * std::fabs(std::sin(i * 0.05)) + 1);
    };
    addBars(vol, clGray, 1e6);
    addBars(osc, clBlue, 50);
    addBars(osc, clRed, -50);
    addBars(osc, clGreen, 20);
    for (int k = 0; k < 14; ++k) {  // averages, bands and oscillator lines
      auto* s = Chart.AddSeries<TFastLineSeries>();
      // Greys from 0x101010 to 0xE0E0E0 at k = 13; a k of 15 would carry out of the colour bytes.
      s->SeriesColor = TColor(0x101010 * (k + 1));
      if (k >= 10) s->SetCustomVertAxis(osc);
      for (int i = 0; i < kBars; ++i) {
        if (i < 5 * k) {
          s->AddNullXY(i, 0);  // warm-up
          continue;
        }
        s->AddXY(i, k >= 10 ? 40 * std::sin(i * 0.02 * (k - 9)) : Close[size_t(i)] + (k - 5) * 12);
      }
    }
    auto* marks = Chart.AddSeries<TPointSeries>();
    marks->Pointer.Style = psCircle;
    marks->Pointer.HorizSize = marks->Pointer.VertSize = 3;
    // Every 37th bar from 0 to 4995 gets a mark, 136 in all.
    for (int i = 0; i < kBars; i += 37) marks->AddXY(i, High[size_t(i)] + 10);
    Chart.OnBeforeDrawSeries = [this](TChart* c) { DrawCandles(c->Canvas()); };
  }

  void DrawCandles(TChartCanvas& canvas) {
    const TChartAxis* bottom = Chart.BottomAxis();
    // Rounding inwards keeps only bars whose centre is in the window: 4749.5 to 4999.5 gives 4750
    // to 4999. The clamps keep the indexes inside the price vectors.
    const int first = std::max(0, int(std::ceil(bottom->Minimum())));
    const int last = std::min(kBars - 1, int(std::floor(bottom->Maximum())));
    // Integer arithmetic: 1500 pixels over 250 bars gives 6 * 3 / 8 = 2. Over 5,000 bars the
    // quotient is 0, so the outer max keeps 1; the inner one prevents a division by zero on an
    // empty range.
    const int half = std::max(1, Chart.ChartWidth() / std::max(1, last - first + 1) * 3 / 8);
    for (int i = first; i <= last; ++i) {
      const size_t k = size_t(i);
      const int x = Kabuka->CalcXPos(i);
      const bool up = Close[k] >= Open[k];
      canvas.Pen = TChartPen{.Color = up ? clRed : clBlue};
      canvas.DoVertLine(x, Kabuka->CalcYPosValue(High[k]), Kabuka->CalcYPosValue(Low[k]));
      canvas.Brush = TChartBrush{up ? clWhite : clBlue, bsSolid};
      const int yo = Kabuka->CalcYPosValue(Open[k]), yc = Kabuka->CalcYPosValue(Close[k]);
      // Drawn after the wick so the body covers its middle. The + 1 keeps the rectangle from
      // collapsing when open and close share a pixel row.
      canvas.Rectangle(x - half, std::min(yo, yc), x + half + 1, std::max(yo, yc) + 1);
    }
  }
};

void Run(benchmark::State& state, int visibleBars) {
  TBenchChart chart;
  // The half bar on each side gives the first and last candle their full width.
  if (visibleBars < kBars) chart.Chart.BottomAxis()->SetMinMax(kBars - visibleBars - 0.5, kBars - 0.5);
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  chart.Chart.Draw(&img);  // warm the caches
  long allocs = 0;
  for (auto _ : state) {
    // Only the paint lies between the two loads, so building the chart and the warming draw stay
    // out of the figure.
    const long before = gAllocs.load();
    chart.Chart.Draw(&img);
    allocs += gAllocs.load() - before;
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
}

void BM_Chart5000Bars20Series(benchmark::State& state) { Run(state, kBars); }
void BM_Chart250Of5000Bars(benchmark::State& state) { Run(state, 250); }

// The same amount of drawing straight through QPainter: the floor any chart
// layer stands on.
void BM_BaselineRawQPainter(benchmark::State& state) {
  QImage img(kWidth, kHeight, QImage::Format_RGB32);
  std::vector<QPoint> line(kBars);
  std::vector<QRect> rects(kBars);
  for (auto _ : state) {
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::white);
    for (int s = 0; s < 5; ++s)  // four bar series and the candle bodies
      for (int i = 0; i < kBars; ++i) {
        // 5,000 bars share 1,520 pixel columns, so about three neighbours land on the same x.
        const int x = 40 + i * (kWidth - 80) / kBars;
        p.fillRect(QRect(x, 100 + (i * 7 + s * 50) % 400, 1, 60), QColor(Qt::blue));
      }
    for (int i = 0; i < kBars; ++i)
      p.drawLine(40 + i * (kWidth - 80) / kBars, 100, 40 + i * (kWidth - 80) / kBars, 140);
    for (int s = 0; s < 14; ++s) {
      for (int i = 0; i < kBars; ++i)
        line[size_t(i)] = QPoint(40 + i * (kWidth - 80) / kBars, 300 + (i * 13 + s * 17) % 300);
      p.drawPolyline(line.data(), kBars);
    }
    p.end();
    benchmark::DoNotOptimize(img.constBits());
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
}  // namespace

BENCHMARK(BM_BaselineRawQPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart5000Bars20Series)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart250Of5000Bars)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksIn<QGuiApplication>(argc, argv); }
