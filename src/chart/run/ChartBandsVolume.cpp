// The chart's side of the bands, pivots, volume, Aroon/ATR and volume-delta
// families: the pre-pass of the volume deltas at the pass reset, the three
// groups of per-bar steps, each run on the chart's indicator context with
// its own trace step, and the extremes of the last run (the computations
// live in src/indicators).

#include <atomic>
#include <span>

#include "chart/ChartA.h"
#include "components/ErrorReport.h"
#include "indicators/BandVolumeSteps.h"
#include "indicators/bands/AroonAtr.h"
#include "indicators/bands/Bands.h"
#include "indicators/bands/Pivots.h"
#include "indicators/volume/VolumeDelta.h"
#include "indicators/volume/VolumeIndicators.h"

namespace {

void RunBandSteps(std::span<const TIndicatorStep> steps, TIndicatorContext& C, int I, const TData& Prev, bool PrevOk,
                  std::atomic<int>& AStep) {
  for (const TIndicatorStep& s : steps) {
    AStep.store(s.Step, std::memory_order_relaxed);
    s.Run(C, I, Prev, PrevOk);
  }
}

}  // namespace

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

void TChartA::BarBands(int I, const TData& Prev, bool PrevOk) {
  RunBandSteps(BandSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}
// (The volume line's step, the last, reports its own failures, with the
// process-wide trace step.) An unattended chart's pass keeps its own step,
// and several workers run at once: written for each step of every bar, the
// process-wide one would go from core to core. There only the reporting
// step's number is written, and only when it is not already there (it stays
// there from bar to bar): the OBV step before it reports nothing, and a
// program error of either step gives the pass's own step to the process-wide
// one before it reads it, so every report reads what it read before.
void TChartA::BarVolume(int I, const TData& Prev, bool PrevOk) {
  const std::span<const TIndicatorStep> steps = VolumeSteps();
  if (StepSink_ != &PassStep_ || steps.empty()) {
    RunBandSteps(steps, Ind_, I, Prev, PrevOk, ErrNo);
    return;
  }
  for (size_t k = 0; k + 1 < steps.size(); ++k) steps[k].Run(Ind_, I, Prev, PrevOk);
  const TIndicatorStep& reporting = steps.back();
  if (ErrNo.load(std::memory_order_relaxed) != reporting.Step) ErrNo.store(reporting.Step, std::memory_order_relaxed);
  reporting.Run(Ind_, I, Prev, PrevOk);
}
void TChartA::BarAroonAtr(int I, const TData& Prev, bool PrevOk) {
  RunBandSteps(AroonAtrSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}

const TBandsState& TChartA::GetBandRanges() { return Ind_.Pass.State<TBandsState>(); }
const TPivotsState& TChartA::GetPivotRanges() { return Ind_.Pass.State<TPivotsState>(); }
const TVolumeState& TChartA::GetVolumeRanges() { return Ind_.Pass.State<TVolumeState>(); }
const TAroonAtrState& TChartA::GetAtrRanges() { return Ind_.Pass.State<TAroonAtrState>(); }
const TVolumeDeltaState& TChartA::GetVolumeDeltaRanges() { return Ind_.Pass.State<TVolumeDeltaState>(); }
