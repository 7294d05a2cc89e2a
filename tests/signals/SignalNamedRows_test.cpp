// The named rows of the per-bar signal table on scripted closes: the HL
// band's run count and wait-and-see exits, Dip and Rally with its stops
// and exits, the Ichimoku crosses at their boundary bar and the inverse
// watch's span.

#include "signals/SignalNamedRows.h"

#include <functional>
#include <vector>

#include "chart/ChartFixture.h"
#include "signals/SimCalc.h"

namespace {

// Checks signal rows by writing closes and indicator values straight into a small chart, running
// the calculation and reading the flags back. Fill comes first because it replaces the bars; the
// settings, thresholds and indicator fields a row reads go in after it. Mostly TSimCalc gets a
// table with just the row under test, so no other row adds flags; the Ichimoku test goes through
// SimCalcService instead. Results are read from the bars once SimCalc has returned true: flags
// through Flagged, run counts, exit levels, stops and codes from the bar fields.
class SignalNamedRowsTest : public ChartTest {
 protected:
  // A daily chart on set 29 with the given closes (high close + 2, low
  // close - 2), all bars displayed.
  static void Fill(TChartA& C, const std::vector<double>& ACloses) {
    const int n = int(ACloses.size());
    C.Style = chtDay;
    C.IniMode = 29;
    C.Datas.assign(size_t(n), TData{});
    for (int i = 0; i < n; ++i) {
      TData& b = C.Datas[size_t(i)];
      b.Dt = EncodeDate(2020, 1, 1) + i;
      // The raw value counts ten-thousandths, so a close of 120 becomes 1,200,000; the cast drops
      // anything finer than four decimals.
      b.Ed = Currency::FromRaw(int64_t(ACloses[size_t(i)] * 10000));
      // The fixed distance of 2 lets expected stops be worked out from the closes: a close of 117
      // has its high at 119 and its low at 115.
      b.Hi = b.Ed + Currency(2);
      b.Lo = b.Ed - Currency(2);
    }
    // Last bar index, not the bar count. Together with SIndex and EIndex it puts the whole list in
    // range, so an empty list would leave both ends at -1.
    C.FCdsHigh = n - 1;
    C.SIndex = 0;
    C.EIndex = n - 1;
    // Every flag a row sets stays (the trading step keeps only the first
    // signal of a run when SimDtn is 1).
    C.GetParam().SimDtn = 0;
  }
  // Returns bar indexes in ascending order, so a result can be compared directly with a written
  // list; no flag at all gives an empty vector.
  static std::vector<int> Flagged(const TChartA& C, TSimItem ASim) {
    std::vector<int> r;
    for (int i = 0; i < int(C.Datas.size()); ++i)
      if (C.Datas[size_t(i)].S().SimFlags[ASim]) r.push_back(i);
    return r;
  }
};

// A row is listed under its buy item only, yet it sets the sell flag too: DipRallyRow is entered
// as smDR1k and the tests also read smDR1u.
const TSignalRow HlRows[] = {{smHl1k, &HlBandRow}};
const TSignalRow DrRows[] = {{smDR1k, &DipRallyRow}};
const TSignalRow AwRows[] = {{smAw1k, &InverseWatchRow}};

TEST_F(SignalNamedRowsTest, HlBandRunCountAndWaitAndSeeExits) {
  struct Case {
    const char* Name;
    int Mode;
    int Yosumi;
    std::vector<double> Closes;
    // Expected HlCnt per bar: 1 on the bar that starts a run, one more on each further bar, and 0
    // on the bar that exits.
    std::vector<int> Counts;
    std::vector<int> LongExits;
  } cases[] = {
      // Counter-trend: buys below low 1 (90); the exit level 90 - 20 = 70 is
      // fixed on the run's first bar and ends the run when the close drops
      // below it.
      {"mode 0 exits below the fixed level", 0, 1, {100, 100, 100, 89, 75, 69, 100}, {0, 0, 0, 1, 2, 0, 0}, {5}},
      {"mode 0 without wait-and-see runs on", 0, 0, {100, 100, 100, 89, 75, 69, 100}, {0, 0, 0, 1, 2, 3, 4}, {}},
      // Trend: buys above high 1 (110) and leaves below low 1 (90).
      {"mode 3 exits below low 1", 3, 1, {100, 100, 100, 111, 112, 89, 100}, {0, 0, 0, 1, 2, 0, 0}, {5}},
      {"invalid mode starts no run", 7, 1, {100, 100, 100, 89, 75, 69, 100}, {0, 0, 0, 0, 0, 0, 0}, {}},
  };
  for (const Case& c : cases) {
    TChartA chart;
    Fill(chart, c.Closes);
    // Slot 29 matches the IniMode set by Fill, so this is the item set the chart works with.
    chart.ItemSets[29].Simulations = {smHl1k};
    chart.GetParam().HLBndG = c.Mode;
    chart.GetParam().SimYosumi = c.Yosumi;
    // The bands are the same on every bar, so only the closes move a run. With 89, 75, 69 in mode
    // 0 the run starts below 90, survives 75 because the exit level is 70, and ends at 69.
    for (TData& b : chart.Datas) {
      b.X().HLBndH1 = Currency(110), b.X().HLBndL1 = Currency(90);
      b.X().HLBndH2 = Currency(120), b.X().HLBndL2 = Currency(80);
    }
    // A failed ASSERT leaves the whole test, so later cases are not run; the EXPECT lines below
    // only record a failure and go on.
    ASSERT_TRUE(TSimCalc(HlRows).SimCalc(chart)) << c.Name;
    std::vector<int> counts;
    for (const TData& b : chart.Datas) counts.push_back(b.X().HlCnt);
    EXPECT_EQ(counts, c.Counts) << c.Name;
    EXPECT_EQ(Flagged(chart, smYsmu), c.LongExits) << c.Name;
  }
}

TEST_F(SignalNamedRowsTest, HlBandShortRunExitsAboveTheFixedLevel) {
  // Mode 0 sells above high 2 (120); the exit level 120 + 40 = 160.
  TChartA chart;
  // 121 starts the short on bar 3, 150 stays under the exit level and keeps it running, and 161
  // passes it on bar 5.
  Fill(chart, {100, 100, 100, 121, 150, 161});
  chart.ItemSets[29].Simulations = {smHl1k};
  chart.GetParam().SimYosumi = 1;
  for (TData& b : chart.Datas) {
    b.X().HLBndH1 = Currency(110), b.X().HLBndL1 = Currency(90);
    b.X().HLBndH2 = Currency(120), b.X().HLBndL2 = Currency(80);
  }
  ASSERT_TRUE(TSimCalc(HlRows).SimCalc(chart));
  // The level is kept on the bar where the run began. The 40 added to high 2 equals the distance
  // between high 2 and low 2, 120 - 80.
  EXPECT_EQ(chart.Datas[3].X().HlExit, Currency(160));
  // Leaving a short raises the buy-side flag smYsmk, the mirror of smYsmu for a long.
  EXPECT_EQ(Flagged(chart, smYsmk), std::vector<int>{5});
  EXPECT_EQ(chart.Datas[5].X().HlCnt, 0);
}

TEST_F(SignalNamedRowsTest, DipAndRally) {
  struct Case {
    const char* Name;
    std::vector<double> Closes;
    // Number of falling or rising closes needed before the turn. Three lower closes on bars 3..5
    // are enough for 3; the same closes with 4 give no signal on bar 6.
    int Bars;  // SimDR1k and SimDR1u
    bool Same;
    bool Chosen;
    std::vector<int> Buys, Sells, LongStops;
    // Zero where bar 6 gives no signal. With DPSame the lowest low is that of the 118 close, 116,
    // and taking off 1 gives 115.
    double Stop;  // at bar 6
  } cases[] = {
      // Bars 3..5 close lower each, bar 6 closes above the high of bar 5
      // (119): a buy; stop = lowest low 115 - 1.
      {"dip", {120, 120, 120, 119, 118, 117, 120}, 3, false, false, {6}, {}, {}, 114},
      {"dip at the boundary bar", {120, 120, 120, 119, 118, 117, 120}, 4, false, false, {}, {}, {}, 0},
      {"an equal close breaks the run", {120, 120, 120, 119, 119, 118, 121}, 3, false, false, {}, {}, {}, 0},
      {"an equal close continues with DPSame", {120, 120, 120, 119, 119, 118, 121}, 3, true, false, {6}, {}, {}, 115},
      // Rising closes, then a close below the low of bar 5 (101): a sell;
      // stop = highest high 105 + 2.
      {"rally", {100, 100, 100, 101, 102, 103, 100}, 3, false, false, {}, {6}, {}, 107},
      // The next bar's low 108 is below the stop 114: the long ends.
      {"stop hit ends the long", {120, 120, 120, 119, 118, 117, 120, 110}, 3, false, true, {6}, {}, {7}, 114},
      {"stop hit while not chosen", {120, 120, 120, 119, 118, 117, 120, 110}, 3, false, false, {6}, {}, {}, 114},
  };
  for (const Case& c : cases) {
    TChartA chart;
    Fill(chart, c.Closes);
    TChartParam& p = chart.GetParam();
    p.DPSame = c.Same;
    p.bDPSnK = p.bDPSnU = true;
    // The two distances differ so that a mix-up shows: the dip stop is 115 - 1 = 114, the rally
    // stop 105 + 2 = 107.
    p.DPSonK = Currency(1);
    p.DPSonU = Currency(2);
    chart.GetSimThs().SimDR1k = chart.GetSimThs().SimDR1u = c.Bars;
    // Being chosen decides only whether a hit stop ends the long. The buy flag and the stop price
    // appear on bar 6 even with an empty set, but smKt1u on bar 7 needs smDR1k in it.
    chart.ItemSets[29].Simulations.Clear();
    if (c.Chosen) chart.ItemSets[29].Simulations = {smDR1k};
    ASSERT_TRUE(TSimCalc(DrRows).SimCalc(chart)) << c.Name;
    EXPECT_EQ(Flagged(chart, smDR1k), c.Buys) << c.Name;
    EXPECT_EQ(Flagged(chart, smDR1u), c.Sells) << c.Name;
    EXPECT_EQ(Flagged(chart, smKt1u), c.LongStops) << c.Name;
    EXPECT_EQ(chart.Datas[6].X().DrStop, Currency::FromRaw(int64_t(c.Stop * 10000))) << c.Name;
  }
}

TEST_F(SignalNamedRowsTest, IchimokuCrossAtItsBoundaryBar) {
  // max(9, 26) + 1 < W: a cross on bar 27 gives nothing, on bar 28 a buy.
  for (const int at : {27, 28}) {
    TChartA chart;
    // 32 bars keep both crossing points away from the end of the chart.
    Fill(chart, std::vector<double>(32, 100));
    chart.GetParam().Ichi1 = 9, chart.GetParam().Ichi2 = 26;
    for (int i = 0; i < 32; ++i) {
      TData& b = chart.Datas[size_t(i)];
      b.X().IchiKij = Currency(100);
      // One line steps from 99 to 101 across the constant 100 exactly at bar `at`, so there is a
      // single upward cross. For 27 the test 26 + 1 < 27 fails; for 28 it holds.
      b.X().IchiTen = Currency(i < at ? 99 : 101);
    }
    // No table is passed here, and other rows may set flags as well, so only smIc0k is looked at.
    ASSERT_TRUE(SimCalcService().SimCalc(chart));
    EXPECT_EQ(Flagged(chart, smIc0k), at == 28 ? std::vector<int>{28} : std::vector<int>{}) << at;
  }
}

TEST_F(SignalNamedRowsTest, InverseWatchWithinItsSpan) {
  // Bars 2 and 3 span the ranges; every other bar sits mid-range: code 9.
  struct Case {
    // With span 0 the buys start at bar 15, which is the 20 bars less AnWt2 = 5. With span 1 they
    // start at bar 4, right after the sell on bar 3.
    int Span;
    int First;
  } cases[] = {{0, 15}, {1, 4}};
  for (const Case& c : cases) {
    TChartA chart;
    Fill(chart, std::vector<double>(20, 100));
    // 150 is half way between 100 and 200, and 2500 half way between 1000 and 4000. Both positions
    // are 50 %, between the thresholds 30 and 70 set below.
    for (TData& b : chart.Datas) b.X().AnWtEd = Currency(150), b.X().AnWtDk = Currency(2500);
    chart.Datas[2].X().AnWtEd = Currency(100), chart.Datas[2].X().AnWtDk = Currency(1000);
    chart.Datas[3].X().AnWtEd = Currency(200), chart.Datas[3].X().AnWtDk = Currency(4000);
    chart.GetSimThs().SimAWt1k = 30, chart.GetSimThs().SimAWt1u = 70;
    TChartParam& p = chart.GetParam();
    // AnWtPk and AnWtPu name the codes that buy and sell, so the mid-range code 9 makes every
    // ordinary bar inside the span a buy.
    p.AnWtD = c.Span, p.AnWt2 = 5, p.AnWtPk = 9, p.AnWtPu = 4;
    ASSERT_TRUE(TSimCalc(AwRows).SimCalc(chart));
    std::vector<int> want;
    for (int i = c.First; i < 20; ++i) want.push_back(i);
    EXPECT_EQ(Flagged(chart, smAw1k), want) << "AnWtD " << c.Span;
    // The code is stored on bar 3 for both spans; the span limits the flags, not the codes.
    EXPECT_EQ(chart.Datas[3].X().AnWtCd, 4);
    // Bar 3 (top price, top volume) is code 4, the sell code, only inside the span.
    EXPECT_EQ(Flagged(chart, smAw1u), c.Span == 1 ? std::vector<int>{3} : std::vector<int>{}) << "AnWtD " << c.Span;
  }
}

// Single-bar rows: each case sets the chart and bar W = 10 (W - 1 before)
// and names the flags of the pair it expects there.
TEST_F(SignalNamedRowsTest, SingleBarRows) {
  using TSetup = std::function<void(TChartA&, TChartParam&, TData & APrev, TData & ACur)>;
  struct Case {
    const char* Name;
    TSignalRowFn Row;
    // The buy item of the pair; the sell flag is found from it through GetPairSimItem.
    TSimItem Sim;
    TSetup Setup;
    // Buy first, then sell; empty braces mean that neither flag may be set.
    TBuySell Want;
  } cases[] = {
      {"perfect order on W = AveZ3",
       &PerfectOrderRow,
       smAvZk,
       [](TChartA&, TChartParam& P, TData&, TData& C) { P.AveZ3 = 10, P.AveZPk = 1, P.AveZPu = 4, C.X().AvZB = 4; },
       {false, true}},
      {"perfect order before AveZ3",
       &PerfectOrderRow,
       smAvZk,
       [](TChartA&, TChartParam& P, TData&, TData& C) { P.AveZ3 = 11, P.AveZPk = 1, P.AveZPu = 4, C.X().AvZB = 1; },
       {}},
      {"aroon reaches zero from below",
       &AroonRow,
       smAr1k,
       [](TChartA&, TChartParam& P, TData& Pr, TData& C) { P.Arn1 = 9, Pr.X().Arn = Currency(-5), C.X().Arn = Currency(); },
       {true, false}},
      {"aroon period not below W",
       &AroonRow,
       smAr1k,
       [](TChartA&, TChartParam& P, TData& Pr, TData& C) { P.Arn1 = 10, Pr.X().Arn = Currency(-5), C.X().Arn = Currency(); },
       {}},
      {"full moon buys on a day bar",
       &MoonRow,
       smMn1k,
       [](TChartA&, TChartParam& P, TData&, TData& C) { P.MoonK = 14, P.MoonU = 0, C.X().MoonAge = 14; },
       {true, false}},
      {"no moon on a week bar",
       &MoonRow,
       smMn1k,
       [](TChartA& Ch, TChartParam& P, TData&, TData& C) {
         // Same age and settings as the case before, so the bar style alone removes the signal.
         Ch.Style = chtWeek, P.MoonK = 14, P.MoonU = 0, C.X().MoonAge = 14;
       },
       {}},
      {"moon with equal buy and sell ages",
       &MoonRow,
       smMn1k,
       [](TChartA&, TChartParam& P, TData&, TData& C) { P.MoonK = 14, P.MoonU = 14, C.X().MoonAge = 14; },
       {}},
      // S1 (4) as the buy pick gives K = -1, R1 (2) as the sell pick U = 1;
      // trend mode 3 buys above U.
      {"pivot position above the picked line",
       &PivotRow,
       smPv1k,
       [](TChartA&, TChartParam& P, TData&, TData& C) {
         P.Pivo0 = 5, P.PivoGJ = 3, P.PivoK1 = 4, P.PivoU1 = 2, C.X().PivoD = Currency(2);
       },
       {true, false}},
      {"fibonacci pivot below the picked line",
       &FibonacciPivotRow,
       smFP1k,
       [](TChartA&, TChartParam& P, TData&, TData& C) {
         // Mode 0 works against the move, unlike mode 3 in the case above: a low position, -3,
         // buys.
         P.FbPv0 = 5, P.FbPvGJ = 0, P.FbPvK1 = 6, P.FbPvU1 = 2, C.X().FbPvD = Currency(-3);
       },
       {true, false}},
      {"vwap slope at the buy level",
       &VwapSlopeRow,
       smVw1k,
       [](TChartA& Ch, TChartParam& P, TData&, TData& C) {
         P.Vwp1GJ = 0, Ch.GetSimThs().SimVwp1k = Currency(5), Ch.GetSimThs().SimVWp1u = Currency(-5);
         // Exactly on the level of 5, which shows that reaching it is enough.
         C.X().Vwp1 = Currency(5);
       },
       {true, false}},
      {"vwap slope crossing the upper level in mode 2",
       &VwapSlopeRow,
       smVw1k,
       [](TChartA& Ch, TChartParam& P, TData& Pr, TData& C) {
         P.Vwp1GJ = 2, Ch.GetSimThs().SimVwp1k = Currency(5), Ch.GetSimThs().SimVWp1u = Currency(-5);
         // Falling from 6 to 4 passes 5 from above. In mode 2 that is a sell, even though 5 is
         // held in the field that serves as the buy level in mode 0.
         Pr.X().Vwp1 = Currency(6), C.X().Vwp1 = Currency(4);
       },
       {false, true}},
      {"vwap slope with an unknown mode",
       &VwapSlopeRow,
       smVw1k,
       [](TChartA& Ch, TChartParam& P, TData&, TData& C) {
         // 9 clears the level of 5, so the empty result comes from the mode.
         P.Vwp1GJ = 3, Ch.GetSimThs().SimVwp1k = Currency(5), C.X().Vwp1 = Currency(9);
       },
       {}},
      {"macd above its signal, filter passes from below zero",
       &MacdRows,
       smMa1k,
       [](TChartA&, TChartParam& P, TData& Pr, TData& C) {
         P.Macd1 = 4, P.Macd2 = 4, P.MacdSg = 1, Pr.MacdLine = Currency(-1), C.MacdLine = Currency(1);
       },
       {true, false}},
      {"macd above its signal, filter drops it above zero",
       &MacdRows,
       smMa1k,
       [](TChartA&, TChartParam& P, TData& Pr, TData& C) {
         // The line is still rising, but the previous value is already above zero, and with MacdSg
         // on that drops the buy.
         P.Macd1 = 4, P.Macd2 = 4, P.MacdSg = 1, Pr.MacdLine = Currency(1), C.MacdLine = Currency(2);
       },
       {}},
      {"macd at the boundary bar",
       &MacdRows,
       smMa1k,
       [](TChartA&, TChartParam& P, TData& Pr, TData& C) {
         // The periods add up to 9 instead of 8. That one bar more silences the row at W = 10,
         // although the line moves from -1 to 1 as in the passing case.
         P.Macd1 = 5, P.Macd2 = 4, Pr.MacdLine = Currency(-1), C.MacdLine = Currency(1);
       },
       {}},
      {"macd histogram falls",
       &MacdRows,
       smMa3k,
       [](TChartA&, TChartParam& P, TData& Pr, TData& C) {
         // 2 is still positive: the direction of the histogram decides, not its sign.
         P.Macd1 = 4, P.Macd2 = 4, Pr.X().MACD = Currency(3), C.X().MACD = Currency(2);
       },
       {false, true}},
      {"all four yin-yang values rise",
       &YinYangRow,
       smIY1k,
       [](TChartA&, TChartParam& P, TData&, TData& C) {
         P.InYo4 = 9;
         C.X().InYoAv1 = C.X().InYoAv2 = C.X().InYoAv3 = C.X().InYoAv4 = Currency(1);
       },
       {true, false}},
      {"three of four yin-yang values rise",
       &YinYangRow,
       smIY1k,
       [](TChartA&, TChartParam& P, TData&, TData& C) {
         P.InYo4 = 9;
         // The fourth value is left as it was, and one value that does not rise is enough to block
         // the buy.
         C.X().InYoAv1 = C.X().InYoAv2 = C.X().InYoAv3 = Currency(1);
       },
       {}},
      // Counter-trend mode 2: the previous value (-2) meets the previous
      // bar's lower band (-1), not this bar's (-3); now above -3: a buy.
      {"rsi band, this bar's band would not have met",
       &RsiBandRow,
       smRsBBk,
       [](TChartA&, TChartParam& P, TData& Pr, TData& C) {
         // Periods 5 and 4 still allow a signal at W = 10 here, while the same pair stops the MACD
         // rows, so the limits are not interchangeable between rows.
         P.RsiB1 = 5, P.RsiB2 = 4, P.RsiBGJ = 2;
         Pr.X().RsiBBand1 = Currency(2), Pr.X().RsiBBand2 = Currency(-1), Pr.X().RSIBB = Currency(-2);
         C.X().RsiBBand1 = Currency(3), C.X().RsiBBand2 = Currency(-3), C.X().RSIBB = Currency(-2.5);
       },
       {true, false}},
      {"rsi band, previous value above the previous band",
       &RsiBandRow,
       smRsBBk,
       [](TChartA&, TChartParam& P, TData& Pr, TData& C) {
         P.RsiB1 = 5, P.RsiB2 = 4, P.RsiBGJ = 2;
         // Only the previous lower band differs from the case before: -2 now lies above -3, so the
         // band was never met and there is nothing to turn back from.
         Pr.X().RsiBBand1 = Currency(2), Pr.X().RsiBBand2 = Currency(-3), Pr.X().RSIBB = Currency(-2);
         C.X().RsiBBand1 = Currency(3), C.X().RsiBBand2 = Currency(-3), C.X().RSIBB = Currency(-2.5);
       },
       {}},
      {"obv state turns falling",
       &ObvStateRow,
       smOb1k,
       [](TChartA&, TChartParam&, TData& Pr, TData& C) { Pr.X().ObvDir = 1, C.X().ObvDir = 2; },
       {false, true}},
      {"obv state stays falling",
       &ObvStateRow,
       smOb1k,
       [](TChartA&, TChartParam&, TData& Pr, TData& C) { Pr.X().ObvDir = 2, C.X().ObvDir = 2; },
       {}},
  };
  for (const Case& c : cases) {
    TChartA chart;
    Fill(chart, std::vector<double>(12, 100));
    // Must follow Fill, which reassigns the bars; values set earlier would be lost. Bars 9 and 10
    // are W - 1 and W.
    c.Setup(chart, chart.GetParam(), chart.Datas[9], chart.Datas[10]);
    // The table is handed over as a span, which does not own its rows, so this array has to
    // outlive the calculation.
    const TSignalRow rows[] = {{c.Sim, c.Row}};
    ASSERT_TRUE(TSimCalc(rows).SimCalc(chart)) << c.Name;
    const TData& b = chart.Datas[10];
    // Only bar 10 is compared; flags on the other bars are not checked.
    EXPECT_EQ((TBuySell{b.S().SimFlags[c.Sim], b.S().SimFlags[GetPairSimItem(c.Sim)]}), c.Want) << c.Name;
  }
}

}  // namespace

