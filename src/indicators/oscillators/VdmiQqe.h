#pragma once
// The dynamic-period RSI (VDMI: an RSI whose period shortens when the
// closes spread more than usual) and QQE (a smoothed RSI with a trailing
// level).

#include "indicators/IndicatorContext.h"

struct TVdmiState {
  TIndicatorRing Closes;  // the last VDmiA1 closes
  TIndicatorRing Mads;    // the last VDmiA2 mean absolute deviations
};

// VDMI and QQE of bar I (when the bar before has a close).
void VdmiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void QqeBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

// QQE's trailing level after the line moved from PrevValue to Value, with
// the step M = Factor x Atr: a level above the line comes down to Value + M
// but never goes up while the line stays below it, and the mirror below;
// a level the line crossed restarts at Value -+ M; a level on the line stays.
Currency QqeTrail(Currency PrevTrail, Currency PrevValue, Currency Value, Currency Atr, Currency Factor);
