#pragma once
// The automatic threshold fitting: with Fitting on, every display
// computation resets each buy/sell threshold pair of the context's record,
// collects the lowest (buy) and highest (sell) value of its indicator over
// the displayed priced bars, and clamps the pair to the indicator's scale.
// The reset, collect and clamp rules are data, one row per pair. Only the
// record the context points at is written (the chart's own fitted record),
// so charts on worker threads fit side by side.

#include "indicators/IndicatorContext.h"

// The crossing level of line 1 over line 2 between the previous and the
// current bar: an upward cross is tracked into ALow, a downward one into
// AHigh (inward to whole units). Nothing when AOn is off.
void TrackCross(Currency& ALow, Currency& AHigh, bool AOn, Currency Cur1, Currency Prev1, Currency Cur2,
                Currency Prev2);
void TrackIntCross(int& ALow, int& AHigh, bool AOn, Currency Cur1, Currency Prev1, Currency Cur2, Currency Prev2);
// A value below Lo becomes Lo, above Hi becomes Hi (either side).
void ClampRange(Currency& ALow, Currency& AHigh, int Lo, int Hi);
void ClampIntRange(int& ALow, int& AHigh, int Lo, int Hi);

// Reset, collection over SIndex..EIndex and clamping; the candle-shape
// counts and the frequency limit go to the pass state TShapeFrequency.
void ThresholdFittingPhase(TIndicatorContext& C);
