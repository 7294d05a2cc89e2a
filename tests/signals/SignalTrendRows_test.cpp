// The trend rows of the per-bar signal table: the moving-average comparison
// with its predicted cross and filters, the Ichimoku lagging line and
// three-condition state, drawn trend lines, stops, channels, bands and the
// DMI pairs, each at its boundary bar, firing and not firing.

#include "signals/SignalTrendRows.h"

#include "signals/SignalTestBars.h"

namespace {

using P = TChartParam;

// Adds nothing to the base fixture; it gives these tests a suite of their own while Fill,
// ExpectCases and Flagged come from SignalBarsTest.
class SignalTrendRowsTest : public SignalBarsTest {};

// The comparison's filters off.
void NoFilters(P& AP) {
  // Equal periods of 5 leave bar 10 well past the row's start, so a case that expects no flag is
  // silenced by what it changes itself.
  AP.Ave1 = AP.Ave2 = AP.Ave3 = 5;
  AP.AvAkUp = AP.AvAkUU = AP.AvAkDn = AP.AvAkDD = false;
}

// The buy pair (fast, slow) of the comparison now and before.
void BuyPair(P& AP, TData& Pr, TData& C, double AFP, double ASP, double AF, double AS) {
  // Resets periods and filters first, so a case must set its own Ave3 or filter after calling
  // BuyPair; set before, it would be overwritten.
  NoFilters(AP);
  // The gap between the two lines decides the predicted cases: 96 to 99 against 100 narrows it
  // from -4 to -1, and one more step of 3 would cross. From 98.5 to 99 the step is 0.5, which
  // would still leave -0.5.
  Pr.X().AvGcF = Currency(AFP), Pr.X().AvGcU = Currency(ASP);
  C.X().AvGcF = Currency(AF), C.X().AvGcU = Currency(AS);
}

// Each setup gets a fresh chart with all closes at 100, highs at 102 and lows at 98, and writes
// the indicator fields directly instead of having them computed. Want holds the flag of Sim first
// and that of its pair second, so a sell case also names the buy item. A setup that leaves a field
// alone relies on its default, as in the cases without a stop level or without alligator lines.
const TOneBarCase Cases[] = {
    {"golden cross",
     &AverageCrossRows,
     smAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) { BuyPair(AP, Pr, C, 99, 100, 101, 100); },
     {true, false}},
    {"golden cross at the boundary bar",
     &AverageCrossRows,
     smAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // The same lines as in the plain golden cross, so the longer period set next is the sole
       // reason for the missing flag.
       BuyPair(AP, Pr, C, 99, 100, 101, 100);
       AP.Ave3 = 9;
     },
     {}},
    {"a predicted cross is no plain cross",
     &AverageCrossRows,
     smAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) { BuyPair(AP, Pr, C, 96, 100, 99, 100); },
     {}},
    {"a predicted cross buys in the forecast pair",
     &AverageCrossRows,
     ysAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) { BuyPair(AP, Pr, C, 96, 100, 99, 100); },
     {true, false}},
    {"a cross steps too short for a prediction",
     &AverageCrossRows,
     ysAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) { BuyPair(AP, Pr, C, 98.5, 100, 99, 100); },
     {}},
    {"MA3 above the pair's middle drops the cross",
     &AverageCrossRows,
     smAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       BuyPair(AP, Pr, C, 99, 100, 101, 100);
       // The pair's middle is (101 + 100) / 2 = 100.5, so 100.6 is just over it and the buy is
       // dropped.
       AP.AvAkUp = true, C.X().Av3 = Currency(100.6);
     },
     {}},
    {"MA3 at the pair's middle keeps the cross",
     &AverageCrossRows,
     smAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       BuyPair(AP, Pr, C, 99, 100, 101, 100);
       // Exactly on the middle of 100.5 the cross stays: the filter drops a buy for a strictly
       // higher MA3.
       AP.AvAkUp = true, C.X().Av3 = Currency(100.5);
     },
     {true, false}},
    {"a falling slow line fails both-rising",
     &AverageCrossRows,
     smAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // The cross itself is there, 99 under 101 and then 101 over 100, but the slow line falls
       // from 101 to 100, so the AvAkUU filter alone removes it.
       BuyPair(AP, Pr, C, 99, 101, 101, 100);
       AP.AvAkUU = true;
     },
     {}},
    {"dead cross of the sell pair",
     &AverageCrossRows,
     smAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // The sell side has its own fields, AvDcF and AvDcU. The buy pair stays at zero here, and
       // lines at zero give no cross, so the buy flag remains off.
       NoFilters(AP);
       Pr.X().AvDcF = Currency(101), Pr.X().AvDcU = Currency(100);
       C.X().AvDcF = Currency(99), C.X().AvDcU = Currency(100);
     },
     {false, true}},
    {"a line at zero before gives no cross",
     &AverageCrossRows,
     smAvAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) { BuyPair(AP, Pr, C, 0, 100, 101, 100); },
     {}},
    {"lagging line rises above the close of its bar",
     &IchimokuLaggingRow,
     smIc4k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData& C) {
       // IchiChIdx on the tested bar names the bar whose lagging value is read, so the values
       // below go on bars 5 and 4 and not on 10 and 9.
       AP.Ichi1 = AP.Ichi2 = 5, C.X().IchiChIdx = 5;
       // Against closes of 100 the line goes from equal on bar 4 to above on bar 5; equal counts
       // as not yet above.
       Ch.Datas[5].X().IchiCh[3] = Currency(110), Ch.Datas[4].X().IchiCh[3] = Currency(100);
     },
     {true, false}},
    {"lagging line at the boundary bar",
     &IchimokuLaggingRow,
     smIc4k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData& C) {
       // The larger of the two periods sets the boundary: 9 silences bar 10 although the data are
       // those of the firing case.
       AP.Ichi1 = 8, AP.Ichi2 = 9, C.X().IchiChIdx = 5;
       Ch.Datas[5].X().IchiCh[3] = Currency(110), Ch.Datas[4].X().IchiCh[3] = Currency(100);
     },
     {}},
    {"lagging line was above already",
     &IchimokuLaggingRow,
     smIc4k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData& C) {
       AP.Ichi1 = AP.Ichi2 = 5, C.X().IchiChIdx = 5;
       // At 101 the line was already over the close of 100 on bar 4, so bar 5 brings no new
       // crossing.
       Ch.Datas[5].X().IchiCh[3] = Currency(110), Ch.Datas[4].X().IchiCh[3] = Currency(101);
     },
     {}},
    {"lagging line without a bar before its reference",
     &IchimokuLaggingRow,
     smIc4k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData& C) {
       // Reference index 0 has no bar before it to compare with; the row has to stay silent and
       // must not reach for bar -1.
       AP.Ichi1 = AP.Ichi2 = 5, C.X().IchiChIdx = 0;
       Ch.Datas[0].X().IchiCh[3] = Currency(50);
     },
     {}},
    {"spread at the boundary bar of its slow period",
     &LongShortSpreadRow,
     smAv5k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // Ave5Sn at 0 keeps the zero-line filter out, so the slow period of 10 is what stops the
       // cross on bar 10.
       AP.Ave5Fs = 3, AP.Ave5Sl = 10, AP.Ave5Sn = 0;
       Pr.X().Av5 = Currency(-5), Pr.X().Av5Trail = Currency(-4), C.X().Av5 = Currency(-3), C.X().Av5Trail = Currency(-4);
     },
     {}},
    {"spread crosses its trailing line from below zero",
     &LongShortSpreadRow,
     smAv5k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       AP.Ave5Fs = 3, AP.Ave5Sl = 6, AP.Ave5Sn = 1;
       // From -5 under -4 to -3 over -4: a cross that starts below zero, which the filter lets
       // through as a buy.
       Pr.X().Av5 = Currency(-5), Pr.X().Av5Trail = Currency(-4), C.X().Av5 = Currency(-3), C.X().Av5Trail = Currency(-4);
     },
     {true, false}},
    {"zero-line filter drops a cross from above zero",
     &LongShortSpreadRow,
     smAv5k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       AP.Ave5Fs = 3, AP.Ave5Sl = 6, AP.Ave5Sn = 1;
       // The same shape moved above zero, 5 under 6 and then 7 over 6, so the filter is the one
       // thing that differs in effect.
       Pr.X().Av5 = Currency(5), Pr.X().Av5Trail = Currency(6), C.X().Av5 = Currency(7), C.X().Av5Trail = Currency(6);
     },
     {}},
    {"volatility stop at the boundary bar",
     &VolatilityStopRow,
     smVv1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // A full turn with its stop level is set up, leaving the period of 10 as the reason for no
       // flag.
       AP.Vvs1 = 5, AP.Vvs2 = 10, Pr.X().VvsDir = 2, C.X().VvsDir = 1, C.X().VvsUpper = Currency(105);
     },
     {}},
    {"volatility stop turns falling",
     &VolatilityStopRow,
     smVv1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // A period of 9 still fires on bar 10, while 9 silences the average cross and the lagging
       // line there. The boundary differs between rows, so don't unify these numbers.
       AP.Vvs1 = 5, AP.Vvs2 = 9, Pr.X().VvsDir = 2, C.X().VvsDir = 1, C.X().VvsUpper = Currency(105);
     },
     {false, true}},
    {"volatility stop turns rising",
     &VolatilityStopRow,
     smVv1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // A turn from 1 to 2 buys with VvsLower filled; the next case makes the same turn without a
       // level and gets nothing.
       AP.Vvs1 = AP.Vvs2 = 5, Pr.X().VvsDir = 1, C.X().VvsDir = 2, C.X().VvsLower = Currency(95);
     },
     {true, false}},
    {"volatility stop without a stop level",
     &VolatilityStopRow,
     smVv1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) { AP.Vvs1 = AP.Vvs2 = 5, Pr.X().VvsDir = 1, C.X().VvsDir = 2; },
     {}},
    {"wilder trend turns down",
     &WilderRow,
     smWd1k,
     [](TChartA&, P&, TSimThRec&, TData& Pr, TData& C) { Pr.X().WdrCnt = 3, C.X().WdrCnt = -1; },
     {false, true}},
    {"narrow-range bar closes high",
     &NarrowRangeRow,
     smNr1k,
     [](TChartA&, P&, TSimThRec& T, TData&, TData& C) {
       // NRD equals the level of 70 exactly, which shows that reaching the level is enough.
       T.SimNr1k = 70, T.SimNr1u = 30, C.X().NrRank = 1, C.X().NRD = Currency(70);
     },
     {true, false}},
    {"a wider bar is no narrow-range breakout",
     &NarrowRangeRow,
     smNr1k,
     [](TChartA&, P&, TSimThRec& T, TData&, TData& C) {
       // NRD of 90 is far past the level of 70, so the rank of 2 is what blocks the buy.
       T.SimNr1k = 70, T.SimNr1u = 30, C.X().NrRank = 2, C.X().NRD = Currency(90);
     },
     {}},
    {"channel A deviation below the buy level",
     &ChannelARow,
     smSeAk,
     [](TChartA&, P& AP, TSimThRec& T, TData&, TData& C) {
       AP.SeAGJ = 0, T.SimSeAk = Currency(-2), T.SimSeAu = Currency(2);
       // A filled SenkA[1] marks the bar as covered by the channel; then -2.5 lies under the buy
       // level of -2.
       C.X().SenkA[1] = Currency(105), C.X().SnkAB = Currency(-2.5);
     },
     {true, false}},
    {"a bar outside channel A",
     &ChannelARow,
     smSeAk,
     [](TChartA&, P& AP, TSimThRec& T, TData&, TData& C) {
       // The deviation is again -2.5, but SenkA stays at zero, so the bar counts as outside and
       // the deviation is ignored.
       AP.SeAGJ = 0, T.SimSeAk = Currency(-2), T.SimSeAu = Currency(2), C.X().SnkAB = Currency(-2.5);
     },
     {}},
    {"channel B deviation above the sell level",
     &ChannelBRow,
     smSeBk,
     [](TChartA&, P& AP, TSimThRec& T, TData&, TData& C) {
       AP.SeBGJ = 0, T.SimSeBk = Currency(-2), T.SimSeBu = Currency(2);
       C.X().SenkB[1] = Currency(105), C.X().SnkBB = Currency(2.5);
     },
     {false, true}},
    {"bollinger B position at its boundary bar",
     &BollingerBRow,
     smBoB1k,
     [](TChartA&, P& AP, TSimThRec& T, TData&, TData& C) {
       // The position of -3 is past the level of -2, so the period of 9 decides the outcome on bar
       // 10.
       AP.BoriB1 = 9, AP.BoBGJ = 0, T.SimBoB1k = Currency(-2), C.X().BoBB = Currency(-3);
     },
     {}},
    {"squeeze releases with S-ROC falling",
     &SqueezeRow,
     smSqz1k,
     [](TChartA&, P&, TSimThRec&, TData& Pr, TData& C) {
       // The squeeze value changing sign from -1 to 1 is the release, and the negative SRoc1 picks
       // the sell side.
       Pr.X().KeltSqz = Currency(-1), C.X().KeltSqz = Currency(1), C.X().SRoc1 = Currency(-2);
     },
     {false, true}},
    {"squeeze was released before",
     &SqueezeRow,
     smSqz1k,
     [](TChartA&, P&, TSimThRec&, TData& Pr, TData& C) {
       // Both values are positive, so nothing is released on this bar, although SRoc1 would give a
       // direction.
       Pr.X().KeltSqz = Currency(1), C.X().KeltSqz = Currency(2), C.X().SRoc1 = Currency(2);
     },
     {}},
    {"fractal bottom FrcAf bars back",
     &FractalRow,
     smFrc1k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData&) { AP.FrcAf = 2, Ch.Datas[8].X().FrcMk = QLatin1Char('D'); },
     {true, false}},
    {"fractal with FrcAf beyond the first bar reads the bar before",
     &FractalRow,
     smFrc1k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData& Pr, TData&) {
       // Twenty bars back from bar 10 would be bar -10. The two marks tell the fallbacks apart:
       // bar 9 holds U and sells, whereas clamping to bar 0 would find D and buy.
       AP.FrcAf = 20, Pr.X().FrcMk = QLatin1Char('U'), Ch.Datas[0].X().FrcMk = QLatin1Char('D');
     },
     {false, true}},
    {"alligator lines open upwards",
     &AlligatorRow,
     smChs1k,
     [](TChartA&, P&, TSimThRec&, TData&, TData& C) {
       C.X().AvK1 = Currency(103), C.X().AvK2 = Currency(102), C.X().AvK3 = Currency(101);
     },
     {true, false}},
    {"alligator lines not computed yet", &AlligatorRow, smChs1k, [](TChartA&, P&, TSimThRec&, TData&, TData&) {}, {}},
    {"-DI falls through ADX under +DI",
     &DmiRow,
     smDm1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       AP.Dmi10 = AP.Dmi11 = 5;
       Pr.X().DmiMinus = Currency(25), Pr.X().Adx = Currency(20);
       // -DI drops from 25 to 10 through an ADX of 20, with +DI at 30 above it.
       C.X().DMI1 = Currency(30), C.X().DmiMinus = Currency(10), C.X().Adx = Currency(20);
     },
     {true, false}},
    {"DMI at its boundary bar",
     &DmiRow,
     smDm1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // One period at 10 is enough to silence bar 10, even with the other at 5.
       AP.Dmi10 = 10, AP.Dmi11 = 5;
       Pr.X().DmiMinus = Currency(25), Pr.X().Adx = Currency(20);
       C.X().DMI1 = Currency(30), C.X().DmiMinus = Currency(10), C.X().Adx = Currency(20);
     },
     {}},
    {"modified DMI rises, basic form",
     &DmiModifiedRow,
     smDmAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       AP.Dmi10 = AP.Dmi11 = 5, AP.DmiD0 = 0, Pr.X().DmiDiff = Currency(5), C.X().DmiDiff = Currency(6);
     },
     {true, false}},
    {"modified DMI form 1 keeps no rise from above zero",
     &DmiModifiedRow,
     smDmAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // The same rise from 5 to 6 as in the basic form; DmiD0 at 1 rejects it because it starts
       // above zero.
       AP.Dmi10 = AP.Dmi11 = 5, AP.DmiD0 = 1, Pr.X().DmiDiff = Currency(5), C.X().DmiDiff = Currency(6);
     },
     {}},
    {"modified DMI form 2 sells a fall while the DX average rises",
     &DmiModifiedRow,
     smDmAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       AP.Dmi10 = AP.Dmi11 = 5, AP.DmiD0 = 2;
       Pr.X().DmiDiff = Currency(5), C.X().DmiDiff = Currency(4), Pr.X().DxAv = Currency(1), C.X().DxAv = Currency(2);
     },
     {false, true}},
    {"modified DMI form 3 needs the DX average falling to sell",
     &DmiModifiedRow,
     smDmAk,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // The figures match the form 2 case, which sells; just DmiD0 differs, so the rising DX
       // average of 1 to 2 is what blocks form 3.
       AP.Dmi10 = AP.Dmi11 = 5, AP.DmiD0 = 3;
       Pr.X().DmiDiff = Currency(5), C.X().DmiDiff = Currency(4), Pr.X().DxAv = Currency(1), C.X().DxAv = Currency(2);
     },
     {}},
};

