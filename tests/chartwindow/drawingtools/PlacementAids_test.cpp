// Drawings placed without the mouse and the edit aids, on a laid-out chart
// (bar SIndex + i at pixel 50 i, prices 0..300 over pixels 200..0).

#include <gtest/gtest.h>

#include <climits>

#include "chart/LaidOutChart.h"
#include "chartwindow/drawingtools/EditAids.h"
#include "chartwindow/drawingtools/PlacementAids.h"

namespace {

// Builds a trend leg from two bar indices and the peak flag; the other fields keep their defaults.
TTrendData Leg(int AFrom, int ATo, bool APeak) {
  TTrendData t;
  t.SegStart = AFrom;
  t.SegEnd = ATo;
  t.IsPeak = APeak;
  return t;
}

class PlacementAidsTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // Replaces the wait between open attempts by an empty function, so that a retry doesn't slow
    // the test. It is set before the chart is created.
    TChartA::SetOpenRetryWait([](int) {});
    L = std::make_unique<TLaidOutChart>();
    C().Code = "7203";
    C().SetStyle(chtDay);
    C().CdsLinToMem();
    for (size_t i = 0; i < C().Datas.size(); ++i) {
      TData& d = C().Datas[i];
      // The open, high and low are derived from the close, which gives each bar a fixed shape. A
      // bar closing at 122 has its low at 117 and its high at 127, and the fitting tests rely on
      // these figures.
      d.St = d.Ed - Currency(1);
      d.Hi = d.Ed + Currency(5);
      d.Lo = d.Ed - Currency(5);
    }
  }
  void TearDown() override {
    // The chart has to go before the base fixture takes down what it set up.
    L.reset();
    ChartTest::TearDown();
  }
  TChartA& C() { return L->Chart; }
  // The count runs on through a test, so a second refusal is expected as 2, not 1.
  int Beeps() const { return L->View.Beeps; }

  // A pentagon from bar AStart, two bars wide, stored and selected.
  void PutPentagon(int AStart, bool AUpright, int AWidth = 2) {
    TTrLine& w = C().WorkLine;
    w = TTrLine();
    w.Style = 4;
    w.Visi = true;
    w.StDt = C().Datas[size_t(AStart)].Dt;
    // A pentagon keeps its width in bars in EdDt, where other drawings have a date.
    w.EdDt = AWidth;
    w.StVal = Currency(120);
    w.EdVal = Currency(150);
    w.Stand = AUpright;
    // With -1 the work line is stored as a new drawing rather than over an existing one.
    C().PutTrLine(-1);
  }

  std::unique_ptr<TLaidOutChart> L;
};

// The copy is shifted in pixels, not in price. 300 price units over 200 pixels make 1.5 per pixel,
// so 30 pixels are 45 units: 150 becomes 105 and 210 becomes 165. The dates and the watch kind in
// Style_ stay.
TEST_F(PlacementAidsTest, LineCopyLiesThirtyPixelsLower) {
  TTrLine& w = C().WorkLine;
  w.Style = 1;
  w.Style_ = 2;
  w.StDt = C().Datas[22].Dt;
  w.EdDt = C().Datas[26].Dt;
  w.StVal = Currency(150);
  w.EdVal = Currency(210);
  EXPECT_FALSE(CanCopyLine(TTrLine(), true));
  EXPECT_FALSE(CanCopyLine(w, false));
  EXPECT_TRUE(CanCopyLine(w, true));
  // Taken by value, because w refers to the chart's work line, which the copy may change.
  const TTrLine before = w;
  ASSERT_TRUE(CopyLineDown(C()));
  ASSERT_EQ(C().TrLines.size(), 1u);
  const TTrLine& copy = C().TrLines[0];
  EXPECT_EQ(C().GetYPos(copy.StVal.ToDouble()), C().GetYPos(before.StVal.ToDouble()) + 30);
  EXPECT_EQ(C().GetYPos(copy.EdVal.ToDouble()), C().GetYPos(before.EdVal.ToDouble()) + 30);
  EXPECT_EQ(copy.StDt, before.StDt);
  EXPECT_EQ(copy.Style_, 2);
  // The copy becomes the selected drawing, so the next command applies to it.
  EXPECT_EQ(C().TrLineIdx, 0);
}

