// The simulated trading on fixture bars whose signal flags are set by hand:
// golden scenarios of a few bars computed by hand (entries, exits, results,
// totals, excursions), the combination of the chosen signals, the majority
// vote, and minute sessions.

#include "signals/TradeSim.h"

#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "chart/ChartFixture.h"
#include "components/numbers/MoneyMath.h"
#include "signals/SimCalc.h"

namespace {

struct TBar {
  double O, H, L, C;
};

Currency Cur(double V = 0) { return Currency(V); }

// The reversal fixture: buy at 1, sell at 4, buy at 6, last bar 7.
const std::vector<TBar> Reversals = {
    {100, 101, 99, 100},  {101, 103, 100, 102}, {103, 105, 102, 104}, {104, 105, 102, 103},
    {102, 103, 100, 101}, {100, 101, 98, 99},   {99, 101, 98, 100},   {99, 100, 97, 98},
};

class TradeSimTest : public ChartTest {
 protected:
  // A daily chart of the bars on parameter set ASet (the per-code set 29
  // unless told), shown from S to the last bar, choosing the RSI pair;
  // trades valued at the close, no cost.
  static void Fill(TChartA& C, const std::vector<TBar>& ABars, int S = 0, int ASet = 29) {
    C.Style = chtDay;
    C.IniMode = ASet;
    C.Code = QStringLiteral("AAPL");
    const int n = int(ABars.size());
    C.Datas.assign(size_t(n), TData{});
    for (int i = 0; i < n; ++i) {
      TData& b = C.Datas[size_t(i)];
      b.Dt = EncodeDate(2025, 1, 6) + i;
      b.St = Cur(ABars[size_t(i)].O);
      b.Hi = Cur(ABars[size_t(i)].H);
      b.Lo = Cur(ABars[size_t(i)].L);
      b.Ed = Cur(ABars[size_t(i)].C);
    }
    C.FCdsHigh = C.EIndex = C.LastIdx = n - 1;
    C.SIndex = S;
    TChartParam& p = C.GetParam();
    p.SimAndOr = 0;
    p.SimPrice = 1;
    p.SimDtn = 0;
    p.RevMk = false;
    p.FunGap = 0;
    p.SpSlip = 0;
    p.SimGankin = 1000000;
    p.SimD1 = 0;
    p.KtRitu = false;
    p.KtFlg = false;
    p.bCalcSess = false;
    p.bDPSnK = p.bDPSnU = false;
    C.GetSimThs() = TSimThRec{};
    C.ItemSets[size_t(ASet)].Simulations = {smRs1k, smRs1u};
  }
  static void Flag(TChartA& C, int AIndex, TSimItem ASim) { C.Datas[size_t(AIndex)].S().SimFlags[ASim] = true; }
  static void ReversalFlags(TChartA& C) {
    Flag(C, 1, smRs1k);
    Flag(C, 4, smRs1u);
    Flag(C, 6, smRs1k);
  }
  static void Run(TChartA& C) { SimulateTrades(C, C.GetCalcStart(), C.EIndex); }
  static const TData& Bar(const TChartA& C, int I) { return C.Datas[size_t(I)]; }
};

TEST_F(TradeSimTest, ReversalsAtTheCloseGoldenBars) {
  TChartA chart;
  Fill(chart, Reversals);
  ReversalFlags(chart);
  Run(chart);
  const TSimTotals& t = chart.SimTotals;
  // Long 102 -> 101 closed by the sell, short 101 -> 100 by the buy, long
  // 100 -> 98 open on the last bar.
  EXPECT_EQ(Bar(chart, 4).S().SimBuyResult, Cur(-1));
  EXPECT_EQ(Bar(chart, 4).S().SimBuyGainPct, Cur(-0.9804));
  EXPECT_EQ(Bar(chart, 6).S().SimSellResult, Cur(1));
  EXPECT_EQ(Bar(chart, 6).S().SimSellGainPct, Cur(0.9901));
  EXPECT_EQ(Bar(chart, 7).S().SimBuyGain, Cur(-2));
  EXPECT_EQ(Bar(chart, 7).S().SimBuyResult, Cur(0)) << "an open trade has no result";
  const int sides[] = {0, 1, 2, 3, -1, -2, 1, 2};
  const int marks[] = {0, 1, 1, 1, 2, 2, 1, 1};
  const double cum[] = {0, 0, 0, 0, -1, -1, 0, 0};  // the last-bar trade stays out
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Bar(chart, i).S().SimSide, sides[i]) << "bar " << i;
    EXPECT_EQ(Bar(chart, i).S().SimState, marks[i]) << "bar " << i;
    EXPECT_EQ(Bar(chart, i).S().SimRealSum, Cur(cum[i])) << "bar " << i;
  }
  EXPECT_EQ(Bar(chart, 3).S().SimEntryIdx, 1);
  EXPECT_EQ(Bar(chart, 3).S().SimEntryPrice, Cur(102));
  EXPECT_EQ(Bar(chart, 5).S().SimEntryIdx, 4);
  EXPECT_EQ(t.RateSum[ssLong], Cur(-2.9804));
  EXPECT_EQ(t.RateSum[ssShort], Cur(0.9901));
  EXPECT_EQ(t.AmountSum[ssLong], Cur(-3));
  EXPECT_EQ(t.AmountSum[ssShort], Cur(1));
  EXPECT_EQ(t.WinCnt, 1);
  EXPECT_EQ(t.LoseCnt, 2);
  EXPECT_EQ(t.WinMoney, Cur(9901));
  EXPECT_EQ(t.LoseMoney, Cur(-29804));
  EXPECT_EQ(t.BuySigTotal, 2);
  EXPECT_EQ(t.SellSigTotal, 1);
  EXPECT_EQ(t.SigCnts[smRs1k], 2);
  EXPECT_EQ(t.SigCnts[smRs1u], 1);
  EXPECT_EQ(t.LowClose[smRs1k], Cur(100));
  EXPECT_EQ(t.HighClose[smRs1u], Cur(101));
  // Excursions: longs from 102 over bars 1..4 and from 100 over 6..7,
  // the short from 101 over 4..6; the last ones are bar 7's and bar 6's.
  EXPECT_EQ(t.MaxFav[ssLong], Cur(3));
  EXPECT_EQ(t.MinAdv[ssLong], Cur(-3));
  EXPECT_EQ(t.LastFavPct[ssLong], Cur(0));
  EXPECT_EQ(t.LastAdvPct[ssLong], Cur(-3));
  EXPECT_EQ(t.MaxFav[ssShort], Cur(3));
  EXPECT_EQ(t.MinAdv[ssShort], Cur(-2));
  EXPECT_EQ(t.LastFavPct[ssShort], Cur(2.9703));
  EXPECT_EQ(t.LastAdvPct[ssShort], Cur(0));
  // The percent extremes over every bar, not the last ones: the long's best
  // is bar 2's high 105 over 102, the short's worst bar 4's high 103 over 101.
  EXPECT_EQ(t.MaxFavPct[ssLong], Cur(2.9412));
  EXPECT_EQ(t.MinAdvPct[ssLong], Cur(-3));
  EXPECT_EQ(t.MaxFavPct[ssShort], Cur(2.9703));
  EXPECT_EQ(t.MinAdvPct[ssShort], Cur(-1.9802));
  EXPECT_EQ(chart.GetBuyMinRate(), Cur(-3));
  EXPECT_EQ(chart.GetSellMinRate(), Cur(-1.9802));
  EXPECT_EQ(chart.GetBuyMinExc(), Cur(-3));
  EXPECT_EQ(chart.GetBuyProfit(), Cur(-2.9804));
  EXPECT_EQ(chart.GetSellProfit(), Cur(0.9901));
  EXPECT_EQ(t.LastDt, Bar(chart, 7).Dt);
  EXPECT_EQ(t.LastEd, Cur(98));

  // Results as rates; a second run starts from clear totals.
  chart.GetParam().SimD1 = 1;
  Run(chart);
  EXPECT_EQ(Bar(chart, 4).S().SimBuyResult, Cur(-0.9804));
  EXPECT_EQ(Bar(chart, 6).S().SimSellResult, Cur(0.9901));
  EXPECT_EQ(chart.SimTotals.WinCnt, 1);
}

