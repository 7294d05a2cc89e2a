// The overlays under the series and the chart's own candles: rising and
// falling candles in their colours, the last-price tag, and what a dragged
// splitter holds back.

#include <algorithm>

#include "PaintFixture.h"
#include "datastore/chartshared/CandleDrawing.h"

namespace {

// Paints the fixture chart with chosen data, then checks pixels, logged texts and the numbered
// steps the painting went through. TStepPainting notes each step number before handing it to the
// base class, so a test can tell a skipped stage from one that ran but drew nothing.
// SeriesOverlaysTest prepares the candles and finds their rows on screen. A painting is
// constructed on the chart and host first, because Paint() takes no painting as an argument; the
// pivot and element tests also call drawing methods directly.
class TStepPainting : public TChartPainting {
 public:
  using TChartPainting::TChartPainting;
  void Step(int AStep) override {
    Steps.push_back(AStep);
    TChartPainting::Step(AStep);
  }
  // Steps is not cleared between paints, so a negative answer speaks for a single Paint() only on
  // a freshly constructed painting.
  bool Stepped(int AStep) const { return std::find(Steps.begin(), Steps.end(), AStep) != Steps.end(); }
  std::vector<int> Steps;
};

class SeriesOverlaysTest : public PaintTest {
 protected:
  void SetUp() override {
    PaintTest::SetUp();
    // Red and blue candles: the default preset outlines both in black.
    StyleInis[size_t(Chart.Style)].CandleNo = 2;
    // The price series as the chart's construction makes it.
    Chart.FArrowKabuka->ArrowHeight = 1;
    Chart.FArrowKabuka->ArrowWidth = 1;
    Chart.FArrowKabuka->Pointer.Pen.Visible = false;
    // Bars 15 and 16 fall: open above close.
    for (int i : {15, 16}) {
      TData& b = Chart.Datas[size_t(i)];
      // Only St and Hi are raised and Ed stays, so the body is 2 high with a wick of 4 above it: a
      // close of 115 would give an open of 117 and a high of 121.
      b.St = b.Ed + Currency(2);
      b.Hi = b.Ed + Currency(6);
    }
  }
  // Pixels of colour Col on row Y around bar I's column.
  int CountAround(int I, int Y, TColor Col) const {
    // GetXPos counts from the first displayed bar, so the absolute index is reduced by SIndex.
    const int x = Chart.GetXPos(I - Chart.SIndex);
    int n = 0;
    for (int dx = -14; dx <= 14; ++dx) n += At(x + dx, Y) == Col;
    return n;
  }
  // The row through the middle of bar I's body and one through its upper wick.
  int BodyRow(int I) const {
    const TData& b = Chart.Datas[size_t(I)];
    // Averaging the two pixel rows gives the same result whichever of open and close is higher, so
    // rising and falling bars share it.
    return (Chart.GetYPos(b.St.ToDouble()) + Chart.GetYPos(b.Ed.ToDouble())) / 2;
  }
  int WickRow(int I) const { return Chart.GetYPos(Chart.Datas[size_t(I)].Hi.ToDouble()) + 2; }
};

TEST_F(SeriesOverlaysTest, RisingAndFallingCandlesTakeTheirColours) {
  TStepPainting painting(Chart, &Host);
  Paint();
  const TColor up = MarkUpPen, dn = MarkDnPen;
  // With equal pens the checks for the other colour could not tell the two directions apart.
  ASSERT_NE(up, dn);
  struct TCase {
    const char* Name;
    int Bar;
    bool Up;
  } cases[] = {{"a rising bar", 12, true},
               {"a falling bar", 15, false},
               {"the next falling bar", 16, false},
               {"the last bar rises", 29, true}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    const TColor mine = k.Up ? up : dn, other = k.Up ? dn : up;
    EXPECT_GE(CountAround(k.Bar, BodyRow(k.Bar), mine), 2) << "the body's outline";
    EXPECT_GE(CountAround(k.Bar, WickRow(k.Bar), mine), 1) << "the wick";
    EXPECT_EQ(CountAround(k.Bar, BodyRow(k.Bar), other), 0);
  }
  EXPECT_TRUE(painting.Stepped(1820));
  EXPECT_TRUE(painting.Stepped(1850)) << "the overlay invocation follows";
}

TEST_F(SeriesOverlaysTest, ABarWithoutACloseDrawsNoCandle) {
  Chart.Datas[20].Ed = Currency();
  TStepPainting painting(Chart, &Host);
  Paint();
  const int x = Chart.GetXPos(20 - Chart.SIndex);
  for (int y = Chart.GetYPos(125); y <= Chart.GetYPos(115); ++y) {
    EXPECT_NE(At(x, y), MarkUpPen) << y;
    EXPECT_NE(At(x, y), MarkDnPen) << y;
  }
}

TEST_F(SeriesOverlaysTest, LastPriceTagAndWhatASplitterHoldsBack) {
  Chart.SetDspEd(true);
  std::vector<TPaintText> texts;
  const auto tagged = [&texts] {
    return std::any_of(texts.begin(), texts.end(), [](const TPaintText& t) { return t.Text == "  129 "; });
  };
  {
    TStepPainting painting(Chart, &Host);
    painting.TextLog = &texts;
    Paint();
    EXPECT_TRUE(tagged()) << "the last close, prefixed on a wide chart";
  }
  {
    SCOPED_TRACE("splitter cursor: no tags, the candles and the overlay invocation still run");
    // Without this the tag from the first paint would still be found.
    texts.clear();
    Host.Splitter = true;
    TStepPainting painting(Chart, &Host);
    painting.TextLog = &texts;
    Paint();
    EXPECT_FALSE(tagged());
    EXPECT_FALSE(painting.Stepped(1820));
    EXPECT_TRUE(painting.Stepped(1850));
    EXPECT_GE(CountAround(29, BodyRow(29), MarkUpPen), 2);
  }
  {
    SCOPED_TRACE("a splitter being dragged: the handler stops at its first step");
    Host.Splitter = false;
    Host.Mode = 6;
    TStepPainting painting(Chart, &Host);
    Paint();
    EXPECT_TRUE(painting.Stepped(1810));
    EXPECT_FALSE(painting.Stepped(1850));
    EXPECT_EQ(CountAround(29, BodyRow(29), MarkUpPen), 0);
  }
}

}  // namespace

