// Exit lines of the simulated positions and the signal rows pane on the
// fixture chart (bars 10..29 shown, prices 50..150 over the upper 60 %):
// where the lines start and end, the arrowheads, the trailing stop bar by
// bar, and the rows' stretches, marks, separators and mark list.

#include "PaintFixture.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

class ExitLinesTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    Painting = std::make_unique<TChartPainting>(Chart, &Host);
  }
  // A long position opened at bar AFrom and held to bar ATo, its exit
  // level of slot ALevel at AValue on every bar.
  void Hold(int AFrom, int ATo, TSimKtLevel ALevel, double AValue) {
    for (int i = AFrom; i <= ATo; ++i) {
      TData& b = Chart.Datas[size_t(i)];
      b.S().SimEntryIdx = AFrom;
      b.S().SimEntryPrice = Currency(100 + AFrom);
      b.S().SimKtLevels[ALevel] = Currency(AValue);
    }
    Chart.Datas[size_t(AFrom)].S().SimSide = 1;
  }
  int X(int ABar) const { return Chart.GetXPos(ABar - Chart.SIndex); }
  int Y(double APrice) const { return Chart.GetYPos(APrice); }

  std::unique_ptr<TChartPainting> Painting;
};

TEST_F(ExitLinesTest, StopLineOfAPositionOpenAtTheLastBar) {
  Show(chiKt1);
  Hold(20, 29, klLongStop, 110);
  Paint();
  const TColor pen = LinePens[142].Color;  // the sell side closes a long
  EXPECT_EQ(At(X(20), Y(110)), pen) << "the dot at the entry bar";
  EXPECT_EQ(At((X(20) + X(29)) / 2, Y(110)), pen) << "the line across the position";
  // The arrowhead on the last priced bar: 6 px long, 3 px either side.
  EXPECT_EQ(At(X(29) - 5, Y(110) + 2), pen);
  EXPECT_EQ(At(X(29) - 5, Y(110) - 2), pen);
  EXPECT_NE(At(X(29) + 2, Y(110)), pen) << "nothing right of the bar";
  EXPECT_NE(At(X(20) - 4, Y(110)), pen) << "nothing left of the entry bar";
}

TEST_F(ExitLinesTest, TrailingStopFollowsItsLevelAndEndsShortOfTheExit) {
  Show(chiKt3);
  Choose(smKt3u);
  Hold(20, 25, klLongTrail, 110);
  for (int i = 23; i <= 25; ++i) Chart.Datas[size_t(i)].S().SimKtLevels[klLongTrail] = Currency(112);
  Chart.Datas[25].S().SimFlags[smKt3u] = true;
  Paint();
  const TColor pen = LinePens[142].Color;
  EXPECT_EQ(At((X(20) + X(21)) / 2, Y(110)), pen) << "the first stretch at 110";
  EXPECT_EQ(At((X(23) + X(24)) / 2, Y(112)), pen) << "then at 112";
  EXPECT_EQ(At(X(25) - 4, Y(112) + 1), pen) << "the arrowhead at the exit bar";
  EXPECT_NE(At((X(23) + X(24)) / 2, Y(110)), pen);
  EXPECT_NE(At(X(27), Y(112)), pen) << "nothing after the exit";
}

TEST_F(ExitLinesTest, NoLineWithoutAnEntryPriceOrItem) {
  Hold(20, 29, klLongStop, 110);
  Paint();
  EXPECT_NE(At((X(20) + X(29)) / 2, Y(110)), LinePens[142].Color) << "item not shown";
  Show(chiKt1);
  for (TData& b : Chart.Datas) b.S().SimEntryPrice = Currency();
  Paint();
  EXPECT_NE(At((X(20) + X(29)) / 2, Y(110)), LinePens[142].Color) << "no position";
}

TEST_F(ExitLinesTest, SignalRowsShowStatesMarksAndSeparators) {
  Show(chiMarks);
  // The rows pane between the price pane and a narrowed volume pane.
  Chart.FAxisDeki->StartPosition = 90;
  TChartAxis* pane = Chart.AddCustomAxis();
  pane->StartPosition = 62;
  pane->EndPosition = 88;
  Chart.FAxis(chiMarks) = pane;
  Chart.UpdateLayout();
  TSimItems marks;
  // Rows in signal order: MACD, RSI, stochastics (which stays 0).
  marks.Include(smRs1k);
  marks.Include(smMa1k);
  marks.Include(smSt1k);
  Chart.GetItemSets().SimMarks = marks;
  Choose(smRs1k);
  Choose(smRs1u);
  // RSI: a buy run from bar 15, a sell run from bar 23; MACD buys from 12.
  for (int i = 10; i < 30; ++i) {
    TData& b = Chart.Datas[size_t(i)];
    b.S().SimRuns[smRs1k] = i < 15 ? 0 : i < 23 ? i - 14 : -(i - 22);
    b.S().SimRuns[smMa1k] = i < 12 ? 0 : i - 11;
  }
  Chart.Datas[15].S().SimFlags[smRs1k] = true;
  Chart.Datas[23].S().SimFlags[smRs1u] = true;
  Chart.Datas[12].S().SimFlags[smMa1k] = true;
  Chart.CursorIdx = 27;
  std::vector<TPaintText> texts;
  Painting->TextLog = &texts;
  Paint();

  ASSERT_EQ(Chart.MarkItems.size(), 3u);
  const int textH = Painting->GetTextH();
  const int top = std::min(pane->IStartPos(), pane->IEndPos());
  const TSimItem sims[] = {smMa1k, smRs1k, smSt1k};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(Chart.MarkItems[size_t(r)].Sim, sims[r]);
    EXPECT_EQ(Chart.MarkItems[size_t(r)].Y, top + r * (textH + 2));
    EXPECT_FALSE(Chart.MarkItems[size_t(r)].Name.isEmpty());
  }
  EXPECT_EQ(Chart.MarkItems[0].Value, 18) << "the state of the last priced bar";
  EXPECT_EQ(Chart.MarkItems[1].Value, -7);
  EXPECT_EQ(Chart.MarkItems[2].Value, 0);

  const int mid1 = top + (textH + 2) + (textH + 2) / 2, mid2 = top + 2 * (textH + 2) + (textH + 2) / 2;
  const TColor buy = Chart.GetClKaiB(), sell = Chart.GetClUriB();
  EXPECT_EQ(At((X(18) + X(19)) / 2, mid1), buy) << "the buy stretch";
  EXPECT_EQ(At((X(26) + X(27)) / 2, mid1), sell) << "the sell stretch";
  EXPECT_NE(At((X(12) + X(13)) / 2, mid1), buy) << "before the first fire";
  for (int i : {12, 20, 28}) {
    EXPECT_NE(At(X(i) + 2, mid2), buy) << "a row that stays 0 has no band";
    EXPECT_NE(At(X(i) + 2, mid2), sell);
  }
  // Separators under the first two rows only.
  EXPECT_EQ(At(X(14) + 3, top + textH + 2), Chart.GridColor);
  EXPECT_EQ(At(X(14) + 3, top + 2 * (textH + 2)), Chart.GridColor);
  EXPECT_NE(At(X(14) + 3, top + 3 * (textH + 2)), Chart.GridColor);
  // The cursor bar's states beside the chart.
  const int right = Chart.ChartRect().right() + 4;
  int states = 0;
  for (const TPaintText& t : texts)
    if (t.At.x() == right && t.At.y() == top + textH + 3 && t.Text == FormatTrend(-5, 4)) ++states;
  EXPECT_GE(states, 1) << "the RSI row's state at the cursor bar";
}

}  // namespace
