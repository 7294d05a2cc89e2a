#pragma once
// Shared set-up of the trend and oscillator tests: a calculation context over
// a bar array, a run of the pre-passes and the per-bar steps in the order of
// the chart's pass, bars built from closes, and the daily bars of the sample
// code "1332" that the build writes.

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "datastore/files/PriceFile.h"
#include "indicators/IndicatorContext.h"
#include "indicators/OscillatorSteps.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/MomentumOscillators.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"

// One bar with the four prices (and a volume).
inline TData MakeBar(double St, double Hi, double Lo, double Ed, double Dk = 0) {
  TData b;
  b.St = Currency(St);
  b.Hi = Currency(Hi);
  b.Lo = Currency(Lo);
  b.Ed = Currency(Ed);
  b.Dk = Currency(Dk);
  return b;
}

// Bars whose open, high and low equal the close.
inline TDatas BarsFromCloses(const std::vector<double>& closes) {
  TDatas bars;
  for (double c : closes) bars.push_back(MakeBar(c, c, c, c));
  return bars;
}

// The daily bars of the sample code "1332", oldest first; volumes in
// thousands as the chart holds them.
inline TDatas SampleDailyBars() {
  TDatas bars;
  TClientDataSet cds;
  cds.SetFileName(SampleSourceFolder() + QStringLiteral("1332.d"));
  cds.Open();
  cds.SetFileName(QString());  // read only: nothing is written back
  const TPriceFileFields f(cds);
  for (cds.First(); !cds.Eof(); cds.Next()) {
    TData b;
    b.Dt = f.Dt->AsDateTime();
    b.St = f.St->AsCurrency();
    b.Hi = f.Hi->AsCurrency();
    b.Lo = f.Lo->AsCurrency();
    b.Ed = f.Ed->AsCurrency();
    b.Dk = f.Dk->AsCurrency() / Currency(1000);
    bars.push_back(b);
  }
  cds.Close();
  return bars;
}

// A context over Bars with parameter set Param, displaying bars SIndex to the
// last one, and a run of the families as the chart's pass makes it.
class OscillatorTest : public ::testing::Test {
 protected:
  void Use(TDatas bars, int sIndex = 0) {
    Bars = std::move(bars);
    C.Datas = &Bars;
    C.Param = &Param;
    C.SimThs = &Ths;
    C.FCdsHigh = int(Bars.size()) - 1;
    C.SIndex = sIndex;
    C.EIndex = int(Bars.size()) - 1;
    C.CalcStart = std::max(0, sIndex - 412);
    C.LastIdx = 0;
    for (int i = sIndex; i < int(Bars.size()); ++i)
      if (Bars[size_t(i)].Ed > Currency()) C.LastIdx = i;
  }

  // The pre-passes, then every bar from CalcStart on: the four groups of the
  // trend and oscillator steps on each priced bar, the bar before as a copy
  // (an empty bar before bar 0).
  void Run() {
    C.Pass.Reset();
    MacdPhase(C);
    CciCoppockPhase(C);
    for (int i = C.CalcStart; i < int(Bars.size()); ++i) {
      const TData prev = i == 0 ? TData{} : Bars[size_t(i - 1)];
      if (Bars[size_t(i)].Ed <= Currency()) continue;
      for (auto steps : {MacdStcSteps(), OscillatorSteps(), DmiVectorSteps(), RangeOscSteps()})
        for (const TIndicatorStep& s : steps) s.Run(C, i, prev, prev.Ed > Currency());
    }
  }

  double D(int i, Currency TDataIdx::*f) const { return (Bars[size_t(i)].X().*f).ToDouble(); }
  double D(int i, Currency TDataWhole::*f) const { return (Bars[size_t(i)].*f).ToDouble(); }

  TDatas Bars;
  TChartParam Param;
  TSimThRec Ths;
  TIndicatorContext C;
};

// The sample bars with the last Shown bars displayed: the reference
// implementations below run over the whole array and are compared on the
// displayed bars, after the chart's 412-bar warm-up.
class SampleOscillatorTest : public OscillatorTest {
 protected:
  static constexpr int Shown = 400;
  void SetUp() override {
    TDatas bars = SampleDailyBars();
    ASSERT_GT(int(bars.size()), Shown + 412 + 100);
    const int s = int(bars.size()) - Shown;
    Use(std::move(bars), s);
  }
  int First() const { return C.SIndex; }
  int Last() const { return C.EIndex; }
  std::vector<double> Closes() const {
    return Series([](const TData& b) { return b.Ed; });
  }
  std::vector<double> Highs() const {
    return Series([](const TData& b) { return b.Hi; });
  }
  std::vector<double> Lows() const {
    return Series([](const TData& b) { return b.Lo; });
  }
  template <class F>
  std::vector<double> Series(F f) const {
    std::vector<double> v;
    for (const TData& b : Bars) v.push_back(f(b).ToDouble());
    return v;
  }
};

// Half a unit of the fourth decimal, the most one rounding moves a value,
// and room for the double arithmetic of the reference.
inline constexpr double HalfUnit = 0.00005 + 1e-9;

// --- the public definitions, in doubles -----------------------------------

// Exponential average with alpha 2 / (N + 1), started at the first value.
inline std::vector<double> RefEma(const std::vector<double>& x, int n) {
  std::vector<double> e(x.size());
  const double a = 2.0 / (n + 1);
  for (size_t i = 0; i < x.size(); ++i) e[i] = i == 0 ? x[0] : e[i - 1] + a * (x[i] - e[i - 1]);
  return e;
}

// Wilder's smoothing ((N - 1) x previous + value) / N, started at the first value.
inline std::vector<double> RefWilder(const std::vector<double>& x, int n) {
  std::vector<double> e(x.size());
  for (size_t i = 0; i < x.size(); ++i) e[i] = i == 0 ? x[0] : ((n - 1) * e[i - 1] + x[i]) / n;
  return e;
}

// How far an exponential average with the alpha rounded to four decimals and
// every step rounded to four decimals can lie from the exact one: the step
// roundings sum to at most 0.00005 / alpha, and an alpha off by at most
// 0.00005 moves the average by at most 0.00005 x (largest |x - previous
// average|) / alpha.
inline double EmaRoundingBound(const std::vector<double>& x, int n, size_t from = 0) {
  const std::vector<double> e = RefEma(x, n);
  double dev = 0;
  for (size_t i = std::max<size_t>(from, 1); i < x.size(); ++i) dev = std::max(dev, std::abs(x[i] - e[i - 1]));
  const double a = 2.0 / (n + 1);
  return 0.00005 * dev / a + 0.00005 / a + 0.00005;
}
