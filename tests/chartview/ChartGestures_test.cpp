// What the chart's gestures compute, called without events: the scroll
// operation and its range completion, key steps, the scroll bar's range,
// the period up-downs, the function-key items, Shift+Escape, pane and side
// splitters and the grip, moving a drawn line's ends, dropping a drawing at
// the release, the cursor button and the temporary price edit.

#include "chartview/ChartGestures.h"

#include <gtest/gtest.h>

#include "chart/ChartFixture.h"
#include "chart/LaidOutChart.h"
#include "datastore/chartsettings/ParamDefaults.h"

namespace {

// Calls the gesture functions directly on charts built in memory and compares their results with
// tables of worked cases. One fixture fills a recording chart with bars and sets its shown range
// and cursor by hand; show requests are recorded and beeps are counted, so a plan can be checked
// apart from its execution. The other lays out a chart with three lower panes, so that drags given
// in pixels can be checked in percent. The style records in StyleInis are global, so a test that
// changes one for its rows has to put it back.
class ChartGesturesTest : public ChartTest {
 protected:
  // 1,000 priced bars and room for ten future ones; a free bar count of
  // 120 and a right margin of 10.
  void GiveBars(TRecordingChart& c, int s, int e, int cursor) {
    // The chart reports its beeps to the fixture's View, which outlives the charts because they
    // are locals of the test bodies.
    c.SetView(&View);
    c.IniMode = 30;
    c.Datas.assign(1010, TData{});
    // Dates run on without gaps, so bar i has date 40000 + i and tests can turn an index into a
    // date. Bars 1000 to 1009 get a date but no price, which makes them the future ones.
    for (int i = 0; i < 1010; ++i) {
      c.Datas[size_t(i)].Dt = 40000 + i;
      if (i < 1000) c.Datas[size_t(i)].Ed = Currency(100);
    }
    // This is the index of the newest priced bar, not a count.
    c.FCdsHigh = 999;
    c.SIndex = s;
    c.EIndex = e;
    // The last shown priced bar: a range ending in the margin at 1009 still gives 999 here, one
    // ending at 219 gives 219.
    c.LastIdx = std::min(e, 999);
    c.CursorIdx = cursor;
    c.GetParam().ComboIndex = -1;
    c.GetParam().ComboVal = 120;
    // With a margin of 10 the furthest end is 999 + 10 = 1009, exactly the last index of Datas.
    StyleInis[chtDay].RMargin = 10;
  }
  TPointerView View;
};

// Only the plan is computed here and the chart shows nothing. A wanted end of -1 next to a
// redisplay means the end is left to be derived, and a wanted cursor of -1 means the plan names no
// cursor bar.
TEST_F(ChartGesturesTest, ScrollOperationPlansRangeCursorAndBeep) {
  struct {
    const char* Name;
    int S, E, Cursor, HLine;
    uint8_t Code;
    int Count;
    uint16_t Key;
    // Filled by position as S, E, Redisplay, Cursor, Rule, Beep, so reordering the plan's fields
    // would silently shift the rows. Example: forward 20 from 880..999 would end at 1019, is held
    // at 1009, and keeps the span of 119 with a start of 890.
    TMoveBarsPlan Want;
  } const cases[] = {
      {"back 10 from bar 4 shows from 0, the end derived", 4, 123, 50, 0, 0, -10, 0, {0, -1, true, -1, 0, false}},
      {"back 10 from bar 30 keeps the span", 30, 149, 50, 0, 0, -10, 0, {20, 139, true, 20, 0, false}},
      {"back at bar 0 only beeps", 0, 119, 50, 0, 0, -10, 0, {0 - 10, -1, false, -1, 0, true}},
      {"forward inside the bars keeps the span", 100, 219, 150, 0, 1, 10, 0, {110, 229, true, -1, 0, false}},
      {"forward past the newest bar stops at the margin",
       880,
       999,
       950,
       0,
       1,
       20,
       0,
       {890, 1009, true, 1009, 0, false}},
      {"forward at the right margin beeps", 890, 1009, 950, 0, 1, 1, 0, {-1, 1010, false, -1, 0, true}},
      {"Prior with the cursor inside goes to the first bar",
       100,
       219,
       150,
       0,
       8,
       -1,
       ChartKey::Prior,
       {-1, -1, false, 100, 0, false}},
      {"Prior on the first bar scrolls back a period",
       300,
       419,
       300,
       0,
       8,
       -1,
       ChartKey::Prior,
       {180, 299, true, 180, 1, false}},
      {"Right inside moves only the cursor", 100, 219, 150, 0, 8, 1, ChartKey::Right, {-1, -1, false, 151, 0, false}},
      {"Right on the last bar scrolls by the step",
       100,
       219,
       219,
       0,
       8,
       1,
       ChartKey::Right,
       {101, 220, true, 220, 0, false}},
      {"Right with a fixed cursor scrolls", 100, 219, 219, 4, 8, 1, ChartKey::Right, {101, 220, true, 220, 0, false}},
      {"Left with a fixed cursor scrolls and takes the first bar",
       100,
       219,
       219,
       4,
       8,
       -1,
       ChartKey::Left,
       {99, 218, true, 99, 1, false}},
      {"End shows the margin after the newest bar",
       100,
       219,
       150,
       0,
       8,
       1,
       ChartKey::End,
       {890, 1009, true, -1, 2, false}},
      {"Home shows from bar 0", 100, 219, 150, 0, 8, -1, ChartKey::Home, {0, -1, true, -1, 1, false}},
      {"Home at bar 0 with the cursor there beeps", 0, 119, 0, 0, 8, -1, ChartKey::Home, {-1, -1, false, -1, 1, true}},
      {"a pan shows the range it reached", 100, 219, 150, 0, 8, 0, ChartKey::Pan, {100, 219, true, -1, 0, false}},
      {"an unknown key does nothing", 100, 219, 150, 0, 8, 1, 65, {-1, -1, false, -1, 0, false}},
  };
  // A new chart for each row keeps one row's range and cursor out of the next.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TRecordingChart c;
    GiveBars(c, k.S, k.E, k.Cursor);
    // The cursor setting lives in the style record rather than the chart, so it has to be written
    // before planning. The rows with 4 are those with a fixed cursor.
    StyleInis[chtDay].ValueHLine = k.HLine;
    const TMoveBarsPlan p = PlanMoveBars(c, k.Code, k.Count, k.Key);
    EXPECT_EQ(p.Redisplay, k.Want.Redisplay);
    // Without a redisplay S and E carry no meaning for the caller, so the values in such rows are
    // not compared.
    if (k.Want.Redisplay) {
      EXPECT_EQ(p.S, k.Want.S);
      EXPECT_EQ(p.E, k.Want.E);
    }
    // Checked without a redisplay too: Prior with the cursor at 150 moves it to bar 100 while the
    // range 100..219 stays.
    EXPECT_EQ(p.Cursor, k.Want.Cursor);
    EXPECT_EQ(p.Rule, k.Want.Rule);
    EXPECT_EQ(p.Beep, k.Want.Beep);
  }
  // Leaves the shared style record at 0 whichever row is last in the table.
  StyleInis[chtDay].ValueHLine = 0;
}

