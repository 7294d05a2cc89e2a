// The rule forms and the run counter as tables of named cases. Levels are
// those of an oscillator: buy level K 30, sell level U 70.

#include "signals/SignalRules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The four possible decisions, buy first and sell second. The last one is used as input for the
// filter test, to see which side is dropped.
const TBuySell None{false, false};
const TBuySell Buy{true, false};
const TBuySell Sell{false, true};
const TBuySell Both{true, true};

// Turns a decision into text such as "buy/-" or "-/sell", so that a failed comparison shows
// readable values next to the case name.
std::string Text(TBuySell bs) { return std::string(bs.Buy ? "buy" : "-") + "/" + (bs.Sell ? "sell" : "-"); }

// Plain integers keep the table short; they become Currency values at the call.
struct TLevelCase {
  const char* Name;
  int Mode;
  int Cur, Prev;
  int KPrev, UPrev;  // 0: the levels themselves
  TBuySell Want;
};

// Each mode is tried on both sides and at its edges. In mode 1, for example, 75 to 72 sells
// because the previous value was at or above 70 and the line has turned down, while 75 to 80 gives
// nothing. Modes -1 and 6 are neighbours of the valid range and must give no signal even on values
// that would fire in mode 0.
TEST(SignalRulesTest, LevelRuleModes) {
  const TLevelCase cases[] = {
      {"0 below K buys", 0, 25, 50, 0, 0, Buy},
      {"0 at K nothing", 0, 30, 50, 0, 0, None},
      {"0 above U sells", 0, 75, 50, 0, 0, Sell},
      {"1 falling from U' sells", 1, 72, 75, 0, 0, Sell},
      {"1 rising above U' nothing", 1, 80, 75, 0, 0, None},
      {"1 rising from K' buys", 1, 28, 25, 0, 0, Buy},
      {"1 falling below K' nothing", 1, 20, 25, 0, 0, None},
      {"1 between the levels nothing", 1, 55, 50, 0, 0, None},
      // U' 20 and K' 40: a previous 25 is at or above U' and at or below K'.
      {"1 prev >= U' never buys even at <= K'", 1, 28, 25, 40, 20, None},
      {"1 prev >= U' and <= K' falling sells", 1, 22, 25, 40, 20, Sell},
      {"2 from K' up through K buys", 2, 31, 30, 0, 0, Buy},
      {"2 K' given above prev still buys", 2, 31, 30, 35, 0, Buy},
      {"2 K' given below prev no buy", 2, 31, 30, 25, 0, None},
      {"2 from U' down through U sells", 2, 69, 70, 0, 0, Sell},
      {"2 U' given above prev no sell", 2, 69, 70, 0, 75, None},
      {"2 staying below K nothing", 2, 29, 25, 0, 0, None},
      {"3 above U buys", 3, 75, 50, 0, 0, Buy},
      {"3 below K sells", 3, 25, 50, 0, 0, Sell},
      {"3 between nothing", 3, 50, 60, 0, 0, None},
      {"4 up through U buys only", 4, 75, 65, 0, 0, Buy},
      {"4 down through K sells only", 4, 25, 35, 0, 0, Sell},
      {"4 above U rising buys", 4, 80, 75, 0, 0, Buy},
      {"4 above U falling sells", 4, 72, 75, 0, 0, Sell},
      {"4 below K falling sells", 4, 20, 25, 0, 0, Sell},
      {"4 below K rising buys", 4, 28, 25, 0, 0, Buy},
      {"4 down through U sells", 4, 65, 75, 0, 0, Sell},
      {"4 up through K buys", 4, 35, 25, 0, 0, Buy},
      {"4 between nothing", 4, 55, 50, 0, 0, None},
      {"5 up through U buys", 5, 75, 65, 0, 0, Buy},
      {"5 up through K buys", 5, 35, 25, 0, 0, Buy},
      {"5 down through U sells", 5, 65, 75, 0, 0, Sell},
      {"5 down through K sells", 5, 25, 35, 0, 0, Sell},
      {"5 between nothing", 5, 55, 50, 0, 0, None},
      {"5 K' given shifts the previous test", 5, 35, 25, 20, 0, None},
      {"6 is no mode", 6, 25, 50, 0, 0, None},
      {"-1 is no mode", -1, 75, 50, 0, 0, None},
  };
  for (const TLevelCase& c : cases) {
    // The levels 30 and 70 are fixed, and the last two arguments replace them for the previous
    // value only. In mode 2 a step from 30 to 31 buys with 0 or 35 given, but not with 25, since
    // 30 then no longer starts at or below the level.
    const TBuySell got = LevelRule(c.Mode, Currency(c.Cur), Currency(c.Prev), Currency(30), Currency(70),
                                   Currency(c.KPrev), Currency(c.UPrev));
    EXPECT_EQ(Text(got), Text(c.Want)) << c.Name;
  }
}

