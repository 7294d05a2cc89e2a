#pragma once
// The small arithmetic forms that the oscillator and trend families share:
// a quotient to four decimals with a default for a zero divisor, the RSI
// ratio, the price read-out of an oscillator, and "the average of a bar value
// by averaging mode" (0 simple, 1 exponential, 2 smoothed).
//
// Everything is money: a quotient is rounded once to four decimals (ties to
// even) before anything multiplies it, so 100 x Div4(a, b) has two decimals.

#include <cstdint>
#include <stdexcept>

#include "datastore/chartshared/BarMath.h"
#include "datastore/chartshared/IndicatorPrimitives.h"
#include "indicators/IndicatorContext.h"
#include "indicators/IndicatorHelpers.h"
#include "indicators/WholeDivision.h"
#include "platform/Currency.h"

// A / B to four decimals, as money's division rounds (a zero B throws as
// it does). Written out here so that the families' many quotients inline the
// 64-bit path that every price-sized dividend takes (a scaled dividend, never
// -2^63: the short signed form); a dividend whose scaled value leaves 64 bits
// goes through money's own division.
// Nearly every divisor is above 0 (a range, a span, a count), which
// QuotRoundEven takes without the signs' steps.
[[gnu::always_inline]] inline Currency MoneyQuot(Currency A, Currency B) {
  int64_t n = 0;
  if (B.Raw() != 0 && !__builtin_mul_overflow(A.Raw(), Currency::Scale, &n)) [[likely]]
    return Currency::FromRaw(QuotRoundEven(n, B.Raw()));
  return A / B;
}

// MoneyQuot(A, Currency(2)) and A x Currency(0.5) in shifts: half of A
// rounded to four decimals, ties to even (the floor, and one up from an odd
// floor of an odd A). Half of any money is money, so nothing throws.
inline Currency Halved(Currency A) {
  const int64_t r = A.Raw();
  const int64_t q = r >> 1;
  return Currency::FromRaw(q + (r & q & 1));
}

// D x D as money's product rounds it. The square is never below 0, so its
// rounding to four decimals (ties to even) needs no sign: an unsigned
// division by the constant scale and a comparison of the remainder.
inline Currency Squared(Currency D) {
  int64_t p = 0;
  if (__builtin_mul_overflow(D.Raw(), D.Raw(), &p)) [[unlikely]]
    return D * D;
  constexpr auto scale = uint64_t(Currency::Scale);
  const auto u = static_cast<uint64_t>(p);
  const uint64_t q = u / scale, r = u - q * scale;
  return Currency::FromRaw(static_cast<int64_t>(q + (uint64_t(r > scale / 2) | (uint64_t(r == scale / 2) & q & 1))));
}

// GetDiffRate(Mul, false, A, B): (B - A) x Mul / ((|A| + |B|) / 2), 0 when
// both are 0; its 64-bit way inline, so that the rates of the families (a few
// a bar, and three a bar over the whole array in the volume deltas) fold
// their constant multiplier instead of a call each.
[[gnu::always_inline]] inline Currency DiffRate(int Mul, Currency A, Currency B) {
  Currency rate;
  if (DiffRate64(Mul, A, B, rate)) [[likely]]
    return rate;
  return GetDiffRate(Mul, false, A, B);
}