// The excursion extremes in percent of a long held over highs and lows that
// rise, fall back and rise again, at price scales whose excursions lie
// inside and beyond the 64-bit range of the rate and across it: each
// extreme is the one over every bar, the last ones the last bar's.
TEST_F(TradeSimTest, PercentExcursionExtremesOverEveryBarAtEveryPriceScale) {
  const std::vector<TBar> bars = {{100, 101, 99, 100}, {100, 102, 98, 100}, {104, 110, 103, 108},
                                  {106, 107, 95, 96},  {97, 115, 96, 112},  {110, 113, 90, 95}};
  for (const double scale : {1.0, 1000.0, 3e7, 1e8}) {
    std::vector<TBar> scaled;
    for (const TBar& b : bars) scaled.push_back({b.O * scale, b.H * scale, b.L * scale, b.C * scale});
    TChartA chart;
    Fill(chart, scaled);
    Flag(chart, 1, smRs1k);  // long from bar 1's close to the last bar
    Run(chart);
    const TSimTotals& t = chart.SimTotals;
    const Currency entry = Cur(100 * scale);
    Currency maxFav, minAdv;
    for (size_t a = 1; a < scaled.size(); ++a) {
      maxFav = std::max(maxFav, TradePercent(Cur(scaled[a].H) - entry, entry));
      minAdv = std::min(minAdv, TradePercent(Cur(scaled[a].L) - entry, entry));
    }
    EXPECT_EQ(t.MaxFavPct[ssLong], maxFav) << "scale " << scale;
    EXPECT_EQ(t.MinAdvPct[ssLong], minAdv) << "scale " << scale;
    EXPECT_EQ(t.LastFavPct[ssLong], TradePercent(Cur(scaled.back().H) - entry, entry)) << "scale " << scale;
    EXPECT_EQ(t.LastAdvPct[ssLong], TradePercent(Cur(scaled.back().L) - entry, entry)) << "scale " << scale;
  }
}

TEST_F(TradeSimTest, ValuationPriceBySimPrice) {
  struct TCase {
    const char* Name;
    int SimPrice;
    double LongEntry, LongAmount, LongRate, ShortAmount, ShortRate, LastAmount;
    int EntryIdxAt3;
    double StopAtSignalBar;  // 0: no exit test on the signal bar
  };
  const TCase cases[] = {
      {"open of the signal bar", 0, 101, 1, 0.9901, 3, 2.9412, 0, 1, 51},
      {"close of the signal bar", 1, 102, -1, -0.9804, 1, 0.9901, -2, 1, 52},
      {"open of the next bar, the last bar at its close", 2, 103, -3, -2.9126, 1, 1, -1, 2, 0},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    Fill(chart, Reversals);
    ReversalFlags(chart);
    chart.GetParam().SimPrice = c.SimPrice;
    chart.ItemSets[29].Simulations.Include(smKt1u);
    chart.GetSimThs().SimKt1Ru = Cur(50);  // never reached
    Run(chart);
    EXPECT_EQ(Bar(chart, 3).S().SimEntryPrice, Cur(c.LongEntry)) << c.Name;
    EXPECT_EQ(Bar(chart, 3).S().SimEntryIdx, c.EntryIdxAt3) << c.Name;
    EXPECT_EQ(Bar(chart, 4).S().SimBuyResult, Cur(c.LongAmount)) << c.Name;
    EXPECT_EQ(Bar(chart, 4).S().SimBuyGainPct, Cur(c.LongRate)) << c.Name;
    EXPECT_EQ(Bar(chart, 6).S().SimSellResult, Cur(c.ShortAmount)) << c.Name;
    EXPECT_EQ(Bar(chart, 6).S().SimSellGainPct, Cur(c.ShortRate)) << c.Name;
    EXPECT_EQ(Bar(chart, 7).S().SimBuyGain, Cur(c.LastAmount)) << c.Name;
    EXPECT_EQ(Bar(chart, 1).S().SimKtLevels[klLongStop], Cur(c.StopAtSignalBar)) << c.Name;
    EXPECT_EQ(Bar(chart, 2).S().SimKtLevels[klLongStop], Cur(c.LongEntry - 50)) << c.Name;
    EXPECT_FALSE(Bar(chart, 2).S().SimFlags[smKt1u]) << c.Name;
  }
}

// A long from the close 100 of bar 1, rebased to the close while its bars
// lie at or before the first shown bar (3): entry 94 on bar 4, whose low
// passes the stop (89) and the trailing stop (90.5) and whose high passes
// the target (96). The trailing stop is the last tested, so its level is
// the exit price.
TEST_F(TradeSimTest, StopTargetAndTrailingOnOneBar) {
  TChartA chart;
  Fill(chart,
       {{100, 100.5, 99.5, 100},
        {99.5, 100.5, 99.5, 100},
        {98, 99, 96, 97},
        {96, 98, 93, 94},
        {93, 97, 88, 92},
        {92, 93, 91, 92},
        {92, 93, 91, 92}},
       3);
  Flag(chart, 1, smRs1k);
  chart.ItemSets[29].Simulations += TSimItems{smKt1u, smKt2u, smKt3u};
  TSimThRec& th = chart.GetSimThs();
  th.SimKt1Ru = Cur(5);
  th.SimKt2Ru = Cur(2);
  th.SimKt3Ru = Cur(10);
  Run(chart);
  const TData& x = Bar(chart, 4);
  EXPECT_TRUE(x.S().SimFlags[smKt1u] && x.S().SimFlags[smKt2u] && x.S().SimFlags[smKt3u]);
  EXPECT_EQ(x.S().SimKtLevels[klLongStop], Cur(89));
  EXPECT_EQ(x.S().SimKtLevels[klLongTarget], Cur(96));
  EXPECT_EQ(x.S().SimKtLevels[klLongTrail], Cur(90.5));
  EXPECT_EQ(x.S().SimEntryPrice, Cur(94));
  EXPECT_EQ(x.S().SimBuyResult, Cur(-3.5));
  EXPECT_EQ(x.S().SimBuyGainPct, Cur(-3.7234));
  EXPECT_EQ(x.S().SimState, 0) << "the exit bar ends the trade mark";
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(Bar(chart, i).S().SimState, 1) << "bar " << i;
  EXPECT_EQ(chart.SimTotals.SigCnts[smKt1u], 1);
  EXPECT_EQ(chart.SimTotals.SigCnts[smKt2u], 1);
  EXPECT_EQ(chart.SimTotals.SigCnts[smKt3u], 1);
  EXPECT_EQ(chart.SimTotals.RateSum[ssLong], Cur(-3.7234));
  EXPECT_EQ(chart.SimTotals.LoseCnt, 1);
  EXPECT_EQ(chart.SimTotals.RateSum[ssShort], Cur()) << "an exit alone opens no short";
  EXPECT_EQ(Bar(chart, 5).S().SimState, 0);
}

