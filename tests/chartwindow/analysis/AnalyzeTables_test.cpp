// The analysis panels' tables on calculation-only charts: the period table
// after a real display of fixture bars, the holding periods of fixture
// trades, the legs of the trend analysis and the panel's place by its code.

#include "chartwindow/analysis/AnalyzeTables.h"

#include <gtest/gtest.h>

#include "chart/ChartFixture.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

// Checks the figures behind the analysis panels without opening a window. The table tests put
// bars, simulation states or turning points straight into a calculation-only chart and then read
// the rows built from it; the gap test stores price records and has the chart load them. The trend
// table needs CalcTrendTbl to run first, with the chart's panel kind set to 2, while the width
// rows come directly from the turning points. The placement test needs no chart, as
// PlaceAnalyzePanel works from plain rectangles. This helper makes one turning point at a bar and
// price.
TTrendData Leg(int AIdx, int APrice, bool APeak = false) {
  TTrendData d;
  d.Idx = AIdx;
  d.Price = Currency(APrice);
  d.IsPeak = APeak;
  return d;
}

// Gives each test a daily chart that calculates without drawing; tests add their own bars.
class AnalyzeTablesTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    C.CalcOnly = true;
    C.Code = QStringLiteral("7203");
    C.SetStyle(chtDay);
  }
  // N plain daily bars, all displayed.
  void Bars(int n) {
    C.Datas.assign(size_t(n), TData{});
    for (int i = 0; i < n; ++i) {
      // Dates run on by calendar day and closes rise by 1 from 100, so each bar has its own date
      // to recognise it by.
      C.Datas[size_t(i)].Dt = EncodeDate(2025, 1, 6) + i;
      C.Datas[size_t(i)].Ed = Currency(100 + i);
    }
    // The highest index and the displayed range must match the number of bars, or the tables would
    // look at the wrong ones.
    C.FCdsHigh = n - 1;
    C.SIndex = 0;
    C.EIndex = C.LastIdx = n - 1;
  }
  TChartA C{true};
};

}  // namespace

// Bars that all open below the previous close: the gap-up row shows 0.00 %
// and zero amounts everywhere, the gap-down row carries the bars.
TEST_F(AnalyzeTablesTest, NoGapUpShowsZeroPercentInEveryGapUpCell) {
  std::vector<TPriceRec> recs = DailyRecs(60);
  // Starts at 1 because the first bar has no previous close. Each open is put 5 below it, and
  // closes are left alone, so one change does not shift the next gap.
  for (size_t i = 1; i < recs.size(); ++i) recs[i].St = recs[i - 1].Ed - Currency(5);
  Write(QStringLiteral("7203"), chtDay, recs);
  C.ShowKabuka(QStringLiteral("7203"), true, true);
  ASSERT_TRUE(C.HasData());
  const TCntTable t = CntTableOf(C);
  const auto& up = t.Cells[0];
  for (int c : {1, 5, 8}) {
    EXPECT_EQ(up[size_t(c)][0], QStringLiteral("0.00 %")) << "column " << c;
  }
  EXPECT_EQ(up[3][1], QStringLiteral("0.00 %"));
  EXPECT_EQ(up[5][1], QStringLiteral("0.00 %"));
  EXPECT_EQ(up[8][1], QStringLiteral("0.00 %"));
  EXPECT_EQ(up[3][0], QStringLiteral("0"));
  EXPECT_EQ(up[0][0], QStringLiteral("上昇数"));
  const auto& down = t.Cells[1];
  EXPECT_EQ(down[0][0], QStringLiteral("下落数"));
  // 100 % although the first bar has no gap: it is not among the counted bars.
  EXPECT_EQ(down[1][0], QStringLiteral("100.00 %")) << "every counted bar gapped down";
  EXPECT_EQ(down[4][0], QStringLiteral("陽線率"));
  EXPECT_EQ(down[4][1], QStringLiteral("陰線率"));
  EXPECT_EQ(down[5][0], QStringLiteral("100.00 %")) << "each closed above its open";
}

