// Volume averages and the averaged candles on the sample bars against the
// public definitions (level 1 is the Heikin-Ashi candle), the variation of
// the boxes as the population coefficient of variation; the starts of the
// averages and levels, the box cuts by week, year and length, and the moon
// age.

#include "indicators/candles/VolumeCandleBoxes.h"

#include <vector>

#include "CandleFixture.h"
#include "components/numbers/Dates.h"
#include "components/numbers/MoneyMath.h"
#include "datastore/chartshared/MoonCalendar.h"
#include "indicators/IndicatorHelpers.h"

namespace {

TEST_F(SampleCandleTest, VolumeAveragesAndHeikinAshiAreThePublicDefinitions) {
  C.HasDk = true;
  Param.DkAv1 = 5;
  Param.DkAv2 = 25;
  Param.DkAvD = 0;
  Param.DkAv0 = 9;
  Param.CanAvC = 0;
  RunCandles();
  const std::vector<double> vol = Series([](const TData& b) { return b.Dk; });
  const std::vector<double> ema9 = RefEma(vol, 9);
  const double tolEma = EmaRoundingBound(vol, 9);
  // Heikin-Ashi from the first bar: close the mean of the four prices, open
  // the middle of the candle before.
  std::vector<double> haO(Bars.size()), haC(Bars.size());
  for (size_t i = 0; i < Bars.size(); ++i) {
    const TData& b = Bars[i];
    haC[i] = (b.St.ToDouble() + b.Hi.ToDouble() + b.Lo.ToDouble() + b.Ed.ToDouble()) / 4;
    haO[i] = i == 0 ? (b.St.ToDouble() + b.Ed.ToDouble()) / 2 : (haO[i - 1] + haC[i - 1]) / 2;
  }
  // The close rounds once; each open halves the error before it and rounds
  // once more: at most three half units.
  const double tolHa = 3 * HalfUnit;
  for (int i = First(); i <= Last(); ++i) {
    const size_t k = size_t(i);
    double sma5 = 0, sma25 = 0;
    for (size_t j = k - 4; j <= k; ++j) sma5 += vol[j];
    for (size_t j = k - 24; j <= k; ++j) sma25 += vol[j];
    EXPECT_NEAR(D(i, &TDataIdx::DkAv1), sma5 / 5, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::DkAv2), sma25 / 25, HalfUnit) << i;
    EXPECT_NEAR(D(i, &TDataIdx::Deki), ema9[k], tolEma) << i;

    const TCaAvRec& r = Bars[k].X().CaAv[1];
    EXPECT_NEAR(r.Op.ToDouble(), haO[k], tolHa) << i;
    EXPECT_NEAR(r.Ed.ToDouble(), haC[k], HalfUnit) << i;
    EXPECT_NEAR(r.Hi.ToDouble(), std::max({Bars[k].Hi.ToDouble(), haO[k], haC[k]}), tolHa) << i;
    EXPECT_NEAR(r.Lo.ToDouble(), std::min({Bars[k].Lo.ToDouble(), haO[k], haC[k]}), tolHa) << i;
    EXPECT_EQ(r.Diff, r.Ed - r.Op) << i;
  }
}

TEST_F(SampleCandleTest, ExponentialVolumeAverageAndTheBoxVariation) {
  C.HasDk = true;
  Param.DkAv1 = 12;
  Param.DkAvD = 1;
  Param.SgVa1 = 20;
  Param.SgVa2 = 31;
  RunCandles();
  const std::vector<double> vol = Series([](const TData& b) { return b.Dk; });
  const std::vector<double> ema12 = RefEma(vol, 12);
  const double tolEma = EmaRoundingBound(vol, 12);
  const std::vector<double> close = Closes();
  for (int i = First(); i <= Last(); ++i) {
    const size_t k = size_t(i);
    EXPECT_NEAR(D(i, &TDataIdx::DkAv1), ema12[k], tolEma) << i;

    // The population coefficient of variation of the last 20 closes.
    double sum = 0, sq = 0;
    std::vector<Currency> window;
    for (size_t j = k - 19; j <= k; ++j) sum += close[j], sq += close[j] * close[j], window.push_back(Bars[j].Ed);
    const double mean = sum / 20, sd = std::sqrt(sq / 20 - mean * mean);
    const Currency cv = CloseVariation(AveSimple(C, 20, i, 0, 0), window);
    // The mean rounds by half a unit; its square then by 2 x mean as much,
    // the mean of squares and the square root by half a unit each.
    const double varTol = 2 * mean * HalfUnit + 3 * HalfUnit;
    const double sdTol = varTol / (2 * sd) + HalfUnit;
    EXPECT_NEAR(cv.ToDouble(), 100 * sd / mean, 100 * (sdTol / mean + sd * HalfUnit / (mean * mean)) + HalfUnit) << i;
    const int len = std::max(1, DivRound(Currency(31) * cv, Currency(1)) - 3);
    EXPECT_EQ(Bars[k].X().SGVaD, len) << i;
  }
}

