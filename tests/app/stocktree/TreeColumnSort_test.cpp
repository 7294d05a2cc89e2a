/*
 * Checks the path from clicked columns to a reordered tree: a value per stock becomes a key per
 * node, and the keys sort each folder's children. Keys and visibility are vectors indexed by node,
 * folders included, so they fit only the tree they were made for. The sort states, directions and
 * statistics are globals that have to be set before the keys are computed. The last tests apply
 * the result to the item model and check selection, hidden rows and code lists.
 */
#include "app/stocktree/TreeColumnSort.h"

#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QMap>
#include <map>

#include "app/columns/ColumnPages.h"
#include "app/stocktree/StockTreeModel.h"
#include "common/SettingsGuard.h"

namespace {

// One folder with stocks A..D (nodes 1..4) and a root stock E (node 5).
TStockTree MakeTree() {
  TStockTree t;
  const char* codes[] = {"a1", "B2", "C3", "D4", "E5"};
  for (int i = 0; i < 5; ++i) {
    TTreeRow r;
    r.RecNo = i + 1;
    r.Cd = QString::fromLatin1(codes[i]);
    t.Rows.push_back(r);
  }
  // The values are caption, record number, parent node, position among the siblings and index into
  // Children, with -1 for none. The folder takes node 0, so here each stock's node number equals
  // its record number.
  t.Nodes.push_back({QStringLiteral("folder"), -1, -1, 0, 0});
  for (int i = 0; i < 4; ++i) t.Nodes.push_back({t.Rows[size_t(i)].Cd, i + 1, 0, i, -1});
  t.Nodes.push_back({QStringLiteral("E5"), 5, -1, 1, -1});
  t.RootNodes = {0, 5};
  t.Children = {{1, 2, 3, 4}};
  return t;
}

// Shows the order inside the folder only; E5 stands at the root and is not part of it.
std::vector<int> Kids(const TStockTree& t) { return t.Children[0]; }

// Column pages and sorts are globals, so each test starts from an emptied page 11 with two known
// slots and no sort, and the sorts are reset again afterwards so that none reaches the next test.
class TreeColumnSortTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings{TSettingsGuard::TStart::AsFound};
  void SetUp() override {
    ColumnId = 11;
    Columns[11].fill(TColumnSlot{});
    Columns[11][0] = {0, 0};  // a price
    Columns[11][1] = {1, 0};  // a percentage
    ResetColumnSorts();
  }
  void TearDown() override {
    ResetColumnSorts();
  }
  // Slot 0: prices, slot 1: percentages of very different scale.
  TColumnValueFn Values() {
    // Holds the fixture pointer for the counter, so it must not outlive the test. The table has no
    // entry for node 0, so asking for the folder's value would throw.
    return [this](int node, int slot, int, int, int) {
      ++Calls;
      static const std::map<int, std::array<double, 2>> v = {
          {1, {1000, 1.0}}, {2, {3000, -1.0}}, {3, {2000, 3.0}}, {4, {2000, -3.0}}, {5, {500, 0.0}}};
      return v.at(node)[size_t(slot)];
    };
  }
  int Calls = 0;
};

// A state equal to the natural direction puts the smallest value first, any other pairing the
// largest. C3 and D4 both cost 2000 and stay in the order 3, 4 both ways, so a descending sort
// must not be a reversed ascending one.
TEST_F(TreeColumnSortTest, OneColumnSortsByValueInTheClickedDirection) {
  const TStockTree t = MakeTree();
  struct TCase {
    const char* Name;
    int State, NatDir;
    std::vector<int> Order;
  } cases[] = {
      {"ascending natural, first click", 1, 1, {1, 3, 4, 2}},  {"ascending natural, second click", 2, 1, {2, 3, 4, 1}},
      {"descending natural, first click", 2, 2, {1, 3, 4, 2}}, {"descending natural, second click", 1, 2, {2, 3, 4, 1}},
      {"no natural direction, state 2", 2, 0, {2, 3, 4, 1}},
  };
  for (const TCase& c : cases) {
    ColumnSorts.fill(0);
    ColumnSorts[0] = c.State;
    ColumnSortStats[0].NatDir = c.NatDir;
    Calls = 0;
    const std::vector<double> keys = ColumnSortKeys(t, Values());
    EXPECT_EQ(Calls, 5) << c.Name << ": one value per stock, never per comparison";
    EXPECT_EQ(Kids(*SortTreeByKeys(t, keys)), c.Order) << c.Name;
  }
}