namespace {

TEST_F(SeriesOverlaysTest, LastLevelsOfTheRenkoPaneTwoBricksBack) {
  TChartA& c = Chart;
  TChartParam& p = c.GetParam();
  p.RenkoR = false;
  p.RenkoW = Currency(3);
  p.RenkoD = true;
  TChartAxis*& pane = c.FAxis(chiRenkC);
  pane = c.AddCustomAxis();
  pane->StartPosition = 62;
  pane->EndPosition = 100;
  pane->SetMinMax(100, 140);
  Show(chiRenkC);
  // With a brick of 3 the reversal lies 2 * 3 = 6 from the level: 120 - 6 = 114 for the positive
  // state, 120 + 6 = 126 for the negative one. All of them fit the pane's range of 100 to 140.
  struct TCase {
    const char* Name;
    int State;
    const char* Level;
    const char* Reversal;
  } cases[] = {{"rising: the reversal two bricks below", 2, " 120 ", " 114 "},
               {"falling: two bricks above", -1, " 120 ", " 126 "}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    c.Datas[29].X().RenkoEd = Currency(120);
    c.Datas[29].X().RenkoCnt = k.State;
    // A new log for each case, since both expect the level 120 and an old entry would satisfy the
    // second.
    std::vector<TPaintText> texts;
    TStepPainting painting(Chart, &Host);
    painting.TextLog = &texts;
    Paint();
    const auto wrote = [&texts](const char* t) {
      return std::any_of(texts.begin(), texts.end(), [t](const TPaintText& x) { return x.Text == t; });
    };
    EXPECT_TRUE(wrote(k.Level));
    EXPECT_TRUE(wrote(k.Reversal));
  }
}

TEST_F(SeriesOverlaysTest, CursorLineFollowsThePointerInLineMode) {
  LinePens[209] = TLinePen{psSolid, 1, 0x00A0A0};
  Chart.SetValueHLine(2);
  Chart.SetValueTips(-1);  // no panel over the column
  Host.PointerKnown = true;
  const QRect r = Chart.ChartRect();
  Host.Pointer = QPoint(r.left() + 301, r.top() + 40);
  TStepPainting painting(Chart, &Host);
  Paint();
  // Sampled near the bottom, while the pointer is 40 below the top, so a match means the line runs
  // down the column and is not just a mark at the pointer.
  EXPECT_EQ(At(r.left() + 301, r.bottom() - 20), LinePens[209].Color) << "at the pointer's column";
  EXPECT_NE(At(Chart.GetXPos(Chart.CursorIdx - Chart.SIndex), r.bottom() - 20), LinePens[209].Color)
      << "not at the cursor bar";
}

}  // namespace