TEST_F(ChartGesturesTest, ScrollOperationShowsThenPlacesCursorOrBeeps) {
  TRecordingChart c;
  GiveBars(c, 300, 419, 300);
  // The cursor stands on the first shown bar, so Prior goes back one period of 120 bars: 300..419
  // becomes 180..299.
  MoveBars(c, 8, -1, ChartKey::Prior);
  ASSERT_EQ(c.Shows.size(), 1u);
  EXPECT_EQ(c.Shows[0], (std::pair{180, 299}));
  // The recording chart keeps its range: the rule puts the cursor on the
  // first bar it shows.
  EXPECT_EQ(c.CursorIdx, 300);
  // The earlier show is cleared and the range put at bar 0, where going back has nowhere to go.
  // The single beep counted below also proves that the Prior step made none.
  c.Shows.clear();
  c.SIndex = 0;
  MoveBars(c, 0, -10, 0);
  EXPECT_TRUE(c.Shows.empty());
  EXPECT_EQ(View.Beeps, 1);
}

TEST_F(ChartGesturesTest, KeyStepsScrollBarRangeAndPeriodUpDowns) {
  // Ctrl halves the number of shown bars: 0..118 is 119 bars, and -119 / 2 cuts to -59. Shift
  // takes a fifth of the end minus the start: 119 / 5 cuts to 23, where a count of 120 would give
  // 24.
  EXPECT_EQ(KeyScrollStep(ChartKey::Left, {.Ctrl = true}, 0, 118), -59) << "minus half, towards zero";
  EXPECT_EQ(KeyScrollStep(ChartKey::Right, {.Shift = true}, 0, 119), 23) << "a fifth";
  EXPECT_EQ(KeyScrollStep(ChartKey::Up, {}, 0, 119), -1);
  EXPECT_EQ(KeyScrollStep(ChartKey::Next, {.Shift = true, .Ctrl = true}, 0, 100), 20) << "Shift wins over Ctrl";

  // The page is 219 - 100 = 119 and the position is the last shown bar, so the minimum is 119, the
  // end of a range starting at bar 0. The maximum includes the page: 1117 - 119 + 1 = 999 is the
  // furthest position that can be reached.
  const TBarParams b = BarParams(0, 999, 100, 219);
  EXPECT_EQ(b.Page, 119);
  EXPECT_EQ(b.Position, 219);
  EXPECT_EQ(b.Min, 119);
  EXPECT_EQ(b.Max, 1117);

  struct {
    const char* Name;
    bool Start, Up;
    int S, E;
    // In the order Beep, S, E; a refused step gives -1 for both ends.
    TRangeStep Want;
  } const steps[] = {
      {"end down leaving four bars beeps", false, false, 10, 14, {true, -1, -1}},
      {"end down leaving five bars", false, false, 10, 15, {false, 10, 14}},
      {"end up past the last bar beeps", false, true, 10, 99, {true, -1, -1}},
      {"start down below bar 0 beeps", true, false, 0, 50, {true, -1, -1}},
      {"start up leaving four bars beeps", true, true, 10, 14, {true, -1, -1}},
      {"start down", true, false, 10, 50, {false, 9, 50}},
  };
  // The last argument, 99, is the last bar the end may reach. Five bars is the least that may
  // stay: 10..15 may shrink to 10..14, but 10..14 may not shrink to 10..13.
  for (const auto& k : steps) {
    SCOPED_TRACE(k.Name);
    const TRangeStep r = PeriodUpDown(k.Start, k.Up, k.S, k.E, 99);
    EXPECT_EQ(r.Beep, k.Want.Beep);
    EXPECT_EQ(r.S, k.Want.S);
    EXPECT_EQ(r.E, k.Want.E);
  }
}

