// Hidden charts of screening workers compute side by side: the price-pane
// families share no state between contexts, so passes on two threads give
// what one pass gives alone.

#include <gtest/gtest.h>

#include <thread>

#include "PriceLinesFixture.h"
#include "indicators/pricelines/OldPrices.h"

namespace {

struct TResult {
  TDatas Bars;
  TShiftDisplay Shift;
};

TResult RunPass(const TDatas& bars) {
  TPriceLinesPass p;
  p.Datas = bars;
  for (TChtItem item : {chiGMMA, chiAvA, chiAvB, chiAvC, chiShift}) p.Show(item);
  p.SimThs.SimShPn = 20;
  p.Run();
  TResult r;
  ShiftDisplayStep(p.C, int(p.Datas.size()) - 1, r.Shift);
  r.Bars = std::move(p.Datas);
  return r;
}

}  // namespace

TEST(PriceLinesThreads, PassesOnTwoThreadsMatchOnePass) {
  const TDatas bars = SampleDailyBars("1332");
  ASSERT_GT(bars.size(), 1000u);
  const TResult alone = RunPass(bars);
  TResult a, b;
  std::thread ta([&] { a = RunPass(bars); });
  std::thread tb([&] { b = RunPass(bars); });
  ta.join();
  tb.join();
  for (const TResult* r : {&a, &b}) {
    ASSERT_EQ(r->Bars.size(), alone.Bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      const TData& x = r->Bars[i];
      const TData& y = alone.Bars[i];
      ASSERT_EQ(x.Av1, y.Av1) << i;
      ASSERT_EQ(x.Av3Cnt, y.Av3Cnt) << i;
      ASSERT_EQ(x.Gmma[11], y.Gmma[11]) << i;
      ASSERT_EQ(x.AvC, y.AvC) << i;
      ASSERT_EQ(x.Kama, y.Kama) << i;
      ASSERT_EQ(x.Alma, y.Alma) << i;
      ASSERT_EQ(x.Vwap, y.Vwap) << i;
      ASSERT_EQ(x.FrcMk, y.FrcMk) << i;
      ASSERT_EQ(x.IchiSkB, y.IchiSkB) << i;
      ASSERT_EQ(x.Ichi2Kij, y.Ichi2Kij) << i;
      ASSERT_EQ(x.HLBndM2, y.HLBndM2) << i;
    }
    EXPECT_EQ(r->Shift.Recs[0].Last, alone.Shift.Recs[0].Last);
    EXPECT_EQ(r->Shift.YosoH, alone.Shift.YosoH);
  }
}