// Values are the two lines now, then the same two lines on the bar before.
struct TLineCase {
  const char* Name;
  int Mode;
  int Main, Sig, MainPrev, SigPrev;
  TBuySell Want;
};

// Mode 1 reports any cross and mode 0 only one that touches the level of its side. For the buy, -9
// is above -10 but the other values reach it, so not all four have to. For the sell, the previous
// main of 10 alone is enough. A tie on the current bar gives nothing here, while a tie on the bar
// before counts as a start.
TEST(SignalRulesTest, SignalLineModes) {
  // Buy level -10, sell level 10.
  const TLineCase cases[] = {
      {"1 main crosses above", 1, 5, 4, 3, 4, Buy},
      {"1 from a tie above", 1, 5, 4, 4, 4, Buy},
      {"1 tie now nothing", 1, 4, 4, 3, 4, None},
      {"1 signal crosses above", 1, 3, 4, 5, 4, Sell},
      {"1 from a tie below", 1, 3, 4, 4, 4, Sell},
      {"1 main stays above nothing", 1, 6, 4, 5, 4, None},
      {"0 cross above away from the buy level", 0, 5, 4, 3, 4, None},
      {"0 cross above with one value at the buy level", 0, -9, -10, -12, -11, Buy},
      {"0 cross below away from the sell level", 0, 3, 4, 5, 4, None},
      {"0 cross below with the previous main at the sell level", 0, 3, 4, 10, 4, Sell},
      {"2 is no mode", 2, 5, 4, 3, 4, None},
      {"-1 is no mode", -1, 3, 4, 5, 4, None},
  };
  for (const TLineCase& c : cases) {
    // The current pair comes first and the previous pair second, the reverse of the order that the
    // cross rule takes.
    const TBuySell got = SignalLineRule(c.Mode, Currency(c.Main), Currency(c.Sig), Currency(c.MainPrev),
                                        Currency(c.SigPrev), Currency(-10), Currency(10));
    EXPECT_EQ(Text(got), Text(c.Want)) << c.Name;
  }
}

// A touch counts at either end of the step, but not at both. A line that goes 9, 10, 11 against a
// steady 10 therefore buys twice, once on reaching it and once on leaving it; the signal line rule
// above would buy only on the second step.
TEST(SignalRulesTest, CrossingTies) {
  struct TCase {
    const char* Name;
    // Doubles, because one case needs 9.5 to come closer without touching.
    double APrev, BPrev, ACur, BCur;
    TBuySell Want;
  } const cases[] = {
      {"from below to a touch buys (>= now)", 9, 10, 10, 10, Buy},
      {"from a touch to above buys (> now)", 10, 10, 11, 10, Buy},
      {"touch to touch nothing", 10, 10, 10, 10, None},
      {"below to still below nothing", 9, 10, 9.5, 10, None},
      {"from above to a touch sells", 11, 10, 10, 10, Sell},
      {"from a touch to below sells", 10, 10, 9, 10, Sell},
      {"above to still above nothing", 11, 10, 12, 10, None},
      {"both lines move: A passes B", 9, 10, 12, 11, Buy},
  };
  for (const auto& c : cases) {
    // Both lines may move, so the order matters: the previous pair first, then the current pair.
    // In the last case 9 under 10 becomes 12 over 11.
    const TBuySell got = CrossRule(Currency(c.APrev), Currency(c.BPrev), Currency(c.ACur), Currency(c.BCur));
    EXPECT_EQ(Text(got), Text(c.Want)) << c.Name;
  }
}

