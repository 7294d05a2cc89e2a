// The candle and bar-run rows of the per-bar signal table: run turns of
// Heikin-Ashi, new-price and renko bars, the pattern forecast, Sakata
// counts reaching their levels, pattern codes, shadows, gaps, colour runs
// and the safe zone; the scalping state and the variable aggregated bars
// over a run of bars.

#include "signals/SignalCandleRows.h"

#include "signals/SignalTestBars.h"

namespace {

using P = TChartParam;
using T = TSimThRec;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class SignalCandleRowsTest : public SignalBarsTest {};

// Puts the forecast on the bar that the one-bar cases examine and stores ARate as its value.
// ARatio chooses which pair of levels applies: with true, 0.1 meets the buy level 0.1; with false,
// -2 lies below the sell level -1. Cases that need another shift or level must change it after
// this call, because every field here is overwritten.
void Forecast(TChartA& Ch, P& AP, bool ARatio, double ARate) {
  Ch.ChartShift = -1;  // the last priced bar 11 moved back to bar 10
  Ch.ShiftYosoP = Currency(ARate);
  AP.ShiftR = ARatio;
  // Both pairs are filled whatever ARatio says, so choosing the wrong pair shows: a rate of 0.1
  // reaches the ratio level 0.1 but would miss the price level 1.
  AP.SimShtHk = Currency(0.1), AP.SimShtHu = Currency(-0.1);
  AP.SimShtVk = Currency(1), AP.SimShtVu = Currency(-1);
}

// Each entry gives a name, the row function, the buy-side signal, a setup step and the expected
// buy and sell flags; empty braces expect neither. The setup gets the chart, parameters,
// thresholds, previous bar and current bar, and writes only the inputs its row needs. Turn and
// level cases fill both bars, since the signal depends on the crossing: a count going from 4 to 6
// passes a level of 5 and fires, while 3 to 4 with a level of 3 does not, having reached it a bar
// earlier.
const TOneBarCase Cases[] = {
    {"heikin-ashi run turns up",
     &HeikinAshiRow,
     smCa1k,
     [](TChartA&, P&, T&, TData& Pr, TData& C) { Pr.X().CaAv[1].Run = -3, C.X().CaAv[1].Run = 1; },
     {true, false}},
    {"heikin-ashi run without a run before",
     &HeikinAshiRow,
     smCa1k,
     [](TChartA&, P&, T&, TData& Pr, TData& C) { Pr.X().CaAv[1].Run = 0, C.X().CaAv[1].Run = 1; },
     {}},
    {"averaged candle of the chosen level turns down",
     &HeikinAshiLevelRow,
     smCaS1k,
     [](TChartA&, P& AP, T&, TData& Pr, TData& C) { AP.CanAvS = 3, Pr.X().CaAv[3].Run = 2, C.X().CaAv[3].Run = -1; },
     {false, true}},
    {"averaged candle level outside 1..9",
     &HeikinAshiLevelRow,
     smCaS1k,
     [](TChartA&, P& AP, T&, TData& Pr, TData& C) { AP.CanAvS = 0, Pr.X().CaAv[0].Run = 2, C.X().CaAv[0].Run = -1; },
     {}},
    {"new-price bars turn up",
     &NewPriceBarRow,
     smSi1k,
     [](TChartA&, P&, T&, TData& Pr, TData& C) { Pr.X().SinNeCnt = -2, C.X().SinNeCnt = 1; },
     {true, false}},
    {"renko turns down",
     &RenkoRow,
     smRk1k,
     [](TChartA&, P&, T&, TData& Pr, TData& C) { Pr.X().RenkoCnt = 4, C.X().RenkoCnt = -1; },
     {false, true}},
    {"renko runs on",
     &RenkoRow,
     smRk1k,
     [](TChartA&, P&, T&, TData& Pr, TData& C) { Pr.X().RenkoCnt = 4, C.X().RenkoCnt = 5; },
     {}},
    {"forecast rate at the buy level",
     &ForecastRow,
     smShtk,
     [](TChartA& Ch, P& AP, T&, TData&, TData&) { Forecast(Ch, AP, true, 0.1); },
     {true, false}},
    {"forecast change in price below the sell level",
     &ForecastRow,
     smShtk,
     [](TChartA& Ch, P& AP, T&, TData&, TData&) { Forecast(Ch, AP, false, -2); },
     {false, true}},
    {"forecast on a bar other than the shifted last one",
     &ForecastRow,
     smShtk,
     [](TChartA& Ch, P& AP, T&, TData&, TData&) {
       // A rate of 5 is far above the buy level 0.1, so only the position of the forecast can keep
       // the signal away.
       Forecast(Ch, AP, true, 5);
       // Undoes the shift of -1, which leaves the forecast on bar 11 instead of the examined bar
       // 10.
       Ch.ChartShift = 0;
     },
     {}},
    {"no forecast made",
     &ForecastRow,
     smShtk,
     [](TChartA& Ch, P& AP, T&, TData&, TData&) {
       Forecast(Ch, AP, false, 0);
       // With the buy level at zero as well, a plain comparison of 0 with 0 would give a buy; the
       // case expects a zero rate to count as no forecast.
       AP.SimShtVk = Currency();
     },
     {}},
    {"new lows reach the buy count",
     &SakataRows,
     smS81k,
     [](TChartA&, P&, T& AT, TData& Pr, TData& C) { AT.SimS81k = 3, Pr.X().Sin8Cnt = -2, C.X().Sin8Cnt = -3; },
     {true, false}},
    {"new highs past the sell count already",
     &SakataRows,
     smS81k,
     [](TChartA&, P&, T& AT, TData& Pr, TData& C) { AT.SimS81u = 3, Pr.X().Sin8Cnt = 3, C.X().Sin8Cnt = 4; },
     {}},
    {"counter new lows in a rising run",
     &SakataRows,
     smS82k,
     [](TChartA&, P&, T& AT, TData& Pr, TData& C) { AT.SimS82k = 2, Pr.X().Sin8Rev = -1, C.X().Sin8Rev = -2; },
     {true, false}},
    {"single-reversal count jumps over the sell count",
     &SakataRows,
     smS83k,
     [](TChartA&, P&, T& AT, TData& Pr, TData& C) { AT.SimS83u = 5, Pr.X().Sin8Cnt1 = 4, C.X().Sin8Cnt1 = 6; },
     {false, true}},
    {"one-bar code among the buy codes",
     &CandlePatternRows,
     smAsAk,
     [](TChartA&, P&, T& AT, TData&, TData& C) { AT.SimAsA2k = 7, C.X().CanShape = 7; },
     {true, false}},
    {"three-bar code among the sell codes",
     &CandlePatternRows,
     smAsCk,
     [](TChartA&, P&, T& AT, TData&, TData& C) { AT.SimAsC3u = 4, C.X().CanPat3 = 4; },
     {false, true}},
    {"no two-bar pattern meets empty code slots",
     &CandlePatternRows,
     smAsBk,
     [](TChartA&, P&, T&, TData&, TData& C) { C.X().CanPat2 = 0; },
     {}},
    {"long lower shadow",
     &ShadowRow,
     smHi1k,
     [](TChartA&, P&, T& AT, TData&, TData& C) { AT.SimHi1k = AT.SimHi1u = 3, C.X().HigeMax = Currency(-3); },
     {true, false}},
    {"upper shadow short of the level",
     &ShadowRow,
     smHi1k,
     [](TChartA&, P&, T& AT, TData&, TData& C) { AT.SimHi1k = AT.SimHi1u = 3, C.X().HigeMax = Currency(2.9999); },
     {}},
    {"three gaps down",
     &GapRunRow,
     smMd1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) { AP.Mado1 = 3, C.X().MadoCnt = -3; },
     {true, false}},
    {"gap count at its boundary bar",
     &GapRunRow,
     smMd1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) { AP.Mado1 = 10, C.X().MadoCnt = 10; },
     {}},
    {"no gap count asked", &GapRunRow, smMd1k, [](TChartA&, P& AP, T&, TData&, TData&) { AP.Mado1 = 0; }, {}},
    {"three white candles",
     &ColourRunRow,
     smHe1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) { AP.Hei1 = 3, C.X().HeiCnt = 3; },
     {true, false}},
    {"colour run at the boundary bar",
     &ColourRunRow,
     smHe1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) { AP.Hei1 = 10, C.X().HeiCnt = -10; },
     {}},
    {"two black candles of three",
     &ColourRunRow,
     smHe1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) { AP.Hei1 = 3, C.X().HeiCnt = -2; },
     {}},
    {"high reaches the short stop",
     &SafeZoneRow,
     smSz1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) { AP.EldSz2 = 5, AP.EldSzD = false, C.X().EldSzKMin = Currency(102); },
     {true, false}},
    {"short stop reached against a rising zone with marks on the trend",
     &SafeZoneRow,
     smSz1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) {
       // The stop of 102 is the one that gives a buy in the case above; here EldSzD is on and the
       // zone is rising, so that buy is held back.
       AP.EldSz2 = 5, AP.EldSzD = true, C.X().EldSzKMin = Currency(102), C.X().EldSzUp = 1;
     },
     {}},
    {"low reaches the long stop",
     &SafeZoneRow,
     smSz1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) { AP.EldSz2 = 5, AP.EldSzD = false, C.X().EldSzUMax = Currency(98); },
     {false, true}},
    {"safe zone before its window",
     &SafeZoneRow,
     smSz1k,
     [](TChartA&, P& AP, T&, TData&, TData& C) { AP.EldSz2 = 10, C.X().EldSzKMin = Currency(90); },
     {}},
};

