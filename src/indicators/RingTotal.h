#pragma once
// The total of a window ring's first N slots, kept as the ring is written, so
// that a window sum or average costs one step per bar instead of a walk over
// the window. Money adds exactly (the total is kept in 128 bits, as the walk
// sums), so the total equals the walk's sum whenever it is used. A ring of
// weighted averages keeps its weighted sum beside it the same way: sliding
// the window on takes every weight down by one (the oldest value's to 0),
// that is the plain total less, and the new value comes in at N, so the
// weighted sum moves by N x X less the total before the write, exactly.
//
// The total describes the ring only while the ring was written with one N from
// an empty start through the ring's own routines of one kind (plain or
// weighted); the ring tells with Follows whether that still holds (the N and
// kind of its first write, and the write position its writes predict).
// Anything else (another N, a position moved by hand, a write of the other
// kind) stops the total for good, and the ring walks its values as before.

#include <cstdint>
#include <span>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/WholeDivision.h"
#include "platform/Currency.h"

class TRingTotal {
 public:
  // What a ring's writes keep: its plain total (sums and averages), or that
  // and its weighted sum (weighted averages).
  enum TKind : uint8_t { Plain = 1, Weighted = 2 };

  // Whether the total still describes a ring of window N at write position
  // Pos, written by writes of kind Kind; the first call fixes the window and
  // the kind when the ring is empty there.
  bool Follows(std::span<const Currency> Ring, int N, int Pos, bool Full, TKind Kind = Plain) {
    // One test of the way of nearly every call: the kind fixed and the same.
    if (Mode_ != Kind) [[unlikely]] {
      if (Mode_ != Fresh) return Stop();
      if (N < 1 || N > MaxRingLen || N > int(Ring.size()) || Pos != 0 || Full) return Stop();
      for (int i = 0; i < N; ++i)
        if (Ring[size_t(i)].Raw() != 0) return Stop();
      N_ = N;
      Div_ = TWholeDivisor(N);
      Mode_ = Kind;
    }
    if (N != N_ || Pos != Pos_) return Stop();
    return true;
  }
  // Ends the total: the ring is written otherwise from now on.
  void End() { Mode_ = Stopped; }
  // Writes X at Pos of the ring and moves on as the window routines do; call
  // after Follows said yes.
  void Write(std::span<Currency> Ring, Currency X, int& Pos, bool& Full) {
    Total_ += static_cast<__int128>(X.Raw()) - Ring[size_t(Pos)].Raw();
    Ring[size_t(Pos)] = X;
    AdvanceRing(N_, Pos, Full);
    Pos_ = Pos;
  }
  // Write for a ring of weighted averages (the kind Weighted), the weighted
  // sum moved on with it: a value written while the ring fills weighs its
  // slot's number from 1, so the oldest value of a full ring (at Pos) weighs
  // 1 and the newest N.
  void WriteWeighted(std::span<Currency> Ring, Currency X, int& Pos, bool& Full) {
    const __int128 x = X.Raw();
    Weighted_ += Full ? x * N_ - Total_ : x * (Pos + 1);
    Write(Ring, X, Pos, Full);
  }
  // The sum of the ring's first N slots.
  __int128 Total() const { return Total_; }
  // That sum's average, rounded as money rounds: by the window's reciprocal
  // while the sum fits 64 bits (it always does for prices), else in 128.
  [[gnu::always_inline]] Currency Average() const {
    if (Total_ == static_cast<int64_t>(Total_)) [[likely]]
      return DivWhole(Currency::FromRaw(static_cast<int64_t>(Total_)), Div_);
    return Currency::FromRaw(Currency::DivRoundEvenWide(Total_, N_));
  }
  // The weighted sum over the window, rounded as the walk's quotient by N.
  Currency WeightedAverage() const {
    if (Weighted_ == static_cast<int64_t>(Weighted_)) [[likely]]
      return DivWhole(Currency::FromRaw(static_cast<int64_t>(Weighted_)), Div_);
    return Currency::FromRaw(Currency::DivRoundEven(Weighted_, N_));
  }

 private:
  static constexpr uint8_t Fresh = 0, Stopped = 3;
  bool Stop() {
    Mode_ = Stopped;
    return false;
  }

  __int128 Total_ = 0;
  int N_ = 0;          // the window, 0 before the first write
  int Pos_ = 0;        // the write position the writes predict
  uint8_t Mode_ = Fresh;  // Fresh, the kind of the writes, or Stopped
  TWholeDivisor Div_;     // N_'s reciprocal
  // Last: the words a plain sum or average reads stay together ahead of it.
  __int128 Weighted_ = 0;  // the kind Weighted's sum of the slots by their weights
};
