// The stock tree's rebuild on a master of 4,000 stocks: the master read
// through field handles (ReadTree), the filters, folders and captions of each
// order (Build/<order>), and both together as a rebuild does them.
#include <benchmark/benchmark.h>

#include "app/stocktree/StockTree.h"
#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"

namespace {

constexpr int Stocks = 4000;

// Built on the first call and shared by all benchmarks here. Values follow from the index alone,
// so every run sees the same master.
TClientDataSet& Master() {
  static TClientDataSet cds;
  if (!cds.Active()) {
    cds.FieldDefs() = CdFieldDefs();
    cds.CreateDataSet();
    static const char* const markets[] = {"P1", "P2", "P3"};
    static const char* const sectors[] = {"0050", "1050", "2050", "3050", "3700", "5250", "7050", "9050"};
    for (int i = 0; i < Stocks; ++i) {
      cds.Append();
      cds.FieldByName("Cd")->SetAsString(QString::number(1300 + i));
      cds.FieldByName("Nam")->SetAsString(QStringLiteral("銘柄%1ホールディングス").arg(i));
      cds.FieldByName("Kn")->SetAsString(i % 10 == 9 ? "A2" : "A0");
      cds.FieldByName("Sj")->SetAsString(markets[i % 3]);
      cds.FieldByName("Gs")->SetAsString(sectors[i % 8]);
      // Gives 12 distinct values, not 36: 3 divides 12, so the letter fixes the digit (A1, B2, C3,
      // D1, and A1 again at index 12).
      cds.FieldByName("Ns")->SetAsString(QString(QChar(u'A' + i % 12)) + QString::number(1 + i % 3));
      cds.FieldByName("Grp")->SetAsString(i % 7 == 0 ? "1F" : "");
      // Every fifth stock, 800 in all, has a price of zero.
      cds.FieldByName("Ed")->SetAsCurrency(i % 5 == 0 ? 0 : 1000 + i);
      cds.FieldByName("N225")->SetAsString(i % 17 == 0 ? "1" : "0");
      cds.Post();
    }
  }
  return cds;
}

TTreeSettings Settings(int order) {
  TTreeSettings s;
  s.Order = order;
  s.Presets[0] = MakeTreePreset(",NK,JX,A4,P1,P2,P3", "", 0);
  s.Presets[1] = s.Presets[0];
  return s;
}

void ReadTree(benchmark::State& state) {
  TClientDataSet& cds = Master();
  for (auto _ : state) benchmark::DoNotOptimize(ReadTreeRows(cds, 0));
}
BENCHMARK(ReadTree)->Unit(benchmark::kMillisecond);

// The rows are read once before the loop, so only the building is timed. The same order must go to
// the reading and to the settings.
void Build(benchmark::State& state) {
  const std::vector<TTreeRow> rows = ReadTreeRows(Master(), int(state.range(0)));
  const TTreeSettings s = Settings(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BuildStockTree(rows, s));
}
// The range includes both ends, giving four runs, Build/0 to Build/3.
BENCHMARK(Build)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Uses order 3 for both steps, so Build/3 is the run to compare it with; ReadTree reads with order
// 0.
void Rebuild(benchmark::State& state) {
  const TTreeSettings s = Settings(3);
  for (auto _ : state) benchmark::DoNotOptimize(BuildStockTree(ReadTreeRows(Master(), 3), s));
}
BENCHMARK(Rebuild)->Unit(benchmark::kMillisecond);

}  // namespace

// This main creates no Qt application object, so code timed here must not depend on one.
BENCHMARK_MAIN();