// A short from 100 with a trailing width of 4: the stop falls with the lows
// (103, 98); with a cost of 1 the high 97.5 of bar 3 reaches it.
TEST_F(TradeSimTest, TrailingRatchetWithTradeCost) {
  struct TCase {
    const char* Name;
    int SpSlip;
    int ExitBar;
    double Result;
  };
  const TCase cases[] = {{"cost brings the stop nearer", 1, 3, 1}, {"without cost the buy closes it", 0, 5, 3}};
  for (const TCase& c : cases) {
    TChartA chart;
    Fill(chart, {{100, 101, 99, 100},
                 {100, 101, 99, 100},
                 {98, 98, 94, 95},
                 {96, 97.5, 95, 97},
                 {97, 98, 96, 97},
                 {97, 98, 96, 97}});
    Flag(chart, 1, smRs1u);
    Flag(chart, 5, smRs1k);
    chart.GetParam().SpSlip = c.SpSlip;
    chart.ItemSets[29].Simulations.Include(smKt3k);
    chart.GetSimThs().SimKt3Rk = Cur(4);
    Run(chart);
    EXPECT_EQ(Bar(chart, 1).S().SimKtLevels[klShortTrail], Cur(103)) << c.Name;
    EXPECT_EQ(Bar(chart, 2).S().SimKtLevels[klShortTrail], Cur(98)) << c.Name;
    EXPECT_EQ(Bar(chart, 3).S().SimKtLevels[klShortTrail], Cur(98)) << c.Name;
    EXPECT_EQ(Bar(chart, 3).S().SimFlags[smKt3k], c.ExitBar == 3) << c.Name;
    EXPECT_EQ(Bar(chart, c.ExitBar).S().SimSellResult, Cur(c.Result)) << c.Name;
    EXPECT_EQ(chart.SimTotals.AmountSum[ssShort], Cur(c.Result)) << c.Name;
  }
}

TEST_F(TradeSimTest, StopOnTheLowOrOnTheClose) {
  for (const bool onClose : {false, true}) {
    TChartA chart;
    Fill(chart, {{100, 101, 99, 100}, {100, 101, 99, 100}, {99, 99, 94, 96}, {96, 97, 95, 96}});
    Flag(chart, 1, smRs1k);
    chart.GetParam().KtFlg = onClose;
    chart.ItemSets[29].Simulations.Include(smKt1u);
    chart.GetSimThs().SimKt1Ru = Cur(5);
    Run(chart);
    EXPECT_EQ(Bar(chart, 2).S().SimFlags[smKt1u], !onClose) << onClose;
    EXPECT_EQ(Bar(chart, 2).S().SimBuyResult, onClose ? Cur() : Cur(-5)) << onClose;
    // On the close the trade runs to the last bar: 96 - 100.
    EXPECT_EQ(chart.SimTotals.AmountSum[ssLong], onClose ? Cur(-4) : Cur(-5)) << onClose;
  }
}

TEST_F(TradeSimTest, ReversedMarksTradeTheOtherWay) {
  TChartA chart;
  Fill(chart, Reversals);
  ReversalFlags(chart);
  chart.GetParam().RevMk = true;
  Run(chart);
  EXPECT_TRUE(Bar(chart, 1).S().SimFlags[smRs1u]);
  EXPECT_FALSE(Bar(chart, 1).S().SimFlags[smRs1k]);
  EXPECT_EQ(Bar(chart, 1).S().SimSide, -1);
  EXPECT_EQ(Bar(chart, 4).S().SimSellResult, Cur(1));  // short 102 -> 101
  EXPECT_EQ(Bar(chart, 6).S().SimBuyResult, Cur(-1));  // long 101 -> 100
}

TEST_F(TradeSimTest, OnlyTheFirstSignalOfARunWithSimDtn) {
  for (const int dtn : {0, 1}) {
    TChartA chart;
    Fill(chart, Reversals);
    Flag(chart, 1, smRs1k);
    Flag(chart, 3, smRs1k);
    chart.GetParam().SimDtn = dtn;
    Run(chart);
    EXPECT_EQ(Bar(chart, 3).S().SimRuns[smRs1k], 3);
    EXPECT_EQ(Bar(chart, 3).S().SimFlags[smRs1k], dtn == 0) << dtn;
    EXPECT_EQ(Bar(chart, 3).S().SimBuyCnt, dtn == 0 ? 1 : 0) << dtn;
    EXPECT_EQ(chart.SimTotals.BuySigTotal, dtn == 0 ? 2 : 1) << dtn;
    EXPECT_EQ(chart.SimTotals.SigCnts[smRs1k], dtn == 0 ? 2 : 1) << dtn;
    EXPECT_EQ(Bar(chart, 3).S().SimSide, 3) << dtn;
  }
}

// Two chosen buys: the decision waits on bar 1 (not all in a run), opens on
// bar 2, and on bar 4 a sell of one leaves neither side all in a run: the
// wait-and-see exit marks the bar and ends the long there.
TEST_F(TradeSimTest, WaitAndSeeEndsTheTradeWhereTheRunsPart) {
  TChartA chart;
  Fill(chart, Reversals);
  chart.ItemSets[29].Simulations = {smRs1k, smRs1u, smAv1k, smAv1u, smYsmk, smYsmu};
  Flag(chart, 1, smRs1k);
  Flag(chart, 2, smAv1k);
  Flag(chart, 4, smAv1u);
  Run(chart);
  const int allRun[] = {0, 0, 1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Bar(chart, i).S().SimAllRun, allRun[i]) << "bar " << i;
  EXPECT_EQ(Bar(chart, 1).S().SimSide, 0) << "a wait on bar 1 opens nothing";
  EXPECT_EQ(Bar(chart, 2).S().SimSide, 1);
  EXPECT_TRUE(Bar(chart, 4).S().SimFlags[smYsmu]);
  EXPECT_FALSE(Bar(chart, 5).S().SimFlags[smYsmu]);
  EXPECT_EQ(Bar(chart, 4).S().SimBuyResult, Cur(-3));  // 104 -> 101
  EXPECT_EQ(Bar(chart, 4).S().SimState, 0);
  EXPECT_EQ(Bar(chart, 3).S().SimState, 1);
  EXPECT_EQ(chart.SimTotals.AmountSum[ssShort], Cur()) << "no short after a wait";
  EXPECT_EQ(Bar(chart, 7).S().SimState, 0);
}

// With the HL band the only chosen signal its own wait-and-see flags end
// the trade; bars outside its runs wait for nothing.
TEST_F(TradeSimTest, WaitAndSeeOfTheBandAlone) {
  TChartA chart;
  Fill(chart, Reversals);
  chart.ItemSets[29].Simulations = {smHl1k, smHl1u, smYsmk, smYsmu};
  Flag(chart, 1, smHl1k);
  Flag(chart, 4, smYsmu);
  Flag(chart, 6, smHl1u);
  Run(chart);
  EXPECT_EQ(Bar(chart, 4).S().SimBuyResult, Cur(-1));  // 102 -> 101
  EXPECT_EQ(Bar(chart, 4).S().SimSide, 0);
  EXPECT_EQ(Bar(chart, 6).S().SimSide, -1) << "a sell after the wait opens a short";
  EXPECT_EQ(Bar(chart, 7).S().SimSellGain, Cur(2));  // 100 -> 98, open on the last bar
  EXPECT_EQ(chart.SimTotals.AmountSum[ssShort], Cur(2));
}