TEST(SignalRulesTest, DirectionRunChangeAndZeroLineFilter) {
  // The current value is the first argument. Equal values give neither side, so a flat line stays
  // silent.
  EXPECT_EQ(DirectionRule(Currency(2), Currency(1)), Buy);
  EXPECT_EQ(DirectionRule(Currency(1), Currency(2)), Sell);
  EXPECT_EQ(DirectionRule(Currency(1), Currency(1)), None);

  // A signal needs the new count to equal a code that the old one did not have. From -3 to 1 buys,
  // but 1 to 1 and 1 to 2 do not. The codes are arguments, so the same rule serves signed runs
  // with 1 and -1 and states with 1 and 2.
  struct TRun {
    const char* Name;
    int Prev, Cur, BuyCode, SellCode;
    TBuySell Want;
  } const runs[] = {
      {"run turns to 1", -3, 1, 1, -1, Buy},
      {"run stays 1", 1, 1, 1, -1, None},
      {"run continues", 1, 2, 1, -1, None},
      {"run turns to -1", 4, -1, 1, -1, Sell},
      {"state becomes the buy code 1", 2, 1, 1, 2, Buy},
      {"state becomes the sell code 2", 0, 2, 1, 2, Sell},
      {"state stays the sell code", 2, 2, 1, 2, None},
  };
  for (const auto& r : runs) EXPECT_EQ(Text(RunChange(r.Prev, r.Cur, r.BuyCode, r.SellCode)), Text(r.Want)) << r.Name;

  // Filtering starts from a decision with both sides set, so what remains shows what was removed:
  // a previous value of 5 drops the buy, -5 drops the sell, and 0 drops nothing.
  struct TFilter {
    const char* Name;
    int Prev;
    bool On;
    TBuySell Want;
  } const filters[] = {
      {"on, previous above zero keeps only the sell", 5, true, Sell},
      {"on, previous below zero keeps only the buy", -5, true, Buy},
      {"on, previous zero keeps both", 0, true, Both},
      {"off keeps both", 5, false, Both},
  };
  for (const auto& f : filters) EXPECT_EQ(Text(ZeroLineFilter(Both, Currency(f.Prev), f.On)), Text(f.Want)) << f.Name;
}

// The count is positive for a long run and negative for a short one. Both flags together move it
// one away from zero, 3 to 4 or -3 to -4, whatever the permissions, and leave 0 alone. A single
// flag against the run, or from flat, starts at 1 or -1. In the remaining cases the run goes on if
// its side may continue and otherwise falls to 0, even when the flag agrees with it.
TEST(SignalRulesTest, RunCounterCasesUnderBothPermissions) {
  struct TCase {
    const char* Name;
    bool Buy, Sell;
    int C;
    int WithBoth;     // long and short may continue
    int WithNeither;  // neither may continue
  } const cases[] = {
      {"1 buy and sell on a long run extend it", true, true, 3, 4, 4},
      {"1 buy and sell on a short run extend it", true, true, -3, -4, -4},
      {"1 buy and sell from flat stay flat", true, true, 0, 0, 0},
      {"2 buy from flat starts a long run", true, false, 0, 1, 1},
      {"2 buy on a short run turns it", true, false, -2, 1, 1},
      {"3 sell from flat starts a short run", false, true, 0, -1, -1},
      {"3 sell on a long run turns it", false, true, 2, -1, -1},
      {"4 a long run continues only when allowed", false, false, 2, 3, 0},
      {"4 a buy on a long run continues only when allowed", true, false, 2, 3, 0},
      {"5 a short run continues only when allowed", false, false, -2, -3, 0},
      {"5 a sell on a short run continues only when allowed", false, true, -2, -3, 0},
      {"6 flat without a flag stays flat", false, false, 0, 0, 0},
  };
  // Running each case with both permissions and with none shows which branches depend on them: the
  // two results differ only in cases 4 and 5.
  for (const TCase& c : cases) {
    EXPECT_EQ(RunCounter(c.Buy, c.Sell, c.C, true, true), c.WithBoth) << c.Name;
    EXPECT_EQ(RunCounter(c.Buy, c.Sell, c.C, false, false), c.WithNeither) << c.Name;
  }
  // Each permission governs its own side only.
  EXPECT_EQ(RunCounter(false, false, 2, true, false), 3);
  // The permission for long runs does not help a short one, so -2 ends at 0; with the permissions
  // swapped it goes on to -3.
  EXPECT_EQ(RunCounter(false, false, -2, true, false), 0);
  EXPECT_EQ(RunCounter(false, false, -2, false, true), -3);
}