// GetUpDownRate(Value, Base): (Value - Base) x 100 / Base to four decimals,
// 0 for a Base of 0. Its 64-bit way (a numerator (Value - Base) x 1,000,000
// that fits, as every price's does, a multiple of 1,000,000 and so never
// -2^63) inline, the rest through the routine; both round alike. The
// averages take a few a bar.
[[gnu::always_inline]] inline Currency UpDownRate(Currency Value, Currency Base) {
  int64_t diff = 0, num = 0;
  if (!__builtin_sub_overflow(Value.Raw(), Base.Raw(), &diff) &&
      !__builtin_mul_overflow(diff, 100 * Currency::Scale, &num)) [[likely]]
    return Base.Raw() == 0 ? Currency() : Currency::FromRaw(QuotRoundEven(num, Base.Raw()));
  return GetUpDownRate(Value, Base);
}
// CalcEma(N, X, Seed, Prev) for the steps of one N, as a walk over the bars
// takes them: the factor A of N and its complement B = 10,000 - A are
// looked up once, not at every step. The same sum and rounding, so the same
// values.
class TEmaOf {
 public:
  TEmaOf() = default;
  explicit TEmaOf(int N) : N_(N), A_(N == 0 ? 0 : IndicatorPrimitivesDetail::EmaAlpha(N)), B_(Currency::Scale - A_) {}
  [[gnu::always_inline]] Currency operator()(Currency X, Currency Seed, Currency Prev) const {
    return N_ == 0 ? Currency() : On(X, Seed, Prev);
  }
  // The step of a length other than 0.
  [[gnu::always_inline]] Currency On(Currency X, Currency Seed, Currency Prev) const {
    return IndicatorPrimitivesDetail::EmaStep(A_, B_, X, Seed, Prev);
  }
  // The same for a length of 1 or more (a factor of at most 1) and an X
  // that EmaInRange took.
  [[gnu::always_inline]] Currency OnInRange(Currency X, Currency Seed, Currency Prev) const {
    return IndicatorPrimitivesDetail::EmaStepInRange(A_, B_, X, Seed, Prev);
  }
  // The same for a length of 1 or more and an X, Seed and Prev that
  // EmaAllInRange took.
  [[gnu::always_inline]] Currency Plain(Currency X, Currency Seed, Currency Prev) const {
    return IndicatorPrimitivesDetail::EmaStepPlain(A_, B_, X, Seed, Prev);
  }
  bool Off() const { return N_ == 0; }
  // Whether the length allows OnInRange and Plain.
  bool PlainOk() const { return N_ >= 1; }

 private:
  int N_ = 0;
  int64_t A_ = 0, B_ = Currency::Scale;  // alpha x 10,000 and its complement
};

// CalcEma(N, X, Seed, Prev) for the lines whose values are never below 0
// (prices, magnitudes of moves, RSI values and their averages): where X,
// Seed and Prev all lie within [0, EmaRangeTop] the step's products and sum
// can neither leave 64 bits nor fall below 0, so it is taken without their
// tests (the same sum, rounded alike); anything else goes CalcEma's way.
[[gnu::always_inline]] inline Currency CalcEmaNonNeg(int N, Currency X, Currency Seed, Currency Prev) {
  namespace detail = IndicatorPrimitivesDetail;
  if (unsigned(N) - 1 < unsigned(detail::EmaAlphaTableLen - 1) && detail::EmaAllInRange(X, Seed, Prev)) [[likely]] {
    const int64_t a = detail::EmaAlphaTable[size_t(N)];
    return detail::EmaStepPlain(a, Currency::Scale - a, X, Seed, Prev);
  }
  return CalcEma(N, X, Seed, Prev);
}

// A / B to four decimals; Dflt when B is 0.
[[gnu::always_inline]] inline Currency Div4(Currency A, Currency B, Currency Dflt = Currency()) {
  if (B.Raw() == 0) return Dflt;
  return MoneyQuot(A, B);
}

// 100 x A and -100 x A as money's product with Currency(100) and
// Currency(-100) gives them: a whole factor multiplies exactly, so the
// product needs no rounding (and throws where that one does).
inline Currency Hundredfold(Currency A) { return A * int64_t{100}; }
inline Currency MinusHundredfold(Currency A) { return A * int64_t{-100}; }

inline Currency AbsCurr(Currency A) { return A < Currency() ? -A : A; }
inline Currency MaxCurr(Currency A, Currency B) { return A < B ? B : A; }
inline Currency MinCurr(Currency A, Currency B) { return B < A ? B : A; }

// The sums of a window's rises Up and falls Down (both 0 or above, kept in
// 128 bits) as money; a sum beyond money's range throws, as adding the money
// one step at a time would have. The throw is money's own, out of line, so
// that the two tests inline where the RSI lines take them every bar.
[[gnu::always_inline]] inline void WindowRiseFall(__int128 Up, __int128 Down, Currency& U, Currency& D) {
  if (Up != static_cast<int64_t>(Up) || Down != static_cast<int64_t>(Down)) [[unlikely]]
    Currency::ThrowOverflow();
  U = Currency::FromRaw(static_cast<int64_t>(Up));
  D = Currency::FromRaw(static_cast<int64_t>(Down));
}

