// The painted stock list on a master of 4,000 codes with a value in every
// field: the tree's rebuild (master read, folders and lists, the model),
// a two-column refresh (values, filter, deviation scores, sort and the
// shown tree), and painting every row's cells into an image with column
// layouts that draw 190 column kinds (16 layouts of 12 cells; the time is
// for all 16 passes over the 4,000 rows).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstring>
#include <random>

#include "BenchMain.h"
#include "app/columns/ColumnPages.h"
#include "app/columns/ListColumns.h"
#include "app/columns/TreeRowPainter.h"
#include "app/stocktree/StockTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "app/stocktree/TreeColumnSort.h"
#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"

namespace {

constexpr int Stocks = 4000;

// Draws 34 characters from the alphabet, so a repeated character weighs more: in "KRU--" a dash
// comes up two times in five. The alphabet must not be empty, since its length is the divisor.
// Each call advances the shared generator by 34 steps, which shifts every value drawn after it.
QString MarkText(std::mt19937& rnd, const char* alphabet) {
  QString s;
  const int n = int(strlen(alphabet));
  for (int i = 0; i < 34; ++i) s += QChar(alphabet[rnd() % n]);
  return s;
}

// Filled on the first call and kept open, so later calls return at once with the same records. The
// generator's fixed seed gives each run the same data, which keeps timings comparable.
TClientDataSet& Master() {
  static TClientDataSet cds;
  if (cds.Active()) return cds;
  cds.FieldDefs() = CdFieldDefs();
  cds.CreateDataSet();
  std::mt19937 rnd(7);
  std::uniform_real_distribution<double> pct(-30, 30);
  static const char* const sectors[] = {"0050", "1050", "2050", "3050", "3700", "5250", "7050", "9050"};
  for (int i = 0; i < Stocks; ++i) {
    cds.Append();
    for (int f = 0; f < cds.FieldCount(); ++f) {
      TField* field = cds.Fields(f);
      const QString& name = field->FieldName();
      switch (field->DataType()) {
        case TFieldType::ftCurrency:
          // Rounds to two decimals: a draw of 12.3456 becomes 1234.56, then 1235, then 12.35.
          field->SetAsCurrency(Currency(std::round(pct(rnd) * 100) / 100));
          break;
        case TFieldType::ftInteger:
          field->SetAsInteger(int(rnd() % 41) - 20);
          break;
        case TFieldType::ftString:
          // The text goes by field name prefix; a string field that matches none is left unset
          // here.
          if (name.startsWith(u"UK") || name.startsWith(u"Dvr"))
            field->SetAsString(name.startsWith(u"Dvr3") ? MarkText(rnd, "01234-") : MarkText(rnd, "KRU--"));
          else if (name.startsWith(u"IcY"))
            field->SetAsString(MarkText(rnd, "TF-KU").left(5));
          else if (name.startsWith(u"Sim") || name.startsWith(u"SiFgs") || name.startsWith(u"SHLE") ||
                   name.startsWith(u"HLCnt") || name.startsWith(u"VsHL"))
            field->SetAsString(QStringLiteral("1.5,-2.25,3,45000,12,-7,8.5,9,10,11,12,13"));
          break;
        default:
          break;
      }
    }
    // These assignments must follow the loop above, because they replace what it drew for the same
    // fields. Codes run from 1300 to 5299 without duplicates, and both Sj values are named in the
    // preset made by Settings.
    cds.FieldByName("Cd")->SetAsString(QString::number(1300 + i));
    cds.FieldByName("Nam")->SetAsString(QStringLiteral("銘柄%1ホールディングス").arg(i));
    cds.FieldByName("Kn")->SetAsString("A0");
    cds.FieldByName("Sj")->SetAsString(i % 2 ? "P1" : "P2");
    cds.FieldByName("Gs")->SetAsString(sectors[i % 8]);
    cds.FieldByName("Ed")->SetAsCurrency(1000 + i);
    cds.FieldByName("DkD")->SetAsCurrency(100000 + i);
    cds.FieldByName("Kesn")->SetAsString(QStringLiteral("3月末日"));
    cds.FieldByName("Dust")->SetAsString("0");
    cds.Post();
  }
  return cds;
}

TTreeSettings Settings() {
  TTreeSettings s;
  s.Presets[0] = MakeTreePreset(",P1,P2", "", 0);
  s.Presets[1] = s.Presets[0];
  return s;
}

// The rebuild: the master read, the tree and its lists, the model reset.
void CdsCdToVTree(benchmark::State& state) {
  Master();  // made once, outside the timing
  TStockTreeModel model;
  for (auto _ : state) model.SetTree(BuildStockTree(ReadTreeRows(Master(), 0), Settings()));
}
BENCHMARK(CdsCdToVTree)->Unit(benchmark::kMillisecond);

// Two sorted columns (the price and the day's change): every stock's row
// read, filtered, scored and the tree ordered.
void RefreshTreeColumns(benchmark::State& state) {
  TStockTreeModel model;
  model.SetTree(BuildStockTree(ReadTreeRows(Master(), 0), Settings()));
  TClientDataSet cursor;
  // The clone has its own position, so moving it from row to row does not move the cursor of the
  // shared master.
  cursor.CloneCursor(Master());
  TCdsColumnRow row(cursor);
  const TStockTree& tree = model.Tree();
  TColumnRefreshIn in;
  // Every node with a row gets the same row object, read through the cursor just moved. The result
  // therefore holds only until the next call; a node without a row gives null.
  in.RowOf = [&](int node) -> const TColumnRow* {
    const TTreeRow* r = tree.RowOf(tree.Nodes[size_t(node)]);
    if (!r) return nullptr;
    cursor.SetRecNo(r->RecNo);
    return &row;
  };
  // These statistics are not local to the benchmark, so the directions set here remain for
  // whatever runs later in the process.
  ColumnSortStats[0].NatDir = 1;
  ColumnSortStats[1].NatDir = 2;
  in.Slots = {{0, 0, 0, 1, QStringLiteral("Ed")}, {1, 1, 0, 2, QStringLiteral("ZenD")}};
  for (auto _ : state) {
    const TColumnRefresh r = RefreshColumnKeys(tree, in);
    model.SortByKeys(r.Keys, &r.Visible, true);
  }
}
BENCHMARK(RefreshTreeColumns)->Unit(benchmark::kMillisecond);

// 16 layouts of 12 cells covering 190 kinds, every row painted with each.
std::vector<TPaintColumns> Layouts() {
  std::vector<int> kinds;
  // Takes kinds in ascending order, leaving out the listed ones, until 190 are found or the kinds
  // run out. Ten of the listed ones lie below 200, so the 190th is kind 199.
  for (int k = 0; k < ColumnKindCount && kinds.size() < 190; ++k)
    if (k != 91 && k != 55 && k != 66 && k != 65 && k != 64 && k != 26 && k != 38 && k != 93 && k != 141 &&
        k != 179 && k != 200)
      kinds.push_back(k);
  const TColumnContext ctx = ColumnContextFromSettings({});
  std::vector<TPaintColumns> layouts;
  // 190 kinds in steps of 12 give 16 layouts, the last starting at index 180.
  for (size_t i = 0; i < kinds.size(); i += 12) {
    TPaintColumns cols;
    for (size_t j = 0; j < 12; ++j) {
      // The modulo fills up the last layout: only ten kinds remain from index 180, so its cells 10
      // and 11 take the first two kinds again.
      const int kind = kinds[(i + j) % kinds.size()];
      // Only kind 0 gets a sub number from its cell: 0 in the first layout and 10 where it recurs
      // in the last.
      const int sub = kind == 0 ? int(j % 11) : 0;
      cols[j] = {kind, sub, GetColumn(kind, sub, ctx).FieldName, int(j % 3), j % 4 == 0};
    }
    layouts.push_back(cols);
  }
  return layouts;
}

void PaintRows(benchmark::State& state) {
  TClientDataSet cursor;
  cursor.CloneCursor(Master());
  TCdsColumnRow row(cursor);
  const std::vector<TPaintColumns> layouts = Layouts();
  TRowGeometry g;
  // One row high is enough, because every row is painted into the same rectangle, over the one
  // before.
  QImage image(g.NameWidth + 12 * g.CellWidth, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (auto _ : state) {
    int texts = 0;
    for (const TPaintColumns& cols : layouts) {
      // The painter lives for one layout and ends before the next begins, as Qt allows just one
      // active painter on an image.
      QPainter p(&image);
      // Record numbers start at 1, so the last row is Stocks itself. The cursor must move before
      // the price is read below.
      for (int r = 1; r <= Stocks; ++r) {
        cursor.SetRecNo(r);
        TRowPaintState st;
        st.Row = &row;
        st.Ed = row.Curr(QStringLiteral("Ed"));
        st.PriceFormat = QStringLiteral(",0");
        // Every tenth row, 400 per layout, takes the selected path.
        st.Selected = r % 10 == 0;
        texts += int(PaintTreeRow(&p, image.rect(), st, cols, g, {}).size());
      }
    }
    benchmark::DoNotOptimize(texts);
  }
  state.counters["layouts"] = double(layouts.size());
}
// A single iteration already paints 16 x 4,000 = 64,000 rows, or 768,000 cells, so the reported
// time is one measurement and not an average.
BENCHMARK(PaintRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Drawing text needs the font support of a QGuiApplication; a QCoreApplication would not do.
int main(int argc, char** argv) { return RunBenchmarksIn<QGuiApplication>(argc, argv); }
