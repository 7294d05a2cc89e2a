#pragma once
// Shared set-up of the candle, safe-zone and volume tests: the contexts of
// the oscillator tests, run through the candle families' steps in the order
// of the chart's pass.

#include "OscillatorFixture.h"
#include "indicators/CandleSteps.h"

inline Currency Cur(double v) { return Currency(v); }

// Every priced bar from CalcStart on, the bar before as a copy.
inline void RunCandleSteps(TIndicatorContext& C, const TDatas& Bars) {
  C.Pass.Reset();
  for (int i = C.CalcStart; i < int(Bars.size()); ++i) {
    const TData prev = i == 0 ? TData{} : Bars[size_t(i - 1)];
    if (Bars[size_t(i)].Ed <= Currency()) continue;
    for (auto steps : {SafeZoneSteps(), CandleSteps(), VolumeCandleSteps()})
      for (const TIndicatorStep& s : steps) s.Run(C, i, prev, prev.Ed > Currency());
  }
}

class CandleTest : public OscillatorTest {
 protected:
  void RunCandles() { RunCandleSteps(C, Bars); }
};

class SampleCandleTest : public SampleOscillatorTest {
 protected:
  void RunCandles() { RunCandleSteps(C, Bars); }
};
