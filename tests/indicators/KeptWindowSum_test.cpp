#include "indicators/KeptWindowSum.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "IndicatorFixture.h"
#include "common/XorShift.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WindowSums.h"

namespace {

constexpr int64_t Top = std::numeric_limits<int64_t>::max(), Bottom = std::numeric_limits<int64_t>::min();
constexpr int ObvCode = 70;  // AveValue's code of the on-balance volume field

// The answer of one call, or nothing when it throws money's overflow.
template <class TCall>
std::optional<Currency> Answer(TCall Call) {
  try {
    return Call();
  } catch (const std::overflow_error&) {
    return std::nullopt;
  }
}

// A field's kept average over a walk of the pass, bar by bar, against
// AveSimple of the same field on the same bar: windows of every length,
// bars the family skips (the window is taken anew after them), a window
// that changes on the way, and values from small to money's limits, where
// the kept sum gives way to AveSimple (which throws where money's walk does).
TEST(KeptWindowSum, AveragesEqualAveSimple) {
  const int64_t large[] = {Top / 2, Top / 2, Top / 3, -(Top / 3), Top, Bottom, Top / 41, Top / 9, Top / 9, -Top / 7};
  TIndicatorFixture f;
  TXorShift next;
  for (int i = 0; i < 160; ++i) {
    TData& b = f.Datas.emplace_back();
    b.Ed = Currency(100);
    const bool big = i >= 70 && i < 70 + int(std::size(large));
    b.X().Obv2 = Currency::FromRaw(big ? large[i - 70] : int64_t(next() % 20000000) - 10000000);
  }
  f.Bind();
  struct TCase {
    const char* Name;
    int (*Window)(int I);
    bool (*Skip)(int I);
  };
  const TCase cases[] = {
      {"a 25-bar window", [](int) { return 25; }, [](int) { return false; }},
      {"a one-bar window", [](int) { return 1; }, [](int) { return false; }},
      {"a 5-bar window with skipped bars", [](int) { return 5; }, [](int i) { return i % 13 == 4 || i == 30; }},
      {"the window changes on the way", [](int i) { return i < 100 ? 9 : 4; }, [](int) { return false; }},
      {"an empty window now and then", [](int i) { return i % 17 == 3 ? 0 : 7; }, [](int) { return false; }},
      {"a window longer than the bars", [](int) { return 200; }, [](int) { return false; }},
  };
  const auto obv = [&f](int J) { return f.Datas[size_t(J)].X().Obv2; };
  for (const TCase& c : cases) {
    f.C.Pass.Reset();
    const TWindowSumsScope sums(f.C);
    TKeptWindowSum kept;
    for (int i = 0; i < int(f.Datas.size()); ++i) {
      if (c.Skip(i)) continue;
      const int n = c.Window(i);
      const auto want = Answer([&] { return AveSimple(f.C, n, i, ObvCode, 0); });
      const auto got = Answer([&] { return kept.Average(f.C, n, i, ObvCode, obv); });
      ASSERT_EQ(got, want) << c.Name << ", bar " << i;
    }
  }
}

// Rings always written together, against the rings themselves: the same
// fullness, averages and sums on every bar, from the first bar to a full
// window and on, with values near money's limits now and then (a sum beyond
// the range throws in both, an average of a wide total rounds alike). At
// money's very limits a long window's total leaves 64 bits by more than
// 2^64, up and down, and comes back as the values leave.
TEST(LockstepWindows, AnswerAsTheRings) {
  struct TCase {
    bool Ave;  // averages, else sums
    int64_t WideTop, WideBottom;
  };
  const TCase cases[] = {
      {true, Top / 3, Bottom / 3}, {false, Top / 3, Bottom / 3}, {true, Top, Bottom}, {false, Top, Bottom}};
  for (const int n : {1, 3, 14, MaxRingLen}) {
    for (const TCase& c : cases) {
      const bool ave = c.Ave;
      TLockstepWindows<2> window;
      std::array<TIndicatorRing, 2> rings;
      TXorShift next;
      for (int step = 0; step < 3 * MaxRingLen; ++step) {
        const bool wide = step % 97 == 50;
        const std::array<Currency, 2> x{Currency::FromRaw(wide ? c.WideTop : int64_t(next() % 20000000) - 10000000),
                                        Currency::FromRaw(wide ? c.WideBottom : int64_t(next() % 30000000) - 10000000)};
        ASSERT_TRUE(window.Takes(n));
        const bool full = window.Step(n, x);
        for (size_t k = 0; k < 2; ++k) {
          Currency out;
          bool ringFull = true;  // a ring's sum throws only when full
          const auto want = Answer([&] {
            ringFull = ave ? rings[k].Ave(n, x[k], out) : rings[k].Sum(n, x[k], out);
            return out;
          });
          ASSERT_EQ(full, ringFull) << "window " << n << ", step " << step;
          if (!full) continue;
          const auto got = Answer([&] { return ave ? window.Average(k) : window.Sum(k); });
          ASSERT_EQ(got, want) << "window " << n << ", line " << k << ", step " << step;
        }
      }
    }
  }
  EXPECT_FALSE(TLockstepWindows<1>{}.Takes(0));
  EXPECT_FALSE(TLockstepWindows<1>{}.Takes(MaxRingLen + 1));
}

}  // namespace
