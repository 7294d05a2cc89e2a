#pragma once
// Small routines shared by every chart and several windows: the mean price of
// a bar, crossings of two lines, rates of change, amounts with scale letters,
// and hit tests on chart series.

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <limits>

#include "platform/ChartGeometry.h"
#include "platform/Currency.h"

// (open + high + low + close) / 4, rounded.
Currency GetDataAve4(Currency St, Currency Hi, Currency Lo, Currency Ed);
// The same for any bar record with the fields St, Hi, Lo and Ed.
template <class TBar>
Currency GetDataAve4(const TBar& Bar) {
  return GetDataAve4(Bar.St, Bar.Hi, Bar.Lo, Bar.Ed);
}

// Line A runs from A0 (earlier bar) to A1, line B from B0 to B1. When A meets
// or crosses B between the two bars: the value where they meet; otherwise the
// mean of the four values.
Currency GetCrossValue(Currency A0, Currency A1, Currency B0, Currency B1);

// Level value that means "no level" in the crossing tests.
inline constexpr Currency NoCrossLevel = Currency(2147483647);

// A ends above B (A1 > B1) after not being above it (B0 >= A0). With a Level,
// at least one of the four values must be <= Level.
bool IsCrossUp(Currency A1, Currency A0, Currency B1, Currency B0, Currency Level = NoCrossLevel);
// B ends above A after not being above it; with a Level one value >= Level.
bool IsCrossDown(Currency A1, Currency A0, Currency B1, Currency B0, Currency Level = NoCrossLevel);

// (Value - Base) x 100 / Base; 0 when Base is 0.
Currency GetUpDownRate(Currency Value, Currency Base);
// (B - A) x Mul / ((|A| + |B|) / 2), 0 when both are 0; with Round2 A and B
// are first rounded to 2 decimals.
Currency GetDiffRate(int Mul, bool Round2, Currency A, Currency B);
// GetDiffRate(Mul, false, A, B) where the numerator 2 x (B - A) x Mul and
// the denominator |A| + |B| fit 64 bits (prices and rates of prices always
// do; the quotient then does too): true with the rate in AOut, else false
// and AOut untouched. Inline, so that callers with a constant multiplier
// (the indicator families, a few times a bar) fold it.
[[gnu::always_inline]] inline bool DiffRate64(int Mul, Currency A, Currency B, Currency& AOut) {
  const int64_t k = 2 * int64_t(Mul) * Currency::Scale;
  const auto magnitude = [](int64_t V) { return V < 0 ? 0 - uint64_t(V) : uint64_t(V); };
  int64_t diff = 0, num = 0;
  uint64_t den = 0;
  if (__builtin_sub_overflow(B.Raw(), A.Raw(), &diff) || __builtin_mul_overflow(diff, k, &num) ||
      __builtin_add_overflow(magnitude(A.Raw()), magnitude(B.Raw()), &den) ||
      den > uint64_t(std::numeric_limits<int64_t>::max())) [[unlikely]]
    return false;
  AOut = den == 0 ? Currency() : Currency::FromRaw(Currency::DivRoundEven64(num, int64_t(den)));
  return true;
}
// An amount in thousands from a text with a scale letter: "1.5B" 1,500,000,
// "2.25M" 2,250, "3T" 3,000,000,000; no letter or no number gives 0.
Currency StrToKAmount(const QString& S);

inline int IfThenInt(bool Flag, int A, int B) { return Flag ? A : B; }
// The decimal text of the low byte of Value.
QString ByteToStr(int Value);
// The integer of S; 0 when S is not an integer.
int StrToIntZ(const QString& S);
// The fourth comma field of S as an integer; 0 for an empty S.
int GetCsvInt3(const QString& S);

// Edges included.
bool PtInRectA(const QPoint& P, const QRect& R);
// The series drawn beside the time axis (price-band volume, inverse watch,
// point and figure, kagi, renko, new-price, parent and generation bars).
bool IsSpecialSeries(const TChartSeriesGeometry* Series);
// The pixel area of a series: its horizontal axis across, its vertical axis
// (for a special series the chart's plot area) down. Empty for no series.
QRect GetSeriesRect(const TChartSeriesGeometry* Series);
bool PtInSeries(const QPoint& P, const TChartSeriesGeometry* Series);
