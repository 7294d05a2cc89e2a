#pragma once
// The second block of the averages in the per-bar pass: the two averages with
// trailing lines (Ave4: a single, double or triple exponential line; Ave5:
// the spread of a fast and a slow exponential line), the Hull average with
// its slope and %R, ALMA, KAMA with its slope and deviation, the momentum
// average and the VWAP of the parent period (week, month or year of the
// bars, or the trading day or session of minute bars).
//
// Deliberate forms kept as the chart has always drawn them: ALMA and KAMA
// take N + 1 terms, the newest bar being term 0; the Hull line is
// 2 x W(n1) - W(n2) without the final average over the root of n.

#include "datastore/chartshared/BarData.h"
#include "platform/Currency.h"

class TIndicatorContext;

// Bar I of the pass, right after MovingAveragesBar.
void AdaptiveAveragesBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

// The trailing line: moves towards Line by the step M = Factor x Width and
// stays on its side. A trail above the line that was above the previous
// line too keeps min(trail, Line + M); one that just crossed it jumps to
// Line + M; the mirror below; a trail on the line stays.
Currency TrailLine(Currency Factor, Currency Width, Currency PrevTrail, Currency PrevLine, Currency Line);

// KAMA's smoothing factor (E x (Fast - Slow) + Slow) squared, exact until its
// one rounding to four decimals (halves to even); the thumbnails take the
// same. Throws std::overflow_error outside the money range.
Currency KamaSmoothing(Currency E, Currency Fast, Currency Slow);
