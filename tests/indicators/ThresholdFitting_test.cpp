#include "indicators/ThresholdFitting.h"

#include <gtest/gtest.h>

#include "IndicatorFixture.h"
#include "indicators/pricelines/TrendPoints.h"

namespace {

// Bars 0..N-1 at close 100; the fitting collects from bar 1 on for the
// rows with a warm-up (every period of the fixture's set is 0).
struct TFitFixture : TIndicatorFixture {
  explicit TFitFixture(int ABars, double AClose = 100) {
    for (int i = 0; i < ABars; ++i) Add({AClose, AClose, AClose, AClose});
    Bind();
    C.LastIdx = C.EIndex;
  }
};

TEST(ThresholdFitting, NoCollectedBarLeavesResetAndReversedClamps) {
  TFitFixture f(3, 0);
  f.Param.Fitting = true;
  ThresholdFittingPhase(f.C);
  const TSimThRec& t = f.SimThs;
  struct TCase {
    const char* Name;
    Currency Got, Want;
  };
  const TCase cases[] = {
      {"SimAv1k", t.SimAv1k, Cur(0)},
      {"SimAv1u", t.SimAv1u, Cur(0)},
      {"SimBo1k", t.SimBo1k, Cur(-2)},
      {"SimBo1u", t.SimBo1u, Cur(2)},
      {"SimBoB1k", t.SimBoB1k, Cur(-2)},
      {"SimBoB1u", t.SimBoB1u, Cur(2)},
      {"SimAtrKk", t.SimAtrKk, Cur(50)},
      {"SimAtrKu", t.SimAtrKu, Cur(-50)},
      {"SimSh1k", t.SimSh1k, Cur(TrackLowStart)},
      {"SimSh1u", t.SimSh1u, Cur(TrackHighStart)},
      {"SimS81k", Cur(t.SimS81k), Cur(1)},
      {"SimS81u", Cur(t.SimS81u), Cur(1)},
      {"SimS83u", Cur(t.SimS83u), Cur(1)},
      {"SimAWt1k", Cur(t.SimAWt1k), Cur(20)},
      {"SimAWt1u", Cur(t.SimAWt1u), Cur(80)},
      {"SimRs1k", Cur(t.SimRs1k), Cur(100)},
      {"SimRs1u", Cur(t.SimRs1u), Cur(0)},
      {"SimRr1k", Cur(t.SimRr1k), Cur(0)},
      {"SimRr1u", Cur(t.SimRr1u), Cur(-100)},
      {"SimDSt1k", Cur(t.SimDSt1k), Cur(TrackLowStart)},
      {"SimCi1u", Cur(t.SimCi1u), Cur(TrackHighStart)},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Want) << c.Name;
  EXPECT_EQ(f.C.Pass.State<TShapeFrequency>().Limit, 0);
}

TEST(ThresholdFitting, AdjustmentsBeforeTheClamp) {
  struct TCase {
    const char* Name;
    double Value;
    int TSimThRec::*Field;
    int Want;
  };
  const TCase cases[] = {
      {"Stc buy 90 raised past the top", 90, &TSimThRec::SimStc1k, 100},
      {"Stc buy 5 raised by 15", 5, &TSimThRec::SimStc1k, 20},
      {"Stc sell 90 lowered by 15", 90, &TSimThRec::SimStc1u, 75},
      {"RSI-average buy 99 raised to the top", 99, &TSimThRec::SimRsMk, 100},
      {"RSI-average sell 1 lowered to the bottom", 1, &TSimThRec::SimRsMu, 0},
  };
  for (const TCase& c : cases) {
    TFitFixture f(2);
    f.Datas[1].X().Stc1 = Cur(c.Value);
    f.Datas[1].X().RsiMaSg = Cur(c.Value);
    f.C.SIndex = 1;
    ThresholdFittingPhase(f.C);
    EXPECT_EQ(f.SimThs.*c.Field, c.Want) << c.Name;
  }
}

TEST(ThresholdFitting, CrossesRoundInwardsAndTouchOneSide) {
  struct TCase {
    const char* Name;
    double Prev1, Cur1, Prev2, Cur2;
    int Lo, Hi;
  };
  const TCase cases[] = {
      {"golden cross at 30.5 rounds up", 30, 31, 31, 30, 31, TrackHighStart},
      {"dead cross at 70.5 rounds down", 71, 70, 70, 71, TrackLowStart, 70},
      {"no cross", 30, 31, 40, 41, TrackLowStart, TrackHighStart},
  };
  for (const TCase& c : cases) {
    int lo = TrackLowStart, hi = TrackHighStart;
    TrackIntCross(lo, hi, true, Cur(c.Cur1), Cur(c.Prev1), Cur(c.Cur2), Cur(c.Prev2));
    EXPECT_EQ(lo, c.Lo) << c.Name;
    EXPECT_EQ(hi, c.Hi) << c.Name;
  }
  int lo = TrackLowStart, hi = TrackHighStart;
  TrackIntCross(lo, hi, false, Cur(31), Cur(30), Cur(30), Cur(31));
  EXPECT_EQ(lo, TrackLowStart) << "off";
}

TEST(ThresholdFitting, ClampsEitherSideIntoTheScale) {
  Currency lo(150), hi(-200);
  ClampRange(lo, hi, -100, 100);
  EXPECT_EQ(lo, Cur(100));
  EXPECT_EQ(hi, Cur(-100));
  int ilo = -5, ihi = 500;
  ClampIntRange(ilo, ihi, 0, 100);
  EXPECT_EQ(ilo, 0);
  EXPECT_EQ(ihi, 100);
}

TEST(ThresholdFitting, ShadowsNewPricesAndShapeCounts) {
  TFitFixture f(3);
  f.Datas[1].X().HigeMax = Cur(-3.9);
  f.Datas[2].X().HigeMax = Cur(-3.2);
  f.Datas[1].X().Sin8Cnt = -4;
  f.Datas[2].X().Sin8Cnt = 3;
  f.Datas[2].X().Sin8Rev = 2;
  f.Datas[1].X().CanShape = 7;
  f.Datas[2].X().CanShape = 7;
  f.C.Stats.PricedCnt = 25;
  ThresholdFittingPhase(f.C);
  EXPECT_EQ(f.SimThs.SimHi1k, 3);
  EXPECT_EQ(f.SimThs.SimS81k, 4);
  EXPECT_EQ(f.SimThs.SimS81u, 3);
  EXPECT_EQ(f.SimThs.SimS82k, 1) << "-2 stays below the reset 0, clamped to 1";
  const TShapeFrequency& fr = f.C.Pass.State<TShapeFrequency>();
  EXPECT_EQ(fr.Counts[7], 2);
  EXPECT_EQ(fr.Limit, 2);
}

// The deviations from the averages start at 0 on both sides: the buy
// threshold never rises above 0 and the sell threshold never falls below it.
TEST(ThresholdFitting, AverageDeviationsStayOnTheirSideOfZero) {
  const struct {
    const char* Name;
    double A, B;
    double WantK, WantU;
  } cases[] = {
      {"AllAboveTheAverage", 5.57, 7.23, 0, 7.2},
      {"AllBelowTheAverage", -5.57, -7.23, -7.2, 0},
      {"BothSides", -3.05, 4.49, -3.0, 4.4},
  };
  for (const auto& c : cases) {
    TFitFixture f(3);
    f.Datas[1].X().Av1B = Cur(c.A);
    f.Datas[2].X().Av1B = Cur(c.B);
    ThresholdFittingPhase(f.C);
    EXPECT_EQ(f.SimThs.SimAv1k, Cur(c.WantK)) << c.Name;
    EXPECT_EQ(f.SimThs.SimAv1u, Cur(c.WantU)) << c.Name;
  }
}

// The inverse watch takes part over its window only: in mode 0 the bars
// after LastIdx - AnWt2, in mode 1 every displayed bar, in any other mode
// none (the pair then takes the default thresholds). A bar in the buy zone
// (low price, heavy volume: code 2) lowers the buy side to its place in
// the price range, one in the sell zone (high price: code 4) raises the
// sell side.
TEST(ThresholdFitting, InverseWatchTakesOnlyItsWindow) {
  const struct {
    const char* Name;
    int Mode;
    int WantK, WantU;
  } cases[] = {
      {"LastTwentyBarsOnly", 0, 25, 70},
      {"EveryDisplayedBar", 1, 5, 95},
      {"Off", 2, 20, 80},
  };
  for (const auto& c : cases) {
    TFitFixture f(40);
    f.Param.AnWtD = c.Mode;
    f.Param.AnWt2 = 20;
    f.Param.AnWtPk = 2;
    f.Param.AnWtPu = 4;
    f.C.AnWtEdMin = Cur(100);
    f.C.AnWtEdMax = Cur(200);
    f.C.AnWtDkMin = Cur(1);
    f.C.AnWtDkMax = Cur(100);
    const auto at = [&](int bar, double ed) {
      f.Datas[size_t(bar)].X().AnWtEd = Cur(ed);
      f.Datas[size_t(bar)].X().AnWtDk = Cur(100);
    };
    at(5, 195);   // sell zone, before the window
    at(19, 105);  // buy zone, the last bar before the window
    at(20, 125);  // buy zone, the first bar of the window
    at(30, 130);
    at(35, 170);  // sell zone
    ThresholdFittingPhase(f.C);
    EXPECT_EQ(f.SimThs.SimAWt1k, c.WantK) << c.Name;
    EXPECT_EQ(f.SimThs.SimAWt1u, c.WantU) << c.Name;
  }
}

}  // namespace