TEST_F(SignalCandleRowsTest, RowsOnOneBar) { ExpectCases<TOneBarCase>(Cases); }

// A mark acts only when it changes the state; the others are blanked and
// the bar carries the levels and state of the bar before.
TEST_F(SignalCandleRowsTest, ScalpingStateOverMarks) {
  TChartA chart;
  Fill(chart, std::vector<double>(10, 100));
  // Zero means no mark. Bars 4 and 7 repeat the mark before them, and bar 8 turns back to K, so
  // both changes of direction and both kinds of repeat are covered.
  const char marks[] = {0, 0, 0, 'K', 'K', 0, 'U', 'U', 'K', 0};
  for (int i = 0; i < 10; ++i) {
    TData& b = chart.Datas[size_t(i)];
    b.X().ScalMk = marks[i];
    // Prices and stops differ on every marked bar, so a carried value reveals the bar it came
    // from: 103 and 93 belong to bar 3, 106 and 96 to bar 6.
    if (marks[i]) b.X().ScalPr = Currency(100 + i), b.X().ScalStop = Currency(90 + i);
  }
  const TSignalRow rows[] = {{smScalk, &ScalpingRow}};
  ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
  EXPECT_EQ(Flagged(chart, smScalk), (std::vector<int>{3, 8}));
  EXPECT_EQ(Flagged(chart, smScalu), std::vector<int>{6});
  std::vector<int> states;
  for (const TData& b : chart.Datas) states.push_back(b.X().ScalSt);
  // The state is 0 until the first mark, 1 after K and 5 after U, and it holds over unmarked bars
  // such as 5 and 9.
  EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 1, 1, 1, 5, 5, 1, 1}));
  // The repeated K becomes a space, not zero, and the bar's own price of 104 gives way to 103 from
  // bar 3.
  EXPECT_EQ(chart.Datas[4].X().ScalMk, ' ');
  EXPECT_EQ(chart.Datas[4].X().ScalPr, Currency(103));
  // Bar 5 copies from bar 4, whose own stop of 94 was already replaced by 93, so the carry depends
  // on bars being handled in ascending order.
  EXPECT_EQ(chart.Datas[5].X().ScalStop, Currency(93));
  EXPECT_EQ(chart.Datas[7].X().ScalPr, Currency(106));
  EXPECT_EQ(chart.Datas[6].X().ScalMk, 'U');
}