// Holding periods: a buy period ends on the first bar in another state and
// counts that bar's buy result; the one still open at the last displayed
// bar is left out.
TEST_F(AnalyzeTablesTest, EveryBuyLostKeepsTheMaximumAtZeroAndShowsTheBiggestLoss) {
  Bars(12);
  // state: 0 1 1 0 1 1 1 0 1 1 1 1 (the last period is still open)
  const int states[12] = {0, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1};
  // Bars 1 and 2 form the first period, which ends on bar 3; bars 4 to 6 form the second, which
  // ends on bar 7. That is why the results below sit on bars 3 and 7, outside the periods
  // themselves.
  for (int i = 0; i < 12; ++i) C.Datas[size_t(i)].S().SimState = states[i];
  C.Datas[3].S().SimBuyGain = Currency(-50);
  C.Datas[3].S().SimBuyGainPct = Currency(-5);
  C.Datas[7].S().SimBuyGain = Currency(-20);
  C.Datas[7].S().SimBuyGainPct = Currency(-2);
  C.Datas[11].S().SimBuyGain = Currency(300);  // the open position: not counted
  // CalcTrendTbl fills the table only while panel 2 is the chosen one, so this has to come before
  // the call.
  StyleInis[chtDay].DspAnalyze = 2;
  C.CalcTrendTbl();
  const TTrendTable t = TrendTableOf(C);
  EXPECT_EQ(t.Cells[0][0], QStringLiteral("最小"));
  EXPECT_EQ(t.Cells[0][1], QStringLiteral("-50")) << "the biggest loss";
  EXPECT_EQ(t.Cells[0][2], QStringLiteral("-5.00 %"));
  EXPECT_EQ(t.Cells[0][3], QStringLiteral("2 日"));
  // (-50 - 20) / 2 = -35, and the lengths give (2 + 3) / 2 = 2.5 days. Had the open period
  // counted, its 300 would have turned the average positive.
  EXPECT_EQ(t.Cells[1][1], QStringLiteral("-35")) << "the average over the two closed periods";
  EXPECT_EQ(t.Cells[1][3], QStringLiteral("2.5 日"));
  EXPECT_EQ(t.Cells[2][0], QStringLiteral("最大"));
  EXPECT_EQ(t.Cells[2][1], QStringLiteral(" ")) << "no period gained: the maximum stays 0, shown blank";
  EXPECT_EQ(t.Cells[2][2], QStringLiteral("%"));
  EXPECT_EQ(t.Cells[2][3], QStringLiteral("  日"));
  EXPECT_EQ(t.Cells[0][4], QStringLiteral(" ")) << "no sell period";
}

// The same period, bars 1 and 2 with a gain of 10 on bar 3, is calculated twice. With panel 1
// chosen the maximum stays blank, and switching to 2 and calculating again gives 10, so the kind
// has to be set before the calculation.
TEST_F(AnalyzeTablesTest, TrendTableIsEmptyWhileAnotherPanelIsShown) {
  Bars(6);
  for (int i = 1; i < 3; ++i) C.Datas[size_t(i)].S().SimState = 1;
  C.Datas[3].S().SimBuyGain = Currency(10);
  StyleInis[chtDay].DspAnalyze = 1;
  C.CalcTrendTbl();
  EXPECT_EQ(TrendTableOf(C).Cells[2][1], QStringLiteral(" "));
  StyleInis[chtDay].DspAnalyze = 2;
  C.CalcTrendTbl();
  EXPECT_EQ(TrendTableOf(C).Cells[2][1], QStringLiteral("10"));
}

TEST_F(AnalyzeTablesTest, TrendWidthRowsByLegCount) {
  // Twelve turning points three bars apart reach bar 33, so 40 bars hold them all and the date
  // lookup below stays in range.
  Bars(40);
  const struct {
    const char* Name;
    int Legs;
    size_t Rows;
  } cases[] = {
      {"no legs: empty", 0, 0},
      {"one turning point: no leg, empty", 1, 0},
      {"two turning points: one row", 2, 1},
      {"three turning points: two rows", 3, 2},
      {"twelve: the last eight", 12, 8},
  };
  for (const auto& c : cases) {
    C.TrendDatas.clear();
    for (int i = 0; i < c.Legs; ++i) {
      TTrendData d;
      // Odd points are peaks at 120 + i and even ones lows at 100 - i, so legs alternate and no
      // two prices are equal.
      d.Idx = 3 * i;
      d.IsPeak = i % 2 == 1;
      d.Price = Currency(i % 2 == 1 ? 120 + i : 100 - i);
      C.TrendDatas.push_back(d);
    }
    const auto rows = TrendWidthRowsOf(C);
    ASSERT_EQ(rows.size(), c.Rows) << c.Name;
    // With no rows there may be fewer than two turning points, and the two lookups below need two.
    if (rows.empty()) continue;
    // The last row is the newest leg.
    const TTrendData& last = C.TrendDatas.back();
    const TTrendData& before = C.TrendDatas[C.TrendDatas.size() - 2];
    EXPECT_EQ(rows.back().To, FormatCurr(QStringLiteral(",0.##;; "), last.Price)) << c.Name;
    EXPECT_EQ(rows.back().From, FormatCurr(QStringLiteral(",0.##;; "), before.Price)) << c.Name;
    EXPECT_EQ(rows.back().Date, FormatBarDate(chtDay, true, C.Datas[size_t(last.Idx)].Dt)) << c.Name;
  }
}