// The template argument is written out because a plain array does not deduce to a span parameter.
TEST_F(SignalTrendRowsTest, RowsOnOneBar) { ExpectCases<TOneBarCase>(Cases); }

// Bars 4..7 meet all three conditions, bars 8.. none; the text and smIc5k
// follow, and the last priced bar hands its text and cloud position on.
TEST_F(SignalTrendRowsTest, IchimokuThreeConditionText) {
  TChartA chart;
  Fill(chart, std::vector<double>(11, 100));
  // With periods of 2 the condition 2 + 1 < W first holds on bar 4, the first bar of the rising
  // stretch.
  chart.GetParam().Ichi1 = chart.GetParam().Ichi2 = 2;
  // Starts at 1 because every pass also writes the lagging value of the bar before.
  for (int w = 1; w < 11; ++w) {
    TData& b = chart.Datas[size_t(w)];
    const bool up = w >= 4 && w <= 7;
    b.X().IchiTen = Currency(up ? 101 : 99), b.X().IchiKij = Currency(100);
    // Both spans lie on one side of the close of 100, below it at 90 and 95 or above it at 120 and
    // 110, so no bar falls inside the cloud.
    b.X().IchiSkA = Currency(up ? 90 : 120), b.X().IchiSkB = Currency(up ? 95 : 110);
    b.X().IchiChIdx = w - 1;
    // Bar w - 1 is the reference bar of w alone, so no pass overwrites the lagging value of
    // another.
    chart.Datas[size_t(w - 1)].X().IchiCh[3] = Currency(up ? 120 : 80);
  }
  const TSignalRow rows[] = {{smIc5k, &IchimokuStateRow}};
  ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
  auto text = [&](int i) { return std::string(chart.Datas[size_t(i)].X().Sanyaku.data(), 5); };
  EXPECT_EQ(text(3), "-----");  // the bar-count condition: max(Ichi1, Ichi2) + 1 < W
  // The first three letters are the conditions. K in the fourth place marks the bar where all
  // three become true, and U in the fifth the bar where all become false; both vanish on the next
  // bar.
  EXPECT_EQ(text(4), "TTTK-");
  EXPECT_EQ(text(5), "TTT--");
  EXPECT_EQ(text(8), "FFF-U");
  EXPECT_EQ(text(9), "FFF--");
  EXPECT_EQ(Flagged(chart, smIc5k), std::vector<int>{4});
  EXPECT_EQ(Flagged(chart, smIc5u), std::vector<int>{8});
  EXPECT_EQ(std::string(chart.SanyakuLast.data(), 5), "FFF--");
  // Below the cloud: (100 - 110) / 100 x 100.
  EXPECT_EQ(chart.Datas[10].X().IchiKumo, Currency(-10));
  // Bar 9 has the same spans and close as bar 10 yet keeps zero, as the cloud position is written
  // for the last priced bar.
  EXPECT_EQ(chart.Datas[9].X().IchiKumo, Currency());
}

