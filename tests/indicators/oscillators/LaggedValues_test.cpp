// A field's value Lag bars back, kept by the family that writes it: the
// value on the bar's record, whether the ring holds it or the bars are read
// (the first bars, bars after one the family skipped, lags outside the ring
// lengths), also where the state is put back to a copy taken on the way.

#include "indicators/oscillators/LaggedValues.h"

#include <gtest/gtest.h>

#include "common/XorShift.h"

namespace {

TEST(LaggedValues, AnswersTheFieldOfTheBarLagBarsBack) {
  struct {
    const char* Name;
    int Lag;
    int SkipEvery, CopyAt;  // 0 / -1: never
  } cases[] = {
      {"one bar back", 1, 0, -1},
      {"the usual lag", 10, 0, -1},
      {"the longest lag", MaxRingLen, 0, -1},
      {"bars skipped", 10, 37, -1},
      {"a lag longer than the runs between skips", 30, 23, -1},
      {"put back to a copy", 12, 0, 300},
      {"put back to a copy while filling", 12, 0, 5},
      {"the bar itself", 0, 0, -1},
      {"a lag beyond the ring", MaxRingLen + 1, 0, -1},
      {"a bar ahead", -3, 0, -1},
  };
  constexpr int bars = 3 * MaxRingLen;
  TDatas data(bars);
  TXorShift next;
  for (TData& b : data) b.X().SRocBase = Currency::FromRaw(int64_t(next() % 1000001) - 500000);
  TIndicatorContext c;
  c.Datas = &data;
  for (const auto& t : cases) {
    SCOPED_TRACE(t.Name);
    TLaggedValues lagged, copy;
    bool putBack = false;
    int asked = 0;
    for (int i = 0; i < bars; ++i) {
      if (t.SkipEvery > 0 && i % t.SkipEvery == 0) continue;
      if (i == t.CopyAt) copy = lagged;
      Currency old = Currency(-7);
      const bool in = lagged.Step<&TDataIdx::SRocBase>(c, i, t.Lag, data[size_t(i)].X().SRocBase, old);
      const int k = i - t.Lag;
      ASSERT_EQ(in, k >= 0 && k < bars) << i;
      ASSERT_EQ(old, in ? data[size_t(k)].X().SRocBase : Currency(-7)) << i;
      asked += in;
      // Twenty bars on, the state before the copied bar comes back and the
      // run takes those bars again.
      if (t.CopyAt >= 0 && i == t.CopyAt + 20 && !putBack) {
        lagged = copy;
        putBack = true;
        i = t.CopyAt - 1;
      }
    }
    EXPECT_GT(asked, 0);
  }
}

}  // namespace