// The rises and the falls of Count changes (Change(k), k = 0..Count-1,
// raw money) into U and D, added without a branch in 128 bits: each sum only
// grows, so it leaves money's range exactly when adding the money one step
// at a time would have thrown.
template <class TChange>
void RiseFallSums(int64_t Count, TChange Change, Currency& U, Currency& D) {
  __int128 up = 0, down = 0;
  for (int64_t k = 0; k < Count; ++k) {
    const int64_t x = Change(k);
    up += x > 0 ? x : 0;
    down -= x < 0 ? __int128{x} : 0;
  }
  WindowRiseFall(up, down, U, D);
}

// The true range of bar B after a close of PrevEd. Always inlined: the
// steps that take it run on every bar.
[[gnu::always_inline]] inline Currency TrueRange(const TData& B, Currency PrevEd) {
  return MaxCurr(B.Hi - B.Lo, MaxCurr(PrevEd - B.Lo, B.Hi - PrevEd));
}

// The RSI of gains U and losses D: 100 x U / (U + D) to four decimals; P (the
// previous bar's value of the result) when U + D is 0.
[[gnu::always_inline]] inline Currency RsiOf(Currency U, Currency D, Currency P) {
  return Div4(Hundredfold(U), U + D, P);
}

// CalcAdj750(Base, Level, Value): Value + (Level - Base) x Value / 750 as one
// quotient, Value x 750 + (Level - Base) x Value over 750, rounded to four
// decimals. Where the numerator fits 64 bits (prices and oscillator levels
// always do) it is formed and rounded here, the divisor a constant (a
// multiplication); the rest goes to the routine's 128-bit way. Both round
// alike. The oscillators take a dozen of these a bar.
[[gnu::always_inline]] inline Currency Adj750(int Base, Currency Level, Currency Value) {
  constexpr int64_t den = 750 * Currency::Scale;
  int64_t lift = 0, change = 0, whole = 0, num = 0;
  if (!__builtin_sub_overflow(Level.Raw(), int64_t{Base} * Currency::Scale, &lift) &&
      !__builtin_mul_overflow(lift, Value.Raw(), &change) && !__builtin_mul_overflow(Value.Raw(), den, &whole) &&
      !__builtin_add_overflow(whole, change, &num)) [[likely]]
    return Currency::FromRaw(Currency::DivRoundEven64(num, den));
  return CalcAdj750(Base, Level, Value);
}

// The price read-out of oscillator value V near the base price B: B + (V - M)
// x B / 750, M the oscillator's middle level (50 on a 0..100 scale).
inline Currency ProjBase(Currency B, Currency V, int M) { return Adj750(M, V, B); }

// One step of the average of a bar value over N bars by averaging mode:
// 0 the simple average of AveValue code Kind over the N bars ending at I,
// 1 exponential, 2 smoothed (X the new value, Seed taking the place of a
// previous value Prev of 0). Any other mode computes nothing: false, and Out
// is left as it was.
[[gnu::always_inline]] inline bool AveByMode(const TIndicatorContext& C, int Mode, int N, int I, int Kind, Currency X,
                                             Currency Seed, Currency Prev, Currency& Out) {
  switch (Mode) {
    case 0:
      Out = AveSimple(C, N, I, Kind, 0);
      return true;
    case 1:
      Out = CalcEma(N, X, Seed, Prev);
      return true;
    case 2:
      Out = CalcSmma(N, X, Seed, Prev);
      return true;
    default:
      return false;
  }
}

// The same for an average that has no bar-value code: mode 0 is then the
// caller's ring average (Simple).
inline bool EmaOrSmma(int Mode, int N, Currency X, Currency Seed, Currency Prev, Currency& Out) {
  if (Mode == 1) {
    Out = CalcEma(N, X, Seed, Prev);
    return true;
  }
  if (Mode == 2) {
    Out = CalcSmma(N, X, Seed, Prev);
    return true;
  }
  return false;
}
