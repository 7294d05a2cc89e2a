#pragma once
// Money divided by a whole number, the division the averages make for every
// bar (a sum by its count, a price mix by 2, 3 or 4): the quotient money's
// own division gives (A / Currency(D): four decimals, an exact half to the
// even neighbour), in 64-bit arithmetic. Money's division forms the 128-bit
// A x 10,000 / (D x 10,000); the two have the same value and so the same
// rounding.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Currency.h"

// A / D for a whole D > 0: money's rounded quotient of the raw value by D,
// in the signed form for a divisor above 0 (without a branch).
inline Currency DivWhole(Currency A, int64_t D) { return Currency::FromRaw(Currency::DivRoundEvenPos(A.Raw(), D)); }

// A product of two raw money values at or above 0 (eight decimals, below
// 2^64 - 5,000) to money's four, an exact half to the even neighbour, as
// money's product rounds it: the product plus a half divided once rounds a
// half up; an exact half (nothing left over) that lands on an odd quotient
// goes back one to the even one.
[[gnu::always_inline]] inline uint64_t RoundProductEven(uint64_t AProduct) {
  constexpr auto scale = uint64_t(Currency::Scale);
  const uint64_t t = AProduct + scale / 2;
  const uint64_t q = t / scale;
  return q - (uint64_t(t - q * scale == 0) & q);
}

// A whole divisor D > 0 that many divisions share (a window's length for a
// whole pass), with its reciprocal M = floor((2^64 - 1) / D) taken once: a
// quotient is then a multiplication and at most one correction instead of
// a hardware division, the slowest step of an average. For every n below
// 2^64, n x M / 2^64 lies in (n / D - 1, n / D] (M x D is above 2^64 - 1 - D),
// so the high half of n x M is floor(n / D) or one less, and a remainder of
// D or more tells the second case.
struct TWholeDivisor {
  uint64_t D = 1;
  uint64_t M = ~uint64_t{0};

  TWholeDivisor() = default;
  explicit TWholeDivisor(int64_t AD) : D(uint64_t(AD)), M(~uint64_t{0} / uint64_t(AD)) {}
  // D with its reciprocal already taken.
  constexpr TWholeDivisor(int64_t AD, uint64_t AM) : D(uint64_t(AD)), M(AM) {}

  // floor(N / D), with the remainder in R.
  [[gnu::always_inline]] uint64_t Quot(uint64_t N, uint64_t& R) const {
    uint64_t q = uint64_t((static_cast<unsigned __int128>(N) * M) >> 64);
    uint64_t r = N - q * D;
    const bool short1 = r >= D;
    q += uint64_t(short1);
    r -= short1 ? D : 0;
    R = r;
    return q;
  }
};

// The reciprocals of the whole divisors up to SmallDivisorLimit (every
// window length a parameter allows, and the counts the families divide
// their sums by), made when the program is built: a divisor that changes
// from call to call, or that no state keeps, still divides by a
// multiplication. Entry 0 is unused.
inline constexpr int64_t SmallDivisorLimit = 512;
struct TSmallReciprocals {
  std::array<uint64_t, size_t(SmallDivisorLimit) + 1> M{};
  constexpr TSmallReciprocals() {
    for (int64_t d = 1; d <= SmallDivisorLimit; ++d) M[size_t(d)] = ~uint64_t{0} / uint64_t(d);
  }
};
inline constexpr TSmallReciprocals SmallReciprocals{};

// A divisor kept with the state of one window: the reciprocal is taken again
// only when the divisor changes (a new pass with other parameters).
struct TKeptDivisor {
  TWholeDivisor Div;
  [[gnu::always_inline]] const TWholeDivisor& Of(int64_t D) {
    if (uint64_t(D) != Div.D) [[unlikely]]
      Div = TWholeDivisor(D);
    return Div;
  }
};

// DivWhole(A, Div.D), by the reciprocal: the magnitude's quotient and
// remainder, rounded as DivWhole rounds (a remainder above half of D, or an
// exact half on an odd quotient, goes one up), and the sign given back.
[[gnu::always_inline]] inline Currency DivWhole(Currency A, const TWholeDivisor& Div) {
  const int64_t raw = A.Raw();
  const auto sign = static_cast<uint64_t>(raw >> 63);  // all ones for a negative A
  const uint64_t n = (static_cast<uint64_t>(raw) ^ sign) - sign;
  uint64_t r = 0;
  uint64_t q = Div.Quot(n, r);
  // Twice the remainder plus the quotient's low bit above D: above half of
  // D, or an exact half on an odd quotient (2r + 1 < 2^64, as D < 2^63).
  q += uint64_t(2 * r + (q & 1) > Div.D);
  return Currency::FromRaw(static_cast<int64_t>((q ^ sign) - sign));
}

// DivWhole(A, D) for a whole D > 0, by the reciprocal of the table above
// where D has one, else by the hardware's division.
[[gnu::always_inline]] inline Currency DivWholeSmall(Currency A, int64_t D) {
  if (uint64_t(D) - 1 < uint64_t(SmallDivisorLimit)) [[likely]]
    return DivWhole(A, TWholeDivisor(D, SmallReciprocals.M[size_t(D)]));
  return DivWhole(A, D);
}

// QuotRoundEven's form for a divisor below 0: rare, so out of line, and
// the common form stays small at its many calls.
[[gnu::noinline]] inline int64_t QuotRoundEvenBelowZero(int64_t Num, int64_t Den) {
  const int64_t q = Num / Den, r = Num % Den;
  const uint64_t ar = r < 0 ? 0 - uint64_t(r) : uint64_t(r);
  const uint64_t ad = 0 - uint64_t(Den);
  const int64_t up = int64_t(2 * ar + (uint64_t(q) & 1) > ad);
  const int64_t away = (Num ^ Den) >> 63;  // -1 for a quotient below 0
  return q + ((up ^ away) - away);
}

// Money's rounded quotient Num / Den of two 64-bit values
// (Currency::DivRoundEven64: the nearest whole number, an exact half to the
// even neighbour) for a dividend other than -2^63 and a divisor other than
// 0, the case of every scaled dividend (a multiple of 10,000, which -2^63
// is not): the quotient then always fits, so the signed division is taken
// as it is, without the magnitudes and the range tests of the general form,
// and rounded one step away from 0 where the remainder is more than half
// the divisor, or exactly half on an odd quotient. A divisor above 0 (a
// price, a sum, a magnitude: nearly every one) needs no sign of its own.
[[gnu::always_inline]] inline int64_t QuotRoundEven(int64_t Num, int64_t Den) {
  if (Den > 0) [[likely]]
    return Currency::DivRoundEvenPos(Num, Den);
  return QuotRoundEvenBelowZero(Num, Den);
}