// Added raw, prices in the thousands would drown the percentages, so each column is first scaled
// to 50 + 10 * (value - mean) / deviation. C3 gets about 53.4 for its price (mean 1700, deviation
// about 872) and 65 for 3 % (mean 0, deviation 2), D4 53.4 and 35.
TEST_F(TreeColumnSortTest, SeveralColumnsWeighAlikeAsDeviationScores) {
  const TStockTree t = MakeTree();
  ColumnSorts[0] = 1;
  ColumnSorts[1] = 1;
  ColumnSortStats[0].NatDir = 1;
  ColumnSortStats[1].NatDir = 1;
  const std::vector<double> keys = ColumnSortKeys(t, Values());
  // Independent check: population mean and deviation over the five stocks.
  auto score = [](double v, std::vector<double> all) {
    double m = 0, s = 0;
    for (double x : all) m += x;
    m /= double(all.size());
    for (double x : all) s += (x - m) * (x - m);
    s = std::sqrt(s / double(all.size()));
    return 50 + 10 * (v - m) / s;
  };
  const std::vector<double> price = {1000, 3000, 2000, 2000, 500}, pct = {1, -1, 3, -3, 0};
  for (int node = 1; node <= 5; ++node)
    EXPECT_NEAR(keys[size_t(node)], score(price[size_t(node - 1)], price) + score(pct[size_t(node - 1)], pct), 1e-9);
  EXPECT_NEAR(ColumnSortStats[0].Mean, 1700, 1e-9);
  // The folder is scored but does not enter the statistics: the mean of 1700 is that of the five
  // stocks alone.
  EXPECT_NEAR(keys[0], score(0, price) + score(0, pct), 1e-9) << "a folder's value is 0, scored like the others";
  // C3 (high price, high percentage) ends after D4 (same price, low percentage).
  const std::vector<int> order = Kids(*SortTreeByKeys(t, keys));
  EXPECT_LT(std::find(order.begin(), order.end(), 4) - order.begin(),
            std::find(order.begin(), order.end(), 3) - order.begin());
}

// A column with the same value everywhere would divide by zero, so it adds 0 instead of 50. Slot 1
// runs from 1 to 5 with mean 3 and variance 2, which gives node 1 about 35.9.
TEST_F(TreeColumnSortTest, ZeroDeviationScoresZero) {
  const TStockTree t = MakeTree();
  ColumnSorts[0] = 1;
  ColumnSorts[1] = 1;
  const std::vector<double> keys =
      ColumnSortKeys(t, [](int node, int slot, int, int, int) { return slot == 0 ? 7.0 : double(node); });
  EXPECT_EQ(ColumnSortStats[0].Dev, 0.0);
  EXPECT_NEAR(keys[1], 50 + 10 * (1 - 3) / std::sqrt(2.0), 1e-9) << "only the varying column counts";
}

// The key is the position in the saved list counted from 0, and "x" takes a position although the
// tree has no such stock. C3 is missing and gets 0, so it sorts ahead of D4 at 1, a1 at 2 and B2
// at 3.
TEST_F(TreeColumnSortTest, SavedOrderPositionsIgnoreCase) {
  const TStockTree t = MakeTree();
  const std::vector<double> keys =
      SavedOrderKeys(t, {QStringLiteral("x"), QStringLiteral("D4"), QStringLiteral("A1"), QStringLiteral("b2")});
  EXPECT_EQ(keys[1], 2);
  EXPECT_EQ(keys[2], 3);
  EXPECT_EQ(keys[3], 0) << "absent";
  EXPECT_EQ(Kids(*SortTreeByKeys(t, keys)), (std::vector<int>{3, 4, 1, 2}));
}

TEST_F(TreeColumnSortTest, ModelSortKeepsSelectionOnItsNodes) {
  TStockTreeModel model;
  model.SetTree(std::make_shared<TStockTree>(MakeTree()));
  QItemSelectionModel sel(&model);
  sel.setCurrentIndex(model.IndexOf(2), QItemSelectionModel::ClearAndSelect);
  // One key per node, the folder first and E5 last. Within the folder this gives the order 2, 4,
  // 3, 1, so the selected B2 moves to row 0 and a1 to row 3. The selection follows only if the
  // model updates its persistent indexes.
  model.SortByKeys({0, 4, 1, 3, 2, 0});
  EXPECT_EQ(model.NodeOf(sel.currentIndex()), 2);
  EXPECT_EQ(sel.currentIndex().row(), 0);
  EXPECT_EQ(model.data(model.index(3, 0, model.IndexOf(0))).toString(), QStringLiteral("a1"));
}

// Rows of named numbers for the column refresh.
class TNumRow : public TColumnRow {
 public:
  QMap<QString, double> F;
  QMap<QString, QString> T;
  bool Has(const QString& f) const override { return F.contains(f) || T.contains(f); }
  // A missing field reads as 0 here, so only Has can tell it from a real zero.
  Currency Curr(const QString& f) const override { return Currency(F.value(f)); }
  QString Str(const QString& f) const override { return T.value(f); }
};

