// Hidden charts of screening workers compute side by side: the price-pane
// families share no state between contexts, so passes on two threads give
// what one pass gives alone.

#include <gtest/gtest.h>

#include <thread>

#include "PriceLinesFixture.h"
#include "indicators/pricelines/OldPrices.h"

namespace {

// What a pass leaves behind, held by value so it outlives the pass object that RunPass destroys on
// return.
struct TResult {
  TDatas Bars;
  TShiftDisplay Shift;
};

TResult RunPass(const TDatas& bars) {
  TPriceLinesPass p;
  // The pass works on its own copy, so threads given the same source bars only read them.
  p.Datas = bars;
  for (TChtItem item : {chiGMMA, chiAvA, chiAvB, chiAvC, chiShift}) p.Show(item);
  // A pattern period of 1 would show no match and leave the shift comparison empty.
  p.SimThs.SimShPn = 20;
  p.Run();
  TResult r;
  // Must come before the move below, since the last bar's index is taken from the bars still held
  // by the pass.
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
  // Each thread writes only its own result, and both are joined before either is read.
  std::thread ta([&] { a = RunPass(bars); });
  std::thread tb([&] { b = RunPass(bars); });
  ta.join();
  tb.join();
  for (const TResult* r : {&a, &b}) {
    // Stops on a size mismatch, because the loop indexes both lists by the source's bar count.
    ASSERT_EQ(r->Bars.size(), alone.Bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
      const TData& x = r->Bars[i];
      const TData& y = alone.Bars[i];
      ASSERT_EQ(x.X().Av1, y.X().Av1) << i;
      ASSERT_EQ(x.X().Av3Cnt, y.X().Av3Cnt) << i;
      ASSERT_EQ(x.X().Gmma[11], y.X().Gmma[11]) << i;
      ASSERT_EQ(x.X().AvC, y.X().AvC) << i;
      ASSERT_EQ(x.X().Kama, y.X().Kama) << i;
      ASSERT_EQ(x.X().Alma, y.X().Alma) << i;
      ASSERT_EQ(x.X().Vwap, y.X().Vwap) << i;
      ASSERT_EQ(x.X().FrcMk, y.X().FrcMk) << i;
      ASSERT_EQ(x.X().IchiSkB, y.X().IchiSkB) << i;
      ASSERT_EQ(x.X().Ichi2Kij, y.X().Ichi2Kij) << i;
      ASSERT_EQ(x.X().HLBndM2, y.X().HLBndM2) << i;
    }
    EXPECT_EQ(r->Shift.Recs[0].Last, alone.Shift.Recs[0].Last);
    EXPECT_EQ(r->Shift.YosoH, alone.Shift.YosoH);
  }
}