// Groups 0..3 (up) and 4..6 (down), then one running from 7: each group's
// last bar gets the signal once the next group starts.
TEST_F(SignalCandleRowsTest, VariableBarsFlagTheFinishedGroup) {
  TChartA chart;
  // Equal closes keep the bars themselves neutral; the direction has to come from the boxes.
  Fill(chart, std::vector<double>(9, 100));
  // Writes one identical box to every bar of a group, both ends included. High and low are the
  // same for all groups, so only AOp and AEd tell up from down.
  auto box = [&](int AFrom, int ATo, double AOp, double AEd) {
    for (int i = AFrom; i <= ATo; ++i)
      chart.Datas[size_t(i)].X().SgBox = {Currency(AOp), Currency(110), Currency(90), Currency(AEd), AFrom, ATo};
  };
  box(0, 3, 100, 105);
  box(4, 6, 105, 101);
  // This group opens and closes at 101 and so has no direction; its start is what finishes the
  // group 4..6.
  box(7, 7, 101, 101);
  const TSignalRow rows[] = {{smSgVk, &VariableBarRow}};
  ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
  // The flag is set backwards: bar 3 gets it only when bar 4 shows a box with a new first bar, so
  // it cannot be known on bar 3 itself.
  EXPECT_EQ(Flagged(chart, smSgVk), std::vector<int>{3});
  EXPECT_EQ(Flagged(chart, smSgVu), std::vector<int>{6});
  // Bar 5 lies inside the falling group yet still shows 1, because the count covers finished
  // groups only; it turns to -1 once 4..6 is complete.
  EXPECT_EQ(chart.Datas[5].X().SgvCnt, 1);
  EXPECT_EQ(chart.Datas[8].X().SgvCnt, -1);
}

}  // namespace
