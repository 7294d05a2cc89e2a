// The indicator pass of a thumbnail chart as a whole (CalcIndexs): which rows
// take part, the shown range's extremes, the chart kinds without a time axis,
// the items' gates, the pass' rings, and what a failing step leaves.

#include <algorithm>
#include <cmath>
#include <vector>

#include "ThumbFixture.h"
#include "datastore/chartshared/ChartPens.h"
#include "thumbnails/ThumbPass.h"

namespace {

class ThumbPassTest : public ThumbFixture {
 protected:
  void SetUp() override {
    ThumbFixture::SetUp();
    C.Loaded();
    Param().ComboIndex = -1;
  }
  // Rows from closes (open = close, high = close + 1, low = close - 1,
  // volume 5); the last Shown rows are shown.
  void SetRows(const std::vector<double>& closes, int shown) {
    C.FDatas.assign(closes.size(), TDataRowB{});
    for (size_t i = 0; i < closes.size(); ++i) {
      TDataRowB& r = C.FDatas[i];
      r.Dt = 45000 + int(i);
      r.Ed = r.St = Currency(closes[i]);
      r.Hi = Currency(closes[i] + 1);
      r.Lo = Currency(closes[i] - 1);
      r.Dk = closes[i] > 0 ? Currency(5) : Currency();
    }
    C.FLastIndex = int(closes.size()) - 1;
    Param().ComboVal = shown;
  }
  TChartB C;
};

TEST_F(ThumbPassTest, AZeroCloseStopsItsRowAndTheNext) {
  SetRows({100, 110, 0, 130, 140, 150}, 6);
  Item(chiAv1);
  Param().Ave1 = 3;
  Param().Av1Md = 1;
  C.CalcIndexs();
  const std::vector<Currency> av1 = {Currency(), Currency(105), Currency(), Currency(), Currency(135), Currency(142.5)};
  for (size_t i = 0; i < av1.size(); ++i) EXPECT_EQ(C.FDatas[i].Av1, av1[i]) << "row " << i;
  // The adaptive average runs without an item but under the same gate.
  EXPECT_EQ(C.FDatas[2].Kama, Currency());
  EXPECT_EQ(C.FDatas[3].Kama, Currency());
  EXPECT_EQ(C.FDatas[4].Kama, Currency(140));
}

TEST_F(ThumbPassTest, EqualHighsAndLowsLetTheLaterShownBarWin) {
  SetRows({49, 11, 11, 10, 10}, 4);  // row 0, the highest, is not shown
  C.FDatas[1].Lo = C.FDatas[4].Lo = Currency(2);
  C.CalcIndexs();
  EXPECT_EQ(C.FStartIndex, 1);
  EXPECT_EQ(C.FHiIndex, 2);
  EXPECT_EQ(C.FLoIndex, 4);
  EXPECT_TRUE(C.FHasDk);
}

TEST_F(ThumbPassTest, ASingleBarIsBothExtremesAndHasNoAverage) {
  SetRows({100}, 1);
  Item(chiAv1);
  Param().Ave1 = 1;
  Param().Av1Md = 1;
  C.CalcIndexs();
  EXPECT_EQ(C.FHiIndex, 0);
  EXPECT_EQ(C.FLoIndex, 0);
  EXPECT_EQ(C.FDatas[0].Av1, Currency());
  EXPECT_EQ(C.FSrKabu->Count(), 1);
}

TEST_F(ThumbPassTest, ChartsWithoutATimeAxisComputeNoTimeSeries) {
  const struct {
    const char* Name;
    TChtItem Kind;
  } cases[] = {{"Renko", chiRenko}, {"Kagi", chiKagi}, {"PointAndFigure", chiPF}, {"InverseWatch", chiAnWt}};
  for (const auto& c : cases) {
    Item(chiCandle, false);
    Item(c.Kind);
    Item(chiAv1);
    Param().Ave1 = 2;
    Param().Av1Md = 1;
    Param().AveK1 = 2;
    SetRows({100, 101, 102, 103, 104, 105}, 6);
    C.CalcIndexs();
    for (const TDataRowB& r : C.FDatas) {
      EXPECT_EQ(r.Av1, Currency()) << c.Name;
      EXPECT_EQ(r.Kama, Currency()) << c.Name;
      EXPECT_EQ(r.AvK1, Currency()) << c.Name;
    }
    EXPECT_FALSE(C.FSrLinesA[0]->Active) << c.Name;
    EXPECT_EQ(C.FSrLinesA[0]->Count(), 0) << c.Name;
    EXPECT_FALSE(C.FSrKabu->Active) << c.Name;
    Item(c.Kind, false);
  }
}

TEST_F(ThumbPassTest, TheOwnSeriesOfEachChartKind) {
  Item(chiCandle, false);
  SetRows({100, 101}, 2);
  Item(chiRenko);
  C.CalcIndexs();
  EXPECT_TRUE(C.FSrRenko->Active);
  EXPECT_FALSE(C.FSrKagi->Active);
  Item(chiRenko, false);
  Item(chiKagi);
  C.CalcIndexs();
  EXPECT_TRUE(C.FSrKagi->Active);
  EXPECT_EQ(C.FSrKagi->SeriesColor, C.BackColor);
  EXPECT_EQ(C.FSrKagi->LinePen.Color, LinePens[353].Color);
  Item(chiKagi, false);
  Item(chiPF);
  C.CalcIndexs();
  EXPECT_TRUE(C.FSrItems[124]->Active);
  EXPECT_TRUE(C.FSrItems[125]->Active);
  EXPECT_FALSE(C.FSrItems[117]->Active);
  Item(chiPF, false);
  Item(chiAnWt);
  C.CalcIndexs();
  EXPECT_TRUE(C.FSrItems[117]->Active);
  EXPECT_FALSE(C.FSrItems[124]->Active);
}

TEST_F(ThumbPassTest, ItemsThatAreOffLeaveTheirSlotsZero) {
  SetRows({100, 101, 102, 103, 104, 105, 106}, 7);
  Param().Ave1 = Param().Ave2 = Param().Ave3 = 2;
  Param().AveA = Param().AveB = Param().AveC = 2;
  Param().Ave4 = 2;
  // What an earlier run left must go as well.
  for (TDataRowB& r : C.FDatas) {
    r.Av1 = r.AvA = r.Av4 = r.Macd = r.Obv = Currency(7);
    r.AvZ = 3;
    r.Gmma[1][2] = Currency(7);
    r.CanAv[4].CaDif = Currency(7);
  }
  C.CalcIndexs();
  for (const TDataRowB& r : C.FDatas) {
    EXPECT_EQ(r.Av1, Currency());
    EXPECT_EQ(r.Av2, Currency());
    EXPECT_EQ(r.AvA, Currency());
    EXPECT_EQ(r.Av4, Currency());
    EXPECT_EQ(r.Av5, Currency());
    EXPECT_EQ(r.Av1Hi, Currency());
    EXPECT_EQ(r.AvZ, 0);
    EXPECT_EQ(r.Gmma[1][2], Currency());
    EXPECT_EQ(r.Macd, Currency());
    EXPECT_EQ(r.Obv, Currency());
    EXPECT_EQ(r.CanAv[4].CaDif, Currency());
  }
}

TEST_F(ThumbPassTest, NoRowsLeavesTheSeriesAlone) {
  C.FSrLinesA[0]->AddXY(1, 1);
  C.FSrLinesA[0]->Active = true;
  C.FDatas.clear();
  C.FLastIndex = -1;
  C.CalcIndexs();
  EXPECT_EQ(C.FSrLinesA[0]->Count(), 1);
  EXPECT_TRUE(C.FSrLinesA[0]->Active);
}

TEST_F(ThumbPassTest, AFailingStepIsReportedOnceAndTheBarsStay) {
  // A damaged history row: a close no money arithmetic can triple.
  C.FCd = QStringLiteral("7203");
  SetRows({100, 5e14, 100, 101, 0, 103}, 4);
  C.FDatas[1].Hi = C.FDatas[1].Lo = C.FDatas[1].Ed;
  Item(chiAv1);
  Item(chiAv4);
  Param().Ave1 = 2;
  Param().Av1Md = 1;
  Param().Ave4 = 1;
  Param().Ave4D = 2;
  C.CalcIndexs();
  const QString log = ErrorLog();
  EXPECT_EQ(log.count(QStringLiteral("TChartB.CalcAverages")), 1) << qPrintable(log);
  EXPECT_TRUE(log.contains(C.FCd));
  EXPECT_TRUE(Errors.isEmpty()) << "no message box";
  // The bars stay, every indicator series is empty and no slot is half set.
  EXPECT_TRUE(C.FSrKabu->Active);
  // One price point per shown bar; the bar without a close at the last one.
  ASSERT_EQ(C.FSrKabu->Count(), 4);
  EXPECT_EQ(C.FSrKabu->YValues.Value(2), 101);
  for (int i = 0; i < C.SeriesCount(); ++i) {
    if (C.Series(i) == C.FSrKabu) continue;
    EXPECT_EQ(C.Series(i)->Count(), 0) << "series " << i;
    EXPECT_FALSE(C.Series(i)->Active) << "series " << i;
  }
  for (const TDataRowB& r : C.FDatas) {
    EXPECT_EQ(r.Av1, Currency());
    EXPECT_EQ(r.Kama, Currency());
  }
  EXPECT_EQ(C.FHiIndex, 5);
  // Shown highs up to 104, lows from 99: 5 % of 5 on each side.
  EXPECT_DOUBLE_EQ(C.RightAxis()->Maximum(), 104.25);
  EXPECT_DOUBLE_EQ(C.RightAxis()->Minimum(), 98.75);
}

TEST(ThumbPassRings, APeriodBeyondTheRingNeverFills) {
  const struct {
    const char* Name;
    int N;
    bool Fills;
  } cases[] = {{"FullRing", ThumbRingSize, true}, {"OneTooMany", ThumbRingSize + 1, false}, {"Zero", 0, false}};
  for (const auto& c : cases) {
    TThumbRing ave, sum, wma, h, l, x, rh, rl;
    Currency a, s, w, hi, lo, rhi, rlo;
    int rank = 0;
    bool anyA = false, anyS = false, anyW = false, anyHL = false;
    for (int i = 1; i <= 2 * ThumbRingSize + 5; ++i) {
      const Currency v(i);
      anyA |= ThumbRingAve(ave, c.N, v, a);
      anyS |= ThumbRingSum(sum, c.N, v, s);
      anyW |= ThumbRingWma(wma, c.N, v, w);
      anyHL |= ThumbRingHL(h, l, c.N, v, v, hi, lo);
      rank = std::max(rank, ThumbRingRankHL(x, rh, rl, c.N, v, v, v, rhi, rlo));
    }
    EXPECT_EQ(anyA, c.Fills) << c.Name;
    EXPECT_EQ(anyS, c.Fills) << c.Name;
    EXPECT_EQ(anyW, c.Fills) << c.Name;
    EXPECT_EQ(anyHL, c.Fills) << c.Name;
    EXPECT_EQ(rank > 0, c.Fills) << c.Name;
    if (!c.Fills) {
      EXPECT_EQ(a, Currency()) << c.Name;
      EXPECT_EQ(s, Currency()) << c.Name;
      EXPECT_EQ(hi, Currency()) << c.Name;
      EXPECT_EQ(ave.V[0], Currency()) << c.Name << ": nothing written";
    } else {
      // The last 201 of 1..407 average to 307.
      EXPECT_EQ(a, Currency(307)) << c.Name;
      EXPECT_EQ(hi, Currency(2 * ThumbRingSize + 5)) << c.Name;
      EXPECT_EQ(lo, Currency(ThumbRingSize + 6)) << c.Name;
    }
  }
}

TEST_F(ThumbPassTest, BollingerMacdAndRsiFillThePriceAndBothLowerPanes) {
  std::vector<double> closes;
  for (int i = 0; i < 120; ++i) closes.push_back(1000 + 40 * std::sin(i / 6.0) + 8 * (i % 3));
  SetRows(closes, 80);
  Item(chiBoA);
  Item(chiMACD);
  Item(chiRSI2);  // the item whose pane takes its range from the lines
  TChartParam& p = Param();
  p.BoriA1 = 25;
  p.Macd1 = 12;
  p.Macd2 = 26;
  p.Macd3 = 9;
  p.Rsi1 = 14;
  p.RsiD0 = 0;
  C.CalcIndexs();
  EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QStringLiteral("; ")).toStdString();
  // The Bollinger mid and bands on the price pane.
  for (int s : {35, 38, 41}) EXPECT_EQ(C.FSrItems[size_t(s)]->Count(), 80) << "series " << s;
  EXPECT_GT(C.FSrItems[35]->MinYValue(), C.FSrItems[38]->MaxYValue() - 200);
  // MACD and its signal in percent, with the pane's range around them.
  TChartSeries* macd = C.FSrItems[58];
  TChartSeries* sig = C.FSrItems[59];
  ASSERT_EQ(macd->Count(), 80);
  ASSERT_EQ(sig->Count(), 80);
  EXPECT_LT(macd->MinYValue(), 0);
  EXPECT_GT(macd->MaxYValue(), 0);
  EXPECT_LE(C.FAxMACD->Minimum(), std::min(macd->MinYValue(), sig->MinYValue()));
  EXPECT_GE(C.FAxMACD->Maximum(), std::max(macd->MaxYValue(), sig->MaxYValue()));
  // The RSI lines between 0 and 100 on their own pane.
  TChartSeries* rsi = C.FSrItems[65];
  ASSERT_EQ(rsi->Count(), 80);
  EXPECT_GT(rsi->MinYValue(), 0);
  EXPECT_LT(rsi->MaxYValue(), 100);
  EXPECT_LE(C.FAxRSI->Minimum(), rsi->MinYValue());
  EXPECT_GE(C.FAxRSI->Maximum(), rsi->MaxYValue());
  EXPECT_TRUE(C.FAxMACD->Visible);
  EXPECT_TRUE(C.FAxRSI->Visible);
}

}  // namespace
