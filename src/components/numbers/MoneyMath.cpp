/*
 * Works on money as whole raw units of 1/10000, so a division ends in one explicit rounding to an
 * integer, with exact halves going to the even neighbour. Results that may outgrow their type are
 * computed in 128 bits and pass a range check before they are narrowed. The money divisions that
 * answer a default catch the arithmetic exceptions and beep, while the integer routines and most
 * of the statistics let them reach the caller. The statistics differ in where they round: some
 * round their running sums to money at each step, others keep exact integers or long double until
 * the end, and changing that changes the last decimals of the results.
 */
#include "components/numbers/MoneyMath.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "components/LibDebug.h"
#include "components/WidgetLink.h"
#include "components/Windows.h"
#include "components/numbers/NumberFormat.h"

namespace {

constexpr int64_t Scale = Currency::Scale;

// num / den rounded to the nearest integer, ties to even, in 128 bits.
__int128 RoundDiv(__int128 num, __int128 den) {
  // A positive divisor lets the tie test below compare magnitudes directly.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  __int128 q = num / den;
  const __int128 r = num % den;
  if (r != 0) {
    const __int128 twice = (r < 0 ? -r : r) * 2;
    // The step takes its sign from num because q has lost it when the quotient truncates to 0: -3
    // / 4 gives q = 0 and r = -3, and 6 > 4 moves it to -1. On a tie only an odd q moves, so 5 / 2
    // stays 2 and 7 / 2 goes from 3 to 4.
    if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
  }
  return q;
}

// Narrows only after the check, since a plain cast would silently drop the high bits.
int ToInt32(__int128 v) {
  if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
    throw std::range_error("Range check error");
  return static_cast<int>(v);
}

Currency MoneyOf(__int128 raw) {
  if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
    throw std::overflow_error("Currency overflow");
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

[[noreturn]] void InvalidOp() { throw std::domain_error("Invalid floating point operation"); }

// The platform's short beep; from a worker thread it is passed to the main
// thread, which owns the display connection.
void ShortBeep() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!HasGui()) return;
  // A worker only queues the beep and goes on at once; the main thread plays it when its event
  // loop gets to it.
  if (QThread::currentThread() == app->thread())
    WidgetLink().Beep();
  else
    QMetaObject::invokeMethod(
        app, [] { WidgetLink().Beep(); }, Qt::QueuedConnection);
}

}  // namespace

// --- divisions ---------------------------------------------------------

Currency DivCurr(int a, int b) {
  if (b == 0) return Currency();
  // A whole number times the scale fits 64 bits, and so does the quotient.
  return Currency::FromRaw(Currency::DivRoundEven64(int64_t(a) * Scale, b));
}

int DivInt(int a, int b) {
  if (b == 0) return 0;
  if (b == -1 && a == std::numeric_limits<int>::min())
    throw std::range_error("Range check error");  // MinInt div -1 does not fit
  return a / b;
}

// Both raw values carry the same scale, which cancels, so dividing them gives the plain quotient:
// 7.5 / 3 is 75000 / 30000, a tie that rounds to 2.
int DivRound(Currency num, Currency den) {
  if (den.Raw() == 0) return 0;
  // Raw values divide in 64 bits; only MinInt64 div -1 leaves them, and that
  // quotient leaves 32 bits too.
  if (den.Raw() == -1 && num.Raw() == std::numeric_limits<int64_t>::min()) throw std::range_error("Range check error");
  return ToInt32(Currency::DivRoundEven64(num.Raw(), den.Raw()));
}

Currency DivCurrDef(double num, double den, double dflt) {
  if (den == 0) return Currency(dflt);
  try {
    // Widening before the division avoids a first rounding to double where long double is the
    // wider type.
    return Currency::FromFloat(static_cast<long double>(num) / den);
  } catch (const std::exception&) {
    ShortBeep();
    return Currency(dflt);
  }
}