TEST_F(TradeSimTest, DipAndRallyStopClosesTheLong) {
  for (const bool stops : {true, false}) {
    TChartA chart;
    Fill(chart, Reversals);
    chart.ItemSets[29].Simulations = {smDR1k, smDR1u};
    chart.GetParam().bDPSnK = stops;
    Flag(chart, 1, smDR1k);
    Flag(chart, 3, smKt1u);  // the rule's stop
    Run(chart);
    if (stops) {
      EXPECT_EQ(Bar(chart, 3).S().SimBuyResult, Cur(1));  // 102 -> 103
      EXPECT_EQ(Bar(chart, 3).S().SimSide, 0);
      EXPECT_EQ(Bar(chart, 5).S().SimState, 0);
      EXPECT_EQ(chart.SimTotals.AmountSum[ssLong], Cur(1));
    } else {
      // The stop only ends the signal's run; the long lasts to the end.
      EXPECT_EQ(Bar(chart, 3).S().SimSide, 3);
      EXPECT_EQ(chart.SimTotals.AmountSum[ssLong], Cur(-4));
    }
  }
}

TEST_F(TradeSimTest, CombinationOfTheChosenSignals) {
  struct TCase {
    const char* Name;
    int SimAndOr;
    int Buys[4];
  };
  // Bar 1: RSI 1 buys; 2: RSI 2 buys (RSI 1 still in its run); 3: both;
  // 4: both sell.
  const TCase cases[] = {
      {"any signal", 0, {1, 1, 2, 0}},
      {"all fire", 1, {0, 0, 2, 0}},
      {"all in a long run", 2, {0, 1, 2, 0}},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    Fill(chart, Reversals);
    chart.ItemSets[29].Simulations = {smRs1k, smRs1u, smRs2k, smRs2u};
    chart.GetParam().SimAndOr = c.SimAndOr;
    Flag(chart, 1, smRs1k);
    Flag(chart, 2, smRs2k);
    Flag(chart, 3, smRs1k);
    Flag(chart, 3, smRs2k);
    Flag(chart, 4, smRs1u);
    Flag(chart, 4, smRs2u);
    Run(chart);
    const int allRun[] = {0, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Bar(chart, i + 1).S().SimBuyCnt, c.Buys[i]) << c.Name << " bar " << i + 1;
      EXPECT_EQ(Bar(chart, i + 1).S().SimAllRun, allRun[i]) << c.Name << " bar " << i + 1;
    }
    EXPECT_EQ(Bar(chart, 4).S().SimSellCnt, 2) << c.Name;
  }
}

// Parameter set 1 votes: signals of one exclusive group never count twice,
// against the bar's taken ones or the participants so far.
TEST_F(TradeSimTest, MajorityVoteOnSetOne) {
  struct TCase {
    const char* Name;
    int Needed;
    bool OwnCopy;
    int Buys[3];
    int BuyTotal;
  };
  const TCase cases[] = {
      {"two needed", 2, false, {1, 0, 2}, 5},
      {"three needed, the chart's own copy", 3, true, {0, 0, 1}, 2},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    ScrTasuAnd = c.OwnCopy ? 99 : c.Needed;
    if (c.OwnCopy) {
      chart.SetSettingsCopy(TChartSettingsCopy::Take());
      chart.SettingsCopy()->ScrTasuAnd = c.Needed;
    }
    Fill(chart, Reversals, 0, 1);
    chart.ItemSets[1].Simulations = {smRs1k, smRs2k, smAv1k, smMo1k};
    // Bar 1: RSI 1 and average 1; bar 2: RSI 2 (its group partner already
    // took part) and momentum; bar 3: RSI 1, average 1, momentum and an
    // unchosen signal.
    Flag(chart, 1, smRs1k);
    Flag(chart, 1, smAv1k);
    Flag(chart, 2, smRs2k);
    Flag(chart, 2, smMo1k);
    for (TSimItem s : {smRs1k, smAv1k, smMo1k, smMa1k}) Flag(chart, 3, s);
    Run(chart);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Bar(chart, i + 1).S().SimBuyCnt, c.Buys[i]) << c.Name << " bar " << i + 1;
    EXPECT_EQ(chart.SimTotals.BuySigTotal, c.BuyTotal) << c.Name;
    EXPECT_TRUE(chart.SimTotals.Participants.Contains(smRs1k)) << c.Name;
    EXPECT_FALSE(chart.SimTotals.Participants.Contains(smRs2k)) << c.Name;
    EXPECT_FALSE(chart.SimTotals.Participants.Contains(smMa1k)) << c.Name;
  }
  // Off while a candidate search runs: the chosen signals decide as usual.
  TChartA chart;
  ScrTasuAnd = 2;
  Fill(chart, Reversals, 0, 1);
  chart.ItemSets[1].Simulations = {smRs1k, smAv1k};
  chart.MajorityVote = false;
  Flag(chart, 1, smRs1k);
  Run(chart);
  EXPECT_EQ(Bar(chart, 1).S().SimBuyCnt, 1);
}

// Bars up to the first shown one (3) rebase an open trade to their price:
// the long closing on bar 2 is worth nothing and counts in no total, the
// short from there is valued from bar 3's close.
TEST_F(TradeSimTest, TradesBeforeTheShownBarsDoNotCount) {
  TChartA chart;
  Fill(chart, Reversals, 3);
  Flag(chart, 1, smRs1k);
  Flag(chart, 2, smRs1u);
  Flag(chart, 6, smRs1k);
  Run(chart);
  EXPECT_EQ(Bar(chart, 2).S().SimBuyResult, Cur());
  EXPECT_EQ(Bar(chart, 3).S().SimEntryPrice, Cur(104));
  EXPECT_EQ(Bar(chart, 6).S().SimSellResult, Cur(3));  // 103 -> 100
  const TSimTotals& t = chart.SimTotals;
  EXPECT_EQ(t.WinCnt, 1);
  EXPECT_EQ(t.LoseCnt, 1);  // the open long on the last bar
  EXPECT_EQ(t.RateSum[ssLong], Cur(-2));
  EXPECT_EQ(t.RateSum[ssShort], Cur(2.9126));
  EXPECT_EQ(t.BuySigTotal, 1);
  EXPECT_EQ(t.SellSigTotal, 0);
}

