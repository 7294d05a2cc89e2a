#pragma once
// The total of a window ring's first N slots, kept as the ring is written, so
// that a window sum or average costs one step per bar instead of a walk over
// the window. Money adds exactly (the total is kept in 128 bits, as the walk
// sums), so the total equals the walk's sum whenever it is used.
//
// The total describes the ring only while the ring was written with one N from
// an empty start through the ring's own routines; the ring tells with Follows
// whether that still holds (the N of its first write, and the write position
// its writes predict). Anything else (another N, a position moved by hand, a
// weighted write) stops the total for good, and the ring walks its values as
// before.

#include <cstdint>
#include <span>

#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/WholeDivision.h"
#include "platform/Currency.h"

class TRingTotal {
 public:
  // Whether the total still describes a ring of window N at write position
  // Pos; the first call fixes the window when the ring is empty there.
  bool Follows(std::span<const Currency> Ring, int N, int Pos, bool Full) {
    if (Stopped_) return false;
    if (N_ == 0) {
      if (N < 1 || N > MaxRingLen || N > int(Ring.size()) || Pos != 0 || Full) return Stop();
      for (int i = 0; i < N; ++i)
        if (Ring[size_t(i)].Raw() != 0) return Stop();
      N_ = N;
      Div_ = TWholeDivisor(N);
    }
    if (N != N_ || Pos != Pos_) return Stop();
    return true;
  }
  // Ends the total: the ring is written otherwise from now on.
  void End() { Stopped_ = true; }
  // Writes X at Pos of the ring and moves on as the window routines do; call
  // after Follows said yes.
  void Write(std::span<Currency> Ring, Currency X, int& Pos, bool& Full) {
    Total_ += static_cast<__int128>(X.Raw()) - Ring[size_t(Pos)].Raw();
    Ring[size_t(Pos)] = X;
    if (Pos >= N_ - 1) {
      Pos = 0;
      Full = true;
    } else {
      ++Pos;
    }
    Pos_ = Pos;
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

 private:
  bool Stop() {
    Stopped_ = true;
    return false;
  }

  __int128 Total_ = 0;
  int N_ = 0;          // the window, 0 before the first write
  TWholeDivisor Div_;  // N_'s reciprocal
  int Pos_ = 0;        // the write position the writes predict
  bool Stopped_ = false;
};