// A support line (sub-kind 2) under the closes and a resistance line
// (sub-kind 1) over them fire on every bar; both at once, the direction of
// the last trend-line signal gives way, so the bars alternate.
TEST_F(SignalTrendRowsTest, TrendLinesOfBothKindsAlternate) {
  TChartA chart;
  Fill(chart, std::vector<double>(8, 100));
  chart.SIndex = 1;
  auto line = [&](int ASub, double AValue) {
    TTrLine l;
    l.Style = 1, l.Style_ = ASub;
    l.StDt = chart.Datas[0].Dt, l.EdDt = chart.Datas[7].Dt;
    // Equal end values make the line level, so it has the same value on every bar from 0 to 7.
    l.StVal = l.EdVal = Currency(AValue);
    return l;
  };
  const TSignalRow rows[] = {{smTrLnk, &TrendLineRow}};

  chart.WatchLines = {line(2, 95)};
  ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
  // SIndex is 1, but a row needs two priced bars before its own, so flags begin at bar 2.
  EXPECT_EQ(Flagged(chart, smTrLnk), (std::vector<int>{2, 3, 4, 5, 6, 7}));

  chart.WatchLines = {line(2, 95), line(1, 105), line(3, 105)};
  // Computing again on the same chart clears the earlier flags; otherwise the buys on bars 3, 5
  // and 7 would remain.
  ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
  EXPECT_EQ(Flagged(chart, smTrLnk), (std::vector<int>{2, 4, 6}));
  // Bar 2 has no earlier signal and keeps both directions. After that the last one gives way: 3
  // sells, 4 buys, 5 sells and so on.
  EXPECT_EQ(Flagged(chart, smTrLnu), (std::vector<int>{2, 3, 5, 7}));
}

