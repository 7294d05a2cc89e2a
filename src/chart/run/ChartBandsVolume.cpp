// The chart's side of the bands, pivots, volume, Aroon/ATR and volume-delta
// families: the pre-pass of the volume deltas at the pass reset and the
// extremes of the last run (the computations live in src/indicators; the
// per-bar pass runs their steps, ChartPhases.cpp).

#include "chart/ChartA.h"
#include "indicators/bands/AroonAtr.h"
#include "indicators/bands/Bands.h"
#include "indicators/bands/Pivots.h"
#include "indicators/volume/VolumeDelta.h"
#include "indicators/volume/VolumeIndicators.h"

// Step 1140: the pass state was reset with the run (PrepareIndicatorRun);
// the SVR guard learns the run's bar arguments, and the volume deltas run
// over the whole array.
void TChartA::PhasePassReset() {
  TIndicatorContext& c = IndicatorContext();
  TVolumeState& v = c.Pass.State<TVolumeState>();
  v.RunArgs = true;
  v.RunS = RunArgS_;
  v.RunE = RunArgE_;
  VolumeDeltaPhase(c);
}

const TBandsState& TChartA::GetBandRanges() { return Ind_.Pass.State<TBandsState>(); }
const TPivotsState& TChartA::GetPivotRanges() { return Ind_.Pass.State<TPivotsState>(); }
const TVolumeState& TChartA::GetVolumeRanges() { return Ind_.Pass.State<TVolumeState>(); }
const TAroonAtrState& TChartA::GetAtrRanges() { return Ind_.Pass.State<TAroonAtrState>(); }
const TVolumeDeltaState& TChartA::GetVolumeDeltaRanges() { return Ind_.Pass.State<TVolumeDeltaState>(); }
