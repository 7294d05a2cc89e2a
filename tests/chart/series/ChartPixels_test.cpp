// Dates by bars, bars and prices to pixels, candle and mark widths, the
// chart rectangles and what is under the mouse, on a chart laid out without
// a widget.

#include "LaidOutChart.h"

namespace {

using Pixels = ChartTest;

// ---- dates

TEST_F(Pixels, ShiftDateWalksTheBarsThenCalendarPeriods) {
  TChartA chart;
  TPointerView view;
  // The view counts beeps, so the table can tell a walk that stopped early from one that went all
  // the way.
  chart.SetView(&view);
  // Ten weekday bars from Monday 2025-06-02 to Friday 2025-06-13.
  FillWeekdayBars(chart, 10, EncodeDate(2025, 6, 2));
  // Reads Datas at each call, so after the weekly refill below the same index gives the new bar's
  // date.
  auto bar = [&](int i) { return chart.Datas[size_t(i)].Dt; };
  // The dates are worked out while the daily bars are loaded. Saturday 7 June lies between bar 4
  // (Friday the 6th) and bar 5 (Monday the 9th): the walk starts on bar 5, so one step ends on bar
  // 6. From bar 9, Friday the 13th, two steps give Tuesday the 17th, so the weekend is skipped
  // beyond the bars as well.
  const struct {
    const char* Name;
    TChartStyle Style;
    int Count;
    TDateTime From, Want;
    int Beeps;
  } rows[] = {
      {"zero keeps the date", chtDay, 0, EncodeDate(2025, 6, 7), EncodeDate(2025, 6, 7), 0},
      {"Friday + 1 is Monday", chtDay, 1, bar(4), bar(5), 0},
      {"over several bars", chtDay, 3, bar(2), bar(5), 0},
      {"a date between bars counts from the bar after it", chtDay, 1, EncodeDate(2025, 6, 7), bar(6), 0},
      {"back over bars", chtDay, -2, bar(6), bar(4), 0},
      {"-3 from bar 1 stops at bar 0 with a beep", chtDay, -3, bar(1), bar(0), 1},
      {"past the last bar: calendar days", chtDay, 2, bar(9), EncodeDate(2025, 6, 17), 0},
  };
  for (const auto& r : rows) {
    // The counter adds up over calls and the view is shared by the rows, so each row starts again
    // from zero.
    view.Beeps = 0;
    EXPECT_EQ(chart.ShiftDate(r.Count, r.From), r.Want) << r.Name;
    EXPECT_EQ(view.Beeps, r.Beeps) << r.Name;
  }
  // Weekly bars (Mondays from 2025-06-02, the last 2025-08-04): beyond the
  // last bar the walk goes on over Mondays.
  chart.SetStyle(chtWeek);
  FillWeekdayBars(chart, 10, EncodeDate(2025, 6, 2));
  ASSERT_EQ(bar(9), EncodeDate(2025, 8, 4));
  // Bar 8 is 28 July. The first step uses the last bar, 4 August, and the second has no bar left
  // and adds a week, so one call mixes both ways of walking.
  EXPECT_EQ(chart.ShiftDate(2, bar(8)), EncodeDate(2025, 8, 11));
  EXPECT_EQ(chart.ShiftDate(-1, bar(3)), bar(2));
  EXPECT_EQ(view.Beeps, 0);
  // Without bars every step is a calendar period: a month keeps its day
  // number, clamped to the month's length.
  TChartA monthly;
  monthly.SetStyle(chtMon);
  EXPECT_EQ(monthly.ShiftDate(1, EncodeDate(2025, 1, 31)), EncodeDate(2025, 2, 28));
  // The clamp is carried along: 31 March goes to 28 February and from there to 28 January. A
  // single jump of two months would have given 31 January.
  EXPECT_EQ(monthly.ShiftDate(-2, EncodeDate(2025, 3, 31)), EncodeDate(2025, 1, 28)) << "one month at a time";
  // A hidden chart refuses without a sound.
  chart.SetView(nullptr);
  // Bar 0 has no bar before it, so the date comes back unchanged. With the view taken away there
  // is nothing to beep through, and the call has to cope with that.
  EXPECT_EQ(chart.ShiftDate(-1, bar(0)), bar(0));
}

// ---- widths

// A price series of N points over an axis of AxisPx pixels.
struct TWidthChart {
  TChartA Chart;
  // With no margins and the axis hidden the plot fills the whole size, and a size of axisPx + 1
  // leaves an axis of axisPx pixels. The std::max calls keep at least one bar and an axis range
  // above zero when n is 0 or 1. The layout comes last because pixel positions depend on the size
  // and the axis range set before it.
  TWidthChart(int n, int axisPx) {
    Chart.MarginLeft = Chart.MarginRight = Chart.MarginTop = Chart.MarginBottom = 0;
    Chart.AxisVisible = false;
    Chart.SetSize(axisPx + 1, 100);
    FillWeekdayBars(Chart, std::max(n, 1), EncodeDate(2025, 6, 2));
    Chart.FArrowKabuka = Chart.AddSeries<TArrowSeries>();
    for (int i = 0; i < n; ++i) Chart.FArrowKabuka->AddArrow(i, 1, i, 2);
    Chart.BottomAxis()->SetMinMax(0, std::max(n - 1, 1));
    Chart.UpdateLayout();
  }
};

// The width starts as Round(axis pixels / points). 800 / 100 = 8 loses 2 and gives 6, while 700 /
// 100 = 7 is kept, so a wider share can give a narrower candle. 200 / 100 = 2 is raised to the
// minimum of 3.
TEST_F(Pixels, CandleWidthFromTheAxisShareOfAPoint) {
  const struct {
    const char* Name;
    int Points, AxisPx, Want;
  } rows[] = {
      {"4.5 rounds to even 4", 100, 450, 4}, {"8 and above lose 2", 100, 800, 6},
      {"below 3 gives 3", 100, 200, 3},      {"7 stays", 100, 700, 7},
      {"no points gives 3", 0, 450, 3},
  };
  for (const auto& r : rows) {
    TWidthChart w(r.Points, r.AxisPx);
    EXPECT_EQ(w.Chart.GetCandleWidth(), r.Want) << r.Name;
  }
  // A chart without a price series gives 0, unlike one whose price series is empty, which gives
  // the minimum of 3.
  TChartA bare;
  EXPECT_EQ(bare.GetCandleWidth(), 0) << "no price series";
}

// The direction matters just for odd widths: 5 splits into 3 and 2, so the two halves add up to
// the candle again. A width of 0 stands for the chart's own candle width, here 6, hence 3 both
// ways.
TEST_F(Pixels, CandleHalfRoundsUpOrDown) {
  TWidthChart w(100, 800);  // candle width 6
  const struct {
    const char* Name;
    int Width;
    bool Up;
    int Want;
  } rows[] = {
      {"5 up", 5, true, 3},
      {"5 down", 5, false, 2},
      {"4 up", 4, true, 2},
      {"4 down", 4, false, 2},
      {"0 takes the candle width up", 0, true, 3},
      {"0 down", 0, false, 3},
  };
  for (const auto& r : rows) EXPECT_EQ(w.Chart.GetCandleHalf(r.Width, r.Up), r.Want) << r.Name;
}

// Up to a spacing of 8 the width is the spacing raised to an even number, with 4 as the least.
// Above 8 half the excess is added: 12 gives 8 + Round(4 / 2) = 10, and 9 gives 8 + Round(0.5) =
// 8, as a half rounds to even.
TEST_F(Pixels, MarkWidthIsEvenFromTheSpacingOfTheLastPoints) {
  const struct {
    const char* Name;
    int Spacing, Want;
  } rows[] = {
      {"narrow spacing takes 4", 2, 4},
      {"5 gives 6", 5, 6},
      {"6 gives 6", 6, 6},
      {"7 gives 8", 7, 8},
      {"8 gives 8", 8, 8},
      {"9 halves the excess", 9, 8},
      {"12 gives 10", 12, 10},
  };
  for (const auto& r : rows) {
    TWidthChart w(20, 19 * r.Spacing);  // point i at pixel Spacing x i
    EXPECT_EQ(w.Chart.GetMarkWidth(10), r.Want) << r.Name;
    // Point 0 has no point before it, so its spacing has to come from the point after it.
    EXPECT_EQ(w.Chart.GetMarkWidth(0), r.Want) << r.Name << " (only the next point)";
  }
  TWidthChart one(1, 450);
  // A single point takes the axis share: 450 -> 8 + Round(442 / 2) = 229 -> 230.
  EXPECT_EQ(one.Chart.GetMarkWidth(0), 230);
  EXPECT_EQ(one.Chart.GetMarkWidth(1), 0) << "no such point";
}

// ---- the laid-out chart

TEST_F(Pixels, PointsPricesAndPercentsAtChosenPixels) {
  TLaidOutChart l;
  TChartA& c = l.Chart;
  ASSERT_EQ(c.ChartRect(), QRect(0, 0, 451, 401));
  EXPECT_EQ(c.GetXPos(0), 0);
  EXPECT_EQ(c.GetXPos(3), 150);
  EXPECT_EQ(c.GetXPos(9), 450);
  // The answer for a missing point is also the column of point 0, so a caller that must tell them
  // apart has to test the index first.
  EXPECT_EQ(c.GetXPos(10), 0) << "no such point";
  EXPECT_EQ(c.GetXPos(-1), 0);
  // The price pane is 200 pixels high with 300 at its top row, so 150 lies halfway down, at 100.
  EXPECT_EQ(c.GetYPos(150.0), 100);
  EXPECT_EQ(c.GetYPos(300.0), 0);
  // 100 x 30 / 401 = 7.48129.., 100 x 45 / 501, 100 x 45 / 451.
  EXPECT_EQ(c.PixToPctH(30), Currency(7.4813));
  // The W variant divides by 501, which is 50 columns more than the chart rectangle, and the CW
  // variant by the rectangle's own 451. Currency keeps four decimals, so 9.97782.. becomes 9.9778.
  EXPECT_EQ(c.PixToPctW(45), Currency(8.982));
  EXPECT_EQ(c.PixToPctCW(45), Currency(9.9778));
  TChartA empty;
  EXPECT_EQ(empty.PixToPctH(30), Currency()) << "no chart rectangle";
  EXPECT_EQ(empty.GetYPos(1.0), 0);
}

TEST_F(Pixels, BarColumnsReachHalfwayToTheNeighbours) {
  TLaidOutChart l;
  // Candle width Round(450 / 10) = 45 - 2 = 43, half rounded down 21.
  const struct {
    const char* Name;
    int Point, Left, Right;
  } rows[] = {
      {"inner bar", 3, 125, 176},
      {"first bar: half a candle to the left", 0, -21, 26},
      {"last bar: half a candle to the right", 9, 425, 472},
  };
  for (const auto& r : rows) {
    int left = 0, right = 0;
    l.Chart.GetBarXRange(r.Point, left, right);
    EXPECT_EQ(left, r.Left) << r.Name;
    EXPECT_EQ(right, r.Right) << r.Name;
  }
}

TEST_F(Pixels, RectanglesOfTheChartAndThePricePane) {
  TLaidOutChart l;
  TChartA& c = l.Chart;
  l.View.ChildStrip = 12;
  // The left and upper bounds are excluded and the far column and row included: x runs from 1 to
  // 450, and with a strip of 12 pixels y runs from 13 to 400.
  const struct {
    const char* Name;
    int X, Y;
    bool Want;
  } rows[] = {
      {"inside", 1, 13, true},        {"on the left edge", 0, 50, false},      {"last column", 450, 50, true},
      {"right edge", 451, 50, false}, {"under the child strip", 5, 12, false}, {"last row", 5, 400, true},
      {"bottom edge", 5, 401, false},
  };
  for (const auto& r : rows) EXPECT_EQ(c.InChartRect(r.X, r.Y), r.Want) << r.Name;

  QRect main;
  c.GetMainRect(main);
  EXPECT_EQ(main.left(), 0);
  EXPECT_EQ(main.top(), 0);
  // Compared as left + width because QRect::right() is left + width - 1 and would be one less.
  EXPECT_EQ(main.left() + main.width(), 450);
  EXPECT_EQ(main.top() + main.height(), 240) << "down to the sub-pane under the candles";
  EXPECT_EQ(c.GetMainWidth(), 450);
  EXPECT_EQ(c.GetMainHeight(), 240);
  EXPECT_EQ(c.GetPaneBottom(1), 320);
  EXPECT_EQ(c.GetPaneBottom(3), 0) << "no such pane";
  // Without sub-panes the height falls back to the price pane's own 200 pixels. The other 40
  // belonged to the sub-pane at rows 200 to 240.
  c.MainSubAxes.clear();
  EXPECT_EQ(c.GetMainHeight(), 200);

  EXPECT_FALSE(c.IsWide());
  EXPECT_EQ(c.GetLegendX(true), 4) << "a narrow chart";
  c.SetSize(549, 401);
  EXPECT_FALSE(c.IsWide()) << "549 pixels are narrow";
  c.SetSize(550, 401);
  c.UpdateLayout();
  // The stored position counts just on a wide chart asked with true. With false, or with a stored
  // 0, the legend goes to 2, and a narrow chart uses 4.
  c.LegendX = 30;
  EXPECT_TRUE(c.IsWide());
  EXPECT_EQ(c.GetLegendX(true), 30);
  EXPECT_EQ(c.GetLegendX(false), 2);
  c.LegendX = 0;
  EXPECT_EQ(c.GetLegendX(true), 2);
}

TEST_F(Pixels, RangeTestsOfBarsAndPoints) {
  TLaidOutChart l;
  TChartA& c = l.Chart;
  // The bars run to index 39 but prices end at 35, so the same index passes or fails depending on
  // the second argument.
  c.LastIdx = 35;
  EXPECT_TRUE(c.InDataRange(39));
  EXPECT_FALSE(c.InDataRange(39, true)) << "after the last priced bar";
  EXPECT_TRUE(c.InDataRange(35, true));
  EXPECT_FALSE(c.InDataRange(40));
  EXPECT_FALSE(c.InDataRange(-1));
  EXPECT_TRUE(c.IsSeriesIdx(9));
  EXPECT_FALSE(c.IsSeriesIdx(10));
  // The high index decides, not what is still held: the price series keeps its ten points here,
  // yet both range tests must refuse.
  c.FCdsHigh = -1;
  EXPECT_FALSE(c.InDataRange(0)) << "no bars loaded";
  EXPECT_FALSE(c.IsSeriesIdx(0));
}

TEST_F(Pixels, PaneAndSeriesUnderTheMouse) {
  TLaidOutChart l;
  TChartA& c = l.Chart;
  // The axis column is filled just for the sub-pane under the candles; the volume and lower panes
  // are reported through their series alone. The sub-pane takes its top row 200 but not its bottom
  // row 240, and row 200 also still counts for the price series.
  const struct {
    const char* Name;
    QPoint Mouse;
    TChartAxis* Axis;
    TChartSeries* Series;
  } rows[] = {
      {"price pane", {100, 100}, nullptr, c.FArrowKabuka},
      {"sub-pane top row, the price series' edge row", {100, 200}, l.SubPane, c.FArrowKabuka},
      {"sub-pane", {100, 220}, l.SubPane, nullptr},
      {"sub-pane bottom edge excluded", {100, 240}, nullptr, nullptr},
      {"volume pane", {100, 300}, nullptr, c.FBarSrDeki},
      {"second lower pane", {100, 350}, nullptr, l.Line},
      {"gap between panes", {100, 245}, nullptr, nullptr},
      {"right of the chart", {460, 220}, nullptr, nullptr},
  };
  for (const auto& r : rows) {
    l.View.Mouse = r.Mouse;
    EXPECT_EQ(c.GetAxisAtCursor(), r.Axis) << r.Name;
    EXPECT_EQ(c.GetSeriesAtCursor(), r.Series) << r.Name;
    // Rows without a series are left out, since asking about a null series gives false even where
    // nothing is under the mouse.
    if (r.Series) EXPECT_TRUE(c.IsSeriesAtCursor(r.Series)) << r.Name;
  }
  // The mouse is still right of the chart from the last row, where the series found is null as
  // well. A bare comparison of the two pointers would wrongly say true.
  EXPECT_FALSE(c.IsSeriesAtCursor(nullptr));
  l.View.Mouse.reset();
  EXPECT_EQ(c.GetSeriesAtCursor(), nullptr) << "no pointer";
  c.SetView(nullptr);
  EXPECT_EQ(c.GetAxisAtCursor(), nullptr) << "a hidden chart has no mouse";
}

TEST_F(Pixels, PointOfASeriesAtAColumn) {
  TLaidOutChart l;
  TChartA& c = l.Chart;
  l.View.Mouse = QPoint(460, 100);  // outside every series
  // The price series answers with a bar index, which is the point plus the first shown bar, 20.
  // Column 130 is past 125, halfway between points 2 and 3, so it gives 20 + 3 = 23, while 125
  // itself still gives 22.
  const struct {
    const char* Name;
    TChartSeries* Series;
    int X;
    bool Ok;
    int Point;
  } rows[] = {
      {"price series: a bar index", c.FArrowKabuka, 130, true, 23},
      {"boundary belongs to the left point", c.FArrowKabuka, 125, true, 22},
      {"first column", c.FArrowKabuka, 1, true, 20},
      {"last point reaches 1.5 times its column", c.FArrowKabuka, 449, true, 29},
      {"right of the bottom axis", c.FArrowKabuka, 451, false, -1},
      {"another series without the mouse", c.FBarSrDeki, 130, false, -1},
  };
  for (const auto& r : rows) {
    // Starts at a value no row expects, which shows that a refused call writes -1 instead of
    // leaving the variable alone.
    int p = 99;
    EXPECT_EQ(c.GetSeriesIdxAtX(r.Series, p, r.X), r.Ok) << r.Name;
    EXPECT_EQ(p, r.Point) << r.Name;
  }
  // Over the volume pane the mouse column counts: a point index.
  l.View.Mouse = QPoint(130, 300);
  int p = -5;
  // The column passed in is 0 and would mean the first point. The answer 3 can come only from the
  // mouse at 130, and it is a plain point index without the offset of 20.
  EXPECT_TRUE(c.GetSeriesIdxAtX(c.FBarSrDeki, p, 0));
  EXPECT_EQ(p, 3);
}

TEST_F(Pixels, PointAndFigureColumnsCountChangesOfColumn) {
  TLaidOutChart l;
  TChartA& c = l.Chart;
  EXPECT_EQ(c.GetPFColCount(), 0) << "no series";
  c.FPointSrPF[1] = c.AddSeries<TPointSeries>();
  c.FPointSrPF[1]->AddXY(0, 1);
  EXPECT_EQ(c.GetPFColCount(), 0) << "one point";
  // Together with the point added above the columns run 0, 0, 1, 1, 1, 2, 3. Repeats within a
  // column must not count again.
  for (double x : {0, 1, 1, 1, 2, 3}) c.FPointSrPF[1]->AddXY(x, 1);
  c.UpdateLayout();
  // Columns 0, 1, 2 before the last point (column 3 is not walked).
  EXPECT_EQ(c.GetPFColCount(), 3);
}

}  // namespace
