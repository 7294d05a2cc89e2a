// The windows of one value or one high-low pair a bar answer as the
// high-low ring of the window routines fed the same values.

#include "indicators/oscillators/ValueWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/XorShift.h"
#include "indicators/IndicatorContext.h"

namespace {

// Whether the window is full, its lowest and its floored highest as the
// ring's HL gives them and its true highest as WindowHigh does, also where
// the window changes within a run or a window is put back to a blank one on
// the way. A one-value window is fed its value as both high and low; a pair
// window a high and a low below it (RingHL answering with the floor and cap
// taken, as HL does).
template <bool Pair>
void ExpectRingAnswers() {
  struct {
    const char* Name;
    int FirstN, LaterN, SwitchAt, BlankAt;  // -1: never
  } cases[] = {
      {"one value", 1, 1, -1, -1},
      {"the usual window", 5, 5, -1, -1},
      {"the longest window", MaxRingLen, MaxRingLen, -1, -1},
      {"a shorter window after the first", 9, 5, 40, -1},
      {"a longer window before the first is full", 5, 9, 3, -1},
      {"a length out of range", 0, 0, -1, -1},
      {"a length beyond the ring, then a valid one", MaxRingLen + 1, 7, 10, -1},
      {"put back to a blank window", 6, 6, -1, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TXorShift next;
    TExtremesWindow<Pair> window, floored;
    TIndicatorRingHL ring;
    for (int i = 0; i < 3 * MaxRingLen; ++i) {
      if (i == c.BlankAt) {
        window = TExtremesWindow<Pair>();
        floored = TExtremesWindow<Pair>();
        ring = TIndicatorRingHL();
      }
      const int n = c.SwitchAt < 0 || i < c.SwitchAt ? c.FirstN : c.LaterN;
      // Both signs: the ring's floor at 0 shows.
      const Currency h = Currency::FromRaw(int64_t(next() % 2000001) - 1000000);
      const Currency l = Pair ? h - Currency::FromRaw(int64_t(next() % 50001)) : h;
      Currency hi, lo, ringHi, ringLo;
      bool full = false;
      if constexpr (Pair) {
        full = window.Push(n, h, l, hi, lo);
        Currency fHi, fLo;
        const bool fFull = floored.RingHL(n, h, l, fHi, fLo);
        ASSERT_EQ(fFull, full) << i;
        if (full) {
          ASSERT_EQ(fHi, std::max(hi, Currency())) << i;
          ASSERT_EQ(fLo, std::min(lo, NoLevelValue)) << i;
        }
      } else {
        full = window.Push(n, h, hi, lo);
      }
      ASSERT_EQ(full, ring.HL(n, h, l, ringHi, ringLo)) << i;
      if (!full) continue;
      ASSERT_EQ(std::max(hi, Currency()), ringHi) << i;
      ASSERT_EQ(std::min(lo, NoLevelValue), ringLo) << i;
      ASSERT_EQ(hi, ring.WindowHigh(n)) << i;
    }
  }
}

TEST(ValueWindow, AnswersAsTheRingOfTheValue) { ExpectRingAnswers<false>(); }
TEST(PairWindow, AnswersAsTheRingOfThePair) { ExpectRingAnswers<true>(); }

}  // namespace
