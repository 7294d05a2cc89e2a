#pragma once
// The dynamic-period RSI (VDMI: an RSI whose period shortens when the
// closes spread more than usual) and QQE (a smoothed RSI with a trailing
// level).

#include <utility>
#include <vector>

#include "indicators/IndicatorContext.h"

// The running sums of the rises and of the falls of the pass's closes:
// Rises[k] the sum of the rises of the changes of bars 1..k (the change of
// bar j against bar j - 1), Falls[k] that of the falls. A window's sums are
// the difference of two entries, exact in 128 bits. The storage outlives a
// new state put in its place (it is written again before it is read), as
// the pass's columns do.
struct TRiseFallPrefix {
  std::vector<__int128> Rises, Falls;
  int Last = -1;        // the entries 0..Last are written
  bool Failed = false;  // a change left 64 bits: walk instead

  TRiseFallPrefix() = default;
  TRiseFallPrefix(TRiseFallPrefix&&) = default;
  TRiseFallPrefix& operator=(TRiseFallPrefix&& O) noexcept {
    if (!O.Rises.empty()) {
      Rises = std::move(O.Rises);
      Falls = std::move(O.Falls);
    }
    Last = O.Last;
    Failed = O.Failed;
    return *this;
  }
};

struct TVdmiState {
  TIndicatorRing Closes;  // the last VDmiA1 closes
  TIndicatorRing Mads;    // the last VDmiA2 mean absolute deviations
  TRiseFallPrefix Moves;  // of the closes, while the pass runs
};

// VDMI and QQE of bar I (when the bar before has a close).
void VdmiBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);
void QqeBar(TIndicatorContext& C, int I, const TData& Prev, bool PrevOk);

// QQE's trailing level after the line moved from PrevValue to Value, with
// the step M = Factor x Atr: a level above the line comes down to Value + M
// but never goes up while the line stays below it, and the mirror below;
// a level the line crossed restarts at Value -+ M; a level on the line stays.
Currency QqeTrail(Currency PrevTrail, Currency PrevValue, Currency Value, Currency Atr, Currency Factor);
