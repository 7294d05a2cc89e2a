#pragma once
// The value a field had on the bar Lag bars before the pass's bar, for a
// family that writes the field on every bar it takes and reads it back Lag
// bars later (the S-ROC bases, ADXR's ADX): kept in a ring of the last Lag
// values as they were written, so that the read is of the family's state and
// not of a bar record Lag records back, out of the cache by then (the rest of
// the step waits for it). A bar's value is final once its step wrote it.
//
// The ring holds the bars it was given one after another: after a bar the
// family skipped (or at a run's first bar), the next Lag bars read the bars'
// records, which hold the same values, while the ring fills again. A lag
// outside the ring lengths always reads the records.

#include <algorithm>
#include <array>
#include <cstddef>

#include "indicators/IndicatorContext.h"

class TLaggedValues {
 public:
  TLaggedValues() = default;
  TLaggedValues(const TLaggedValues& O) { *this = O; }
  // A copy takes the slots written (from slot 0 while the ring fills).
  TLaggedValues& operator=(const TLaggedValues& O) {
    if (this == &O) return *this;
    Last_ = O.Last_;
    Lag_ = O.Lag_;
    Held_ = O.Held_;
    Pos_ = O.Pos_;
    std::copy_n(O.V_.begin(), size_t(O.Held_), V_.begin());
    return *this;
  }
  ~TLaggedValues() = default;

  // X is field F of bar I, just written. Old takes field F of bar I - Lag;
  // false (Old untouched) when that bar lies outside the bars.
  template <Currency TDataIdx::*F>
  [[gnu::always_inline]] bool Step(const TIndicatorContext& C, int I, int Lag, Currency X, Currency& Old) {
    if (Lag < 1 || Lag > MaxRingLen) [[unlikely]]
      return Read<F>(C, I - Lag, Old);
    if (Last_ != I - 1 || Lag_ != Lag) [[unlikely]] {
      Lag_ = Lag;
      Held_ = 0;
      Pos_ = 0;
    }
    // Slot Pos_ holds bar I - Lag once the ring holds Lag bars.
    bool in = true;
    if (Held_ == Lag) [[likely]]
      Old = V_[size_t(Pos_)];
    else
      in = Read<F>(C, I - Lag, Old);
    V_[size_t(Pos_)] = X;
    Pos_ = Pos_ == Lag - 1 ? 0 : Pos_ + 1;
    Held_ += int(Held_ < Lag);
    Last_ = I;
    return in;
  }

 private:
  template <Currency TDataIdx::*F>
  [[gnu::noinline]] static bool Read(const TIndicatorContext& C, int K, Currency& Old) {
    if (!C.InData(K)) return false;
    Old = C.Bar(K).X().*F;
    return true;
  }

  int Last_ = -1;  // the newest bar held, -1 before the first
  int Lag_ = 0;
  int Held_ = 0;  // bars held one after another, up to Lag_
  int Pos_ = 0;   // the slot of the next value
  std::array<Currency, MaxRingLen> V_;
};
