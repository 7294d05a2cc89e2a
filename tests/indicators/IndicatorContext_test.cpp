#include "indicators/IndicatorContext.h"

#include <gtest/gtest.h>

#include "IndicatorFixture.h"

namespace {

struct TSumState {
  Currency Sum;
  int Count = 0;
  Currency Low = Currency(TrackLowStart);
  TIndicatorRing Ring;
};
struct TOtherState {
  int Runs = 7;
};

}  // namespace

TEST(IndicatorPass, EachFamilyKeepsItsStateForARun) {
  TIndicatorPass pass;
  TSumState& s = pass.State<TSumState>();
  EXPECT_EQ(&s, &pass.State<TSumState>()) << "the same state on every call";
  EXPECT_EQ(pass.State<TOtherState>().Runs, 7);
  Currency ave;
  for (int v : {10, 20, 30}) {
    s.Sum += Currency(v);
    ++s.Count;
    s.Ring.Ave(2, Currency(v), ave);
  }
  EXPECT_EQ(ave, Currency(25));
  pass.State<TOtherState>().Runs = 1;
  pass.Reset();
  EXPECT_EQ(&s, &pass.State<TSumState>()) << "a reset keeps the state where it is";
  EXPECT_EQ(s.Count, 0);
  EXPECT_EQ(s.Low, Currency(TrackLowStart));
  EXPECT_FALSE(s.Ring.Full);
  EXPECT_EQ(s.Ring.Pos, 0);
  EXPECT_EQ(pass.State<TOtherState>().Runs, 7);
  // Another chart's pass has its own state.
  TIndicatorPass other;
  other.State<TSumState>().Count = 5;
  EXPECT_EQ(pass.State<TSumState>().Count, 0);
}

TEST(IndicatorContext, ItemsAndRanges) {
  TIndicatorFixture f({{1, 2, 1, 2}, {1, 2, 1, 0}, {1, 2, 1, 2}});
  f.C.ChtIndexs.Include(chiVo);
  EXPECT_TRUE(f.C.IsItem(chiVo));
  EXPECT_FALSE(f.C.IsItem(chiVo, true)) << "volume items need volume";
  f.C.HasDk = true;
  EXPECT_TRUE(f.C.IsItem(chiVo, true));
  EXPECT_TRUE(f.C.IsAnyItem({chiRSI1, chiVo}));
  EXPECT_FALSE(f.C.IsAnyItem({chiRSI1}));
  f.C.Simulations.Include(GetPairSimItem(smAv1k));
  EXPECT_TRUE(f.C.IsSimPair(smAv1k));
  EXPECT_FALSE(f.C.IsSim(smAv1k));
  EXPECT_TRUE(f.C.Priced(0));
  EXPECT_FALSE(f.C.Priced(1));
  EXPECT_FALSE(f.C.InData(3));
  f.C.SIndex = 1, f.C.EIndex = 2;
  EXPECT_FALSE(f.C.InDspRange(0));
  EXPECT_TRUE(f.C.InDspRange(2));
}
