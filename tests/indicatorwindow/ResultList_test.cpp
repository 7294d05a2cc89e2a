// The result lists of the indicator panel without a window.

#include "indicatorwindow/ResultList.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "chart/ChartA.h"
#include "indicatorwindow/ResultListView.h"

namespace {

// Builds result rows by hand and follows them through the steps of the list: column texts,
// sorting, clipboard text, flags, click areas and click effects. Row fills a row and derives Total
// from the two rates, while Order reduces a sorted list to its row numbers for comparison. Flags
// and clicks work against a TItemSetRec, which holds what is shown, simulated and marked. The last
// test runs the same rows through TResultListView, where the chosen sort column has to survive new
// rows.
TResultRow Row(int no, const char* name, int buyCnt, double buyRate, int sellCnt, double sellRate) {
  TResultRow r;
  r.No = no;
  r.Name = QString::fromUtf8(name);
  r.BuyCnt = buyCnt;
  r.BuyRate = Currency(buyRate);
  r.SellCnt = sellCnt;
  r.SellRate = Currency(sellRate);
  r.Total = r.BuyRate + r.SellRate;
  return r;
}

std::vector<int> Order(const std::vector<TResultRow>& rows) {
  std::vector<int> n;
  for (const TResultRow& r : rows) n.push_back(r.No);
  return n;
}

}  // namespace

TEST(ResultListTest, AChartWithoutBarsComputesNothing) {
  TChartA chart;
  for (int kind = ResultKindFirst; kind <= ResultKindLast; ++kind) EXPECT_TRUE(BuildResultRows(chart, kind).empty());
}

TEST(ResultListTest, ColumnsAsShown) {
  const TResultRow r = Row(3, "ＲＳＩ", 7, 1234.5, 12, -3.25);
  // The number is padded with a zero and the counts with a blank, both to two places. The last
  // column is the sum of the rates, 1234.5 - 3.25 = 1231.25.
  const QStringList want{"03", "ＲＳＩ", "[ 7]", "1,234.50", "[12]", "-3.25", "1,231.25"};
  for (int c = 0; c < want.size(); ++c) EXPECT_EQ(ResultColumnText(r, c), want[c]) << c;
}

TEST(ResultListTest, SortingByCleanedNumbers) {
  // Rows 1 and 3 share a buy count of 3, which makes the tie in the first case. The rate of 1200
  // is shown with a thousands separator, so it comes first only when it is compared as a number.
  std::vector<TResultRow> rows{Row(1, "a", 3, 5, 40, -1), Row(2, "b", 12, -2, 5, 8), Row(3, "c", 3, 1200, 9, 0)};
  struct TCase {
    const char* Name;
    int Column;
    std::vector<int> Want;
  } cases[] = {
      {"buy marks, larger first, ties keep their order", 1, {2, 1, 3}},
      {"buy rate past a thousands separator", 2, {3, 1, 2}},
      {"sell marks", 3, {1, 3, 2}},
      {"sell rate", 4, {2, 3, 1}},
      {"total", 5, {3, 2, 1}},
      {"the number, ascending", 0, {1, 2, 3}},
  };
  for (const TCase& c : cases) {
    // The same vector is sorted again in each case, so a case starts from the order the one before
    // it left. A new case with ties has to take that into account.
    SortResultRows(rows, c.Column);
    EXPECT_EQ(Order(rows), c.Want) << c.Name;
  }
}

TEST(ResultListTest, ClipboardHoldsTheHeaderAndTwentyRows) {
  std::vector<TResultRow> rows;
  for (int i = 1; i <= 35; ++i) rows.push_back(Row(i, "x", i, i, 0, 0));
  const QString t = ResultClipboardText(rows);
  const QStringList lines = t.split(QStringLiteral("\r\n"));
  // The header and 20 of the 35 rows make 21 lines. A line break at the end would add an empty
  // 22nd element to the split.
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[0], QStringLiteral("指標名, 買いマーク[件数], 買い利益率, 売りマーク[件数], 売り利益率, 利益率合計"));
  EXPECT_EQ(lines[1], QStringLiteral("x, [ 1], 1.00, [ 0], 0.00, 1.00"));
  EXPECT_FALSE(t.endsWith(u'\n'));
}

