#pragma once
// The dynamic-period RSI (VDMI: an RSI whose period shortens when the
// closes spread more than usual) and QQE (a smoothed RSI with a trailing
// level).

#include <cstdint>
#include <utility>
#include <vector>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/IndicatorContext.h"
#include "platform/Currency.h"

// The running sums of the rises and of the falls of the pass's closes:
// Sums[k].Rises the sum of the rises of the changes of bars 1..k (the change
// of bar j against bar j - 1), Sums[k].Falls that of the falls, as
// magnitudes. A window's sums are the difference of two entries. Every entry
// fits 64 bits while the pass's running sums do (prices' do by far); a sum
// that would leave them fails the sums for the run, as a change that leaves
// them does, and the window's changes are added up instead. The two sums of
// a bar lie side by side: the window reads one line at each end, not two.
// The storage outlives a new state put in its place (it is written again
// before it is read), as the pass's columns do.
struct TRiseFallPrefix {
  struct TSums {
    int64_t Rises, Falls;
  };
  std::vector<TSums> Sums;
  int Last = -1;        // the entries 0..Last are written
  bool Failed = false;  // a change or a running sum left 64 bits: walk instead

  TRiseFallPrefix() = default;
  TRiseFallPrefix(TRiseFallPrefix&&) = default;
  TRiseFallPrefix& operator=(TRiseFallPrefix&& O) noexcept {
    if (!O.Sums.empty()) Sums = std::move(O.Sums);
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
// The shared step-limit routine moves its first argument towards its third:
// here the line is the start and the previous level the target, which gives
// min(T', V + M) above the line and max(T', V - M) below it. Its steps in
// eight decimals are taken here in 64 bits where they fit (every level and
// step of an oscillator or a volume line does), inlined at the two lines
// that take one a bar; the same level, rounded alike. The rest goes to the
// routine's 128-bit steps.
[[gnu::always_inline]] inline Currency QqeTrail(Currency PrevTrail, Currency PrevValue, Currency Value, Currency Atr,
                                                Currency Factor) {
  const Currency start = Value, ref = PrevValue, target = PrevTrail;
  int64_t step = 0, from = 0, to = 0, level = 0;
  if (__builtin_mul_overflow(Atr.Raw(), Factor.Raw(), &step) ||
      __builtin_mul_overflow(start.Raw(), Currency::Scale, &from) ||
      __builtin_mul_overflow(target.Raw(), Currency::Scale, &to)) [[unlikely]]
    return CalcStepLimit(start, ref, target, Atr, Factor);
  if (target > start) {
    if (__builtin_add_overflow(from, step, &level)) [[unlikely]]
      return CalcStepLimit(start, ref, target, Atr, Factor);
    if (target > ref && level > to) return target;
    return Currency::FromRaw(Currency::DivRoundEvenPos(level, Currency::Scale));
  }
  if (target < start) {
    if (__builtin_sub_overflow(from, step, &level)) [[unlikely]]
      return CalcStepLimit(start, ref, target, Atr, Factor);
    if (target < ref && level < to) return target;
    return Currency::FromRaw(Currency::DivRoundEvenPos(level, Currency::Scale));
  }
  return target;
}
