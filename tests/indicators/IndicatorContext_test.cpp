#include "indicators/IndicatorContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <utility>
#include <vector>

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
struct TRingsState {
  std::array<TIndicatorRing, 2> Lines;
  TIndicatorRingHL Window;
};

bool AllZero(std::span<const Currency> Slots) {
  return std::all_of(Slots.begin(), Slots.end(), [](Currency v) { return v.Raw() == 0; });
}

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

// A bar is in the data exactly when 0 <= I <= High(), the far ends of int
// included, and no bar is without bars.
TEST(IndicatorContext, InDataAtTheEdges) {
  TIndicatorFixture f({{1, 2, 1, 2}, {1, 2, 1, 0}, {1, 2, 1, 2}});
  TIndicatorFixture empty;
  TIndicatorContext none;
  const int bars[] = {std::numeric_limits<int>::min(), -2, -1, 0, 1, 2, 3, 4, std::numeric_limits<int>::max()};
  for (const TIndicatorContext* c : {&f.C, &empty.C, &none}) {
    for (int i : bars) EXPECT_EQ(c->InData(i), i >= 0 && i <= c->High()) << i;
  }
  EXPECT_EQ(empty.C.High(), -1);
  EXPECT_EQ(none.High(), -1);
}

// A state that a run does not take is still at its start values when a
// later run takes it, however many runs went by.
TEST(IndicatorPass, AStateLeftOutOfRunsStartsAfreshWhenTaken) {
  TIndicatorPass pass;
  pass.State<TOtherState>().Runs = 1;
  pass.State<TSumState>().Count = 3;
  pass.Reset();
  pass.State<TSumState>().Count = 4;
  pass.Reset();
  pass.Reset();
  EXPECT_EQ(pass.State<TOtherState>().Runs, 7);
  EXPECT_EQ(pass.State<TSumState>().Count, 0);
  pass.State<TOtherState>().Runs = 2;
  EXPECT_EQ(pass.State<TOtherState>().Runs, 2) << "kept within the run";
}

// More families than a pass keeps at hand: every one keeps its state for
// the run and starts afresh in the next, the last ones as the first.
template <int K>
struct TManyState {
  int Value = K;
};
template <int... K>
void TakeAll(TIndicatorPass& APass, std::integer_sequence<int, K...>, int AAdd, std::vector<int>& AValues) {
  AValues.clear();
  ((APass.State<TManyState<K>>().Value += AAdd, AValues.push_back(APass.State<TManyState<K>>().Value)), ...);
}

TEST(IndicatorPass, ManyFamiliesKeepTheirStatesForARun) {
  constexpr auto families = std::make_integer_sequence<int, 160>();
  TIndicatorPass pass;
  std::vector<int> values, expected;
  for (int k = 0; k < 160; ++k) expected.push_back(k + 1);
  TakeAll(pass, families, 1, values);
  EXPECT_EQ(values, expected) << "the first take of the run";
  for (int& v : expected) v += 1000;
  TakeAll(pass, families, 1000, values);
  EXPECT_EQ(values, expected) << "taken again in the same run";
  pass.Reset();
  for (int k = 0; k < 160; ++k) expected[size_t(k)] = k + 2;
  TakeAll(pass, families, 2, values);
  EXPECT_EQ(values, expected) << "the next run";
}

// A reset clears only the ring slots a run wrote; whatever the run did to
// its rings (windows of every length, a switch of window, a weighted line, a
// position moved by hand), every slot is 0 afterwards and the rings answer
// as newly made ones.
TEST(IndicatorPass, AResetRingHoldsNoValueAndAnswersAsANewOne) {
  struct {
    const char* Name;
    int FirstN, LaterN;
    bool Weighted;
    int MovePosTo;  // -1: never
  } cases[] = {
      {"a short window", 3, 3, false, -1},     {"the longest window", MaxRingLen, MaxRingLen, false, -1},
      {"a switch of window", 5, 40, false, -1}, {"a weighted line", 9, 9, true, -1},
      {"a position moved by hand", 4, 4, false, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TIndicatorPass pass;
    TRingsState& s = pass.State<TRingsState>();
    for (int i = 0; i < 2 * MaxRingLen; ++i) {
      if (i == 7 && c.MovePosTo >= 0) s.Lines[0].Pos = s.Window.Pos = c.MovePosTo;
      const int n = i < 20 ? c.FirstN : c.LaterN;
      const Currency v = Currency(1000 + (i * 37) % 101);
      Currency out, hi, lo;
      if (c.Weighted)
        s.Lines[0].Wma(n, v, out);
      else
        s.Lines[0].Ave(n, v, out);
      s.Lines[1].Sum(n, v, out);
      s.Window.RankHL(n, v, v + Currency(3), v - Currency(3), hi, lo);
    }
    pass.Reset();
    TRingsState& again = pass.State<TRingsState>();
    ASSERT_EQ(&again, &s);
    for (const TIndicatorRing& r : s.Lines) EXPECT_TRUE(AllZero(r.Buf));
    EXPECT_TRUE(AllZero(s.Window.H));
    EXPECT_TRUE(AllZero(s.Window.L));
    EXPECT_TRUE(AllZero(s.Window.X));
    TRingsState fresh;
    for (int i = 0; i < 30; ++i) {
      const Currency v = Currency(500 - i);
      Currency a1, a2, h1, h2, l1, l2;
      ASSERT_EQ(s.Lines[0].Ave(6, v, a1), fresh.Lines[0].Ave(6, v, a2)) << i;
      ASSERT_EQ(a1, a2) << i;
      ASSERT_EQ(s.Lines[1].Sum(6, v, a1), fresh.Lines[1].Sum(6, v, a2)) << i;
      ASSERT_EQ(a1, a2) << i;
      ASSERT_EQ(s.Window.RankHL(6, v, v, v, h1, l1), fresh.Window.RankHL(6, v, v, v, h2, l2)) << i;
      ASSERT_EQ(h1, h2) << i;
      ASSERT_EQ(l1, l2) << i;
    }
    EXPECT_TRUE(s.Window.Ext.Tracks(6, s.Window.Pos)) << "the queues start afresh with the ring";
  }
}