TEST(ResultListTest, FlagsOnlyOnTheSignalTabForTheSimulatedParameter) {
  TResultRow same = Row(1, "a", 0, 0, 0, 0), other = same;
  same.Buy = other.Buy = smRs1k;
  // The two rows differ only in Param. Since paramOf answers 0 for every item, only the first row
  // belongs to the running simulation.
  same.Param = 0;
  other.Param = 2;
  same.Item = other.Item = chiRSI1;
  std::vector<TResultRow> rows{same, other};
  TItemSetRec sets;
  sets.ChtIndexs.Include(chiRSI1);
  sets.Simulations.Include(smRs1k);
  // The sell side has no field of its own in the row; it is the pair item of Buy. Both have to be
  // in the set for BuyOn and SellOn to come on.
  sets.Simulations.Include(GetPairSimItem(smRs1k));
  sets.SimMarks.Include(smRs1k);
  const auto paramOf = [](TSimItem) { return 0; };
  RefreshResultFlags(rows, 1, sets, paramOf);
  EXPECT_TRUE(rows[0].BuyOn && rows[0].SellOn && rows[0].MarkOn);
  EXPECT_FALSE(rows[1].BuyOn || rows[1].SellOn || rows[1].MarkOn);
  EXPECT_TRUE(rows[1].Shown);
  // On tab 2 the three signal flags go off although the sets are unchanged, while Shown stays on.
  // Shown therefore depends neither on the tab nor on the parameter.
  RefreshResultFlags(rows, 2, sets, paramOf);
  EXPECT_FALSE(rows[0].BuyOn || rows[0].SellOn || rows[0].MarkOn);
  EXPECT_TRUE(rows[0].Shown);
}

TEST(ResultListTest, ClicksByColumnEdges) {
  // The first edge closes the item area, which starts at 0, and the other six are pairs of left
  // and right edges for buy, sell and mark. Both ends belong to the area: 141 and 186 hit Buy,
  // while 200 lies in the gap before 224.
  const TResultEdges edges{20, 141, 186, 224, 269, 307, 323};
  struct TCase {
    int X;
    TResultHit Want;
  } cases[] = {{0, TResultHit::Item},   {20, TResultHit::Item},  {21, TResultHit::None},  {141, TResultHit::Buy},
               {186, TResultHit::Buy},  {200, TResultHit::None}, {224, TResultHit::Sell}, {300, TResultHit::None},
               {307, TResultHit::Mark}, {323, TResultHit::Mark}, {324, TResultHit::None}, {-1, TResultHit::None}};
  for (const TCase& c : cases) EXPECT_EQ(ResultHitAt(c.X, edges), c.Want) << c.X;
}

TEST(ResultListTest, AClickAddsTheSignalWithTheRowsParameter) {
  TResultRow r = Row(1, "a", 0, 0, 0, 0);
  r.Buy = smRs1k;
  r.Param = 3;
  r.Item = chiRSI1;
  TItemSetRec sets;
  sets.ChtIndexs.Include(chiRSI2);
  std::vector<std::pair<TSimItem, int>> told;
  const auto setParam = [&](TSimItem s, int v) { told.emplace_back(s, v); };
  EXPECT_TRUE(ApplyResultClick(r, TResultHit::Sell, sets, setParam));
  EXPECT_TRUE(sets.Simulations.Contains(GetPairSimItem(smRs1k)));
  EXPECT_FALSE(sets.Simulations.Contains(smRs1k));
  ASSERT_EQ(told.size(), 1u);
  // The parameter is reported under the buy item even though the sell side was clicked, so the
  // pair shares one parameter.
  EXPECT_EQ(told[0], std::make_pair(smRs1k, 3));
  EXPECT_TRUE(ApplyResultClick(r, TResultHit::Mark, sets, setParam));
  EXPECT_TRUE(sets.SimMarks.Contains(smRs1k));
  // Showing the item hides its one-line partner.
  EXPECT_TRUE(ApplyResultClick(r, TResultHit::Item, sets, setParam));
  EXPECT_TRUE(sets.ChtIndexs.Contains(chiRSI1));
  EXPECT_FALSE(sets.ChtIndexs.Contains(chiRSI2));
  // A flag that is on comes off and tells no parameter.
  r.BuyOn = true;
  sets.Simulations.Include(smRs1k);
  EXPECT_TRUE(ApplyResultClick(r, TResultHit::Buy, sets, setParam));
  EXPECT_FALSE(sets.Simulations.Contains(smRs1k));
  // Four clicks leave two reports, the first of them from the sell click. Switching the buy signal
  // off has added none.
  EXPECT_EQ(told.size(), 2u);
}

TEST(ResultListTest, TheViewKeepsItsSortColumnThroughARebuild) {
  TResultListView view;
  // The column is chosen while the view is still empty, so SetRows has to apply it to rows that
  // arrive later. Sell rates of 1, 7 and -2 then give the order 2, 1, 3.
  view.SortResults(4);
  std::vector<TResultRow> rows{Row(1, "a", 0, 0, 0, 1), Row(2, "b", 0, 0, 0, 7), Row(3, "c", 0, 0, 0, -2)};
  for (TResultRow& r : rows) r.Buy = smRs1k;
  view.SetRows(rows, false);
  EXPECT_EQ(view.SortColumn(), 4);
  EXPECT_EQ(Order(view.Rows()), (std::vector<int>{2, 1, 3}));
  ASSERT_EQ(view.ListView->topLevelItemCount(), 3);
  EXPECT_EQ(view.ListView->topLevelItem(0)->text(1), QStringLiteral("b"));
  // Off the signal tab the signal cells stay bare; on it they show their
  // state.
  EXPECT_TRUE(view.ListView->topLevelItem(0)->icon(2).isNull());
  view.SetRows(rows, true);
  EXPECT_FALSE(view.ListView->topLevelItem(0)->icon(2).isNull());
}