// A candidate search's evaluation reads the totals alone and divides a
// trade's rate only on the bar its valuation ends on. With every exit on
// both sides (their widths taken afresh where the entry moves, and in
// percent of it), at each valuation price, on the close or the high and
// low, and with and without the reversed marks and the first signal of a
// run alone, its totals are those of the full computation.
TEST_F(TradeSimTest, ACandidatesEvaluationHasTheFullTotalsWithEveryExit) {
  // A seeded walk of 90 bars.
  std::vector<TBar> bars;
  uint32_t seed = 20261215;
  auto step = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 24) % 9 - 4;  // -4 .. 4
  };
  double close = 300;
  for (int i = 0; i < 90; ++i) {
    const double open = close + step() * 0.5;
    close = open + step();
    bars.push_back({open, std::max(open, close) + 1 + std::abs(step()) * 0.5,
                    std::min(open, close) - 1 - std::abs(step()) * 0.5, close});
  }
  struct TCase {
    int SimPrice;
    bool KtFlg, KtRitu, RevMk;
    int SimDtn;
  };
  const TCase cases[] = {{0, false, false, false, 0}, {1, false, true, false, 0}, {2, false, true, false, 0},
                         {1, true, true, false, 0},   {2, true, false, false, 0}, {1, false, true, true, 0},
                         {1, false, true, false, 1},  {0, true, true, true, 1}};
  auto totals = [](const TSimTotals& t) {
    QStringList parts;
    for (const Currency v :
         {t.RateSum[0], t.RateSum[1], t.AmountSum[0], t.AmountSum[1], t.WinMoney, t.LoseMoney, t.MaxFav[0], t.MaxFav[1],
          t.MinAdv[0], t.MinAdv[1], t.MaxFavPct[0], t.MaxFavPct[1], t.MinAdvPct[0], t.MinAdvPct[1], t.LastFavPct[0],
          t.LastFavPct[1], t.LastAdvPct[0], t.LastAdvPct[1]})
      parts << QString::number(v.Raw());
    for (const int v : {t.WinCnt, t.LoseCnt, t.BuySigTotal, t.SellSigTotal}) parts << QString::number(v);
    for (const int s :
         {int(smRs1k), int(smRs1u), int(smKt1k), int(smKt2k), int(smKt3k), int(smKt1u), int(smKt2u), int(smKt3u)})
      parts << QString::number(t.SigCnts[size_t(s)]);
    return parts.join(u' ').toStdString();
  };
  int trades = 0;
  for (const TCase& c : cases) {
    std::string got[2];
    for (const bool evaluation : {false, true}) {
      TChartA chart;
      Fill(chart, bars, 12);
      chart.CalcOnly = true;
      for (int i = 3; i < 90; ++i) {
        if (i % 7 == 3) Flag(chart, i, smRs1k);
        if (i % 11 == 8) Flag(chart, i, smRs1u);
      }
      TChartParam& p = chart.GetParam();
      p.SimPrice = c.SimPrice;
      p.KtFlg = c.KtFlg;
      p.KtRitu = c.KtRitu;
      p.RevMk = c.RevMk;
      p.SimDtn = c.SimDtn;
      p.SpSlip = 1;
      chart.ItemSets[29].Simulations += TSimItems{smKt1k, smKt2k, smKt3k, smKt1u, smKt2u, smKt3u};
      TSimThRec& th = chart.GetSimThs();
      th.SimKt1k = th.SimKt1u = Cur(2);  // percent of the entry
      th.SimKt2k = th.SimKt2u = Cur(3);
      th.SimKt3k = th.SimKt3u = Cur(1.5);
      th.SimKt1Rk = th.SimKt1Ru = Cur(6);  // price widths
      th.SimKt2Rk = th.SimKt2Ru = Cur(9);
      th.SimKt3Rk = th.SimKt3Ru = Cur(4);
      std::optional<TCandidateEvaluation> scope;
      if (evaluation) scope.emplace(chart);
      Run(chart);
      got[evaluation ? 1 : 0] = totals(chart.SimTotals);
      trades += chart.SimTotals.WinCnt + chart.SimTotals.LoseCnt;
    }
    EXPECT_EQ(got[1], got[0]) << "price " << c.SimPrice << " close " << c.KtFlg << " percent " << c.KtRitu
                              << " reversed " << c.RevMk << " first " << c.SimDtn;
  }
  EXPECT_GT(trades, 100) << "the walk trades and exits";
}

TEST_F(TradeSimTest, AnEvaluationOfOnePairWalksAsTheGeneralWalkDoes) {
  // A seeded walk of 120 bars, one of them without a close.
  std::vector<TBar> bars;
  uint32_t seed = 20261216;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 24);
  };
  double close = 500;
  for (int i = 0; i < 120; ++i) {
    const double open = close + (next() % 9 - 4) * 0.5;
    close = open + (next() % 9 - 4);
    bars.push_back({open, std::max(open, close) + 1 + (next() % 5) * 0.5, std::min(open, close) - 1, close});
  }
  bars[57] = {0, 0, 0, 0};
  // The bar without a close keeps a run count of the pair from before: the
  // bar after it goes on from it.
  const int staleRun = 3;
  struct TCase {
    int AndOr;
    bool Buy, Sell;  // which of the pair's signals are chosen
    bool RevMk;
    int SimDtn;
    bool WaitAndSee, Exits;
    // The pair (the HL band's wait-and-see exits and the Dip and Rally
    // stops take part only as the one pair chosen).
    TSimItem Pair = smRs1k;
    bool DipRally = false;
  };
  const TCase cases[] = {
      {0, true, true, false, 0, false, false},
      {0, true, false, false, 0, false, true},
      {0, false, true, true, 0, false, false},
      {1, true, true, false, 1, false, true},
      {1, true, false, true, 0, true, false},
      {2, true, true, false, 0, false, false},
      {2, false, true, false, 1, true, true},
      {2, true, true, true, 0, true, false},
      {0, true, true, false, 1, true, true},
      {2, true, false, false, 0, false, true},
      {0, true, true, false, 0, true, true, smHl1k},
      {2, true, true, true, 1, true, false, smHl1k},
      {0, true, true, false, 0, false, true, smDR1k, true},
      {1, false, true, true, 1, true, false, smDR1k, true},
  };
  int trades = 0;
  for (const TCase& c : cases) {
    std::vector<TData> walked[2];
    std::string totals[2];
    const uint32_t flagSeed = seed;
    const auto sell = TSimItem(c.Pair + SimPairOffset);
    for (const bool general : {false, true}) {
      TChartA chart;
      Fill(chart, bars, 15);
      chart.CalcOnly = true;
      chart.Datas[57].S().SimRuns[size_t(c.Pair)] = staleRun;
      seed = flagSeed;  // both walks on the same flags
      for (int i = 2; i < 120; ++i) {
        if (next() % 5 == 0) Flag(chart, i, c.Pair);
        if (next() % 6 == 0) Flag(chart, i, sell);
        // The exits the runs read, from rows the test stands in for.
        if (next() % 23 == 0) Flag(chart, i, next() % 2 ? smKt1u : smKt1k);
        if (c.WaitAndSee && next() % 19 == 0) Flag(chart, i, next() % 2 ? smYsmu : smYsmk);
      }
      TChartParam& p = chart.GetParam();
      p.SimAndOr = c.AndOr;
      p.RevMk = c.RevMk;
      p.SimDtn = c.SimDtn;
      p.SpSlip = 1;
      p.bDPSnK = p.bDPSnU = c.DipRally;
      TSimItems& sims = chart.ItemSets[29].Simulations;
      sims.Clear();
      if (c.Buy) sims.Include(c.Pair);
      if (c.Sell) sims.Include(sell);
      if (c.WaitAndSee) sims += TSimItems{smYsmk, smYsmu};
      if (c.Exits) {
        sims += TSimItems{smKt1k, smKt2k, smKt3k, smKt1u, smKt2u, smKt3u};
        TSimThRec& th = chart.GetSimThs();
        th.SimKt1k = th.SimKt1u = Cur(2);
        th.SimKt2k = th.SimKt2u = Cur(3);
        th.SimKt3k = th.SimKt3u = Cur(1.5);
      }
      TCandidateEvaluation scope(chart);
      std::optional<TGeneralTradeWalk> walk;
      if (general) walk.emplace();
      Run(chart);
      walked[general ? 1 : 0].assign(chart.Datas.begin(), chart.Datas.end());
      const TSimTotals& t = chart.SimTotals;
      QStringList parts;
      for (const Currency v : {t.RateSum[0], t.RateSum[1], t.AmountSum[0], t.AmountSum[1], t.WinMoney, t.LoseMoney,
                               t.MaxFavPct[0], t.MaxFavPct[1], t.MinAdvPct[0], t.MinAdvPct[1], t.LastFavPct[0],
                               t.LastAdvPct[1], t.LowClose[size_t(c.Pair)], t.HighClose[sell]})
        parts << QString::number(v.Raw());
      for (const int v : {t.WinCnt, t.LoseCnt, t.BuySigTotal, t.SellSigTotal, t.SigCnts[size_t(c.Pair)],
                          t.SigCnts[sell], t.SigCnts[smKt1u], t.SigCnts[smKt2k]})
        parts << QString::number(v);
      totals[general ? 1 : 0] = parts.join(u' ').toStdString();
      trades += t.WinCnt + t.LoseCnt;
    }
    const std::string name = "pair " + std::to_string(int(c.Pair)) + " and/or " + std::to_string(c.AndOr) + " buy " +
                             std::to_string(c.Buy) + " sell " + std::to_string(c.Sell) + " reversed " +
                             std::to_string(c.RevMk) + " first " + std::to_string(c.SimDtn) + " wait " +
                             std::to_string(c.WaitAndSee) + " exits " + std::to_string(c.Exits);
    EXPECT_EQ(totals[0], totals[1]) << name;
    // Every field the walk writes on every bar: what it leaves is what
    // later computations and the search's reuse compare.
    auto written = [](const TData& b) {
      return std::make_tuple(b.S().SimFlags, b.S().SimRuns, b.S().SimState, b.S().SimSide, b.S().SimBuyExit, b.S().SimSellExit, b.S().SimGapMark,
                             b.S().SimBuyGain, b.S().SimSellGain, b.S().SimBuyGainPct, b.S().SimSellGainPct, b.S().SimRealSum,
                             b.S().SimBuyResult, b.S().SimSellResult, b.S().SimProfit, b.S().SimBuyCnt, b.S().SimSellCnt, b.S().SimAllRun,
                             b.S().SimEntryIdx, b.S().SimEntryPrice, b.S().SimKtLevels);
    };
    for (size_t i = 0; i < walked[0].size(); ++i)
      ASSERT_TRUE(written(walked[0][i]) == written(walked[1][i])) << name << " bar " << i;
  }
  EXPECT_GT(trades, 100) << "the walks trade";
}