// An upright pentagon's right-up copy starts at 219 - 50 = 169, its right-down copy at 219. To the
// left it is 81 - 50 = 31 and 81 - 100 = -19. For an inverted one, up and down change places.
// INT_MIN means that the start is kept; -1 wouldn't do, since real results can be negative.
TEST(PlacementAids, CopyStartPixels) {
  // Apex 150, right shoulder 219, right base end 200: half width 50, left
  // shoulder 81.
  const struct {
    const char* Name;
    TPentCopy Dir;
    int Upright, Inverted;
  } rows[] = {
      {"up keeps the start", TPentCopy::Up, INT_MIN, INT_MIN},
      {"down keeps the start", TPentCopy::Down, INT_MIN, INT_MIN},
      {"right up", TPentCopy::RightUp, 169, 219},
      {"right down", TPentCopy::RightDown, 219, 169},
      {"left up", TPentCopy::LeftUp, 31, -19},
      {"left down", TPentCopy::LeftDown, -19, 31},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(PentagonCopyStartX(r.Dir, true, 150, 219, 200), r.Upright) << r.Name;
    EXPECT_EQ(PentagonCopyStartX(r.Dir, false, 150, 219, 200), r.Inverted) << r.Name;
  }
}

// The first argument switches the whole group on or off. Of up and down, only the side of the flat
// edge is offered: down for an upright pentagon, up for an inverted one.
TEST(PlacementAids, PentagonButtonsFollowTheOrientation) {
  const TPentButtons up = PentagonButtons(true, true);
  EXPECT_TRUE(up.Down);
  EXPECT_FALSE(up.Up);
  EXPECT_TRUE(up.RightUp && up.LeftDown && up.FitLow && up.FitHigh);
  const TPentButtons inv = PentagonButtons(true, false);
  EXPECT_TRUE(inv.Up);
  EXPECT_FALSE(inv.Down);
  const TPentButtons none = PentagonButtons(false, true);
  EXPECT_FALSE(none.Down || none.RightUp || none.FitLow);
}

// The copy is mirrored at the shared edge and keeps its height of 30. The original spans 120 to
// 150, so the copy spans 90 to 120 and its top lies on the original's base.
TEST_F(PlacementAidsTest, DownCopyOfAnUprightPentagonHangsBelowIt) {
  PutPentagon(22, true);
  ASSERT_TRUE(CopyPentagon(C(), TPentCopy::Down));
  ASSERT_EQ(C().TrLines.size(), 2u);
  const TTrLine& copy = C().TrLines[1];
  EXPECT_FALSE(copy.Stand);
  EXPECT_EQ(copy.StDt, C().TrLines[0].StDt);
  EXPECT_EQ(copy.EdDt, 2);
  EXPECT_EQ(copy.EdVal, Currency(120));
  EXPECT_EQ(copy.StVal, Currency(90));
  EXPECT_EQ(C().TrLineIdx, 1);
  // The copy is inverted: another 下 is not offered and refused.
  EXPECT_FALSE(CopyPentagon(C(), TPentCopy::Down));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(C().TrLines.size(), 2u);
}

// The width is two bars of 50 pixels, so half of it is one bar. Right up therefore starts one bar
// before right down, at 23 against 24, and left up one bar before the original's 22.
TEST_F(PlacementAidsTest, SideCopiesStartUnderTheirPixels) {
  const struct {
    const char* Name;
    TPentCopy Dir;
    int Bar;
  } rows[] = {{"right up over the shoulder", TPentCopy::RightUp, 23},
              {"right down at the shoulder", TPentCopy::RightDown, 24},
              {"left up", TPentCopy::LeftUp, 21}};
  for (const auto& r : rows) {
    // Each round adds an original and its copy, so the list is emptied to keep the rounds
    // independent.
    C().TrLines.clear();
    PutPentagon(22, true);
    ASSERT_TRUE(CopyPentagon(C(), r.Dir)) << r.Name;
    EXPECT_EQ(C().TrLines.back().StDt, C().Datas[size_t(r.Bar)].Dt) << r.Name;
    EXPECT_FALSE(C().TrLines.back().Stand) << r.Name;
    EXPECT_EQ(C().TrLines.back().EdVal - C().TrLines.back().StVal, Currency(30)) << r.Name;
  }
}

// The start pixel falls left of the chart, where no bar can give it a date. The call then changes
// neither the stored drawings nor the work line.
TEST_F(PlacementAidsTest, LeftDownCopyLeftOfTheChartBeeps) {
  PutPentagon(22, true);
  const TTrLine before = C().WorkLine;
  EXPECT_FALSE(CopyPentagon(C(), TPentCopy::LeftDown));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(C().TrLines.size(), 1u);
  EXPECT_EQ(C().WorkLine.StDt, before.StDt);
  EXPECT_EQ(C().WorkLine.StVal, before.StVal);
}

// A width of 3 from bar 22 reaches bar 25. The closes rise from 122 to 125, so the first bar has
// the lowest low, 122 - 5 = 117, and the last the highest high, 125 + 5 = 130. The flag selects
// which edge is fitted.
TEST_F(PlacementAidsTest, PentagonFitsItsLowAndHighToItsBars) {
  PutPentagon(22, true, 3);
  ASSERT_TRUE(FitPentagonToBars(C(), false));
  EXPECT_EQ(C().TrLines[0].StVal, Currency(117));  // the low of bar 22 (close 122)
  ASSERT_TRUE(FitPentagonToBars(C(), true));
  EXPECT_EQ(C().TrLines[0].EdVal, Currency(130));  // the high of bar 25 (close 125)
  EXPECT_EQ(Beeps(), 0);
}