TEST_F(ChartGesturesTest, FunctionKeysToggleItemsWithTheirRules) {
  TChartParam p;
  p.Ave1 = 25;
  p.Ave2 = 75;
  // A period of 0 stands for an average that is not set, which the F5 row needs: the key must not
  // show it and must still clear chiAv3B.
  p.Ave3 = 0;
  // Relies on the function key codes being consecutive: key(2) is F2 and key(10) is F2 + 8.
  auto key = [](int n) { return uint16_t(ChartKey::F2 + n - 2); };
  struct {
    const char* Name;
    uint16_t Key;
    TShiftState State;
    TChtItems Before, After;
  } const cases[] = {
      {"F3 shows the first average", key(3), {}, {}, {chiAv1}},
      {"F3 again hides it", key(3), {}, {chiAv1}, {}},
      {"an average without a period stays off and takes its band along", key(5), {}, {chiAv3B}, {}},
      {"Shift+F8 shows RSI 1 and hides RSI 2", key(8), {.Shift = true}, {chiRSI2}, {chiRSI1}},
      {"Alt+F10 shows stochastics 2 and hides 1", key(10), {.Alt = true}, {chiSto1}, {chiSto2}},
      {"the emphasised average brings its plain one", key(4), {.Shift = true}, {}, {chiAv2E, chiAv2}},
      {"hiding the emphasised average hides its plain one", key(4), {.Shift = true}, {chiAv2E, chiAv2}, {}},
      {"Shift before Alt before Ctrl", key(2), {.Shift = true, .Alt = true, .Ctrl = true}, {}, {chiKaDk}},
      {"Ctrl+F12", key(12), {.Ctrl = true}, {}, {chiFo}},
      {"F2 alone names nothing", key(2), {}, {chiAv1}, {chiAv1}},
  };
  // Each row works on a copy of its starting set and compares the whole set, so an item switched
  // on or off by mistake fails as well.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TChtItems set = k.Before;
    ToggleFunctionItem(set, FunctionKeyItem(k.Key, k.State), p);
    EXPECT_EQ(set, k.After);
  }
  // The F5 rule again for the first average: with the period now 0, F3 must leave an empty set
  // without it.
  TChtItems set;
  p.Ave1 = 0;
  ToggleFunctionItem(set, FunctionKeyItem(key(3), {}), p);
  EXPECT_FALSE(set.Contains(chiAv1)) << "F3 with Ave1 0";
}

