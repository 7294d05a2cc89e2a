#include "indicators/RingTotal.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "common/XorShift.h"
#include "indicators/IndicatorContext.h"

namespace {

// A ring of the pass (running total) beside a plain ring walked by the
// window routines, fed the same values: every answer, sum and position must
// match on every write.
struct TTwin {
  TIndicatorRing Ring;
  std::array<Currency, ChartRingLen> Buf{};
  int Pos = 0;
  bool Full = false;

  void Check(bool Ave, int N, Currency X, const char* Name, int Step) {
    Currency got, want;
    const bool g = Ave ? Ring.Ave(N, X, got) : Ring.Sum(N, X, got);
    const bool w = Ave ? CalcRingAve(Buf, N, X, Pos, Full, want) : CalcRingSum(Buf, N, X, Pos, Full, want);
    ASSERT_EQ(g, w) << Name << " step " << Step;
    ASSERT_EQ(got, want) << Name << " step " << Step;
    ASSERT_EQ(Ring.Pos, Pos) << Name << " step " << Step;
    ASSERT_EQ(Ring.Full, Full) << Name << " step " << Step;
  }
};

struct TRingCase {
  const char* Name;
  bool Ave;
  std::function<int(int Step)> Window;                     // N of each write
  std::function<void(TTwin&, int Step)> Between = nullptr;  // done to both rings before a write
};

TEST(RingTotal, SumsAndAveragesEqualTheWalk) {
  const TRingCase cases[] = {
      {"a 25-bar average", true, [](int) { return 25; }},
      {"a 14-bar sum", false, [](int) { return 14; }},
      {"a one-bar window", true, [](int) { return 1; }},
      {"the longest window", false, [](int) { return MaxRingLen; }},
      {"the window changes on the way", true, [](int s) { return s < 300 ? 20 : 9; }},
      {"a window too long for the ring", false, [](int s) { return s % 50 == 7 ? MaxRingLen + 1 : 12; }},
      {"an empty window now and then", true, [](int s) { return s % 61 == 3 ? 0 : 10; }},
      {"the position moved by hand", false, [](int) { return 8; },
       [](TTwin& t, int s) {
         if (s == 333) t.Ring.Pos = t.Pos = 2;
       }},
      {"a weighted write of a one-bar window between", true, [](int) { return 1; },
       [](TTwin& t, int s) {
         if (s != 100) return;
         Currency a, b;
         t.Ring.Wma(1, Currency(77), a);
         CalcRingWma(t.Buf, 1, Currency(77), t.Pos, t.Full, b);
       }},
  };
  for (const TRingCase& c : cases) {
    TTwin t;
    TXorShift next;
    for (int step = 0; step < 1000; ++step) {
      if (c.Between) c.Between(t, step);
      const Currency x = Currency::FromRaw(int64_t(next() % 20000000) - 10000000);
      t.Check(c.Ave, c.Window(step), x, c.Name, step);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

// A ring that holds values before its first window write is walked, never
// totalled from a wrong start.
TEST(RingTotal, ARingWithValuesBeforeItsFirstWriteIsWalked) {
  TTwin t;
  t.Ring.Buf[3] = t.Buf[3] = Currency(5);
  for (int step = 0; step < 40; ++step) {
    t.Check(false, 6, Currency(step), "values before the start", step);
    if (HasFatalFailure()) return;
  }
}

// Sums beyond the money range fail as the walk fails.
TEST(RingTotal, ASumBeyondMoneyThrowsAsTheWalk) {
  TIndicatorRing ring;
  Currency out;
  EXPECT_FALSE(ring.Sum(2, Currency::Max(), out));
  EXPECT_THROW(ring.Sum(2, Currency::Max(), out), std::overflow_error);
}

}  // namespace