class VolumeCandleTest : public CandleTest {};

TEST_F(VolumeCandleTest, TheExponentialVolumeAverageStartsFromThePreviousVolume) {
  Use({MakeBar(100, 100, 100, 100, 40), MakeBar(100, 100, 100, 100, 60)});
  C.HasDk = true;
  Param.DkAv1 = 5;
  Param.DkAvD = 1;
  C.CalcStart = 1;
  RunCandles();
  EXPECT_EQ(Bars[1].X().DkAv1, CalcEma(5, Cur(60), Cur(40), Cur(40)));
  EXPECT_NE(Bars[1].X().DkAv1, Cur(0));
}

TEST_F(VolumeCandleTest, LevelsNeedTheirBarsPriced) {
  TDatas bars;
  for (int k = 0; k < 16; ++k) bars.push_back(MakeBar(100 + k, 104 + k, 98 + k, 102 + k));
  Use(bars);
  Param.CanAvC = 1;
  RunCandles();
  // Formula 1 needs three bars behind each bar of the window.
  EXPECT_EQ(Bars[2].X().CaAv[1].Ed, Cur(0));
  const Currency four =
      Cur(100 + 104 + 98 + 102) + Cur(101 + 105 + 99 + 103) + Cur(102 + 106 + 100 + 104) + Cur(103 + 107 + 101 + 105);
  EXPECT_EQ(Bars[3].X().CaAv[1].Ed, (Cur(2 * 105) + four) / Cur(18));
  EXPECT_EQ(Bars[3].X().CaAv[2].Ed, Cur(0)) << "bar 2 of its window lacks bars behind it";
  EXPECT_NE(Bars[4].X().CaAv[2].Ed, Cur(0));

  // A bar without a close keeps level 9 unwritten until nine priced bars
  // follow it.
  bars[3] = TData{};
  Use(bars);
  Param.CanAvC = 2;
  RunCandles();
  EXPECT_EQ(Bars[11].X().CaAv[9].Ed, Cur(0)) << "bars 3 to 11";
  EXPECT_EQ(Bars[11].X().CaAv[8].Ed, Cur(109.5)) << "the closes 106 to 113 of bars 4 to 11";
  EXPECT_EQ(Bars[12].X().CaAv[9].Ed, Cur(110)) << "the closes 106 to 114 of bars 4 to 12";
}

// Inside the pass's window sums the closes by formula are kept from one
// bar's walk to the next; the candles must equal those of a run without the
// sums, for every formula, across bars without prices.
TEST_F(VolumeCandleTest, KeptClosesEqualTheWalkedOnes) {
  TDatas bars;
  for (int k = 0; k < 40; ++k)
    bars.push_back(k % 13 == 7 ? TData{} : MakeBar(100 + k % 7, 106 + k % 5, 95 + k % 3, 102 - k % 4 + k % 6));
  for (int code = 0; code <= 5; ++code) {
    SCOPED_TRACE(code);
    Param.CanAvC = code;
    Use(bars);
    RunCandles();
    std::vector<TCaAvRec> walked;
    for (const TData& d : Bars) walked.insert(walked.end(), d.X().CaAv.begin(), d.X().CaAv.end());
    Use(bars);
    RunCandles(true);
    const TCaAvRec* w = walked.data();
    for (size_t i = 0; i < Bars.size(); ++i)
      for (size_t k = 0; k < Bars[i].X().CaAv.size(); ++k, ++w) {
        const TCaAvRec& r = Bars[i].X().CaAv[k];
        EXPECT_TRUE(r.Op == w->Op && r.Hi == w->Hi && r.Lo == w->Lo && r.Ed == w->Ed && r.Diff == w->Diff &&
                    r.Run == w->Run)
            << "bar " << i << " level " << k;
      }
  }
}

TEST_F(VolumeCandleTest, RunsCountCandlesOfOneColourFromAChange) {
  // Closes as the candle close (formula 2): up, up, down, down, down, up.
  Use(BarsFromCloses({100, 100, 104, 108, 102, 96, 90, 100}));
  Param.CanAvC = 2;
  RunCandles();
  std::vector<int> runs;
  for (int i = 2; i < 8; ++i) runs.push_back(Bars[size_t(i)].X().CaAv[1].Run);
  // Bar 2 starts the candles: nothing before to change from.
  EXPECT_EQ(runs, (std::vector<int>{0, 0, -1, -2, -3, 1}));
}

TEST_F(VolumeCandleTest, ConstantClosesGiveBoxesOfOneBar) {
  Use(BarsFromCloses(std::vector<double>(30, 500)));
  Param.SgVa1 = 5;
  Param.SgVa2 = 10;
  RunCandles();
  for (int i = 5; i < 30; ++i) EXPECT_EQ(Bars[size_t(i)].X().SGVaD, 1) << i;
  EXPECT_EQ(Bars[20].X().SgBox.First, 20);
  EXPECT_EQ(Bars[20].X().SgBox.Last, 20);
}