TEST_F(ChartGesturesTest, ShiftEscapeEmptiesTheSetsThenRestoresTheDefaults) {
  TRecordingChart c;
  GiveBars(c, 100, 219, 150);
  c.IniMode = 5;  // a user's set of the style
  // A reference into the chart's own record, so both presses can be read through it without
  // fetching it again.
  TItemSetRec& sets = c.GetItemSets();
  sets.ChtIndexs = {chiAv1, chiMACD};
  sets.Simulations = {smAv1k};
  ShiftEscape(c);
  EXPECT_TRUE(sets.ChtIndexs.IsEmpty());
  EXPECT_TRUE(sets.Simulations.IsEmpty());
  ShiftEscape(c);
  // The expected defaults are asked for with the chart's own style and mode, so the test holds
  // when the default sets change.
  TItemSetRec def;
  GetDefChtItems(c.Style, c.IniMode, false, def);
  EXPECT_EQ(sets.ChtIndexs, def.ChtIndexs);
  EXPECT_EQ(sets.Simulations, def.Simulations);
  // Equality alone would also hold if the defaults were empty and the second press did nothing.
  EXPECT_FALSE(sets.ChtIndexs.IsEmpty());
  EXPECT_EQ(c.Shows.size(), 2u) << "each press shows the chart again";
}

// The laid-out chart 500 pixels high (one pixel is 0.2 percent) with three
// lower panes.
class PaneDragTest : public ChartTest {
 protected:
  // The percent positions and the list of panes are set before the layout is updated, because the
  // tests take their drag positions from the pixels that follow from them.
  void SetUp() override {
    ChartTest::SetUp();
    TChartA& c = L.Chart;
    // Contiguous panes: 60..74, 74..87, 87..100.
    L.Pane1->StartPosition = 60;
    L.Pane1->EndPosition = 74;
    L.Pane2->StartPosition = 74;
    L.Pane2->EndPosition = 87;
    Pane3 = L.AddPane(87, 100);
    // Index 0 is the price axis, so a PaneSplitIdx or FixedPane of 2 means Pane2.
    c.PaneAxes = {c.LeftAxis(), L.Pane1, L.Pane2, Pane3};
    c.SetSize(501, 500);
    c.UpdateLayout();
  }
  // Both ends become Currency before the subtraction, so heights can be compared exactly instead
  // of with the noise of double arithmetic.
  static Currency H(const TChartAxis* a) { return Currency(a->EndPosition) - Currency(a->StartPosition); }
  // QRect::bottom() is the last row inside the rectangle, so one is added to get the first row
  // below the price area.
  int MainBottom() {
    QRect r;
    L.Chart.GetMainRect(r);
    return r.bottom() + 1;
  }
  TLaidOutChart L;
  TChartAxis* Pane3 = nullptr;
};

TEST_F(PaneDragTest, GripSharesTheDragAmongTheLowerPanes) {
  TChartA& c = L.Chart;
  // The heights before the drag are 14, 13 and 13 percent.
  const Currency h1 = H(L.Pane1), h2 = H(L.Pane2), h3 = H(Pane3);
  EXPECT_FALSE(DragGrip(c, MainBottom() + 3)) << "no more pixels than panes";
  EXPECT_EQ(L.Pane1->StartPosition, 60);

  // 30 pixels of 500 are 6 percent, 2 for each pane. Stacked from the fixed bottom the panes
  // become 89..100, 78..89 and 66..78.
  ASSERT_TRUE(DragGrip(c, MainBottom() + 30));  // 6 percent
  EXPECT_EQ(H(Pane3), h3 - Currency(2));
  EXPECT_EQ(H(L.Pane2), h2 - Currency(2));
  EXPECT_EQ(H(L.Pane1), h1 - Currency(2));
  EXPECT_EQ(Currency(Pane3->EndPosition), Currency(100)) << "the bottom stays";
  EXPECT_EQ(Currency(L.Pane1->StartPosition), Currency(66));
  EXPECT_NEAR(c.GetPaneEnd(0).ToDouble(), 66, 0.001) << "the price area ends where the first pane starts";

  EXPECT_FALSE(DragGrip(c, 5)) << "the price area keeps more than 10 percent";
}

