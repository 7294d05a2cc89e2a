// The chart's side of the candle, safe-zone and volume families: the three
// groups of per-bar steps, each run on the chart's indicator context with
// its own trace step (the computations live in src/indicators).

#include <atomic>

#include "chart/ChartA.h"
#include "components/ErrorReport.h"
#include "indicators/CandleSteps.h"

namespace {

void RunCandleSteps(std::span<const TIndicatorStep> steps, TIndicatorContext& C, int I, const TData& Prev, bool PrevOk,
                    std::atomic<int>& AStep) {
  for (const TIndicatorStep& s : steps) {
    AStep.store(s.Step, std::memory_order_relaxed);
    s.Run(C, I, Prev, PrevOk);
  }
}

}  // namespace

void TChartA::BarSafeZone(int I, const TData& Prev, bool PrevOk) {
  RunCandleSteps(SafeZoneSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}
void TChartA::BarCandles(int I, const TData& Prev, bool PrevOk) {
  RunCandleSteps(CandleSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}
void TChartA::BarVolAverages(int I, const TData& Prev, bool PrevOk) {
  RunCandleSteps(VolumeCandleSteps(), Ind_, I, Prev, PrevOk, *StepSink_);
}