// Takes over from the inline DivCurrDef when the dividend times the scale overflows 64 bits. The
// zero test is repeated because this function can also be called directly.
Currency DivCurrDefWide(Currency num, Currency den, Currency dflt) {
  if (den.Raw() == 0) return dflt;
  try {
    // The money type's rounding of the same quotient: in 64 bits where the
    // scaled dividend fits (it throws the same overflow beyond).
    return Currency::FromRaw(Currency::DivRoundEven(static_cast<__int128>(num.Raw()) * Scale, den.Raw()));
  } catch (const std::exception&) {
    ShortBeep();
    return dflt;
  }
}

Currency DivCurrDbl(double num, int den) {
  if (den == 0) return Currency();
  try {
    return Currency::FromFloat(static_cast<long double>(num) / den);
  } catch (const std::exception&) {
    ShortBeep();
    return Currency();
  }
}

void DivModU(uint32_t a, uint32_t b, uint32_t& q, uint32_t& r) {
  if (b == 0) throw std::domain_error("Division by zero");
  q = a / b;
  r = a % b;
}

int MsToMin(uint32_t ms) { return static_cast<int>(RoundDiv(ms, 60000)); }

// NaN fails the comparison too and gives 0.
long double Sqrt_(long double x) { return x > 0 ? std::sqrt(x) : 0; }

// --- small helpers -----------------------------------------------------

void IncCurr(Currency& x, Currency y) { x += y; }
void DecCurr(Currency& x, Currency y) { x -= y; }
void IncDbl(double& x, double y) { x += y; }

QVariant IfThenVar(bool cond, const QVariant& a, const QVariant& b) { return cond ? a : b; }

int IfThenVarInt(bool cond, const QVariant& a, const QVariant& b) {
  const QVariant& v = cond ? a : b;
  // Money travels in variants too (typed edits, grid cells): rounded as
  // a fraction is, to the even neighbour.
  if (v.metaType() == QMetaType::fromType<Currency>()) return ToInt32(RoundDiv(v.value<Currency>().Raw(), Scale));
  double d = 0;
  int i = 0;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      d = v.toDouble();
      break;
    case QMetaType::QString:
      // Whole numbers are tried first. A text such as "3000000000" fails here but parses as a
      // float, so it ends in the range error below and not in 0.
      if (TryStrToInt(v.toString(), i)) return i;
      if (!TryStrToFloat(v.toString(), d)) return 0;
      break;
    default: {
      bool ok = false;
      const qlonglong n = v.toLongLong(&ok);
      return ok ? ToInt32(n) : 0;
    }
  }
  // NaN would pass both comparisons below, and casting it to int is undefined.
  if (!std::isfinite(d)) throw std::range_error("Range check error");
  // Rounds halves to even under the default floating-point rounding mode: 2.5 gives 2 and 3.5
  // gives 4.
  const double r = std::nearbyint(d);
  if (r > std::numeric_limits<int>::max() || r < std::numeric_limits<int>::min())
    throw std::range_error("Range check error");
  return static_cast<int>(r);
}

Currency IfThenCurr(bool cond, Currency a, Currency b) { return cond ? a : b; }
int ChooseInt(bool cond, int a, int b) { return cond ? a : b; }
void SwapChar(QChar& a, QChar& b) { std::swap(a, b); }
void SwapDbl(double& a, double& b) { std::swap(a, b); }

void SwapInt(int& a, int& b, bool order) {
  if (!order || a > b) std::swap(a, b);
}

void SwapCurr(Currency& a, Currency& b, bool order) {
  if (!order || a > b) std::swap(a, b);
}