TEST_F(PaneDragTest, GripKeepsTheFixedPaneHeight) {
  TChartA& c = L.Chart;
  c.FAxis(chiHg) = L.Pane2;
  c.FixedPane = 2;
  const Currency fixed = c.GetPaneHeight(L.Pane2);
  // The pane is given its fixed height before the drag, so that the check after it shows the
  // height was kept.
  L.Pane2->StartPosition = (Currency(L.Pane2->EndPosition) - fixed).ToDouble();
  ASSERT_TRUE(DragGrip(c, MainBottom() + 30));
  EXPECT_EQ(H(L.Pane2), fixed);
  // Pane3 still gives up 2 percent and starts at 89, which is where the fixed pane ends; its start
  // follows from its height.
  EXPECT_EQ(Currency(L.Pane2->StartPosition), Currency(89) - fixed);
}

TEST_F(PaneDragTest, SplitterMovesOnePaneAndThePanesAboveKeepTheirHeights) {
  TChartA& c = L.Chart;
  c.PaneSplitIdx = 2;
  const Currency h1 = H(L.Pane1);
  const int top = L.Pane2->IStartPos();
  // Ten pixels are 2 percent, so the edge between the panes goes from 74 to 72. Pane1 keeps its 14
  // percent and moves to 58..72, which leaves the price area ending at 58.
  ASSERT_TRUE(DragPaneSplitter(c, top - 10));  // 2 percent up
  EXPECT_EQ(Currency(L.Pane2->StartPosition), Currency(72));
  EXPECT_EQ(H(L.Pane1), h1);
  EXPECT_EQ(Currency(L.Pane1->EndPosition), Currency(72));
  EXPECT_NEAR(c.GetPaneEnd(0).ToDouble(), 58, 0.001);

  EXPECT_FALSE(DragPaneSplitter(c, L.Pane2->IEndPos())) << "not below the pane's bottom";
  EXPECT_FALSE(DragPaneSplitter(c, 20)) << "the price area keeps more than 10 percent";
  c.FixedPane = 2;
  // The old top lies between the pane's present start and its bottom, so only the fixed-pane rule
  // can refuse this drag.
  EXPECT_FALSE(DragPaneSplitter(c, top)) << "the fixed pane never moves";
}

TEST_F(PaneDragTest, SideSplitterKeepsOnePercentOnEachSide) {
  TChartA& c = L.Chart;
  TChartAxis* left = c.AddCustomAxis(true);
  left->StartPosition = 0;
  left->EndPosition = 20;
  c.BottomAxis()->StartPosition = 22;
  c.SideAxes = {c.BottomAxis(), left};
  c.SideSplitL = left;
  c.SideSplitR = c.BottomAxis();
  // The drag is measured from the middle of the gap between the two charts, so 50 pixels beyond it
  // move both edges by the same 50 pixels and the gap keeps its width.
  const int m = (left->IEndPos() + c.BottomAxis()->IStartPos()) / 2;
  ASSERT_TRUE(DragSideSplitter(c, m + 50));
  EXPECT_EQ(Currency(left->EndPosition) - Currency(20), c.PixToPctW(50));
  EXPECT_EQ(Currency(c.BottomAxis()->StartPosition) - Currency(22), c.PixToPctW(50));
  EXPECT_FALSE(DragSideSplitter(c, -200)) << "the left chart keeps 1 percent";
  EXPECT_FALSE(DragSideSplitter(c, 600)) << "the time series keeps 1 percent";
}

