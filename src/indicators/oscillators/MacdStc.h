#pragma once
// MACD (two lines, MACD and MACB, with their signals) and the Schaff trend
// cycle (two lines).
//
// The MACD lines are made by a pre-pass over the whole bar array before the
// per-bar pass (MacdPhase); the per-bar pass then adds the signals and the
// histogram (MacdBar) and the trend cycle (StcBar) for every priced bar.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/KeptWindowSum.h"
#include "indicators/WholeDivision.h"
#include "indicators/oscillators/ValueWindow.h"

// Per-run state of the MACD family.
struct TMacdState {
  // The periods of the MACD line as the pre-pass took them: the shorter one
  // is the fast average. Only these locals are exchanged; the parameter set,
  // which other charts and threads read, is never written.
  int Fast = 0;
  int Slow = 0;
  int Count = 0;   // priced bars of the MACD pre-pass
  int CountB = 0;  // priced bars of the MACB pre-pass
  // Largest |line| and |signal| over the displayed bars (the scale of the
  // normalisation); still at the start value when no bar was displayed.
  Currency LineMax = Currency(TrackHighStart);
  Currency LineMaxB = Currency(TrackHighStart);
  // The signals' windows of the lines in the simple mode.
  TKeptWindowSum Signal, SignalB;
};

// One line of the trend cycle: the window of the MACD of the price, the
// window of its first smoothing and the last values that a flat window keeps
// (first, on the line of the first window's words).
struct TStcLine {
  Currency LastK1, LastD1, LastK2;
  TValueWindow M;
  TValueWindow D;
};

struct TStcState {
  TStcLine Line1, Line2;
};

// The pre-pass: MacdLine/MacdMid and MacBLine/MacBMid of every priced bar.
void MacdPhase(TIndicatorContext& C);
// Signals and histograms of bar I (or all MACD fields 0 while the stock has
// fewer priced bars than the slow period).
void MacdBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
// Both trend-cycle lines of bar I (from bar 1 on).
void StcBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

// The price the trend cycle (and the Bollinger bands) take of bar Index: 0
// outside the bar array; Kind 1 the typical price (H + L + C) / 3, else the
// close. Always inlined: the Bollinger bands and the trend cycle ask for it
// on every bar, and the call cost as much as the price.
[[gnu::always_inline]] inline Currency StcPrice(const TIndicatorContext& C, int Index, int Kind) {
  if (!C.InData(Index)) return Currency();
  const TData& b = C.Bar(Index);
  if (Kind == 1) return DivWhole(b.Hi + b.Lo + b.Ed, 3);
  return b.Ed;
}
// The same from the run's bars read once.
[[gnu::always_inline]] inline Currency StcPrice(const TRunBars& Bars, int Index, int Kind) {
  if (!Bars.In(Index)) return Currency();
  const TData& b = Bars[Index];
  if (Kind == 1) return DivWhole(b.Hi + b.Lo + b.Ed, 3);
  return b.Ed;
}