Currency EnsureRangeCurr(Currency value, Currency min, Currency max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// --- rounding ----------------------------------------------------------

long double Round_(long double x, int digits) {
  if (digits < 0) {
    LibDebugMsg(QStringLiteral("Round_"));
    return 0;
  }
  const long double p = std::pow(10.0L, digits);
  return (x >= 0 ? std::trunc(x * p + 0.5L) : std::trunc(x * p - 0.5L)) / p;
}

// A positive exp clears integer digits: with exp 2, 1234 / 100 truncates to 12 and gives 1200. A
// negative exp keeps that many decimals.
long double TruncToPow10(long double x, int exp) {
  const long double p = std::pow(10.0L, exp);
  return std::trunc(x / p) * p;
}

int RoundCurrMode(int mode, Currency v) {
  const int64_t raw = v.Raw();
  __int128 q = raw / Scale;  // truncated
  // The remainder has the sign of v, which the cases below rely on. For -1.5, q is -1 and frac is
  // -5000: modes 0 and 2 leave -1, the default goes to -2.
  const int64_t frac = raw % Scale;
  switch (mode) {
    case 0:
      break;
    case 2:
      if (frac > 0) ++q;
      break;
    default:
      // Half away from zero on the exact four-decimal value.
      if (frac >= Scale / 2)
        ++q;
      else if (frac <= -Scale / 2)
        --q;
  }
  return ToInt32(q);
}

// --- statistics --------------------------------------------------------

Currency StdDevCurr(std::span<const Currency> values) {
  // Must come before the mean, which divides by the count.
  if (values.empty()) InvalidOp();
  const auto n = static_cast<int64_t>(values.size());
  Currency sum;
  for (Currency v : values) sum += v;
  const Currency mean = Currency::FromRaw(Currency::DivRoundEven(sum.Raw(), n));
  Currency squares;
  for (Currency v : values) {
    const Currency d = v - mean;
    // The sum holds four decimals, so very small deviations vanish: 0.001 squares to 0.000001 and
    // adds nothing.
    squares += d * d;
  }
  return Currency::FromFloat(std::sqrt(squares.ToLongDouble() / n));
}

Currency RegSlopeCurr(std::span<const Currency> values) {
  if (values.empty()) return Currency();
  // With one point den below would be 0; from two points on it is positive.
  if (values.size() == 1) InvalidOp();
  // x runs 1..n and is whole, so every product is exact: the sums are kept
  // in raw units, wide enough not to overflow.
  const auto n = static_cast<__int128>(values.size());
  __int128 sy = 0, sxy = 0;
  __int128 x = 0;
  for (Currency v : values) {
    ++x;
    sy += v.Raw();
    sxy += x * v.Raw();
  }
  const __int128 sx = n * (n + 1) / 2;
  const __int128 sxx = n * (n + 1) * (2 * n + 1) / 6;
  // For 1, 2, 4 in raw units sy = 70000 and sxy = 170000, with sx = 6 and sxx = 14. Then num =
  // 510000 - 420000 = 90000 and den = 42 - 36 = 6, giving 15000 raw, a slope of 1.5.
  const __int128 num = n * sxy - sx * sy;  // raw units
  const __int128 den = n * sxx - sx * sx;  // whole
  return MoneyOf(RoundDiv(num, den));
}

Currency CorrelDbl(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size() || x.empty()) return Currency();
  const auto n = static_cast<int64_t>(x.size());
  Currency sx, sy;
  for (size_t i = 0; i < x.size(); ++i) {
    sx += Currency(x[i]);
    sy += Currency(y[i]);
  }
  // The means are rounded to four decimals before use, while the deviations below start from the
  // unrounded inputs.
  const long double mx = Currency::FromRaw(Currency::DivRoundEven(sx.Raw(), n)).ToLongDouble();
  const long double my = Currency::FromRaw(Currency::DivRoundEven(sy.Raw(), n)).ToLongDouble();
  Currency sxy, sxx, syy;
  for (size_t i = 0; i < x.size(); ++i) {
    const long double dx = x[i] - mx, dy = y[i] - my;
    sxy = Currency::FromFloat(sxy.ToLongDouble() + dx * dy);
    sxx = Currency::FromFloat(sxx.ToLongDouble() + dx * dx);
    syy = Currency::FromFloat(syy.ToLongDouble() + dy * dy);
  }
  // Tests the rounded sums, so a spread too small for four decimals counts as none and never
  // becomes a zero divisor.
  if (sxx.Raw() == 0 || syy.Raw() == 0) return Currency();
  return Currency::FromFloat(sxy.ToLongDouble() / std::sqrt(sxx.ToLongDouble() * syy.ToLongDouble()));
}