TEST_F(ChartGesturesTest, MovingLineEndsKeepsStartBeforeEndAndMirrorsAPentagon) {
  TRecordingChart c;
  GiveBars(c, 0, 99, 50);
  const auto dt = [&](int i) { return c.Datas[size_t(i)].Dt; };
  TTrLine line;
  line.Style = 1;
  line.StDt = dt(20);
  line.EdDt = dt(30);
  line.StVal = Currency(100);
  line.EdVal = Currency(110);

  struct {
    const char* Name;
    int Style, Mode, Bars, Cursor;
    // The value is subtracted from the prices: 5 turns 100 and 110 into 95 and 105, and -1.5 lifts
    // the start to 101.5.
    double Value;
    int WantMode;
    double WantSt, WantEd;  // dates as bars, or a pentagon's count for the end
    double WantStVal, WantEdVal;
  } const cases[] = {
      {"both ends move", 1, 2, 3, 50, 5, 2, 23, 33, 95, 105},
      {"the start moves alone", 1, 3, 2, 50, -1.5, 3, 22, 30, 101.5, 110},
      {"an end passing the start swaps ends and mode", 1, 4, -15, 50, 0, 3, 15, 20, 110, 100},
      {"a channel's divided kind keeps its end on its start", 5, 3, 4, 50, 0, 3, 24, 24, 100, 110},
      {"a pentagon's end counts bars from its start", 4, 4, 0, 26, 0, 4, 20, 6, 100, 110},
      {"a pentagon dragged left of its start is mirrored", 4, 4, 0, 17, 0, 3, 17, 3, 110, 100},
      {"values keep three decimals", 1, 2, 0, 50, 0.12345, 2, 20, 30, 99.877, 109.877},
  };
  // In the swap row the end goes from bar 30 to 15, before the start at 20. The line is then
  // stored as 15..20 with its prices exchanged, and the mode turns from 4 to 3 so that the drag
  // keeps hold of the same end.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TTrLine o = line;
    o.Style = k.Style;
    // A pentagon stores a number of bars as its end, not a date. With the start at 20, a cursor on
    // 26 gives 6; a cursor on 17 makes 17 the new start and the count 3.
    if (k.Style == 4) o.EdDt = 5;
    c.CursorIdx = k.Cursor;
    int mode = k.Mode;
    TTrLine w;
    // The mode is passed in and may come back changed, and the moved line is written to w. The -1
    // says that no cursor index of another series applies.
    MoveTrLine(c, o, mode, k.Bars, Currency(k.Value), -1, w);
    EXPECT_EQ(mode, k.WantMode);
    EXPECT_EQ(w.StDt, dt(int(k.WantSt)));
    EXPECT_EQ(w.EdDt, k.Style == 4 ? k.WantEd : dt(int(k.WantEd)));
    EXPECT_EQ(w.StVal, Currency(k.WantStVal));
    EXPECT_EQ(w.EdVal, Currency(k.WantEdVal));
  }

  TTrLine kagi = line;
  // On this axis the ends are indexes of that series rather than dates, so the expected values are
  // plain numbers.
  kagi.Axis = 2;
  kagi.StDt = 4;
  kagi.EdDt = 9;
  int mode = 3;
  TTrLine w;
  MoveTrLine(c, kagi, mode, 0, Currency(), 7, w);
  EXPECT_EQ(w.StDt, 7) << "another series takes its cursor index";
  // Moving both ends shifts them by the bar count, 4 + 2 and 9 + 2, and the cursor index 7 plays
  // no part.
  mode = 2;
  MoveTrLine(c, kagi, mode, 2, Currency(), 7, w);
  EXPECT_EQ(w.StDt, 6);
  EXPECT_EQ(w.EdDt, 11);
}

