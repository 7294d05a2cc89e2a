// Painting speed of the data grid while it scrolls: a dataset the size of
// the stock master (4,000 records of 60 fields: codes, names, money, numbers
// and dates) shown in a grid of 1,200 x 800 pixels with a row colour event,
// scrolled page by page through its whole length, every page painted into an
// image. One pass over the whole length is one benchmark iteration.
//
// Counter: fps (pages painted per second).
//
//   build/test/bench/dbgrid_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include "BenchMain.h"
#include "controls/datagrids/KvDBGrid.h"

namespace {

constexpr int kRecords = 4000, kFields = 60;

struct TBenchGrid {
  TClientDataSet Data;
  TKvDBGrid Grid;

  TBenchGrid() {
    for (int f = 0; f < kFields; ++f) {
      const QString name = QStringLiteral("F%1").arg(f);
      switch (f % 5) {
        case 0:
          Data.FieldDefs().Add(name, TFieldType::ftString, 40);
          break;
        case 1:
          Data.FieldDefs().Add(name, TFieldType::ftInteger);
          break;
        case 2:
          Data.FieldDefs().Add(name, TFieldType::ftCurrency);
          break;
        case 3:
          Data.FieldDefs().Add(name, TFieldType::ftDateTime);
          break;
        default:
          Data.FieldDefs().Add(name, TFieldType::ftFloat);
          break;
      }
    }
    Data.CreateDataSet();
    for (int r = 0; r < kRecords; ++r) {
      Data.Append();
      for (int f = 0; f < kFields; ++f) {
        TField* field = Data.Fields(f);
        switch (f % 5) {
          case 0:
            field->SetAsString(QStringLiteral("%1 銘柄名称%2").arg(1301 + r).arg(f));
            break;
          case 1:
            field->SetAsInteger(r * 100 + f);
            break;
          case 2:
            field->SetAsCurrency(Currency::FromRaw(int64_t(r) * 123457 + f));
            break;
          case 3:
            field->SetAsDateTime(45000 + r % 1000);
            break;
          default:
            field->SetAsFloat(r * 0.37 + f);
            break;
        }
      }
      Data.Post();
    }
    Data.First();
    Grid.SetDataSet(&Data);
    Grid.SetBrowseMode();
    Grid.SetDefRowHeight(16);
    Grid.OnRowColor = [](QObject*, TClientDataSet* ds, QColor& brush, QColor&, QColor&) {
      if (ds && ds->Fields(1)->AsInteger() % 300 < 100) brush = QColor(0xFF, 0xFF, 0xE0);
    };
    Grid.resize(1200, 800);
    Grid.show();
  }
};

void BM_DBGridScroll4000x60(benchmark::State& state) {
  TBenchGrid bench;
  QImage img(bench.Grid.size(), QImage::Format_RGB32);
  QScrollBar* bar = bench.Grid.verticalScrollBar();
  int64_t frames = 0;
  for (auto _ : state) {
    for (int v = 0;; v += bar->pageStep()) {
      bar->setValue(v);
      bench.Grid.render(&img);
      benchmark::DoNotOptimize(img.bits());
      ++frames;
      if (v >= bar->maximum()) break;
    }
  }
  state.counters["fps"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_DBGridScroll4000x60)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksIn<QApplication>(argc, argv); }