Currency EwCorrelCurr(std::span<const Currency> a, std::span<const Currency> b, Currency alpha) {
  if (a.empty() || a.size() != b.size()) return Currency();
  const long double al = alpha.ToLongDouble(), keep = 1 - al;
  // The averages start at the first pair, so a single pair has zero variance and yields 0.
  long double ma = a[0].ToLongDouble(), mb = b[0].ToLongDouble();
  long double mab = ma * mb, maa = ma * ma, mbb = mb * mb;
  for (size_t i = 1; i < a.size(); ++i) {
    const long double ai = a[i].ToLongDouble(), bi = b[i].ToLongDouble();
    ma = al * ai + keep * ma;
    mb = al * bi + keep * mb;
    mab = al * ai * bi + keep * mab;
    maa = al * ai * ai + keep * maa;
    mbb = al * bi * bi + keep * mbb;
  }
  // Variance as the mean of squares less the square of the mean. With alpha 0.5 and values 1, 3:
  // ma = 2, maa = 5, varA = 1.
  const long double varA = maa - ma * ma, varB = mbb - mb * mb;
  // Written as a negation so that NaN is turned away along with zero and negative variances.
  if (!(varA > 0 && varB > 0)) return Currency();
  return Currency::FromFloat((mab - ma * mb) / std::sqrt(varA * varB));
}

Currency ClampCurr(Currency value, Currency lo, Currency hi) {
  if (value > hi) value = hi;
  if (value < lo) value = lo;
  return value;
}

Currency EmaCurr(std::span<const Currency> values, Currency alpha) {
  if (values.empty()) return Currency();
  // Derived from alpha in money, so the two weights add up to exactly 1.
  const Currency keep = Currency(1) - alpha;
  Currency e = values[0];
  for (size_t i = 1; i < values.size(); ++i) e = alpha * values[i] + keep * e;
  return e;
}

Currency RiskOfRuin(Currency capital, Currency winRatePct, Currency avgWin, Currency avgLoss) {
  try {
    // Percent to fraction: 55 becomes 0.5500.
    const Currency p = Currency::FromRaw(Currency::DivRoundEven(winRatePct.Raw(), 100));
    // Capital in units of the average loss, rounded up.
    const int64_t units = DivCurrDef(capital, avgLoss, Currency()).Raw();
    // A capital of 100 against an average loss of 30 is 3.3333 units and counts as 4.
    int64_t n = units / Scale + (units % Scale > 0 ? 1 : 0);
    // An exponent of 0 would make any base give 100 percent.
    if (n == 0 && avgWin > Currency()) n = 1;
    if (avgWin.Raw() == 0 && avgLoss.Raw() == 0) return Currency();
    if (winRatePct <= Currency()) return Currency(100);
    // The win rate at which gains and losses cancel: a loss of 10 against a win of 20 gives
    // 0.3333. At or below it ruin counts as certain.
    const Currency breakEven = DivCurrDef(avgLoss, avgLoss + avgWin, Currency());
    if (p <= breakEven) return Currency(100);
    const long double pl = p.ToLongDouble();
    if (avgWin != avgLoss) {
      const long double r = DivCurrDef(avgWin, avgLoss, Currency()).ToLongDouble();
      Currency best(1);
      long double bestX = 0;
      // Looks for the root below 1 of p * x^(1 + r) - x + 1 - p = 0, where r is win over loss. x =
      // 1 always solves it, so the scan stops at 0.99. For p = 0.5 and r = 2 the smallest residue,
      // about 0.0008, is at x = 0.62. On equal residues the smaller x stays.
      for (int k = 1; k <= 99; ++k) {
        const long double x = Currency::FromRaw(int64_t(k) * 100).ToLongDouble();
        const Currency h = Currency::FromFloat(std::fabs(pl * std::pow(x, 1 + r) - x + 1 - pl));
        if (h < best) {
          best = h;
          bestX = x;
        }
      }
      return Currency::FromFloat(std::pow(bestX, static_cast<long double>(n)) * 100);
    }
    // With equal win and loss the root is simply (1 - p) / p. p is above 0.5 here, so q does not
    // exceed 1: p = 0.6 gives 0.6667, and 3 units give about 29.63 percent.
    const Currency q = DivCurrDef(Currency(1) - p, p, Currency());
    return Currency::FromFloat(std::pow(q.ToLongDouble(), static_cast<long double>(n)) * 100);
  } catch (const std::exception&) {
    return Currency();
  }
}