TEST_F(ChartGesturesTest, DrawingsDroppedAtTheRelease) {
  struct {
    const char* Name;
    int Style, Sub;
    double St, Ed;
    int ReleaseX, StY, EdY;
    bool Dropped;
  } const cases[] = {
      {"a straight line on its start bar within 3 pixels", 1, 0, 10, 10, 103, 50, 80, true},
      {"a straight line released 4 pixels away", 1, 0, 10, 10, 104, 50, 80, false},
      {"a straight line over two bars", 1, 0, 10, 11, 100, 50, 80, false},
      {"a Gann angle on its start bar", 6, 0, 10, 10, 98, 50, 80, true},
      {"a pentagon of two bars", 4, 0, 10, 2, 100, 50, 80, true},
      {"a pentagon of three bars", 4, 0, 10, 3, 100, 50, 80, false},
      {"a channel three pixels high", 5, 5, 10, 11, 100, 50, 53, true},
      {"a divided channel with height", 5, 2, 10, 10, 100, 50, 80, false},
      {"a Fibonacci fan on its start bar", 5, 6, 10, 10, 100, 50, 80, true},
      {"aggregated bars on one bar", 7, 0, 10, 10, 150, 50, 80, true},
      {"a watch level", 2, 0, 10, 10, 100, 50, 50, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TTrLine l;
    l.Style = k.Style;
    l.Style_ = k.Sub;
    l.StDt = k.St;
    l.EdDt = k.Ed;
    // The start bar stands at column 100, so a release at 103 is 3 pixels away and one at 104 is
    // 4. The row for aggregated bars is dropped even 50 pixels away, as distance does not count
    // for that kind.
    EXPECT_EQ(DropOnRelease(l, k.ReleaseX, 100, k.StY, k.EdY), k.Dropped);
  }
}

TEST_F(ChartGesturesTest, CursorButtonZonesAndMenuTags) {
  const int modes[][2] = {{0, 1}, {1, 0}, {2, 4}, {4, 0}, {3, 0}};
  for (const auto& m : modes) EXPECT_EQ(NextCursorMode(m[0]), m[1]) << m[0];
  // Fifths of a 100-pixel pane from row 200.
  const int zones[][2] = {{200, 1}, {220, 1}, {221, 2}, {260, 13}, {280, 5}, {281, 6}};
  // Each fifth is 20 rows and includes its last one: row 220 still belongs to the first fifth and
  // 221 starts the second.
  for (const auto& z : zones) EXPECT_EQ(SmTrZone(200, 100, z[0]), z[1]) << z[0];
  EXPECT_EQ(CandleMenuItem(3), chiArms);
  EXPECT_EQ(CandleMenuItem(5), chiNone) << "a separator";
  EXPECT_EQ(TradeMenuItem(6), chiSmTr);
  EXPECT_EQ(DiverMenuItem(14), chiSQbi);
  EXPECT_EQ(OldMenuItem(4), chiExCdK);
  EXPECT_EQ(MySimMenuKey(6), ChartKey::Numpad0 + 5);
  EXPECT_EQ(MySimMenuKey(12), ChartKey::Delete);
  // 0 stands for a tag without a key.
  EXPECT_EQ(MySimMenuKey(5), 0);
}

TEST_F(ChartGesturesTest, TemporaryPricesKeepTheBarConsistent) {
  struct {
    const char* Name;
    // 0 is the open, 1 the high, 2 the low and 3 the close.
    int Kind;
    double Value;
    double O, H, L, C;
  } const cases[] = {
      {"a high below the close moves close and open", 1, 98, 98, 98, 95, 98},
      {"a high below the low moves the low too", 1, 90, 90, 90, 90, 90},
      {"a low above the high moves every price", 2, 112, 112, 112, 112, 112},
      {"a close above the high lifts the high", 3, 120, 100, 120, 95, 120},
      {"an open below the low lowers the low", 0, 90, 90, 110, 90, 105},
      {"zero changes nothing", 3, 0, 100, 110, 95, 105},
  };
  // In the first row a high of 98 pulls the close down from 105 and the open from 100, while the
  // low of 95 already fits and stays.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Name);
    TData b;
    b.St = Currency(100);
    b.Hi = Currency(110);
    b.Lo = Currency(95);
    b.Ed = Currency(105);
    ApplyEditValue(b, k.Kind, Currency(k.Value));
    EXPECT_EQ(b.St, Currency(k.O));
    EXPECT_EQ(b.Hi, Currency(k.H));
    EXPECT_EQ(b.Lo, Currency(k.L));
    EXPECT_EQ(b.Ed, Currency(k.C));
  }
  TData flat;
  flat.St = flat.Hi = flat.Lo = flat.Ed = Currency(50);
  // On a bar with a range, a higher open would leave the low alone; here the low has to go from 50
  // to 55.
  ApplyEditValue(flat, 0, Currency(55));
  EXPECT_EQ(flat.Lo, Currency(55)) << "an open on a flat bar moves all four";

  TDatas bars(3);
  bars[1].Ed = Currency(80);
  bars[1].Dk = Currency(7);
  // Bar 2 has no prices, so it takes the close of bar 1 for its prices and also bar 1's Dk.
  FillEmptyEditBar(bars, 2);
  EXPECT_EQ(bars[2].St, Currency(80));
  EXPECT_EQ(bars[2].Hi, Currency(80));
  EXPECT_EQ(bars[2].Dk, Currency(7));
  // The kinds form a ring, so the step after the close is the open and the step before the open is
  // the close.
  EXPECT_EQ(StepEditKind(3, true), 0);
  EXPECT_EQ(StepEditKind(0, false), 3);
}

}  // namespace
