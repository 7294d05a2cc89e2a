// The cumulative volume delta with and without carrying an unchanged close
// in the current direction, the session restart of minute bars, a period of
// 0, a bar without volume, and sums that do not depend on the shown range.

#include "indicators/volume/VolumeDelta.h"

#include "BandsFixture.h"
#include "datastore/chartshared/BarMath.h"

namespace {

class VolumeDeltaTest : public BandsTest {
 protected:
  void Bars4(double LastOpen = 101) {
    Use({MakeBar(100, 100, 100, 100, 10), MakeBar(100, 101, 100, 101, 10), MakeBar(101, 101, 101, 101, 10),
         MakeBar(LastOpen, 101, 100, 100, 10)});
    C.HasDk = true;
    Param.Cvd1 = 3;
    Param.Cpvd1 = 3;
  }
};

TEST_F(VolumeDeltaTest, AnUnchangedCloseCountsByTheSwitch) {
  struct TCase {
    const char* Name;
    bool Carry;
    double Cum1, Cum2, Cum3;
  };
  const TCase cases[] = {
      {"an unchanged close adds nothing", false, 10, 10, 0},
      {"an unchanged close keeps the rising direction", true, 10, 20, 10},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Bars4();
    Param.Cvd1Sm = c.Carry;
    RunBands();
    EXPECT_EQ(Bars[0].CvdCum, Cur(0));
    EXPECT_EQ(Bars[1].CvdCum, Cur(c.Cum1));
    EXPECT_EQ(Bars[2].CvdCum, Cur(c.Cum2));
    EXPECT_EQ(Bars[3].CvdCum, Cur(c.Cum3));
    EXPECT_EQ(Bars[3].CvdAdd, Bars[3].CvdCum);
    // Exponential average over 3 (alpha 0.5), seeded by the sum before.
    EXPECT_EQ(Bars[2].Cvd, Cur(0.5) * Cur(c.Cum2) + Cur(0.5) * Bars[1].Cvd);
    EXPECT_EQ(Bars[2].CvdRate, GetDiffRate(1000, false, Bars[1].Cvd, Bars[2].Cvd));
  }
}

TEST_F(VolumeDeltaTest, ASessionOpeningStartsTheSumsAgain) {
  struct TCase {
    const char* Name;
    double Open;  // of bar 3, which opens a session (close 100)
    double Cum, Rate;
  };
  const TCase cases[] = {
      {"a rising bar", 99, 10, 2000},
      {"a falling bar", 101, -10, -2000},
      {"a flat bar", 100, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Bars4(c.Open);
    C.Style = chtFun;
    Bars[0].SessionTop = 1;
    Bars[3].SessionTop = 1;
    Param.Cvd1S0 = true;
    Param.CpvdS0 = true;
    RunBands();
    const TData& b = Bars[3];
    EXPECT_EQ(b.CvdCum, Cur(c.Cum));
    EXPECT_EQ(b.Cvd, Cur(0.5) * Cur(c.Cum));
    EXPECT_EQ(b.CvdRate, Cur(c.Rate));
    // The price-volume delta from the bar's own open: 1000 x the relative
    // change x volume / 1000.
    EXPECT_EQ(b.CpvdCum, GetDiffRate(1000, false, Cur(c.Open), Cur(100)) * Cur(10) / Cur(1000));
    if (c.Open == 100) {
      EXPECT_EQ(b.Cpvd, Cur(0));
      EXPECT_EQ(b.CpvS, Cur(0));
    }
  }
  // Day bars ignore the session marks.
  Bars4(99);
  C.Style = chtDay;
  Bars[3].SessionTop = 1;
  Param.Cvd1S0 = true;
  RunBands();
  EXPECT_EQ(Bars[3].CvdCum, Cur(0));
}

TEST_F(VolumeDeltaTest, PeriodZeroGivesNoAverage) {
  Bars4();
  Param.Cvd1 = 0;
  RunBands();
  for (const TData& b : Bars) {
    EXPECT_EQ(b.Cvd, Cur(0));
    EXPECT_EQ(b.CvdRate, Cur(0));
  }
  EXPECT_EQ(Bars[1].CvdCum, Cur(10));
}

TEST_F(VolumeDeltaTest, ABarWithoutVolumeRestartsTheSums) {
  Use({MakeBar(100, 100, 100, 100, 10), MakeBar(100, 101, 100, 101, 10), MakeBar(101, 102, 101, 102, 0),
       MakeBar(102, 103, 102, 103, 10), MakeBar(103, 104, 103, 104, 10)});
  C.HasDk = true;
  Param.Cvd1 = 3;
  Param.Cpvd1 = 3;
  RunBands();
  EXPECT_EQ(Bars[2].CvdCum, Cur(0));
  EXPECT_EQ(Bars[2].Cvd, Cur(0));
  EXPECT_EQ(Bars[2].CpvdCum, Cur(0));
  EXPECT_EQ(Bars[3].CvdCum, Cur(10));
  EXPECT_EQ(Bars[4].CvdCum, Cur(20));
  EXPECT_EQ(Bars[3].CpvdCum, GetDiffRate(1000, false, Cur(102), Cur(103)) * Cur(10) / Cur(1000));
}

TEST_F(VolumeDeltaTest, SumsDoNotDependOnTheShownRange) {
  // 600 bars shown from bar 0 and from bar 550, where the per-bar pass
  // starts at bar 138.
  TDatas bars;
  for (int i = 0; i < 600; ++i) {
    const double c = 100 + (i * 7) % 11;
    bars.push_back(MakeBar(c - 1 + (i % 3), c + 2, c - 2, c, 10 + i % 5));
  }
  Param.Cvd1 = 3;
  Param.Cpvd1 = 5;
  Use(bars);
  C.HasDk = true;
  RunBands();
  const TDatas all = Bars;
  Use(bars, 550);
  C.HasDk = true;
  RunBands();
  for (size_t i = 0; i < Bars.size(); ++i) {
    EXPECT_EQ(Bars[i].CvdCum, all[i].CvdCum) << i;
    EXPECT_EQ(Bars[i].Cvd, all[i].Cvd) << i;
    EXPECT_EQ(Bars[i].Cpvd, all[i].Cpvd) << i;
  }
  EXPECT_NE(Bars[599].CvdCum, Cur(0));
  // The extremes cover the shown bars only.
  Currency hi = Currency(TrackHighStart), lo = Currency(TrackLowStart);
  for (size_t i = 550; i < Bars.size(); ++i) {
    hi = std::max(hi, Bars[i].CvdCum);
    lo = std::min(lo, Bars[i].CvdCum);
  }
  const TVolumeDeltaState& s = C.Pass.State<TVolumeDeltaState>();
  EXPECT_EQ(s.CvdMax, hi);
  EXPECT_EQ(s.CvdMin, lo);
}

TEST_F(VolumeDeltaTest, NothingWithoutVolume) {
  Bars4();
  C.HasDk = false;
  RunBands();
  for (const TData& b : Bars) EXPECT_EQ(b.CvdCum, Cur(0));
}

}  // namespace