namespace {

TEST_F(SeriesOverlaysTest, CurrentElementKindAndTheLastElementOfAnotherChart) {
  TChartA& c = Chart;
  c.GetParam().ExCdD1 = 1;
  // The cursor bar is 29. A comparison index equal to it gives 8; with index 20 the comparison
  // close decides, 0 giving 9 and 50 giving 7.
  struct TCase {
    const char* Name;
    bool ExCd;
    int ExCdIdx;
    int Cmp;  // first comparison close of the cursor bar
    int Kind;
  } cases[] = {{"the cursor bar", false, -1, 0, 7},
               {"on the comparison cursor bar", true, 29, 50, 8},
               {"without a comparison price", true, 20, 0, 9},
               {"with a comparison price", true, 20, 50, 7}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Name);
    TChtItems items;
    c.GetChtIndexs(items);
    if (k.ExCd)
      items.Include(chiExCd);
    else
      items.Exclude(chiExCd);
    c.SetChtIndexs(items);
    c.ExCdIdx = k.ExCdIdx;
    c.Datas[29].ExDatas[0].ExEd = Currency(k.Cmp);
    TChartPainting painting(Chart, &Host);
    EXPECT_EQ(painting.DrawCurrentElement(), k.Kind);
  }
  // A renko chart not under the pointer shows its newest brick's levels.
  c.GetParam().RenkoD = true;
  AddRenkoBricks();
  // Starts on the first brick so that the move to index 2 during Paint() can be seen.
  c.RenkoCursor = 0;
  Show(chiRenko);
  std::vector<TPaintText> texts;
  TChartPainting painting(Chart, &Host);
  painting.TextLog = &texts;
  Paint();
  EXPECT_EQ(c.RenkoCursor, 2);
  for (const char* t : {" 120 ", " 125 "})
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [t](const TPaintText& x) { return x.Text == t; })) << t;
}

}  // namespace

namespace {

TEST_F(SeriesOverlaysTest, PivotPanelShowsTheCollectedLabelsInItsCountModes) {
  TChartA& c = Chart;
  c.FArrowPtCan = c.AddSeries<TArrowSeries>();
  c.PtCans.resize(3);
  for (int i = 0; i < 3; ++i) c.FArrowPtCan->AddArrow(i, 106, i, 118);
  c.FAxis(chiPtCan) = c.BottomAxis();
  c.FAxisPtPv = c.AddCustomAxis();
  c.FAxisPtPv->SetMinMax(50, 150);
  Show({chiPtCan, chiPtPv});
  // No Paint() runs in this test, so the layout is brought up to date by hand before the panel is
  // measured.
  c.UpdateLayout();
  struct TCase {
    int Mode;
    const char* Caption;
    bool Labels;
  } cases[] = {{0, "Pivot", false}, {1, "End-Kj", true}, {2, "Start-Kj", true}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Caption);
    c.GetParam().PtPvD1 = k.Mode;
    std::vector<TPaintText> texts;
    TChartPainting painting(Chart, &Host);
    painting.TextLog = &texts;
    // 111 lies within the axis range of 50 to 150, so it appears if the mode writes labels.
    painting.PtPvLabels = {Currency(1), Currency(2), Currency(111), Currency()};
    painting.LayoutPivotPanel();
    ASSERT_GE(painting.PivotSplitX, 1);
    painting.DrawPivotPanel();
    const auto wrote = [&texts](const char* t) {
      return std::any_of(texts.begin(), texts.end(), [t](const TPaintText& x) { return x.Text == t; });
    };
    EXPECT_TRUE(wrote(k.Caption));
    EXPECT_EQ(wrote("111 "), k.Labels);
    EXPECT_FALSE(wrote("2 ")) << "the first two entries are not levels";
  }

  // The table stands left of the side charts' boundary the background pass
  // left, or of the parent bars' end without one; where the room left of it
  // is too small, it starts at the parent bars and the split moves right.
  c.GetParam().PtPvD1 = 0;
  TChartPainting painting(Chart, &Host);
  const int a = Chart.Canvas().TextWidth(QStringLiteral(" HBOP "));
  const int left = Chart.ChartRect().left(), parentEnd = Chart.BottomAxis()->IEndPos();
  // The table is a wide. Boundaries -1 and 0 both count as none, so it ends at parentEnd - 1; at
  // 200 it spans 200 - a to 200. At left + 5 there is no room for it, so the panel starts 3 before
  // the parent bars, but not before the chart's left edge, and the split becomes a + parentEnd.
  struct TSplit {
    int Boundary, Left, Split;
  } splits[] = {{-1, parentEnd - 1 - a, parentEnd - 1},
                {0, parentEnd - 1 - a, parentEnd - 1},
                {200, 200 - a, 200},
                {left + 5, std::max(Chart.BottomAxis()->IStartPos() - 3, left), a + parentEnd}};
  for (const TSplit& k : splits) {
    SCOPED_TRACE(k.Boundary);
    // Set by hand in place of the background pass. One painting serves all the rows, so each
    // layout must replace the previous split and panel.
    painting.SideChartX = k.Boundary;
    painting.LayoutPivotPanel();
    EXPECT_EQ(painting.PivotSplitX, k.Split);
    EXPECT_EQ(painting.PivotPanel.left(), k.Left);
  }
}

}  // namespace
