#pragma once
// The money type: a signed 64-bit integer holding the value times 10,000.
//
// Prices, amounts, indicator values and ratios all use it. A floating-point
// result becomes money by rounding value x 10,000 to the nearest integer with
// an exact half going to the even neighbour; products and quotients of two
// money values round the same way at the fourth decimal.

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <stdexcept>

class Currency {
 public:
  static constexpr int64_t Scale = 10000;

  constexpr Currency() = default;
  // Whole numbers convert exactly.
  constexpr Currency(int v) : Raw_(static_cast<int64_t>(v) * Scale) {}
  // Throws std::overflow_error outside the money range.
  constexpr Currency(long long v) : Raw_(CheckedScale(v)) {}
  constexpr Currency(long v) : Raw_(CheckedScale(v)) {}
  // Floating values round to four decimals, ties to even. Throws
  // std::overflow_error outside the money range.
  Currency(double v) : Raw_(FromDoubleRaw(v)) {}

  static constexpr Currency FromRaw(int64_t raw) {
    Currency c;
    c.Raw_ = raw;
    return c;
  }
  static Currency FromDouble(double v) { return Currency(v); }
  // An extended-precision result rounded to four decimals, ties to even.
  // Throws std::overflow_error outside the money range (also for NaN).
  static Currency FromFloat(long double v) {
    // Rounded first: near 2^63 a long double still holds halves. rint rounds
    // exactly as nearbyint (the current mode, ties to even by default) and
    // differs only in raising the inexact flag, which nothing here reads; it
    // skips the save and restore of the floating environment that makes
    // nearbyintl several times slower in the volume steps.
    const long double scaled = std::rint(v * static_cast<long double>(Scale));
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0L || scaled < -9223372036854775808.0L) ThrowOverflow();
    return FromRaw(static_cast<int64_t>(scaled));
  }

  constexpr int64_t Raw() const { return Raw_; }
  constexpr double ToDouble() const { return static_cast<double>(Raw_) / Scale; }
  constexpr long double ToLongDouble() const { return static_cast<long double>(Raw_) / Scale; }
  explicit constexpr operator double() const { return ToDouble(); }
  // Whole part, truncated towards zero.
  constexpr int64_t Trunc() const { return Raw_ / Scale; }

  // Sums and differences that leave the money range throw
  // std::overflow_error instead of wrapping.
  constexpr Currency operator-() const { return FromRaw(Checked(0, Raw_, false)); }
  constexpr Currency operator+(Currency o) const { return FromRaw(Checked(Raw_, o.Raw_, true)); }
  constexpr Currency operator-(Currency o) const { return FromRaw(Checked(Raw_, o.Raw_, false)); }
  // A product or dividend that fits 64 bits (every price and amount does) is
  // rounded in 64-bit arithmetic, the rest in 128 bits; both round alike.
  Currency operator*(Currency o) const {
    int64_t p = 0;
    if (!__builtin_mul_overflow(Raw_, o.Raw_, &p)) return FromRaw(DivScaleRoundEven(p));
    return FromRaw(DivRoundEvenWide(static_cast<__int128>(Raw_) * o.Raw_, Scale));
  }
  // Division by zero throws std::domain_error, as the arithmetic error of the
  // money type; the library's safe divisions catch it or test first.
  Currency operator/(Currency o) const {
    if (o.Raw_ == 0) throw std::domain_error("Division by zero");
    int64_t n = 0;
    if (!__builtin_mul_overflow(Raw_, Scale, &n)) return FromRaw(DivRoundEven64(n, o.Raw_));
    return FromRaw(DivRoundEvenWide(static_cast<__int128>(Raw_) * Scale, o.Raw_));
  }
  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  Currency& operator*=(Currency o) { return *this = *this * o; }
  Currency& operator/=(Currency o) { return *this = *this / o; }

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool operator==(const Currency&) const = default;

  static constexpr Currency Max() { return FromRaw(std::numeric_limits<int64_t>::max()); }
  static constexpr Currency Min() { return FromRaw(std::numeric_limits<int64_t>::min()); }

  // The money type's overflow: std::overflow_error. Out of line and cold, so
  // that the checked sums, differences and products stay a test and a
  // branch where they are inlined, and are inlined everywhere.
  [[noreturn, gnu::noinline, gnu::cold]] static void ThrowOverflow() { throw std::overflow_error("Currency overflow"); }

  // Rounds a 128-bit quotient num/den to the nearest integer, ties to even.
  // Throws std::overflow_error when the result leaves 64 bits.
  // Inlined, so that a caller's constant divisor becomes a multiplication.
  [[gnu::always_inline]] static int64_t DivRoundEven(__int128 num, __int128 den) {
    if (num == static_cast<int64_t>(num) && den == static_cast<int64_t>(den))
      return DivRoundEven64(static_cast<int64_t>(num), static_cast<int64_t>(den));
    return DivRoundEvenWide(num, den);
  }
  // The same rounding of a quotient of two 64-bit values, in 64-bit
  // arithmetic. Throws std::overflow_error when the result leaves 64 bits
  // (only INT64_MIN / -1 does). Nearly every divisor is above 0 (a price, a
  // sum of magnitudes, a count): that case takes the signed form below,
  // the rest the magnitudes'.
  [[gnu::always_inline]] static int64_t DivRoundEven64(int64_t num, int64_t den) {
    if (den > 0) [[likely]]
      return DivRoundEvenPos(num, den);
    return DivRoundEvenMagnitudes(num, den);
  }
  // num / den rounded to the nearest integer, ties to even, for a divisor
  // den > 0 and any num: the result always fits (den is not -1), so the
  // hardware's signed quotient is taken as it is. It truncates towards 0;
  // one less where the remainder is below 0 (the remainder then den more)
  // is the floor, whose remainder lies in [0, den). The floor goes one up
  // where twice that remainder plus the floor's low bit is above den:
  // twice a remainder above half of den, or an exact half on an odd floor.
  // 2r + 1 stays below 2^64, as r < den < 2^63.
  [[gnu::always_inline]] static constexpr int64_t DivRoundEvenPos(int64_t num, int64_t den) {
    const int64_t q = num / den, r = num % den;
    const auto below = static_cast<uint64_t>(r >> 63);  // all ones for a remainder below 0
    const uint64_t floor = static_cast<uint64_t>(q) + below;
    const uint64_t rest = static_cast<uint64_t>(r) + (static_cast<uint64_t>(den) & below);
    return static_cast<int64_t>(floor + static_cast<uint64_t>(2 * rest + (floor & 1) > static_cast<uint64_t>(den)));
  }
  // DivRoundEven64 for any divisor other than 0: the magnitudes are divided
  // unsigned (|INT64_MIN| fits there), rounded as above and given the
  // quotient's sign. Out of line: the divisors it is left for are rare.
  [[gnu::noinline]] static int64_t DivRoundEvenMagnitudes(int64_t num, int64_t den) {
    const bool negative = (num < 0) != (den < 0);
    const uint64_t n = num < 0 ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    const uint64_t d = den < 0 ? 0 - static_cast<uint64_t>(den) : static_cast<uint64_t>(den);
    uint64_t q = n / d;
    const uint64_t r = n % d;
    // 2r + 1 < 2^64, as r < d <= 2^63.
    q += static_cast<uint64_t>(2 * r + (q & 1) > d);
    if (negative) {
      if (q > uint64_t{1} << 63) ThrowOverflow();
      return static_cast<int64_t>(0 - q);
    }
    if (q > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) ThrowOverflow();
    return static_cast<int64_t>(q);
  }
  // A 64-bit product of two raw values back to four decimals: the rounding
  // of DivRoundEven64(p, Scale), which can never leave 64 bits. Every product
  // and exponential step rounds here (a bar's indicators some hundreds of
  // times), often one after another, so it is kept short: the magnitude
  // plus a half is divided once, unsigned (a multiplication), which rounds
  // a half up; an exact half that lands on an odd quotient goes back one
  // to the even neighbour; the sign comes back by a negation without a
  // branch. |p| + Scale / 2 never leaves 64 unsigned bits.
  static constexpr int64_t DivScaleRoundEven(int64_t p) {
    const auto sign = static_cast<uint64_t>(p >> 63);  // all ones for a negative p
    const uint64_t magnitude = (static_cast<uint64_t>(p) ^ sign) - sign;
    const uint64_t halfUp = magnitude + uint64_t{Scale / 2};
    const uint64_t q = halfUp / uint64_t{Scale};
    const uint64_t tie = uint64_t(halfUp - q * uint64_t{Scale} == 0) & q;
    return static_cast<int64_t>(((q - tie) ^ sign) - sign);
  }
  // The rounding in 128-bit arithmetic, for quotients whose operands may
  // leave 64 bits.
  [[gnu::noinline]] static int64_t DivRoundEvenWide(__int128 num, __int128 den) {
    if (den < 0) {
      num = -num;
      den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r != 0) {
      __int128 twice = (r < 0 ? -r : r) * 2;
      if (twice > den || (twice == den && (q % 2 != 0))) q += (num < 0) ? -1 : 1;
    }
    if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min()) ThrowOverflow();
    return static_cast<int64_t>(q);
  }

 private:
  static constexpr int64_t CheckedScale(int64_t v) {
    int64_t r = 0;
    if (__builtin_mul_overflow(v, Scale, &r)) ThrowOverflow();
    return r;
  }
  static constexpr int64_t Checked(int64_t a, int64_t b, bool add) {
    int64_t r = 0;
    if (add ? __builtin_add_overflow(a, b, &r) : __builtin_sub_overflow(a, b, &r)) ThrowOverflow();
    return r;
  }
  static int64_t FromDoubleRaw(double v) {
    const double scaled = v * static_cast<double>(Scale);
    // 2^63 is the first value that no longer fits.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0) ThrowOverflow();
    return static_cast<int64_t>(std::rint(scaled));  // default mode: ties to even; as nearbyint, see FromFloat
  }

  int64_t Raw_ = 0;
};

// Whole multiples are exact; a product outside the money range throws
// std::overflow_error.
inline Currency operator*(Currency a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a.Raw(), b, &r)) Currency::ThrowOverflow();
  return Currency::FromRaw(r);
}
inline Currency operator*(int64_t a, Currency b) { return b * a; }
inline Currency operator*(Currency a, long long b) { return a * static_cast<int64_t>(b); }
inline Currency operator*(long long a, Currency b) { return b * static_cast<int64_t>(a); }
inline Currency operator*(Currency a, int b) { return a * static_cast<int64_t>(b); }
inline Currency operator*(int a, Currency b) { return b * static_cast<int64_t>(a); }