TEST_F(TradeSimTest, TheClosingScanWithoutSessionsValuesAsTheGeneralScanDoes) {
  // A seeded walk of 150 bars with a bar without a close and, where told,
  // bars without an open (a zero entry) and prices whose excursions leave
  // the 64-bit rate range.
  struct TCase {
    int SimPrice;
    bool KtFlg, Exits, WaitAndSee, Evaluation;
    int S;         // the first displayed bar: entries move with the price before it
    double Scale;  // of every price
    bool ZeroOpens;
  };
  const TCase cases[] = {
      {1, false, false, false, false, 0, 1, false},        {0, false, true, false, false, 0, 1, false},
      {2, false, true, true, false, 0, 1, false},          {2, true, true, false, false, 30, 1, true},
      {1, true, true, true, false, 30, 1, false},          {0, false, true, false, true, 0, 1, true},
      {2, false, false, true, true, 20, 1, false},         {1, false, true, false, false, 0, 100000000, false},
      {2, true, true, true, false, 10, 100000000, true},   {0, false, true, true, true, 40, 100000000, false},
      {0, false, false, false, true, 30, 100000000, true}, {2, false, false, false, false, 10, 100000000, true},
  };
  int trades = 0;
  for (const TCase& c : cases) {
    uint32_t seed = 20261216 + uint32_t(c.SimPrice);
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return int(seed >> 24);
    };
    std::vector<TBar> bars;
    double close = 500;
    for (int i = 0; i < 150; ++i) {
      const double open = close + (next() % 9 - 4) * 0.5;
      close = std::max(20.0, open + (next() % 13 - 6));
      const double high = std::max(open, close) + 1 + (next() % 5) * 0.5, low = std::min(open, close) - 1;
      bars.push_back({open * c.Scale, high * c.Scale, low * c.Scale, close * c.Scale});
    }
    bars[71] = {0, 0, 0, 0};
    if (c.ZeroOpens)
      for (const int i : {15, 16, 90, 121}) bars[size_t(i)].O = 0;
    std::vector<TData> walked[2];
    std::string totals[2];
    const uint32_t flagSeed = seed;
    for (const bool general : {false, true}) {
      TChartA chart;
      Fill(chart, bars, c.S);
      chart.CalcOnly = true;
      seed = flagSeed;  // both walks on the same flags
      for (int i = 2; i < 150; ++i) {
        if (next() % 7 == 0) Flag(chart, i, smRs1k);
        if (next() % 8 == 0) Flag(chart, i, smRs1u);
        if (next() % 29 == 0) Flag(chart, i, next() % 2 ? smKt1u : smKt1k);
        if (c.WaitAndSee && next() % 17 == 0) Flag(chart, i, next() % 2 ? smYsmu : smYsmk);
      }
      TChartParam& p = chart.GetParam();
      p.SimPrice = c.SimPrice;
      p.KtFlg = c.KtFlg;
      p.SpSlip = 1;
      TSimItems& sims = chart.ItemSets[29].Simulations;
      if (c.WaitAndSee) sims += TSimItems{smYsmk, smYsmu};
      if (c.Exits) {
        sims += TSimItems{smKt1k, smKt2k, smKt3k, smKt1u, smKt2u, smKt3u};
        TSimThRec& th = chart.GetSimThs();
        th.SimKt1k = th.SimKt1u = Cur(2);
        th.SimKt2k = th.SimKt2u = Cur(3);
        th.SimKt3k = th.SimKt3u = Cur(1.5);
      }
      std::optional<TCandidateEvaluation> scope;
      if (c.Evaluation) scope.emplace(chart);
      std::optional<TGeneralTradeWalk> walk;
      if (general) walk.emplace();
      Run(chart);
      walked[general ? 1 : 0].assign(chart.Datas.begin(), chart.Datas.end());
      const TSimTotals& t = chart.SimTotals;
      QStringList parts;
      for (const Currency v : {t.RateSum[0], t.RateSum[1], t.AmountSum[0], t.AmountSum[1], t.WinMoney, t.LoseMoney})
        parts << QString::number(v.Raw());
      for (const auto* side : {&t.MaxFav, &t.MinAdv, &t.LastFavPct, &t.LastAdvPct, &t.MaxFavPct, &t.MinAdvPct})
        for (const Currency v : *side) parts << QString::number(v.Raw());
      for (const int v : {t.WinCnt, t.LoseCnt, t.BuySigTotal, t.SellSigTotal}) parts << QString::number(v);
      for (const int v : t.SigCnts) parts << QString::number(v);
      totals[general ? 1 : 0] = parts.join(u' ').toStdString();
      trades += t.WinCnt + t.LoseCnt;
    }
    const std::string name = "price " + std::to_string(c.SimPrice) + " close " + std::to_string(c.KtFlg) + " exits " +
                             std::to_string(c.Exits) + " wait " + std::to_string(c.WaitAndSee) + " evaluation " +
                             std::to_string(c.Evaluation) + " shown from " + std::to_string(c.S) + " scale " +
                             std::to_string(c.Scale) + " zero opens " + std::to_string(c.ZeroOpens);
    EXPECT_EQ(totals[0], totals[1]) << name;
    auto written = [](const TData& b) {
      return std::make_tuple(b.S().SimFlags, b.S().SimRuns, b.S().SimState, b.S().SimSide, b.S().SimBuyExit, b.S().SimSellExit, b.S().SimGapMark,
                             b.S().SimBuyGain, b.S().SimSellGain, b.S().SimBuyGainPct, b.S().SimSellGainPct, b.S().SimRealSum,
                             b.S().SimBuyResult, b.S().SimSellResult, b.S().SimProfit, b.S().SimBuyCnt, b.S().SimSellCnt, b.S().SimAllRun,
                             b.S().SimEntryIdx, b.S().SimEntryPrice, b.S().SimKtLevels);
    };
    for (size_t i = 0; i < walked[0].size(); ++i)
      ASSERT_TRUE(written(walked[0][i]) == written(walked[1][i])) << name << " bar " << i;
  }
  EXPECT_GT(trades, 150) << "the walks trade";
}

