// Painting speed of the editable grid: a two-line grid of 100 logical rows and
// 20 columns, every cell filled (numbers, money, dates, texts, check and
// button cells, merged A/B columns, own colours), sized to show every row and
// painted whole into an image.
//
// Counter: fps (frames per second).
//
//   build/test/bench/kvgrid_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include "BenchMain.h"
#include "controls/grid/KvGrid.h"

namespace {

constexpr int kRowsEx = 100, kCols = 20;

struct TBenchGrid {
  TKvGrid Grid;

  TBenchGrid() {
    Grid.setFrameShape(QFrame::NoFrame);
    Grid.SetColCount(kCols + 1);
    Grid.SetRowCount(1 + 2 * kRowsEx);
    Grid.SetDefaultRowHeight(18);
    for (int c = 1; c <= kCols; ++c) {
      TColumn& col = Grid.Columns(c);
      col.SetFxTitle(QStringLiteral("項目%1").arg(c));
      switch (c % 5) {
        case 0:
          col.SetRaDataType(dtInteger);
          col.SetRbDataType(dtCurrency);
          break;
        case 1:
          col.SetRowCollect(rcCollect);
          break;
        case 2:
          col.SetRaDataType(dtDate);
          col.SetRbDataType(dtIntCurr);
          break;
        case 3:
          col.SetRaEditStyle(esCheck);
          col.SetRaDataType(dtBoolean);
          break;
        case 4:
          col.SetRaEditStyle(esButtonAL);
          break;
      }
    }
    for (int r = 1; r <= kRowsEx; ++r)
      for (int c = 1; c <= kCols; ++c) {
        const TColumn& col = Grid.Columns(c);
        switch (col.RaDataType()) {
          case dtInteger:
            Grid.SetCellA(c, r, r * 1000 + c);
            Grid.SetCellB(c, r, QStringLiteral("%1.25").arg(r * 37));
            break;
          case dtDate:
            Grid.SetCellA(c, r, QStringLiteral("2026/12/%1").arg(1 + r % 28));
            Grid.SetCellB(c, r, r * 12345);
            break;
          case dtBoolean:
            Grid.SetCellA(c, r, r % 2 == 0);
            break;
          default:
            Grid.SetCellA(c, r, QStringLiteral("%1 トヨタ自動車").arg(7200 + r));
            Grid.SetCellB(c, r, QStringLiteral("備考 %1").arg(r));
            break;
        }
        if ((r + c) % 7 == 0) Grid.SetCellColorA(c, r, QColor(255, 255, 0));
      }
    int w = 0, h = 0;
    for (int c = 0; c < Grid.ColCount(); ++c) w += Grid.ColWidths(c) + 1;
    for (int r = 0; r < Grid.RowCount(); ++r) h += Grid.RowHeights(r) + 1;
    Grid.resize(w + 1, h + 1);
    Grid.show();
  }
};

void BM_KvGrid100RowsEx20Cols(benchmark::State& state) {
  TBenchGrid bench;
  QImage img(bench.Grid.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    bench.Grid.render(&img);
    benchmark::DoNotOptimize(img.bits());
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_KvGrid100RowsEx20Cols)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksIn<QApplication>(argc, argv); }
