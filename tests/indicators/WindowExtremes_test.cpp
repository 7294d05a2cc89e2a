#include "indicators/WindowExtremes.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/XorShift.h"
#include "indicators/IndicatorContext.h"

namespace {

using TRing = std::array<Currency, ChartRingLen>;

// A ring of the window routines walked in full at every call: what the
// window's queues must give.
struct TWalkedRing {
  TRing H{}, L{}, X{};
  int Pos = 0;
  bool Full = false;
  bool HL(int N, Currency AHi, Currency ALo, Currency& Hi, Currency& Lo) {
    return CalcRingHL(H, L, N, AHi, ALo, Pos, Full, Hi, Lo);
  }
  int RankHL(int N, Currency AX, Currency AHi, Currency ALo, Currency& Hi, Currency& Lo) {
    return CalcRingRankHL(X, H, L, N, AX, AHi, ALo, Pos, Full, Hi, Lo);
  }
};

// Values of a kind the families hand in.
enum class TValues {
  Prices,    // positive prices with repeats
  Signed,    // an oscillator around 0: the highest's floor at 0 shows
  Plateaus,  // long runs of one value: ties at both ends of the queues
  Falling,   // every value a new low: the low queue holds one value
  Rising,    // every value a new high
  Beyond,    // above the lowest's start value (NoLevelValue)
  Limits,    // money's own limits and their neighbours
};

Currency Value(TValues Kind, TXorShift& Next, int I) {
  switch (Kind) {
    case TValues::Prices:
      return Currency::FromRaw(int64_t(Next() % 200) * 5000 + 10000000);
    case TValues::Signed:
      return Currency::FromRaw(int64_t(Next() % 2000001) - 1000000);
    case TValues::Plateaus:
      return Currency(int((I / 7) % 3));
    case TValues::Falling:
      return Currency(100000 - I);
    case TValues::Rising:
      return Currency(I);
    case TValues::Beyond:
      return NoLevelValue + Currency::FromRaw(int64_t(Next() % 100) - 50);
    case TValues::Limits: {
      const Currency limits[] = {Currency::Min(), Currency::Min() + Currency::FromRaw(1), Currency(),
                                 Currency::Max() - Currency::FromRaw(1), Currency::Max()};
      return limits[Next() % 5];
    }
  }
  return Currency();
}

}  // namespace

// The queues give the answers of the full walk on every call, for windows of
// one value up to the longest, over values of every kind the families hand
// in, with the rank of AroonAtr's narrow range and the MACD cycle's highest
// without a floor.
TEST(WindowExtremes, QueuesAnswerAsTheWalkOverTheRing) {
  const TValues kinds[] = {TValues::Prices, TValues::Signed, TValues::Plateaus, TValues::Falling,
                           TValues::Rising, TValues::Beyond, TValues::Limits};
  for (const int n : {1, 2, 3, 9, 26, 52, MaxRingLen - 1, MaxRingLen})
    for (const TValues kind : kinds) {
      SCOPED_TRACE(testing::Message() << "N " << n << ", kind " << int(kind));
      TXorShift next;
      TIndicatorRingHL kept, rankKept;
      TWalkedRing walked, rankWalked;
      for (int i = 0; i < 3 * MaxRingLen; ++i) {
        const Currency a = Value(kind, next, i), b = Value(kind, next, i);
        const Currency hi = std::max(a, b), lo = std::min(a, b);
        const Currency x = kind == TValues::Limits ? a : a + b;  // a sum of limits leaves money
        Currency h1, l1, h2, l2;
        ASSERT_EQ(kept.HL(n, hi, lo, h1, l1), walked.HL(n, hi, lo, h2, l2)) << i;
        ASSERT_EQ(h1, h2) << i;
        ASSERT_EQ(l1, l2) << i;
        ASSERT_EQ(kept.Pos, walked.Pos) << i;
        if (kept.Full) {
          Currency top = walked.H[0];
          for (int k = 1; k < n; ++k) top = std::max(top, walked.H[size_t(k)]);
          ASSERT_EQ(kept.WindowHigh(n), top) << i;
        }
        ASSERT_EQ(rankKept.RankHL(n, x, hi, lo, h1, l1), rankWalked.RankHL(n, x, hi, lo, h2, l2)) << i;
        ASSERT_EQ(h1, h2) << i;
        ASSERT_EQ(l1, l2) << i;
      }
    }
}