TEST_F(TreeColumnSortTest, RefreshHidesStocksWithoutValueAndScoresOwnPopulations) {
  const TStockTree t = MakeTree();
  // Nodes 1..5: prices and margin ratios; node 2 has no price, node 4 no ratio.
  std::map<int, TNumRow> rows;
  // Indexed by node, so the leading 0 only fills the folder's place.
  const double ed[] = {0, 100, 0, 300, 200, 400};
  const double sb[] = {0, 2, 5, 4, 0, 8};
  for (int n = 1; n <= 5; ++n) {
    rows[n].F[QStringLiteral("Ed")] = ed[n];
    rows[n].F[QStringLiteral("Md1D")] = sb[n];
  }
  TColumnRefreshIn in;
  in.Order = 2;
  in.Dsp = 1;
  // Hands out pointers into the map, which must therefore outlive every refresh that uses this
  // input.
  in.RowOf = [&](int node) -> const TColumnRow* { return &rows.at(node); };
  // One sorted column (29, a kind without a zero value): no statistics.
  ColumnSorts[0] = 1;
  ColumnSortStats[0].NatDir = 1;
  in.Slots = {{0, 29, 0, 1, QStringLiteral("Md1D")}};
  TColumnRefresh r = RefreshColumnKeys(t, in);
  // Node 2 falls to the missing price and node 4 to the missing ratio. The folder stays visible
  // but is not counted, which leaves 3.
  EXPECT_EQ(r.Visible, (std::vector<char>{1, 1, 0, 1, 0, 1}));
  EXPECT_EQ(r.Count, 3);
  EXPECT_EQ(ColumnSortStats[0].Mean, 0);
  EXPECT_EQ(ColumnSortStats[0].Dev, 0);
  // With a single sorted column the key is the plain value, here the ratio 4 of node 3.
  EXPECT_EQ(r.Keys[3], 4);
  // Display mode 0 shows the stock without a price; orders 0 and 1 hide folders.
  in.Dsp = 0;
  in.Order = 0;
  r = RefreshColumnKeys(t, in);
  // Node 4 stays hidden in this mode too, because the sorted column still has no value for it.
  EXPECT_EQ(r.Visible, (std::vector<char>{0, 1, 1, 1, 0, 1}));

  // Two sorted columns: each its own mean and population deviation over the
  // stocks that entered it (the price column takes node 4 too).
  in.Dsp = 1;
  in.Order = 2;
  ColumnSorts[1] = 1;
  ColumnSortStats[1].NatDir = 1;
  in.Slots = {{0, 0, 0, 1, QStringLiteral("Ed")}, {1, 29, 0, 1, QStringLiteral("Md1D")}};
  r = RefreshColumnKeys(t, in);
  // Node 4 counts in this mean although its missing ratio hides it. Node 2 enters neither
  // population: its ratio of 5 is left out below because it has no price.
  EXPECT_DOUBLE_EQ(ColumnSortStats[0].Mean, (100 + 300 + 200 + 400) / 4.0);
  EXPECT_DOUBLE_EQ(ColumnSortStats[1].Mean, (2 + 4 + 8) / 3.0);
  const double m = (2 + 4 + 8) / 3.0;
  const double dev = std::sqrt(((2 - m) * (2 - m) + (4 - m) * (4 - m) + (8 - m) * (8 - m)) / 3);
  EXPECT_DOUBLE_EQ(ColumnSortStats[1].Dev, dev);
  // Worked through, the price gives 50 + 10 * 50 / 111.8, about 54.5, and the ratio 50 - 10 *
  // 0.667 / 2.494, about 47.3, so the key of node 3 is about 101.8.
  const double score0 = 50 + 10 * (300 - 250) / ColumnSortStats[0].Dev, score1 = 50 + 10 * (4 - m) / dev;
  EXPECT_NEAR(r.Keys[3], score0 + score1, 1e-9);
  EXPECT_EQ(r.Count, 3);

  // The model shows only the visible nodes; the code list follows the new
  // order, or stays empty when the pages are not coupled to the tree.
  TStockTreeModel model;
  model.SetTree(std::make_shared<TStockTree>(t));
  model.SortByKeys(r.Keys, &r.Visible, true);
  // Nodes 1 and 3 remain in the folder. The hidden B2 has no index and cannot be found by code
  // either, so callers must expect -1 for a stock that is in the master.
  EXPECT_EQ(model.rowCount(model.IndexOf(0)), 2);
  EXPECT_FALSE(model.IndexOf(2).isValid());
  EXPECT_EQ(model.Tree().FindStockNode(QStringLiteral("B2")), -1);
  ASSERT_EQ(model.Tree().TreeList.size(), 3u);
  EXPECT_EQ(model.Tree().Count, 3);
  model.SortByKeys(r.Keys, &r.Visible, false);
  EXPECT_TRUE(model.Tree().TreeList.empty());
}

}  // namespace
