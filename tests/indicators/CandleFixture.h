#pragma once
// Shared set-up of the candle, safe-zone and volume tests: the contexts of
// the oscillator tests, run through the candle families' steps in the order
// of the chart's pass.

#include <optional>

#include "OscillatorFixture.h"
#include "indicators/CandleSteps.h"
#include "indicators/WindowSums.h"

inline Currency Cur(double v) { return Currency(v); }

// Every priced bar from CalcStart on, the bar before as a copy; with Sums
// inside the pass's window sums, as the chart's pass runs them.
inline void RunCandleSteps(TIndicatorContext& C, const TDatas& Bars, bool Sums = false) {
  C.Pass.Reset();
  std::optional<TWindowSumsScope> sums;
  if (Sums) sums.emplace(C);
  for (int i = C.CalcStart; i < int(Bars.size()); ++i) {
    const TData prev = i == 0 ? TData{} : Bars[size_t(i - 1)];
    if (Bars[size_t(i)].Ed <= Currency()) continue;
    for (auto steps : {SafeZoneSteps(), CandleSteps(), VolumeCandleSteps()})
      for (const TIndicatorStep& s : steps) s.Run(C, i, prev, prev.Ed > Currency());
  }
}

class CandleTest : public OscillatorTest {
 protected:
  void RunCandles(bool Sums = false) { RunCandleSteps(C, Bars, Sums); }
};

class SampleCandleTest : public SampleOscillatorTest {
 protected:
  void RunCandles() { RunCandleSteps(C, Bars); }
};