// A ring used against the rules (another window on the same ring, a length
// out of range, the position moved by hand) gives what the walk gives: the
// queues stop and the ring is walked from then on.
TEST(WindowExtremes, RingsUsedAgainstTheRulesAreWalked) {
  struct {
    const char* Name;
    int FirstN, LaterN, SwitchAt;
    int MovePosAt;  // -1: never
  } cases[] = {
      {"a shorter window after the first", 9, 5, 20, -1},     {"a longer window after the first", 5, 9, 20, -1},
      {"a switch before the ring is full", 9, 5, 4, -1},      {"a length out of range first", 0, 5, 3, -1},
      {"a length beyond the ring", MaxRingLen + 1, 7, 2, -1}, {"the position moved by hand", 6, 6, 0, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TXorShift next;
    TIndicatorRingHL kept;
    TWalkedRing walked;
    for (int i = 0; i < 60; ++i) {
      if (i == c.MovePosAt) kept.Pos = walked.Pos = 0;
      const int n = i < c.SwitchAt ? c.FirstN : c.LaterN;
      const Currency v = Currency::FromRaw(int64_t(next() % 1000000));
      Currency h1, l1, h2, l2;
      ASSERT_EQ(kept.HL(n, v, v, h1, l1), walked.HL(n, v, v, h2, l2)) << i;
      ASSERT_EQ(h1, h2) << i;
      ASSERT_EQ(l1, l2) << i;
      ASSERT_EQ(kept.Pos, walked.Pos) << i;
      ASSERT_EQ(kept.Full, walked.Full) << i;
    }
  }
}

// A new run starts the queues afresh with the ring (the pass resets its
// states to their start values), so a run with another window is kept too.
TEST(WindowExtremes, AResetRingStartsAfresh) {
  TIndicatorRingHL kept;
  Currency h, l;
  for (int i = 0; i < 10; ++i) kept.HL(3, Currency(i), Currency(i), h, l);
  kept = TIndicatorRingHL{};
  TWalkedRing walked;
  for (int i = 0; i < 10; ++i) {
    Currency h2, l2;
    ASSERT_EQ(kept.HL(4, Currency(10 - i), Currency(10 - i), h, l),
              walked.HL(4, Currency(10 - i), Currency(10 - i), h2, l2));
    ASSERT_EQ(h, h2);
    ASSERT_EQ(l, l2);
  }
  EXPECT_TRUE(kept.Ext.Tracks(4, kept.Pos));
}

// A ring copied over one that kept another window (a run state put back, a
// state reset from a kept blank one) goes on as its source: the copy takes
// only the source window's slots, so the target's older, longer window must
// never show through.
TEST(WindowExtremes, ACopyGoesOnAsItsSource) {
  const struct {
    const char* Name;
    int TargetN, SourceN, SourcePushes;
  } cases[] = {
      {"a shorter window midway over a longer one", 52, 9, 31},
      {"a fresh ring over a used one", 52, 5, 0},
      {"a longer window over a shorter one", 3, 26, 40},
      {"the longest window", 9, MaxRingLen, MaxRingLen + 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TXorShift next;
    TIndicatorRingHL target, source;
    TWalkedRing walked;
    Currency h1, l1, h2, l2;
    // The target's old window holds values far above and below the source's.
    for (int i = 0; i < 2 * c.TargetN + 3; ++i)
      target.HL(c.TargetN, Currency(1000000 + i), Currency(-1000000 - i), h1, l1);
    for (int i = 0; i < c.SourcePushes; ++i) {
      const Currency v = Currency::FromRaw(int64_t(next() % 1000000));
      source.HL(c.SourceN, v, v, h1, l1);
      walked.HL(c.SourceN, v, v, h2, l2);
    }
    target = source;
    for (int i = 0; i < 2 * c.SourceN + 3; ++i) {
      const Currency v = Currency::FromRaw(int64_t(next() % 1000000));
      ASSERT_EQ(target.HL(c.SourceN, v, v, h1, l1), walked.HL(c.SourceN, v, v, h2, l2)) << i;
      ASSERT_EQ(h1, h2) << i;
      ASSERT_EQ(l1, l2) << i;
      if (target.Full) {
        Currency top = walked.H[0];
        for (int k = 1; k < c.SourceN; ++k) top = std::max(top, walked.H[size_t(k)]);
        ASSERT_EQ(target.WindowHigh(c.SourceN), top) << i;
      }
    }
    EXPECT_TRUE(target.Ext.Tracks(c.SourceN, target.Pos));
  }
}