// Bar 37 plus a width of 5 needs a bar 42, which the chart doesn't have. The fit is refused as a
// whole instead of using the bars that exist.
TEST_F(PlacementAidsTest, PentagonPastTheLastBarIsNotFitted) {
  PutPentagon(37, true, 5);
  const TTrLine before = C().TrLines[0];
  EXPECT_FALSE(FitPentagonToBars(C(), false));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(C().TrLines[0].StVal, before.StVal);
  EXPECT_EQ(C().WorkLine.StVal, before.StVal);
  // With nothing selected there is no pentagon to fit, and that is answered with a beep too.
  C().SetSelLine(-1);
  EXPECT_FALSE(FitPentagonToBars(C(), true));
  EXPECT_EQ(Beeps(), 2);
}

// The last argument of MoveToSegment picks the leg and is kept in DspId. At -1 the drawing runs
// from bar 18 to bar 30, from the high at its start to the low at its end. An offset such as 200
// that meets no leg is refused. The move replaces the drawing, so the list still holds one.
TEST_F(PlacementAidsTest, HighLowPositionMovesTheSelectedFibonacci) {
  C().TrendDatas = {Leg(2, 10, true), Leg(10, 18, false), Leg(18, 30, true)};
  ASSERT_TRUE(AddOnSegment(C(), 5, 4));
  ASSERT_EQ(C().TrLines.size(), 1u);
  EXPECT_EQ(C().TrLines[0].DspId, 0);
  EXPECT_FALSE(MoveToSegment(C(), 5, 4, 200));
  ASSERT_TRUE(MoveToSegment(C(), 5, 4, -1));
  ASSERT_EQ(C().TrLines.size(), 1u);
  const TTrLine& l = C().TrLines[0];
  EXPECT_EQ(l.DspId, -1);
  EXPECT_EQ(l.Style_, 4);
  EXPECT_EQ(l.StDt, C().Datas[18].Dt);
  EXPECT_EQ(l.StVal, C().Datas[18].Hi);
  EXPECT_EQ(l.EdVal, C().Datas[30].Lo);
}

TEST_F(PlacementAidsTest, EndAidsNeedBothEndsOnBars) {
  TTrLine& w = C().WorkLine;
  w.Style = 1;
  w.StDt = C().Datas[22].Dt;
  w.EdDt = C().Datas[25].Dt;
  w.StVal = Currency(100);
  w.EdVal = Currency(140);
  // Levels the line by giving the end the start's price, so 140 becomes 100.
  ASSERT_TRUE(ApplyEndAid(C(), TEndAid::LevelFromStart));
  EXPECT_EQ(w.EdVal, Currency(100));
  ASSERT_TRUE(FitEndToBar(C(), true, 1));
  EXPECT_EQ(w.EdVal, C().Datas[25].Hi);
  // Makes the line vertical by moving the start to the end's date.
  ASSERT_TRUE(ApplyEndAid(C(), TEndAid::UprightFromEnd));
  EXPECT_EQ(w.StDt, C().Datas[25].Dt);
  // Thirty days after the last bar there is no bar, so both aids below have to fail. The second
  // would fit only the start, which still lies on bar 25, yet it is refused because of the other
  // end.
  w.EdDt = C().Datas.back().Dt + 30;
  EXPECT_FALSE(ApplyEndAid(C(), TEndAid::LevelFromEnd));
  EXPECT_FALSE(FitEndToBar(C(), false, 0));
}

// The flag selects the start or the end field. A date moves from bar to bar, and before the first
// bar the step fails with a beep. For a pentagon the end field is a width: stepping below 2 beeps
// as well, but returns true and leaves the 2 in place.
TEST_F(PlacementAidsTest, DateArrowsStepBarsAndPentagonWidths) {
  TTrLine& w = C().WorkLine;
  w.Style = 1;
  w.StDt = C().Datas[22].Dt;
  ASSERT_TRUE(StepEditDate(C(), false, 1));
  EXPECT_EQ(w.StDt, C().Datas[23].Dt);
  w.StDt = C().Datas[0].Dt;
  EXPECT_FALSE(StepEditDate(C(), false, -1));
  EXPECT_EQ(Beeps(), 1);
  w.Style = 4;
  w.EdDt = 2;
  ASSERT_TRUE(StepEditDate(C(), true, -1));
  EXPECT_EQ(w.EdDt, 2);
  EXPECT_EQ(Beeps(), 2);
  ASSERT_TRUE(StepEditDate(C(), true, 1));
  EXPECT_EQ(w.EdDt, 3);
}

}  // namespace