namespace {

TEST_F(SignalNamedRowsTest, AtrBandLinesAndLevels) {
  TChartA chart;
  Fill(chart, std::vector<double>(12, 100));
  chart.GetParam().Atr1 = 5, chart.GetParam().Atr2 = 8, chart.GetParam().AtrGJ = 0;
  // The levels also place the lines, as multiples of the ATR around the base: 100 + 3 x 4 = 112
  // above and 100 - 2 x 4 = 92 below, with the middle lines at half that distance, 106 and 96.
  chart.GetSimThs().SimAtrKk = Currency(-2), chart.GetSimThs().SimAtrKu = Currency(3);
  // AtrK = 0 lies between -2 and 3, so these bars give no signal until single ones are changed
  // below.
  for (TData& b : chart.Datas) b.X().AtrBase = Currency(100), b.X().Atr = Currency(4), b.X().AtrK = Currency(0);
  chart.Datas[10].X().AtrK = Currency(-2.5);
  chart.Datas[9].X().Atr = Currency();  // no ATR: no lines, no flag
  // The same AtrK as bar 10, beyond the buy level of -2, so the two bars differ only in their ATR.
  chart.Datas[9].X().AtrK = Currency(-2.5);
  const TSignalRow rows[] = {{smAt1k, &AtrBandRow}};
  ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
  const TData& b = chart.Datas[10];
  EXPECT_EQ(b.X().AtrBUp, Currency(112));
  EXPECT_EQ(b.X().AtrBUpMid, Currency(106));
  EXPECT_EQ(b.X().AtrBLo, Currency(92));
  EXPECT_EQ(b.X().AtrBLoMid, Currency(96));
  EXPECT_EQ(Flagged(chart, smAt1k), std::vector<int>{10});
  EXPECT_EQ(chart.Datas[9].X().AtrBUp, Currency());
}

}  // namespace
