// The last paintings under the axes: the linked bar range, the
// inverse-watch zone grid and the side charts' separators.

#include <gtest/gtest.h>

#include "PaintFixture.h"
#include "datastore/chartshared/ColorPresets.h"

namespace {

class SideCharts : public PaintTest {
 protected:
  // The preset's second colour: the panel around the chart.
  TColor PanelColor() {
    TColor a = 0, b = 0, x = 0;
    GetBkPreset(Chart.StyleIni(), Chart.GetBkColorNo(), a, b, x);
    return b;
  }
  // A renko chart over the left fifth, the bars right of it.
  TChartAxis* ShowRenko() {
    TChartAxis* renko = Chart.AddCustomAxis(true);
    renko->StartPosition = 0;
    renko->EndPosition = 20;
    renko->Visible = false;
    Chart.FAxis(chiRenko) = renko;
    Chart.SideAxes = {Chart.BottomAxis(), renko};
    Chart.BottomAxis()->StartPosition = 22;
    ShowOnly({chiRenko});
    return renko;
  }
  const TPaintText* Find(const std::vector<TPaintText>& ALog, const QString& AText) {
    for (const TPaintText& t : ALog)
      if (t.Text == AText) return &t;
    return nullptr;
  }
};

TEST_F(SideCharts, TheLinkedRangeIsHighlightedAndMovesTheCursor) {
  StyleInis[chtDay].CandleAria = 1;
  Chart.LinkIdxS = 15;
  Chart.LinkIdxE = 16;
  TChartPainting painting(Chart, &Host);
  Paint();
  // Under the bars, clear of the legend rows above and the notice below;
  // beside the bars' centres, where the date separators may run.
  const int y = Chart.GetYPos(75);
  const auto x = [&](int ABar) { return Chart.GetXPos(ABar - Chart.SIndex) + 2; };
  // Bar 16: the cursor column comes to bar 15.
  EXPECT_EQ(At(x(16), y), PanelColor());
  EXPECT_NE(At(x(19), y), PanelColor());
  EXPECT_EQ(Chart.CursorIdx, 15) << "a linked week before the newest one takes the cursor";

  // Within the newest week the cursor goes to the last priced bar.
  Chart.LinkIdxS = Chart.LinkIdxE = 28;
  Paint();
  EXPECT_EQ(Chart.CursorIdx, Chart.LastIdx);

  // A chart with the focus shows no highlight.
  Host.Focus = true;
  Chart.LinkIdxS = 15;
  Chart.LinkIdxE = 16;
  Chart.CursorIdx = 29;
  Paint();
  EXPECT_NE(At(x(16), y), PanelColor());
  EXPECT_EQ(Chart.CursorIdx, 29);
}

TEST_F(SideCharts, InverseWatchCellsAndTheirNumbers) {
  TChartAxis* axis = Chart.AddCustomAxis(true);
  axis->StartPosition = 5;
  axis->EndPosition = 30;
  axis->SetMinMax(0, 10);
  axis->Visible = false;
  Chart.FAxis(chiAnWt) = axis;
  auto* s = Chart.AddSeries<TLineSeries>();
  s->SetCustomHorizAxis(axis);
  Chart.FLineSrAnWt = s;
  Chart.IndicatorContext().AnWtEdMin = Currency(60);
  Chart.IndicatorContext().AnWtEdMax = Currency(140);
  Chart.GetSimThs().SimAWt1k = 25;
  Chart.GetSimThs().SimAWt1u = 75;
  Chart.GetParam().AnWtPk = 3;
  Chart.GetParam().AnWtPu = 5;
  Chart.UpdateLayout();
  TChartPainting painting(Chart, &Host);
  std::vector<TPaintText> log;
  painting.TextLog = &log;
  Paint();
  const int x1 = axis->IStartPos(), x2 = axis->IEndPos();
  const int y1 = s->CalcYPosValue(60), y2 = s->CalcYPosValue(140);
  // Cell 3 (right, middle) in the buy colours, cell 5 (middle, top) in the sell colours.
  EXPECT_EQ(At(x2 - 2, (y1 + y2) / 2), Chart.GetClKaiB());
  EXPECT_EQ(At((x1 + x2) / 2, y2 + 3), Chart.GetClUriB());
  const TPaintText* zero = Find(log, QStringLiteral("0"));
  const TPaintText* two = Find(log, QStringLiteral("2"));
  const TPaintText* five = Find(log, QStringLiteral("5"));
  ASSERT_TRUE(zero && two && five);
  EXPECT_EQ(zero->At.x() + Chart.Canvas().TextWidth(QStringLiteral("0")), x1) << "0 stands left of the grid";
  EXPECT_EQ(zero->At.y(), y1 + 2);
  EXPECT_EQ(two->At.x(), x2 + 2);
  EXPECT_EQ(five->At.y(), y2 - Chart.Canvas().TextHeight(QStringLiteral("0")) - 1);
}

TEST_F(SideCharts, SeparatorsCaptionsAndTheMovableBoundary) {
  TChartPainting painting(Chart, &Host);
  Paint();
  EXPECT_EQ(painting.SideChartX, -1) << "no movable side chart";

  TChartAxis* renko = ShowRenko();
  std::vector<TPaintText> log;
  painting.TextLog = &log;
  Paint();
  EXPECT_EQ(painting.SideChartX, Chart.GetSideGapX(renko));
  const int n = int(std::count_if(log.begin(), log.end(), [](const TPaintText& t) { return t.Text == "Renko"; }));
  EXPECT_EQ(n, 2) << "the caption is written again over the grid";

  struct TCase {
    TChartStyle Style;
    int PtCan3;
    const char* Caption;
  } cases[] = {{chtFun, 0, "Days"}, {chtFun, 1, "Half days"}, {chtDay, 1, "Weeks"}, {chtWeek, 0, "Months"},
               {chtMon, 0, "Years"}};
  for (const TCase& k : cases) {
    Chart.Style = k.Style;
    Chart.GetParam().PtCan3 = k.PtCan3;
    EXPECT_EQ(painting.ParentChartCaption(), QString::fromLatin1(k.Caption));
  }
}

TEST_F(SideCharts, TheSplitterCursorWidensTheSplittersSeparator) {
  TChartAxis* renko = ShowRenko();
  Chart.GridColor = clFuchsia;
  TChartPainting painting(Chart, &Host);
  const int y = (Chart.FAxisDeki->IStartPos() + Chart.FAxisDeki->IEndPos()) / 2;
  struct TCase {
    const char* Name;
    bool Cursor, OnSplitter, Wide;
  } cases[] = {{"no splitter cursor", false, true, false},
               {"the cursor over another splitter", true, false, false},
               {"the cursor over this chart's splitter", true, true, true}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    Host.Splitter = k.Cursor;
    Chart.SideSplitL = k.OnSplitter ? renko : nullptr;
    Paint();
    const int x = Chart.GetSideGapX(renko);
    EXPECT_EQ(At(x, y), TColor(clFuchsia));
    EXPECT_EQ(At(x - 1, y) == clFuchsia && At(x + 1, y) == clFuchsia, k.Wide);
    EXPECT_NE(At(x - 2, y), TColor(clFuchsia));
    EXPECT_NE(At(x + 2, y), TColor(clFuchsia));
  }
}

}  // namespace
