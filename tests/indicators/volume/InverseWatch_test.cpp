// The inverse-watch averages and the period their extremes cover.

#include "indicators/volume/InverseWatch.h"

#include <gtest/gtest.h>

#include "IndicatorFixture.h"

namespace {

TEST(InverseWatch, PeriodOfTheExtremes) {
  TIndicatorFixture f;
  for (int i = 0; i < 10; ++i) f.Add({100.0 + i, 100.0 + i, 100.0 + i, 100.0 + i, 10.0 + i});
  f.Bind();
  f.C.HasDk = true;
  f.C.SIndex = 6;
  f.C.LastIdx = 9;
  f.Param.AnWt1 = 2;
  f.Param.AnWt2 = 2;
  f.Param.AnWt3 = 1;
  struct TCase {
    int AnWtD;
    double EdMin, EdMax, DkMin;
  };
  // The averages start AnWt1 bars after the period start: AnWtD 1 (start
  // SIndex 6) takes bars 8..9; AnWtD 0 with AnWt2 2 (start 7) bar 9.
  for (const TCase& k : {TCase{1, 107.5, 108.5, 17.5}, TCase{0, 108.5, 108.5, 18.5}}) {
    f.Param.AnWtD = k.AnWtD;
    BuildInverseWatch(f.C, -1);
    EXPECT_EQ(f.C.AnWtEdMin, Cur(k.EdMin)) << k.AnWtD;
    EXPECT_EQ(f.C.AnWtEdMax, Cur(k.EdMax)) << k.AnWtD;
    EXPECT_EQ(f.C.AnWtDkMin, Cur(k.DkMin)) << k.AnWtD;
    EXPECT_EQ(f.C.AnWtDkMax, Cur(18.5)) << k.AnWtD;
    EXPECT_EQ(f.Datas[9].X().AnWtEd, Cur(108.5));
  }
  // Without sessions counted no bar qualifies: every extreme is 0.
  f.Param.AnWt3 = 0;
  BuildInverseWatch(f.C, -1);
  EXPECT_EQ(f.C.AnWtEdMin, Currency());
  EXPECT_EQ(f.C.AnWtEdMax, Currency());
  EXPECT_EQ(f.C.AnWtDkMin, Currency());
}

}  // namespace
