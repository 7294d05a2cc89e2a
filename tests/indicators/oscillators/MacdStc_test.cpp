// MACD and the Schaff trend cycle: the MACD of the sample bars against the
// public definition, the exchange of the two periods in locals only, the
// all-zero MACD of a short stock, and the trend cycle's halving towards its
// last K on a flat window.

#include "indicators/oscillators/MacdStc.h"

#include "OscillatorFixture.h"

namespace {

using MacdSampleTest = SampleOscillatorTest;

TEST_F(MacdSampleTest, MacdTwelveTwentySixNineIsThePublicDefinition) {
  Param.Macd1 = 12;
  Param.Macd2 = 26;
  Param.Macd3 = 9;
  Param.MacdD1 = 1;
  Run();

  const std::vector<double> close = Closes();
  const std::vector<double> fast = RefEma(close, 12), slow = RefEma(close, 26);
  std::vector<double> line(close.size());
  for (size_t i = 0; i < close.size(); ++i) line[i] = fast[i] - slow[i];
  const std::vector<double> signal = RefEma(line, 9);
  // The line sums the rounding of two averages; the signal averages the line
  // (so its error stays within the line's) and adds its own.
  const double tolLine = EmaRoundingBound(close, 12) + EmaRoundingBound(close, 26);
  const double tolSignal = tolLine + EmaRoundingBound(line, 9);
  double largest = 0;
  for (int i = First(); i <= Last(); ++i) {
    EXPECT_NEAR(D(i, &TData::MacdLine), line[size_t(i)], tolLine) << i;
    EXPECT_NEAR(D(i, &TDataIdx::MacdSg), signal[size_t(i)], tolSignal) << i;
    EXPECT_NEAR(D(i, &TDataIdx::MACD), line[size_t(i)] - signal[size_t(i)], tolLine + tolSignal) << i;
    largest = std::max({largest, std::abs(D(i, &TData::MacdLine)), std::abs(D(i, &TDataIdx::MacdSg))});
  }
  EXPECT_LT(tolLine, 0.1);

  EXPECT_EQ(C.Pass.State<TMacdState>().LineMax.ToDouble(), largest);
}

class MacdTest : public OscillatorTest {
 protected:
  // 60 bars that rise and fall.
  void SetUp() override {
    std::vector<double> closes;
    for (int i = 0; i < 60; ++i) closes.push_back(100 + 10 * std::sin(i / 5.0) + i * 0.3);
    Use(BarsFromCloses(closes));
  }
};

TEST_F(MacdTest, PeriodsGivenTheWrongWayRoundAreExchangedForTheRunOnly) {
  Param.Macd1 = 12;
  Param.Macd2 = 26;
  Param.Macd3 = 9;
  Run();
  std::vector<Currency> expected;
  for (const TData& b : Bars) expected.push_back(b.MacdLine);

  SetUp();  // the same bars, fields cleared
  Param.Macd1 = 26;
  Param.Macd2 = 12;
  Param.MacB1 = 26;
  Param.MacB2 = 12;
  Param.MacB3 = 9;
  Run();
  for (size_t i = 0; i < Bars.size(); ++i) {
    EXPECT_EQ(Bars[i].MacdLine, expected[i]) << i;
    // The second MACD keeps its order: slow minus fast.
    EXPECT_EQ(Bars[i].MacBLine, -expected[i]) << i;
  }
  EXPECT_EQ(Param.Macd1, 26);
  EXPECT_EQ(Param.Macd2, 12);
}

TEST_F(MacdTest, FewerPricedBarsThanTheSlowPeriodGiveAllZeroFields) {
  Param.Macd1 = 12;
  Param.Macd2 = 61;
  Param.Macd3 = 9;
  Param.MacB1 = 5;
  Param.MacB2 = 10;
  Param.MacB3 = 3;
  // Values a normalisation left from before.
  for (TData& b : Bars) b.X().MacdPct = b.X().MacdLinePct = b.X().MacdSgPct = b.X().MacdPctChg = b.X().MacdU = Currency(7);
  Run();
  for (const TData& b : Bars) {
    for (Currency v :
         {b.MacdLine, b.X().MacdSg, b.MacdMid, b.X().MACD, b.X().MacdU, b.X().MacdLinePct, b.X().MacdSgPct, b.X().MacdPct, b.X().MacdPctChg})
      EXPECT_EQ(v, Currency());
  }
  // 60 priced bars are enough for MACB 5/10.
  EXPECT_NE(Bars.back().MacBLine, Currency());
  EXPECT_EQ(Bars.back().X().MACB, Bars.back().MacBLine - Bars.back().X().MacBSg);
}

TEST_F(MacdTest, UnpricedBarsNeitherMoveTheAveragesNorCountAsBars) {
  Param.Macd1 = 3;
  Param.Macd2 = 6;
  Param.Macd3 = 2;
  Run();
  const Currency line = Bars[40].MacdLine;
  TDatas gapped = Bars;
  gapped.insert(gapped.begin() + 20, TData{});
  Use(std::move(gapped));
  Run();
  EXPECT_EQ(Bars[20].MacdLine, Currency());
  EXPECT_EQ(Bars[41].MacdLine, line);
}

// The windows of the cycle are flat: K1 and K2 keep their last values and
// the line closes half its distance to K2 on every bar (each half rounded to
// four decimals, ties to even).
TEST_F(MacdTest, TrendCycleOnAFlatWindowHalvesTowardsItsLastK) {
  Use(BarsFromCloses(std::vector<double>(14, 500)));
  Param.StcSh1 = 3;
  Param.StcLn1 = 6;
  Param.StcTc1 = 3;
  TStcLine& s = C.Pass.State<TStcState>().Line1;
  s.LastK1 = Currency(80);
  s.LastD1 = Currency(80);
  s.LastK2 = Currency(60);
  for (int i = 1; i < int(Bars.size()); ++i) StcBar(C, i, Bars[size_t(i - 1)], true);

  // The first window is full on bar 3, the second on bar 5.
  const double expected[] = {0, 0, 0, 0, 0, 30, 45, 52.5, 56.25, 58.125, 59.0625, 59.5313, 59.7657, 59.8829};
  for (int i = 0; i < int(Bars.size()); ++i) EXPECT_EQ(D(i, &TDataIdx::Stc1), expected[i]) << i;
  EXPECT_EQ(s.LastK1, Currency(80));
  EXPECT_EQ(s.LastK2, Currency(60));
}

// K1 is where the MACD of the price stands between the lowest and the
// highest MACD of the window, also when the whole window lies below 0.
TEST_F(MacdTest, TrendCyclePlacesTheMacdInItsWindowBelowZeroToo) {
  std::vector<double> closes;
  for (int i = 0; i < 20; ++i) closes.push_back(200 - 3 * i);
  for (int i = 0; i < 4; ++i) closes.push_back(143 + 2 * i);
  Use(BarsFromCloses(closes));
  Param.StcSh1 = 3;
  Param.StcLn1 = 10;
  Param.StcTc1 = 5;
  Run();
  const int last = int(Bars.size()) - 1;
  Currency lo = Currency(TrackLowStart), hi = -Currency(TrackLowStart);
  for (int i = last - 4; i <= last; ++i) {
    const Currency m = Bars[size_t(i)].X().StcShort1 - Bars[size_t(i)].X().StcLong1;
    ASSERT_LT(m, Currency()) << i;
    lo = std::min(lo, m);
    hi = std::max(hi, m);
  }
  const Currency m = Bars.back().X().StcShort1 - Bars.back().X().StcLong1;
  EXPECT_EQ(C.Pass.State<TStcState>().Line1.LastK1, Currency(100) * ((m - lo) / (hi - lo)));
}

TEST_F(MacdTest, TrendCyclePriceIsTheCloseOrTheTypicalPrice) {
  Bars[3] = MakeBar(10, 12, 8, 11);
  EXPECT_EQ(StcPrice(C, 3, 0), Currency(11));
  EXPECT_EQ(StcPrice(C, 3, 1), Currency(10.3333));
  EXPECT_EQ(StcPrice(C, -1, 1), Currency());
  EXPECT_EQ(StcPrice(C, 60, 0), Currency());
}

}  // namespace
