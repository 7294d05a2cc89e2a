// The oscillator and volume rows of the per-bar signal table: Doda
// stochastics with its state, Elder's powers judged on the bar before, the
// OBV and SVR crosses.

#include "signals/SignalOscillatorRows.h"

#include "signals/SignalTestBars.h"

namespace {

using P = TChartParam;

// Adds nothing to the shared fixture except a suite name of its own; Fill and Flagged, used below,
// are not defined here.
class SignalOscillatorRowsTest : public SignalBarsTest {};

// The three bear powers are given oldest first, for bars 8, 9 and 10. Bull power stays untouched,
// so a case that wants a bull turn sets Eld itself after this call.
void ElderPowers(TChartA& Ch, P& AP, double ABear2, double ABear1, double ABear0) {
  AP.Eld1 = 5;
  for (int i = 8; i <= 10; ++i) Ch.Datas[size_t(i)].X().EldBase = Currency(100);
  Ch.Datas[8].X().EldBear = Currency(ABear2), Ch.Datas[9].X().EldBear = Currency(ABear1),
  Ch.Datas[10].X().EldBear = Currency(ABear0);
}

// Each case gives the row under test, its buy signal, a setup that receives the previous bar
// before the current one, and the wanted {buy, sell}; {} means neither flag.
const TOneBarCase Cases[] = {
    {"bear power turns on the bar before",
     &ElderRow,
     smEl1k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData&) { ElderPowers(Ch, AP, -2, -3, -1); },
     {true, false}},
    {"bear power still falling",
     &ElderRow,
     smEl1k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData&) { ElderPowers(Ch, AP, -2, -3, -4); },
     {}},
    {"Elder at the boundary bar",
     &ElderRow,
     smEl1k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData&) {
       // Same powers as the first case, which buys: -2 falls to -3, then rises to -1. Only the
       // longer period set next can therefore stop the signal.
       ElderPowers(Ch, AP, -2, -3, -1);
       AP.Eld1 = 10;
     },
     {}},
    {"no Elder average two bars back",
     &ElderRow,
     smEl1k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData&) {
       // The turn itself is valid again, so the result hangs on the base of bar 8 alone, which is
       // cleared after the helper has filled it.
       ElderPowers(Ch, AP, -2, -3, -1);
       Ch.Datas[8].X().EldBase = Currency();
     },
     {}},
    {"bull power turns on the bar before",
     &ElderRow,
     smEl1k,
     [](TChartA& Ch, P& AP, TSimThRec&, TData&, TData&) {
       // Level bear powers cannot turn, which leaves the bull side to decide: 2, 2, 1 is flat and
       // then falling, and that already counts as a sell.
       ElderPowers(Ch, AP, 0, 0, 0);
       Ch.Datas[8].X().Eld = Currency(2), Ch.Datas[9].X().Eld = Currency(2), Ch.Datas[10].X().Eld = Currency(1);
     },
     {false, true}},
    {"OBV crosses above its average",
     &ObvCrossRow,
     smOb2k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // Both lines stand at 40 on the bar before, so this also shows that leaving a tie upwards,
       // 45 over 42, is a cross.
       AP.Obv2 = 5, AP.Obv3 = 10;
       Pr.X().Obv2 = Pr.X().ObvAv1 = Currency(40), C.X().Obv2 = Currency(45), C.X().ObvAv1 = Currency(42);
     },
     {true, false}},
    {"OBV without its second average period",
     &ObvCrossRow,
     smOb2k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // The values still cross as in the case above; the zero period alone must silence the row.
       AP.Obv2 = 5, AP.Obv3 = 0;
       Pr.X().Obv2 = Pr.X().ObvAv1 = Currency(40), C.X().Obv2 = Currency(45), C.X().ObvAv1 = Currency(42);
     },
     {}},
    {"SVR falls below its second line",
     &SvrCrossRow,
     smSv1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // Dk has to be set here, because the same values without it give no signal in the next
       // case. The line drops from 60 over 55 to 50 under 54.
       AP.Svr1 = AP.Svr2 = 1, C.Dk = Currency(1000);
       Pr.X().SVR = Currency(60), Pr.X().SvrSig = Currency(55), C.X().SVR = Currency(50), C.X().SvrSig = Currency(54);
     },
     {false, true}},
    {"SVR on a bar without volume",
     &SvrCrossRow,
     smSv1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       AP.Svr1 = AP.Svr2 = 1;
       Pr.X().SVR = Currency(60), Pr.X().SvrSig = Currency(55), C.X().SVR = Currency(50), C.X().SvrSig = Currency(54);
     },
     {}},
    {"SVR before its warm-up span",
     &SvrCrossRow,
     smSv1k,
     [](TChartA&, P& AP, TSimThRec&, TData& Pr, TData& C) {
       // Dk is filled, so the missing signal can only come from the period of 6.
       AP.Svr1 = 6, AP.Svr2 = 1, C.Dk = Currency(1000);
       Pr.X().SVR = Currency(60), Pr.X().SvrSig = Currency(55), C.X().SVR = Currency(50), C.X().SvrSig = Currency(54);
     },
     {}},
};

TEST_F(SignalOscillatorRowsTest, RowsOnOneBar) { ExpectCases<TOneBarCase>(Cases); }

// W >= max(DSto2, DSto5) + DSto1 = 5; buy level 20, sell level 80.
TEST_F(SignalOscillatorRowsTest, DodaSignalsAndState) {
  TChartA chart;
  Fill(chart, std::vector<double>(13, 100));
  TChartParam& p = chart.GetParam();
  p.DSto1 = 2, p.DSto2 = 3, p.DSto5 = 1;
  chart.GetSimThs().SimDSt1k = 20, chart.GetSimThs().SimDSt1u = 80;
  // Bar 4 rises from 10 to 15 under the buy level but comes before W = 5. Bar 7 rises from 10 to
  // 16, and bar 8 from 16 through 20 to 30, so both buy. Bars 10 and 11 fall from 90 to 85 to 84,
  // above 80, and sell.
  const double values[] = {50, 50, 50, 10, 15, 15, 10, 16, 30, 90, 85, 84, 84};
  for (int i = 0; i < 13; ++i) chart.Datas[size_t(i)].X().DSto = Currency(values[i]);
  // A table of one row keeps other signals out of the result.
  const TSignalRow rows[] = {{smDs1k, &DodaRow}};
  ASSERT_TRUE(TSimCalc(rows).SimCalc(chart));
  EXPECT_EQ(Flagged(chart, smDs1k), (std::vector<int>{7, 8}));  // not 4: the boundary bar
  EXPECT_EQ(Flagged(chart, smDs1u), (std::vector<int>{10, 11}));
  std::vector<int> states;
  for (const TData& b : chart.Datas) states.push_back(b.X().DStoSt);
  // States also change on bars without a flag: bar 9, the jump from 30 to 90, gives 9, and bar 12,
  // where 84 holds after the sells, gives 10.
  EXPECT_EQ(states, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 9, 5, 5, 10}));
}

}  // namespace