// The pairs counted at once give exactly what the counter gives pair by
// pair, for every decision, permission and previous count around zero.
TEST(SignalRulesTest, RunCountersMatchTheCounterPairByPair) {
  // A vector of bool is packed and cannot give out a pointer to bool, so the inputs are gathered
  // here and copied into plain arrays below.
  std::vector<bool> buyBits, sellBits;
  std::vector<int32_t> before;
  for (int buy = 0; buy < 2; ++buy)
    for (int sell = 0; sell < 2; ++sell)
      for (int32_t c = -3; c <= 3; ++c) {
        // The loops give 2 x 2 x 7 = 28 entries, one for each mix of decision and previous count
        // from -3 to 3.
        buyBits.push_back(buy);
        sellBits.push_back(sell);
        before.push_back(c);
      }
  const int n = int(before.size());
  // The counting function reads its flags through plain pointers. These arrays own that memory and
  // must outlive the calls below.
  std::unique_ptr<bool[]> buys(new bool[size_t(n)]), sells(new bool[size_t(n)]);
  for (int i = 0; i < n; ++i) buys[size_t(i)] = buyBits[size_t(i)], sells[size_t(i)] = sellBits[size_t(i)];
  for (bool longOn : {false, true})
    for (bool shortOn : {false, true}) {
      // Filled with 99, a count that no entry here can produce, so an element that was never
      // written fails the comparison.
      std::vector<int32_t> runs(size_t(n), 99), fresh(size_t(n), 99);
      RunCounters(buys.get(), sells.get(), before.data(), runs.data(), n, longOn, shortOn);
      // Null in place of the previous counts means that all pairs start from 0, which is what the
      // second comparison in the loop expects.
      RunCounters(buys.get(), sells.get(), nullptr, fresh.data(), n, longOn, shortOn);
      for (int i = 0; i < n; ++i) {
        // Names the failing combination, since the index alone would not tell which inputs it
        // stands for.
        SCOPED_TRACE(testing::Message() << "buy " << buys[size_t(i)] << " sell " << sells[size_t(i)] << " before "
                                        << before[size_t(i)] << " long " << longOn << " short " << shortOn);
        EXPECT_EQ(runs[size_t(i)], RunCounter(buys[size_t(i)], sells[size_t(i)], before[size_t(i)], longOn, shortOn));
        EXPECT_EQ(fresh[size_t(i)], RunCounter(buys[size_t(i)], sells[size_t(i)], 0, longOn, shortOn));
      }
    }
}

// The counters without a jump give what the counter gives for every
// decision and permission, on counts around zero and at long runs (the one
// for runs free to go on where both may).
TEST(SignalRulesTest, RunCounterNoJumpMatchesTheCounter) {
  // Small counts cover the change of sign around zero, and the large ones catch arithmetic that
  // holds only for short runs.
  for (int32_t c : {-100000, -3, -2, -1, 0, 1, 2, 3, 100000})
    for (bool buy : {false, true})
      for (bool sell : {false, true})
        for (bool longOn : {false, true})
          for (bool shortOn : {false, true}) {
            // The plain counter is the reference; its own results are fixed by the table of cases
            // above.
            const int32_t want = RunCounter(buy, sell, c, longOn, shortOn);
            EXPECT_EQ(RunCounterNoJump(buy, sell, c, longOn, shortOn), want)
                << "buy " << buy << " sell " << sell << " count " << c << " long " << longOn << " short " << shortOn;
            // The variant for free runs takes no permissions, so it can be compared only where
            // both are given.
            if (longOn && shortOn)
              EXPECT_EQ(RunCounterGoingOn(buy, sell, c), want) << "buy " << buy << " sell " << sell << " count " << c;
          }
}

}  // namespace