TEST_F(TradeSimTest, AClosingScanThatOverflowsFailsAsTheGeneralScanDoes) {
  // A long from bar 1 closed by the sell on bar 8, at prices near the top
  // of the money range: one price of bar Bar makes a sum of the scan leave
  // the range (an excursion from the low, or the rate of a close far from
  // the entry). Both scans fail with the same error and leave the same bars
  // and totals.
  struct TCase {
    const char* Name;
    int Bar;
    bool Low;  // the low far below the entry, else the close far above it
    bool Evaluation;
  };
  const TCase cases[] = {
      {"low inside the trade", 5, true, false},
      {"low on the closing bar", 8, true, false},
      {"close inside the trade", 4, false, false},
      {"low inside an evaluation", 5, true, true},
      {"low on an evaluation's closing bar", 8, true, true},
  };
  for (const TCase& c : cases) {
    std::vector<TBar> bars(10, TBar{4e14, 4e14 + 2, 4e14 - 2, 4e14});
    if (c.Low)
      bars[size_t(c.Bar)].L = -6e14;
    else
      bars[size_t(c.Bar)].C = 9e14;
    std::vector<TData> walked[2];
    std::string totals[2];
    for (const bool general : {false, true}) {
      TChartA chart;
      Fill(chart, bars);
      chart.CalcOnly = true;
      chart.GetParam().SpSlip = 1;
      Flag(chart, 1, smRs1k);
      Flag(chart, 8, smRs1u);
      std::optional<TCandidateEvaluation> scope;
      if (c.Evaluation) scope.emplace(chart);
      std::optional<TGeneralTradeWalk> walk;
      if (general) walk.emplace();
      EXPECT_THROW(Run(chart), std::overflow_error) << c.Name;
      walked[general ? 1 : 0].assign(chart.Datas.begin(), chart.Datas.end());
      const TSimTotals& t = chart.SimTotals;
      QStringList parts;
      for (const auto* side :
           {&t.RateSum, &t.AmountSum, &t.MaxFav, &t.MinAdv, &t.MaxFavPct, &t.MinAdvPct, &t.LastFavPct, &t.LastAdvPct})
        for (const Currency v : *side) parts << QString::number(v.Raw());
      for (const int v : {t.WinCnt, t.LoseCnt, t.BuySigTotal, t.SellSigTotal}) parts << QString::number(v);
      totals[general ? 1 : 0] = parts.join(u' ').toStdString();
    }
    EXPECT_EQ(totals[0], totals[1]) << c.Name;
    auto written = [](const TData& b) {
      return std::make_tuple(b.S().SimFlags, b.S().SimRuns, b.S().SimState, b.S().SimSide, b.S().SimBuyGain,
                             b.S().SimSellGain, b.S().SimBuyGainPct, b.S().SimSellGainPct, b.S().SimRealSum,
                             b.S().SimBuyResult, b.S().SimSellResult, b.S().SimBuyCnt, b.S().SimSellCnt,
                             b.S().SimAllRun, b.S().SimEntryIdx, b.S().SimEntryPrice, b.S().SimKtLevels);
    };
    for (size_t i = 0; i < walked[0].size(); ++i)
      EXPECT_TRUE(written(walked[0][i]) == written(walked[1][i])) << c.Name << " bar " << i;
  }
}

TEST_F(TradeSimTest, LastBarSignalOfTheSetOnlyWhenCalculating) {
  struct TCase {
    const char* Name;
    bool CalcOnly;
    int SimDtn;
    std::vector<TSimItem> LastFlags;
    char Want;
  };
  const TCase cases[] = {
      {"buy", true, 0, {smRs1k}, 'K'},
      {"sell", true, 0, {smRs1u}, 'U'},
      {"both", true, 0, {smRs1k, smRs1u}, 'R'},
      {"nothing keeps the mark", true, 0, {}, 'X'},
      {"first sell of a run", true, 1, {smRs1u}, 'U'},
      {"a buy inside a run", true, 1, {smRs1k}, '-'},
      {"shown chart", false, 0, {smRs1k}, 'X'},
  };
  for (const TCase& c : cases) {
    TChartA chart(c.CalcOnly);
    Fill(chart, Reversals);
    ReversalFlags(chart);
    chart.GetParam().SimDtn = c.SimDtn;
    for (TSimItem s : c.LastFlags) Flag(chart, 7, s);
    chart.LastSimMk[29] = QLatin1Char('X');
    Run(chart);
    EXPECT_EQ(chart.LastSimMk[29], QLatin1Char(c.Want)) << c.Name;
    EXPECT_EQ(chart.LastSimMk[28], QLatin1Char('-')) << c.Name;
  }
}

// Minute bars of two sessions (bars 0..3 in the morning, 4..7 in the
// afternoon): buy on bar 1, sell on bar 5.
class TradeSimSessionTest : public TradeSimTest {
 protected:
  static void FillMinutes(TChartA& C, int AFunGap) {
    Fill(C, {{100, 101, 99, 100},
             {100, 103, 100, 102},
             {102, 104, 101, 103},
             {103, 105, 102, 104},
             {106, 108, 105, 107},
             {107, 108, 104, 105},
             {105, 106, 102, 103},
             {103, 104, 101, 102}});
    C.Style = chtFun;
    C.Code = QStringLiteral("7203");
    const TDateTime day = EncodeDate(2025, 1, 6);
    const int minutes[] = {570, 600, 630, 660, 780, 810, 840, 870};
    for (int i = 0; i < 8; ++i) C.Datas[size_t(i)].Dt = day + minutes[i] / 1440.0;
    C.Sessions = {TSession{4, 7}, TSession{0, 3}};
    TChartParam& p = C.GetParam();
    p.FunId = -1;
    p.FunVal = 30;
    p.FunGap = AFunGap;
    Flag(C, 1, smRs1k);
    Flag(C, 5, smRs1u);
  }
};