class VolatilityBoxTest : public CandleTest {
 protected:
  // Closes 100 and 110 in turn: a variation near 4.8 %, boxes of about 186
  // bars, so only a new period or the last bar cuts one.
  void RunBoxes(TChartStyle style, int monthsOrWeeks) {
    TDatas bars;
    for (int k = 0; k < 60; ++k) {
      const double c = k % 2 ? 110 : 100;
      TData b = MakeBar(c, c, c, c);
      b.Dt = style == chtMon ? IncMonth(EncodeDate(2019, 1, 31), k) : EncodeDate(2020, 1, 3) + monthsOrWeeks * k;
      bars.push_back(b);
    }
    Use(bars);
    C.Style = style;
    Param.SgVa1 = 2;
    Param.SgVa2 = 40;
    RunCandles();
  }
};

TEST_F(VolatilityBoxTest, AWeeklyBoxStartsAtTheNewYearAndTheLastBarClosesTheRunningOne) {
  RunBoxes(chtWeek, 7);
  // Boxes start after bar 40; bar 52 is the first bar of 2021.
  ASSERT_EQ(YearOf(Bars[51].Dt), 2020);
  ASSERT_EQ(YearOf(Bars[52].Dt), 2021);
  EXPECT_EQ(Bars[40].X().SgBox.Last, 0) << "no box yet";
  for (int i = 41; i <= 51; ++i) {
    EXPECT_EQ(Bars[size_t(i)].X().SgBox.First, 41) << i;
    EXPECT_EQ(Bars[size_t(i)].X().SgBox.Last, 51) << i;
  }
  const TSgBoxRec& last = Bars[59].X().SgBox;
  EXPECT_EQ(last.First, 52);
  EXPECT_EQ(last.Last, 59);
  EXPECT_EQ(last.Op, Bars[52].St);
  EXPECT_EQ(last.Ed, Bars[59].Ed);
  EXPECT_EQ(last.Hi, Cur(110));
  EXPECT_EQ(last.Lo, Cur(100));
}

TEST_F(VolatilityBoxTest, DailyBoxesAreCutWhereTheDateWithItsTimeTurnsTheYear) {
  // Daily bars with times of day, the one on the last day of 2020 a hair
  // before midnight: a date counts by the day it rounds to, so that bar
  // already begins 2021, as does every bar after it.
  TDatas bars;
  for (int k = 0; k < 60; ++k) {
    const double c = k % 2 ? 110 : 100;
    TData b = MakeBar(c, c, c, c);
    b.Dt = EncodeDate(2020, 11, 11) + k + (k == 50 ? 0.9999999999 : k % 2 ? 0.5 : 0);
    bars.push_back(b);
  }
  Use(bars);
  C.Style = chtDay;
  Param.SgVa1 = 2;
  Param.SgVa2 = 40;
  RunCandles();
  ASSERT_EQ(YearOf(Bars[49].Dt), 2020);
  ASSERT_EQ(YearOf(Bars[50].Dt), 2021);
  for (int i = 41; i <= 49; ++i) {
    EXPECT_EQ(Bars[size_t(i)].X().SgBox.First, 41) << i;
    EXPECT_EQ(Bars[size_t(i)].X().SgBox.Last, 49) << i;
  }
  for (int i = 50; i <= 59; ++i) {
    EXPECT_EQ(Bars[size_t(i)].X().SgBox.First, 50) << i;
    EXPECT_EQ(Bars[size_t(i)].X().SgBox.Last, 59) << i;
  }
}

TEST_F(VolatilityBoxTest, MonthlyBoxesAreCutByLengthOnly) {
  RunBoxes(chtMon, 1);
  EXPECT_EQ(Bars[45].X().SgBox.First, 41) << "across " << YearOf(Bars[41].Dt) << " and later years";
  EXPECT_EQ(Bars[59].X().SgBox.Last, 59);
  EXPECT_EQ(Bars[59].X().SgBox.First, 41);
}

TEST_F(VolumeCandleTest, DailyBarsFromTheDisplayCarryTheMoonAge) {
  TDatas bars;
  for (int k = 0; k < 6; ++k) {
    TData b = MakeBar(100, 100, 100, 100);
    b.Dt = EncodeDate(2024, 3, 1) + k;
    bars.push_back(b);
  }
  for (bool us : {false, true}) {
    Use(bars, 2);
    C.Style = chtDay;
    C.UsCode = us;
    RunCandles();
    EXPECT_EQ(Bars[1].X().MoonAge, 0) << "before the display";
    for (int i = 2; i < 6; ++i) EXPECT_EQ(Bars[size_t(i)].X().MoonAge, GetMoonAge(Bars[size_t(i)].Dt) + (us ? 1 : 0)) << i;
  }
  Use(bars);
  C.Style = chtWeek;
  RunCandles();
  EXPECT_EQ(Bars[3].X().MoonAge, 0) << "weekly bars";
}

}  // namespace
