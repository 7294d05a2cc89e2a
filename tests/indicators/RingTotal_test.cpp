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
enum TWrite { Ave, Sum, Wma };

struct TTwin {
  TIndicatorRing Ring;
  std::array<Currency, ChartRingLen> Buf{};
  int Pos = 0;
  bool Full = false;

  void Check(TWrite Kind, int N, Currency X, const char* Name, int Step) {
    Currency got, want;
    bool g = false, w = false;
    switch (Kind) {
      case Ave:
        g = Ring.Ave(N, X, got);
        w = CalcRingAve(Buf, N, X, Pos, Full, want);
        break;
      case Sum:
        g = Ring.Sum(N, X, got);
        w = CalcRingSum(Buf, N, X, Pos, Full, want);
        break;
      case Wma:
        g = Ring.Wma(N, X, got);
        w = CalcRingWma(Buf, N, X, Pos, Full, want);
        break;
    }
    ASSERT_EQ(g, w) << Name << " step " << Step;
    ASSERT_EQ(got, want) << Name << " step " << Step;
    ASSERT_EQ(Ring.Pos, Pos) << Name << " step " << Step;
    ASSERT_EQ(Ring.Full, Full) << Name << " step " << Step;
  }
};

struct TRingCase {
  const char* Name;
  TWrite Kind;
  std::function<int(int Step)> Window;                     // N of each write
  std::function<void(TTwin&, int Step)> Between = nullptr;  // done to both rings before a write
  int64_t Low = -10000000, Width = 20000000;                // values are raw Low .. Low + Width - 1
};

TEST(RingTotal, SumsAndAveragesEqualTheWalk) {
  const TRingCase cases[] = {
      {"a 25-bar average", Ave, [](int) { return 25; }},
      {"a 14-bar sum", Sum, [](int) { return 14; }},
      {"a 10-bar weighted average", Wma, [](int) { return 10; }},
      {"a one-bar window", Ave, [](int) { return 1; }},
      {"a one-bar weighted window", Wma, [](int) { return 1; }},
      {"the longest window", Sum, [](int) { return MaxRingLen; }},
      {"the longest weighted window", Wma, [](int) { return MaxRingLen; }},
      {"a weighted sum beyond 64 bits", Wma, [](int) { return MaxRingLen; }, nullptr, int64_t{1} << 50,
       int64_t{1} << 50},
      {"the window changes on the way", Ave, [](int s) { return s < 300 ? 20 : 9; }},
      {"the weighted window changes on the way", Wma, [](int s) { return s < 300 ? 20 : 9; }},
      {"a window too long for the ring", Sum, [](int s) { return s % 50 == 7 ? MaxRingLen + 1 : 12; }},
      {"an empty window now and then", Ave, [](int s) { return s % 61 == 3 ? 0 : 10; }},
      {"the position moved by hand", Sum, [](int) { return 8; },
       [](TTwin& t, int s) {
         if (s == 333) t.Ring.Pos = t.Pos = 2;
       }},
      {"a weighted write of a one-bar window between", Ave, [](int) { return 1; },
       [](TTwin& t, int s) {
         if (s != 100) return;
         Currency a, b;
         t.Ring.Wma(1, Currency(77), a);
         CalcRingWma(t.Buf, 1, Currency(77), t.Pos, t.Full, b);
       }},
      {"an average of a weighted window between", Wma, [](int) { return 6; },
       [](TTwin& t, int s) {
         if (s == 200) t.Check(Ave, 6, Currency(3), "the average between", s);
       }},
  };
  for (const TRingCase& c : cases) {
    TTwin t;
    TXorShift next;
    for (int step = 0; step < 1000; ++step) {
      if (c.Between) c.Between(t, step);
      const Currency x = Currency::FromRaw(c.Low + int64_t(next() % uint64_t(c.Width)));
      t.Check(c.Kind, c.Window(step), x, c.Name, step);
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
    t.Check(Sum, 6, Currency(step), "values before the start", step);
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
