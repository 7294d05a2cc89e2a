#pragma once
// What turns the finished per-bar values into the units their panes draw:
// percent of a scale, position in a range, the MACD and Elder lines in
// percent, and the lines whose width comes from the signal thresholds (the
// Bollinger bands at the threshold widths and the volatility stop).
//
// Pct(a, b) = 100 x (a / b to four decimals), 0 when b is 0;
// Pos(x, lo, hi) = Pct(x - lo, hi - lo); Sym = 2 x Pos - 100.

#include <cstdint>

#include "indicators/IndicatorContext.h"
#include "indicators/WholeDivision.h"

// The scales handed to the series fill: largest |line| or |signal| and
// largest |histogram| of each MACD after the conversion (start 0).
struct TNormaliseScales {
  Currency MacdLineMax, MacdHistMax, MacBLineMax, MacBHistMax;
};

inline Currency Pct(Currency A, Currency B) {
  if (B.Raw() == 0) return Currency();
  return Currency(100) * (A / B);
}
inline Currency Pos(Currency X, Currency Lo, Currency Hi) { return Pct(X - Lo, Hi - Lo); }
inline Currency Sym(Currency X, Currency Lo, Currency Hi) { return Currency(2) * Pos(X, Lo, Hi) - Currency(100); }

// A divisor B that many quotients share (a run's scale, or one bar's close
// for all its levels), with its reciprocal taken once: each quotient is then
// a multiplication instead of a hardware division (WholeDivision.h). The
// values are money's: A / B rounds the magnitude of A x 10,000 by B > 0 to
// the nearest, an exact half to the even neighbour, which gives the same on
// either sign, and 100 times that is exact. A divisor of 0 or below, or a
// dividend whose scaled value leaves 64 bits, takes the general form.
class TSharedDivisor {
 public:
  explicit TSharedDivisor(Currency B) : B_(B), Div_(B.Raw() > 0 ? TWholeDivisor(B.Raw()) : TWholeDivisor()) {}
  // A / B to four decimals, 0 when B is 0 (Div4).
  [[gnu::always_inline]] Currency Quot(Currency A) const {
    int64_t n = 0;
    if (B_.Raw() > 0 && !__builtin_mul_overflow(A.Raw(), Currency::Scale, &n)) [[likely]]
      return DivWhole(Currency::FromRaw(n), Div_);
    if (B_.Raw() == 0) return Currency();
    return A / B_;
  }
  // Pct(A, B).
  [[gnu::always_inline]] Currency Pct(Currency A) const {
    if (B_.Raw() == 0) return Currency();
    return Quot(A) * int64_t{100};
  }

 private:
  Currency B_;
  TWholeDivisor Div_;
};

// Pos and Sym on one range Lo..Hi, its span Hi - Lo taken once. A span
// outside the money range leaves every call to Pos and Sym themselves, which
// throw where they throw.
class TSharedRange {
 public:
  TSharedRange(Currency Lo, Currency Hi) : Lo_(Lo), Hi_(Hi), Span_(SpanOf(Lo, Hi, SpanOk_)) {}
  [[gnu::always_inline]] Currency Pos(Currency X) const {
    if (!SpanOk_) [[unlikely]]
      return ::Pos(X, Lo_, Hi_);
    return Span_.Pct(X - Lo_);
  }
  // 2 x Pos - 100: twice a value is exact, as money's product with 2.
  [[gnu::always_inline]] Currency Sym(Currency X) const {
    if (!SpanOk_) [[unlikely]]
      return ::Sym(X, Lo_, Hi_);
    return Span_.Pct(X - Lo_) * int64_t{2} - Currency(100);
  }

 private:
  static Currency SpanOf(Currency Lo, Currency Hi, bool& Ok) {
    int64_t span = 0;
    Ok = !__builtin_sub_overflow(Hi.Raw(), Lo.Raw(), &span);
    return Currency::FromRaw(Ok ? span : 0);
  }
  Currency Lo_, Hi_;
  bool SpanOk_ = false;
  TSharedDivisor Span_;
};

// The volume pane's centre: the middle of the highest and lowest positive
// volume average of the displayed bars (0 when there is none).
Currency DekiCenterOf(TIndicatorContext& C);
// The normalisation pass from SIndex - 1 (SIndex below 1: SIndex) to the
// last priced bar; the scales go to the pass state TNormaliseScales.
void NormaliseBars(TIndicatorContext& C);
// The Bollinger bands at the thresholds of the context's record and the
// volatility stop, from SIndex - 402 (not below 0) to the last priced bar.
void ThresholdBands(TIndicatorContext& C);