TEST_F(SignalTrendRowsTest, BollingerWidthAndItsExtremes) {
  struct Case {
    const char* Name;
    int Mode;
    double Sigma, Mid, Lo, Hi, Want;
  } cases[] = {
      {"deviation in percent of the middle line", 0, 2, 100, 0, 0, 2},
      {"absolute percent mode reads the same", 2, 3, 150, 0, 0, 2},
      {"relative place in the deviation range", 1, 3, 100, 1, 5, 50},
      {"empty deviation range", 1, 3, 100, 4, 4, 0},
      {"no middle line", 0, 2, 0, 0, 0, 0},
  };
  // Worked by hand: 3 / 150 x 100 is 2; in mode 1 the deviation is 3 percent, and (3 - 1) / (5 -
  // 1) x 100 is 50. An empty range or a zero middle line would divide by zero and gives 0.
  for (const Case& c : cases)
    EXPECT_EQ(BandWidth(c.Mode, Currency(c.Sigma), Currency(c.Mid), Currency(c.Lo), Currency(c.Hi)), Currency(c.Want))
        << c.Name;

  TChartA chart;
  Fill(chart, std::vector<double>(6, 100));
  chart.GetParam().BoriA1 = 2, chart.GetParam().BoAGJ = 3;
  chart.GetSimThs().SimBo1k = Currency(-2), chart.GetSimThs().SimBo1u = Currency(2);
  // A middle of 100 and a deviation equal to the bar number make the width of each computed bar
  // its own index.
  for (int i = 0; i < 6; ++i) chart.Datas[size_t(i)].X().BoAMid = Currency(100), chart.Datas[size_t(i)].X().BoASg = Currency(i);
  chart.Datas[5].X().BoAB = Currency(3);
  const TSignalRow rows[] = {{smBo1k, &BollingerARow}};
  ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
  EXPECT_EQ(chart.Datas[3].X().BoAW, Currency());  // the boundary bar: BoriA1 + 1 < W
  EXPECT_EQ(chart.Datas[4].X().BoAW, Currency(4));
  // The extremes cover computed bars alone; had the earlier bars counted, the minimum would be
  // below 4.
  EXPECT_EQ(chart.BoAWMin, Currency(4));
  EXPECT_EQ(chart.BoAWMax, Currency(5));
  // The position of 3 is over the upper level of 2 and still flags the buy item under BoAGJ 3,
  // unlike channel B above, which sells over its upper level with SeBGJ 0.
  EXPECT_EQ(Flagged(chart, smBo1k), std::vector<int>{5});
}

}  // namespace
