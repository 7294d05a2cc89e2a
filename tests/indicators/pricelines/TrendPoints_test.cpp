#include "indicators/pricelines/TrendPoints.h"

#include <gtest/gtest.h>

#include "IndicatorFixture.h"
#include "indicators/bands/Pivots.h"

namespace {

struct TTrendFixture : TIndicatorFixture {
  TTrendDatas Zig, Brk;
  Currency LastEd, TurnLevel;
  int LastPeak = -1, LastTrough = -1;
  TTrendOut Out{Zig, Brk, LastEd, TurnLevel, LastPeak, LastTrough};

  // Bars with the closes given, high and low half a unit around them.
  explicit TTrendFixture(std::initializer_list<double> ACloses, double AWtLo = 0, double AWtHi = 40) {
    for (double c : ACloses) Add({c, c + 0.5, c - 0.5, c});
    Bind();
    C.LastIdx = C.EIndex;
    TPivotsState& piv = C.Pass.State<TPivotsState>();
    piv.WtPriceLo = Cur(AWtLo);
    piv.WtPriceHi = Cur(AWtHi);
  }
};

TEST(TrendPoints, RisingRangeEndsWithTwoPointsAndTheRangePointInFront) {
  TTrendFixture f({10, 11, 12, 13, 14, 15});
  f.Param.Trend1 = 5;
  f.Param.TreDpC = true;
  f.C.Stats.HiIdx = 5;
  f.C.Stats.LoIdx = 0;
  TrendPointsPhase(f.C, f.Out);
  ASSERT_EQ(f.Zig.size(), 3u);
  // The range point: the lowest-low bar, a trough reaching to the high bar.
  EXPECT_EQ(f.Zig[0].Idx, 0);
  EXPECT_FALSE(f.Zig[0].IsPeak);
  EXPECT_EQ(f.Zig[0].Price, Cur(9.5));
  EXPECT_EQ(f.Zig[0].SegEnd, 5);
  // The first trough, then the peak moved bar by bar onto the last bar.
  EXPECT_EQ(f.Zig[1].Idx, 0);
  EXPECT_FALSE(f.Zig[1].IsPeak);
  EXPECT_EQ(f.Zig[1].Price, Cur(10));
  EXPECT_EQ(f.Zig[1].SegStart, 0);
  EXPECT_EQ(f.Zig[1].SegEnd, 5);
  EXPECT_EQ(f.Zig[2].Idx, 5);
  EXPECT_TRUE(f.Zig[2].IsPeak);
  EXPECT_EQ(f.Zig[2].Price, Cur(15.5));
  EXPECT_EQ(f.Zig[2].Price2, Cur(15.5));
  // Reversal step 3 x (40 / 40) below the last extreme close.
  EXPECT_EQ(f.LastEd, Cur(15));
  EXPECT_EQ(f.TurnLevel, Cur(12));
  EXPECT_EQ(f.LastTrough, 0);
  EXPECT_EQ(f.LastPeak, -1);
  // Every close after the trough is a new high of its segment.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(f.Datas[size_t(i)].X().TrendNewCnt, i + 1) << i;
}

TEST(TrendPoints, MultipleGrowsUntilTheListIsShortEnough) {
  // Swings of 3.5 units: a new leg at the multiple 3, none from 4 on.
  struct TCase {
    const char* Name;
    int Trend1;
    bool Wide;
    size_t Points;
  };
  const TCase cases[] = {
      {"stops at 4 with at most 8 points", 5, true, 2},
      {"a longer wanted list keeps the multiple 3", 7, true, 10},
      {"without a detail reader only 3 is tried", 5, false, 10},
  };
  for (const TCase& c : cases) {
    TTrendFixture f({100, 103.5, 100, 103.5, 100, 103.5, 100, 103.5, 100, 103.5});
    f.Param.Trend1 = c.Trend1;
    f.Param.TreS = c.Wide;
    TrendPointsPhase(f.C, f.Out);
    EXPECT_EQ(f.Zig.size(), c.Points) << c.Name;
  }
}

TEST(TrendPoints, BreakOutsRecordTheChannelStartAndLevel) {
  TTrendFixture f({10, 11, 12, 13, 9, 9.2});
  f.Param.TrExKs = 3;
  f.Param.TrExUs = 3;
  TrendPointsPhase(f.C, f.Out);
  ASSERT_EQ(f.Brk.size(), 3u);
  EXPECT_EQ(f.Brk[0].Idx, 3);
  EXPECT_EQ(f.Brk[0].Price, Cur(13));
  EXPECT_FALSE(f.Brk[0].IsPeak);
  EXPECT_EQ(f.Brk[0].Dir, 0);
  // Close 9 breaks the lowest low 10.5 of bars 1..3.
  EXPECT_EQ(f.Brk[1].Idx, 4);
  EXPECT_TRUE(f.Brk[1].IsPeak);
  EXPECT_EQ(f.Brk[1].Dir, -1);
  EXPECT_EQ(f.Brk[1].Price, Cur(9.5));
  EXPECT_EQ(f.Brk[1].Idx2, 1);
  EXPECT_EQ(f.Brk[1].Price2, Cur(10.5));
  // The last bar closes the list with the high channel of bars 2..4.
  EXPECT_EQ(f.Brk[2].Idx, 5);
  EXPECT_TRUE(f.Brk[2].IsPeak);
  EXPECT_EQ(f.Brk[2].Dir, 0);
  EXPECT_EQ(f.Brk[2].Idx2, 2);
  EXPECT_EQ(f.Brk[2].Price2, Cur(13.5));
}

// Turns at bars with hand-set candle shapes: troughs at 2 (shape 5, low
// 8), 4 (shape 5, low 7) and 6 (shape 3, low 9); peaks at 7 (shape 5, high
// 20), 8 (shape 4, high 21) and 9 (shape 5, high 19).
struct TPatternFixture : TTrendFixture {
  TPatternFixture() : TTrendFixture({10, 10, 10, 10, 10, 10, 10, 10, 10, 10}) {
    const struct {
      int Idx, Shape;
      double Lo, Hi;
    } shapes[] = {{2, 5, 8, 10.5}, {4, 5, 7, 10.5}, {6, 3, 9, 10.5}, {7, 5, 9.5, 20}, {8, 4, 9.5, 21}, {9, 5, 9.5, 19}};
    for (const auto& s : shapes) {
      Datas[size_t(s.Idx)].X().CanShape = s.Shape;
      Datas[size_t(s.Idx)].Lo = Cur(s.Lo);
      Datas[size_t(s.Idx)].Hi = Cur(s.Hi);
    }
    auto point = [](int AIdx, bool APeak) {
      TTrendData d;
      d.Idx = d.Idx2 = AIdx;
      d.IsPeak = APeak;
      return d;
    };
    Zig = {point(0, false), point(2, false), point(4, false), point(6, false),
           point(7, true),  point(8, true),  point(9, true)};
    TShapeFrequency& fr = C.Pass.State<TShapeFrequency>();
    fr.Counts[3] = 3;
    fr.Counts[4] = 1;
    fr.Counts[5] = 2;
  }
};

TEST(TrendPoints, PatternFittingRanksCodesAndHonoursTheFrequencyLimit) {
  struct TCase {
    const char* Name;
    int Limit;
    int A1k, A2k;
  };
  // Shape 5 keeps its better low 7 once; shape 3 follows when 2 + 3 fits.
  const TCase cases[] = {{"limit refuses the second code", 4, 5, 0}, {"limit admits it", 5, 5, 3}};
  for (const TCase& c : cases) {
    TPatternFixture f;
    f.C.Pass.State<TShapeFrequency>().Limit = c.Limit;
    f.SimThs.SimAsB1k = 7;
    FitTurnPatterns(f.C, f.Zig);
    EXPECT_EQ(f.SimThs.SimAsA1k, c.A1k) << c.Name;
    EXPECT_EQ(f.SimThs.SimAsA2k, c.A2k) << c.Name;
    EXPECT_EQ(f.SimThs.SimAsA3k, 0) << c.Name;
    EXPECT_EQ(f.SimThs.SimAsB1k, 0) << c.Name;
  }
  // The lower peak of shape 5 does not enter again behind shape 4.
  TPatternFixture f;
  f.C.Pass.State<TShapeFrequency>().Limit = 100;
  FitTurnPatterns(f.C, f.Zig);
  EXPECT_EQ(f.SimThs.SimAsA1u, 4);
  EXPECT_EQ(f.SimThs.SimAsA2u, 5);
  EXPECT_EQ(f.SimThs.SimAsA3u, 0);
}

TEST(TrendPoints, FittingOffKeepsThePatternThresholds) {
  TTrendFixture f({10, 11, 12, 13, 14, 15});
  f.Param.Trend1 = 5;
  f.SimThs.SimAsA1k = 9;
  f.SimThs.SimAsC3u = 4;
  TrendPointsPhase(f.C, f.Out);
  EXPECT_FALSE(f.Zig.empty());
  EXPECT_EQ(f.SimThs.SimAsA1k, 9);
  EXPECT_EQ(f.SimThs.SimAsC3u, 4);
}

}  // namespace