// A row compares a turning point with the one before it: 130 - 100 = 30 over 7 - 2 = 5 bars, then
// 110 - 130 = -20 over 15 - 7 = 8 bars. Three points give two rows, oldest first.
TEST_F(AnalyzeTablesTest, TrendWidthRowsShowChangeDirectionAndBars) {
  Bars(20);
  C.TrendDatas = {Leg(2, 100), Leg(7, 130, true), Leg(15, 110)};
  const auto rows = TrendWidthRowsOf(C);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].Hendo, QStringLiteral("30"));
  EXPECT_EQ(rows[0].Honsu, QStringLiteral("↑:  5"));
  EXPECT_TRUE(rows[0].Rising) << "red";
  EXPECT_EQ(rows[1].Hendo, QStringLiteral("-20"));
  EXPECT_EQ(rows[1].Honsu, QStringLiteral("↓:  8"));
  EXPECT_FALSE(rows[1].Rising) << "blue";
}

TEST_F(AnalyzeTablesTest, TrendWidthStopsAndKeepsTheRowsSoFar) {
  Bars(20);
  for (int i = 0; i < 6; ++i) C.TrendDatas.push_back(Leg(3 * i, 100 + i));
  int asked = 0;
  // Six points would give five rows. The callback says stop on its third call, so the two rows
  // built before it are kept.
  const auto rows = TrendWidthRowsOf(C, [&] { return ++asked > 2; });
  EXPECT_EQ(rows.size(), 2u);
}

// A position whose point is (0, 0) to (5, 0) is a code for a corner; other points are taken as
// screen coordinates and pulled into the work area. The panel is 200 by 100 and the frame 8 wide,
// so code 3 gives x = 100 + 1000 - 200 - 8 = 892 and code 4 gives y = 100 + 700 - 100 - 8 = 692.
TEST(AnalyzePlace, PlacementCodesAndClamping) {
  TPanelPlace base;
  base.ChartOrigin = QPoint(300, 200);
  base.MainClientOrigin = QPoint(110, 130);
  base.MainFrame = QRect(100, 100, 1000, 700);
  base.Frame = QSize(8, 8);
  base.Panel = QSize(200, 100);
  base.WorkArea = QRect(0, 0, 1600, 1000);
  const struct {
    const char* Name;
    QPoint Pos;
    bool Maximized;
    QPoint Want;
  } cases[] = {
      {"0: the chart's top-left, one pixel up and left", {0, 0}, false, {299, 199}},
      {"1: the main client area, one pixel down", {1, 0}, false, {110, 131}},
      {"2: the main window's top-left", {2, 0}, false, {108, 100}},
      {"3: its top-right", {3, 0}, false, {100 + 1000 - 200 - 8, 100}},
      {"4: its bottom-right", {4, 0}, false, {892, 100 + 700 - 100 - 8}},
      {"5: its bottom-left", {5, 0}, false, {108, 692}},
      {"2 maximised: the frame outside the screen", {2, 0}, true, {100, 92}},
      {"7: no code, the work area's top-left", {7, 0}, false, {0, 0}},
      {"an absolute point", {400, 300}, false, {400, 300}},
      {"an absolute point off the right edge is pulled in", {1550, 300}, false, {1400, 300}},
      {"above the screen: down to its top", {50, -40}, false, {50, 0}},
  };
  for (const auto& c : cases) {
    // Each case works on a copy, so the base geometry stays the same for the next one.
    TPanelPlace p = base;
    p.Pos = c.Pos;
    p.MainMaximized = c.Maximized;
    EXPECT_EQ(PlaceAnalyzePanel(p), c.Want) << c.Name;
  }
  // With the chart's icon strip and the main window's bars known, a
  // placed corner keeps clear of them; a dragged point stays.
  base.MainBars = QRect(100, 100, 1000, 60);   // down to y 159
  // The strip covers x 320 to 999, so a panel at x 110, ending at 309, passes to its left and only
  // has to clear the main bars.
  base.ChartIcons = QRect(320, 200, 680, 22);  // down to y 221
  // Code 3 shows why both obstacles count: from y 100 the panel drops to 160 below the bars, where
  // it would span 160 to 259 and cover the icons at 200 to 221, so it goes on to 222. A dragged
  // point is not moved for either.
  const struct {
    const char* Name;
    QPoint Pos;
    QPoint Want;
  } clear[] = {
      {"0: below the chart's icons", {0, 0}, {299, 222}},
      {"1: below the main bars, left of the icons", {1, 0}, {110, 160}},
      {"2: the same from the frame's corner", {2, 0}, {108, 160}},
      {"3: below the main bars and the icons", {3, 0}, {892, 222}},
      {"5: the bottom corner touches neither", {5, 0}, {108, 692}},
      {"a dragged point over the icons stays", {400, 205}, {400, 205}},
  };
  for (const auto& c : clear) {
    TPanelPlace p = base;
    p.Pos = c.Pos;
    EXPECT_EQ(PlaceAnalyzePanel(p), c.Want) << c.Name;
  }
}