TEST_F(TradeSimSessionTest, SessionEndsAndStarts) {
  struct TCase {
    const char* Name;
    int FunGap;
    int SellAt3, BuyAt4, GapMark3;
    double LongAmounts;  // the long side's closed amounts
    double CumAt4;
  };
  const TCase cases[] = {
      {"sessions included", 0, 0, 0, 0, 3, 0},
      {"sessions left out", 1, 9999, 0, 1, 2, 0},
      {"positions carried", 2, 9999, 9999, 1, 1, 0},
  };
  for (const TCase& c : cases) {
    TChartA chart;
    FillMinutes(chart, c.FunGap);
    Run(chart);
    EXPECT_EQ(Bar(chart, 3).S().SimSellCnt, c.SellAt3) << c.Name;
    EXPECT_EQ(Bar(chart, 4).S().SimBuyCnt, c.BuyAt4) << c.Name;
    EXPECT_EQ(Bar(chart, 3).S().SimGapMark, c.GapMark3) << c.Name;
    EXPECT_EQ(chart.SimTotals.AmountSum[ssLong], Cur(c.LongAmounts)) << c.Name;
    EXPECT_EQ(Bar(chart, 4).S().SimRealSum, Cur(c.CumAt4)) << c.Name;
  }
}

TEST_F(TradeSimSessionTest, CarriedPositionValuedFromTheOpen) {
  TChartA chart;
  FillMinutes(chart, 2);
  Run(chart);
  const TData& b = Bar(chart, 4);
  EXPECT_EQ(b.S().SimBuyGain, Cur(1));  // 106 -> 107
  EXPECT_EQ(b.S().SimBuyGainPct, Cur(0.9434));
  EXPECT_EQ(b.S().SimState, 1);
  EXPECT_EQ(Bar(chart, 5).S().SimBuyResult, Cur(-1));  // re-entered at the open 106, out at 105
  EXPECT_EQ(Bar(chart, 3).S().SimBuyResult, Cur(2));   // forced out at the session's last close
  EXPECT_EQ(Bar(chart, 3).S().SimRealSum, Cur(2));
  EXPECT_EQ(Bar(chart, 5).S().SimRealSum, Cur(-1));
}

// Hand values of the session figures with sessions left out: the morning
// long 102 -> 104 and the afternoon short from 105 open on the last bar.
TEST_F(TradeSimSessionTest, PerSessionFigures) {
  TChartA chart;
  FillMinutes(chart, 1);
  Run(chart);
  const TSession& am = chart.Sessions[1];
  EXPECT_EQ(am.BuyCnt, 1);
  EXPECT_EQ(am.SellCnt, 0);
  EXPECT_EQ(am.BuyRateSum, Cur(1.9608));
  EXPECT_EQ(am.BuyAmountSum, Cur(2));
  EXPECT_EQ(am.BuyMinAdv, Cur(-2));
  EXPECT_EQ(am.BuyMaxFav, Cur(3));
  EXPECT_EQ(am.BuyMinAdvPct, Cur(-1.9608));  // of the entry 102
  EXPECT_EQ(am.BuyMaxFavPct, Cur(2.9412));
  EXPECT_EQ(am.CumMax, Cur(3));
  EXPECT_EQ(am.CumMin, Cur(-1));
  EXPECT_EQ(am.DrawDown, Cur(-0.9709));
  EXPECT_EQ(am.RiskRatio, Cur(-0.9709));
  const TSession& pm = chart.Sessions[0];
  EXPECT_EQ(pm.BuyCnt, 0);
  EXPECT_EQ(pm.SellCnt, 1);
  EXPECT_EQ(pm.SellRateSum, Cur(2.8571));
  EXPECT_EQ(pm.SellAmountSum, Cur(3));
  EXPECT_EQ(pm.SellMinAdv, Cur(-3));
  EXPECT_EQ(pm.SellMaxAdv, Cur(1));
  EXPECT_EQ(pm.SellMinAdvPct, Cur(-2.8571));  // of the entry 105
  EXPECT_EQ(pm.SellMaxAdvPct, Cur(0.9524));
  EXPECT_EQ(pm.CumMax, Cur(4));
  EXPECT_EQ(pm.CumMin, Cur(-1));
  EXPECT_EQ(pm.DrawDown, Cur(-0.9804));
  EXPECT_EQ(pm.RiskRatio, Cur(-1.4706));
  // A second run starts the figures from 0.
  Run(chart);
  EXPECT_EQ(chart.Sessions[1].BuyRateSum, Cur(1.9608));
}

// Sessions left out with the session calculation from the afternoon: the
// session start takes its open as entry with the exit levels around it,
// and only what closes from there counts.
TEST_F(TradeSimSessionTest, SessionCalculationStartsAtTheSession) {
  TChartA chart;
  FillMinutes(chart, 1);
  TChartParam& p = chart.GetParam();
  p.bCalcSess = true;
  p.CalcSess = 1;
  chart.CalcSessDt = Bar(chart, 4).Dt;
  chart.CalcSessIdx = 4;
  TSimThRec& th = chart.GetSimThs();
  th.SimKt1Rk = Cur(2);
  th.SimKt1Ru = Cur(3);
  th.SimKt2Rk = Cur(4);
  th.SimKt2Ru = Cur(5);
  th.SimKt3Rk = Cur(6);
  th.SimKt3Ru = Cur(7);
  Run(chart);
  const TData& b = Bar(chart, 4);
  EXPECT_EQ(b.S().SimEntryIdx, 4);
  EXPECT_EQ(b.S().SimEntryPrice, Cur(106));
  const double levels[] = {104, 109, 110, 101, 100, 113};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(b.S().SimKtLevels[size_t(k)], Cur(levels[k])) << "level " << k;
  EXPECT_EQ(chart.SimTotals.AmountSum[ssLong], Cur()) << "the morning long closed before the start";
  EXPECT_EQ(chart.SimTotals.AmountSum[ssShort], Cur(3));
  EXPECT_EQ(chart.SimTotals.BuySigTotal, 0);
  EXPECT_EQ(chart.SimTotals.SellSigTotal, 1);
}

// The rate of a trade in 64 bits gives what the general money division
// gives: ties to even on both signs, negative divisors, and the values
// beyond the fast range or a zero divisor.
TEST(TradePercentTest, MatchesTheMoneyDivision) {
  const auto raw = [](int64_t r) { return Currency::FromRaw(r); };
  struct TCase {
    const char* Name;
    Currency Num, Den;
  };
  const TCase cases[] = {
      {"plain", Currency(12), Currency(1000)},
      {"negative amount", Currency(-37), Currency(1234)},
      {"tie rounds to even down", raw(1), raw(800000)},  // 0.00005 -> 0.0000
      {"tie rounds to even up", raw(3), raw(800000)},    // 0.00015 -> 0.0002
      {"negative tie", raw(-3), raw(800000)},
      {"negative divisor", Currency(5), Currency(-3)},
      {"both negative", Currency(-7), Currency(-9)},
      {"thirds", Currency(1), Currency(3)},
      {"zero divisor", Currency(5), Currency()},
      {"largest fast amount", raw((int64_t(1) << 42) - 1), Currency(7)},
      {"beyond the fast range", raw(int64_t(1) << 42), Currency(7)},
      {"huge divisor", Currency(1), raw(std::numeric_limits<int64_t>::max())},
      {"smallest divisor", Currency(1), raw(std::numeric_limits<int64_t>::min())},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TradePercent(c.Num, c.Den).Raw(), DivCurrDef(c.Num * Currency(100), c.Den, Currency()).Raw());
  }
  // A sweep over small amounts and prices, where every rounding case comes up.
  for (int64_t n = -2000; n <= 2000; n += 7)
    for (int64_t d :
         {int64_t(-30001), int64_t(-3), int64_t(1), int64_t(3), int64_t(16), int64_t(40000), int64_t(99999)})
      ASSERT_EQ(TradePercent(raw(n), raw(d)).Raw(), DivCurrDef(raw(n) * Currency(100), raw(d), Currency()).Raw())
          << n << " / " << d;
}

}  // namespace
