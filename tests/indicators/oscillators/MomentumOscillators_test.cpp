// CCI on the sample bars against the public definition, and the variants of
// the momentum oscillators: S-ROC before its reference bar, the Coppock
// weighting, the Shinohara ratios as normalised differences.

#include "indicators/oscillators/MomentumOscillators.h"

#include <algorithm>

#include "OscillatorFixture.h"
#include "indicators/oscillators/OscillatorMath.h"

namespace {

using MomentumSampleTest = SampleOscillatorTest;

TEST_F(MomentumSampleTest, CciIsTheTypicalPriceInMeanDeviationsOfItsAverage) {
  const int n = 20;
  Param.Cci1 = n;
  Param.Cci2 = 5;
  Run();
  const std::vector<double> hi = Highs(), lo = Lows(), close = Closes();
  std::vector<double> tp(close.size());
  for (size_t i = 0; i < tp.size(); ++i) tp[i] = (hi[i] + lo[i] + close[i]) / 3;
  for (int i = First(); i <= Last(); ++i) {
    double sma = 0, md = 0;
    for (int k = i - n + 1; k <= i; ++k) sma += tp[size_t(k)];
    sma /= n;
    for (int k = i - n + 1; k <= i; ++k) md += std::abs(tp[size_t(k)] - sma);
    md /= n;
    const double cci = (tp[size_t(i)] - sma) / (0.015 * md);
    // The typical prices, their average, the deviation and 0.015 x it each
    // round to 0.00005: the numerator is off by at most 0.0001, the divisor
    // by 0.015 x 0.00015 + 0.00005, and the quotient rounds once more.
    const double den = 0.015 * md;
    const double tol = 0.0001 / den + std::abs(cci) * (0.015 * 0.00015 + 0.00005) / den + HalfUnit;
    EXPECT_NEAR(D(i, &TDataIdx::Cci1), cci, tol) << i;
  }
}

TEST_F(OscillatorTest, SRocWaitsForItsReferenceBar) {
  std::vector<double> closes;
  for (int i = 0; i < 12; ++i) closes.push_back(100 + 2 * i);
  Use(BarsFromCloses(closes));
  Param.SRoc1 = 3;
  Param.SRoc2 = 4;
  Run();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(D(i, &TDataIdx::SRoc1), 0) << i;
  const TData& b = Bars[8];
  EXPECT_EQ(b.X().SRoc1, Currency(100) * (b.X().SRocBase / Bars[4].X().SRocBase) - Currency(100));
  EXPECT_GT(b.X().SRoc1, Currency());
  EXPECT_EQ(b.X().SRocU, CalcAdj750(0, b.X().SRoc1, b.X().SRocBase));
}

TEST_F(OscillatorTest, CoppockDividesTheWeightedSumByTheCount) {
  Use(BarsFromCloses(std::vector<double>(11, 100)));
  for (TData& b : Bars) b.CopRoc = Currency(2);
  Param.Cop1 = 1;
  Param.Cop2 = 10;
  Param.Cop3 = 1;
  for (int i = 1; i <= 10; ++i) CoppockBar(C, i, Bars[size_t(i - 1)], true);
  EXPECT_EQ(D(9, &TDataIdx::Co1), 0);
  // Weights 1..10 sum to 55: 2 x 55 / 10.
  EXPECT_EQ(D(10, &TDataIdx::Co1), 11);
}

TEST_F(OscillatorTest, CoppockRateIsTakenAgainstTheCurrentMidpoint) {
  Use({MakeBar(98, 100, 97, 100), MakeBar(108, 112, 107, 112)});
  Param.Cop1 = 1;
  CciCoppockPhase(C);
  // Midpoints 99 and 110: 100 x (11 / 110).
  EXPECT_EQ(D(1, &TData::CopRoc), 10);
}

// Every bar's rate against the midpoints worked out bar by bar, for lengths
// from one bar to longer than the data: the midpoint a window back is the
// same whether it is kept from its own bar's turn or worked out again.
TEST_F(OscillatorTest, CoppockRatesOfEveryBarForEveryLength) {
  TDatas bars;
  for (int i = 0; i < 30; ++i) {
    // Opens and closes with odd sums (halves to round) and a falling stretch.
    const double o = 100 + (i * 37 % 23) + 0.0001 * (i % 3), e = 95 + (i * 11 % 17) + 0.00005 * (i % 2);
    bars.push_back(MakeBar(o, std::max(o, e) + 1, std::min(o, e) - 1, e));
  }
  const auto mid = [](const TData& b) { return Div4(b.St + b.Ed, Currency(2)); };
  for (const int len : {1, 2, 3, 7, 14, 15, 28, 29, 30, 31}) {
    Use(bars);
    for (TData& b : Bars) b.CopRoc = Currency(-7);
    Param.Cop1 = len;
    CciCoppockPhase(C);
    for (int j = 0; j < int(Bars.size()); ++j) {
      const Currency want = j >= len ? Hundredfold(Div4(mid(Bars[size_t(j)]) - mid(Bars[size_t(j - len)]),
                                                       mid(Bars[size_t(j)])))
                                     : Currency(-7);
      EXPECT_EQ(Bars[size_t(j)].CopRoc, want) << "length " << len << " bar " << j;
    }
  }
}

// Every priced bar's CCI average against the window added up bar by bar
// (AveSimple outside the pass), for lengths from one bar to longer than the
// data: over bars without a price and over a value too large for a kept sum
// the average is the same whether its window moved on or was added anew.
TEST_F(OscillatorTest, CciAveragesOfEveryBarForEveryLength) {
  TDatas bars;
  for (int i = 0; i < 30; ++i) {
    const double o = 100 + (i * 37 % 23) + 0.0001 * (i % 3), e = 95 + (i * 11 % 17) + 0.00005 * (i % 2);
    bars.push_back(MakeBar(o, std::max(o, e) + 1, std::min(o, e) - 1, e));
  }
  for (const int k : {9, 10, 17}) bars[size_t(k)] = TData{};
  bars[22] = MakeBar(3e14, 3e14, 3e14, 3e14);
  for (const int len : {1, 2, 3, 7, 14, 28, 29, 30, 31}) {
    Use(bars, 12);
    for (TData& b : Bars) b.CciAv = Currency(-7);
    Param.Cci1 = len;
    Param.Cci2 = 2;
    C.Pass.Reset();
    CciCoppockPhase(C);
    const int from = std::max(0, C.SIndex - len - 2);
    for (int j = 0; j < int(Bars.size()); ++j) {
      const bool averaged = j >= from && j <= C.LastIdx && Bars[size_t(j)].Ed > Currency();
      const Currency want = averaged ? AveSimple(C, len, j, 5, 0) : Currency(-7);
      EXPECT_EQ(Bars[size_t(j)].CciAv, want) << "length " << len << " bar " << j;
    }
  }
}

TEST_F(OscillatorTest, ShinoharaRatiosAreNormalisedDifferences) {
  Use({MakeBar(100, 102, 98, 100), MakeBar(100, 104, 99, 103), MakeBar(103, 106, 100, 101)});
  Param.Shino1 = 2;
  Run();
  // Sums over bars 1 and 2: H - C 1 + 5, C - L 4 + 1, H - C' 4 + 3, C' - L 1 + 3.
  EXPECT_EQ(D(2, &TDataIdx::Shin1), 9.0909);   // 100 x (6 - 5) / (6 + 5)
  EXPECT_EQ(D(2, &TDataIdx::Shin2), 27.2727);  // 100 x (7 - 4) / (7 + 4)
}

}  // namespace
