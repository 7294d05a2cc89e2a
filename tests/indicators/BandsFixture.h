#pragma once
// Shared set-up of the band, pivot, volume and volatility tests: the pass of
// these families in the order of the chart's (the volume deltas first, the
// fractal marks and the bands on every bar, the volume and volatility steps
// on a priced bar), over test bars or the sample bars of "1332".

#include "IndicatorFixture.h"
#include "OscillatorFixture.h"
#include "indicators/BandVolumeSteps.h"
#include "indicators/pricelines/Fractal.h"
#include "indicators/volume/VolumeDelta.h"

inline void RunBandPass(TIndicatorContext& C) {
  C.Pass.Reset();
  VolumeDeltaPhase(C);
  for (int i = C.CalcStart; i <= C.High(); ++i) {
    const TData prev = i == 0 ? TData{} : C.Bar(i - 1);
    const bool ok = prev.Ed > Currency();
    FractalBar(C, i, prev, ok);
    for (const TIndicatorStep& s : BandSteps()) s.Run(C, i, prev, ok);
    if (C.Bar(i).Ed <= Currency()) continue;
    for (auto steps : {VolumeSteps(), AroonAtrSteps()})
      for (const TIndicatorStep& s : steps) s.Run(C, i, prev, ok);
  }
}

class BandsTest : public OscillatorTest {
 protected:
  void RunBands() { RunBandPass(C); }
};

class SampleBandsTest : public SampleOscillatorTest {
 protected:
  void RunBands() {
    C.HasDk = true;
    RunBandPass(C);
  }
};
