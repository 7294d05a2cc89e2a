#pragma once
// The order in which the per-bar pass runs the trend and oscillator families
// on a priced bar, with the trace step of each: the MACD signals and the
// trend cycle, the oscillators, the directional movement and the vector and
// candle-colour averages, then the range and momentum oscillators. The
// chart runs each group at its place in its pass (the tables of
// PassSteps.h); a test runs them the same way.

#include <span>

#include "indicators/IndicatorContext.h"

using TIndicatorStepFn = void (*)(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
struct TIndicatorStep {
  int Step;  // the trace step recorded before it runs
  TIndicatorStepFn Run;
};

std::span<const TIndicatorStep> MacdStcSteps();     // 1261, 1262
std::span<const TIndicatorStep> OscillatorSteps();  // 1263 .. 1269
std::span<const TIndicatorStep> DmiVectorSteps();   // 1270, 1271
std::span<const TIndicatorStep> RangeOscSteps();    // 1272 .. 1278

// The two pre-passes over the whole bar array that run before the per-bar
// pass are MacdPhase (MacdStc.h) and CciCoppockPhase (MomentumOscillators.h).
