// The chart's side of the trend and oscillator families: the MACD and the
// CCI/Coppock pre-passes and the four groups of per-bar steps, each run on
// the chart's indicator context with its own trace step (the computations
// live in src/indicators).

#include <atomic>

#include "chart/ChartA.h"
#include "components/ErrorReport.h"
#include "indicators/OscillatorSteps.h"
#include "indicators/oscillators/MacdStc.h"
#include "indicators/oscillators/MomentumOscillators.h"

namespace {

void RunSteps(std::span<const TIndicatorStep> steps, TIndicatorContext& C, int I, const TData& Prev, bool PrevOk,
              std::atomic<int>& AStep) {
  for (const TIndicatorStep& s : steps) {
    AStep.store(s.Step, std::memory_order_relaxed);
    s.Run(C, I, Prev, PrevOk);
  }
}

}  // namespace

void TChartA::PhaseMacdPre() { MacdPhase(Ind_); }
void TChartA::PhaseCciCoppockPre() { CciCoppockPhase(Ind_); }

void TChartA::BarMacd(int I, const TData& Prev, bool PrevOk) {
  RunSteps(MacdStcSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}
void TChartA::BarOscillators(int I, const TData& Prev, bool PrevOk) {
  RunSteps(OscillatorSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}
void TChartA::BarDmi(int I, const TData& Prev, bool PrevOk) {
  RunSteps(DmiVectorSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}
void TChartA::BarRangeOsc(int I, const TData& Prev, bool PrevOk) {
  RunSteps(RangeOscSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}
