#include "datastore/chartshared/BarMath.h"

#include <QStringList>
#include <limits>
#include <stdexcept>

#include "components/numbers/NumberFormat.h"
#include "components/text/CsvFields.h"

namespace {

using Int128 = __int128;
using UInt128 = unsigned __int128;
constexpr int64_t Scale = Currency::Scale;

Int128 Abs(Int128 v) { return v < 0 ? -v : v; }

// Hi:Lo / D with Hi < D, so that the quotient fits 64 bits: one hardware
// division where there is one, instead of the library's two 128-bit calls
// (quotient and remainder) of the general path.
void Divide128By64(uint64_t Hi, uint64_t Lo, uint64_t D, uint64_t& Q, uint64_t& R) {
#if defined(__x86_64__)
  asm("divq %4" : "=a"(Q), "=d"(R) : "a"(Lo), "d"(Hi), "rm"(D));
#else
  const UInt128 n = (UInt128(Hi) << 64) | Lo;
  Q = uint64_t(n / D);
  R = uint64_t(n % D);
#endif
}

// Money Num / Den for raw numerators and denominators already in the right
// units; Dflt when Den is 0 or the quotient leaves the money range. Operands
// of 64 bits take the 64-bit rounding; a wider numerator over a denominator
// of 64 bits (a volume total times 20,000,000) has its magnitudes divided as
// 128 by 64 bits, rounded half to even as Currency rounds, and a quotient of
// 2^64 or more is out of range before rounding. Only a denominator beyond 64
// bits takes the general 128-bit division.
Currency RawQuotientDef(Int128 Num, Int128 Den, Currency Dflt) {
  if (Den == 0) return Dflt;
  if (Num == int64_t(Num) && Den == int64_t(Den)) {
    // The one quotient of two 64-bit values that leaves 64 bits.
    if (Den == -1 && Num == std::numeric_limits<int64_t>::min()) return Dflt;
    return Currency::FromRaw(Currency::DivRoundEven64(int64_t(Num), int64_t(Den)));
  }
  const bool negative = (Num < 0) != (Den < 0);
  const UInt128 n = Num < 0 ? 0 - UInt128(Num) : UInt128(Num);
  const UInt128 d = Den < 0 ? 0 - UInt128(Den) : UInt128(Den);
  if ((d >> 64) != 0) {
    try {
      return Currency::FromRaw(Currency::DivRoundEvenWide(Num, Den));
    } catch (const std::overflow_error&) {
      return Dflt;
    }
  }
  const auto d64 = uint64_t(d);
  const auto hi = uint64_t(n >> 64);
  if (hi >= d64) return Dflt;
  uint64_t q = 0, r = 0;
  Divide128By64(hi, uint64_t(n), d64, q, r);
  // The largest magnitude of each sign, checked before the rounding step so
  // that it cannot wrap.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (q > limit) return Dflt;
  q += (uint64_t(r > d64 - r) | (uint64_t(r == d64 - r) & q)) & 1;
  if (q > limit) return Dflt;
  return Currency::FromRaw(negative ? int64_t(0 - q) : int64_t(q));
}

}  // namespace

Currency GetDataAve4(Currency St, Currency Hi, Currency Lo, Currency Ed) {
  const Int128 sum = Int128(St.Raw()) + Hi.Raw() + Lo.Raw() + Ed.Raw();
  return Currency::FromRaw(Currency::DivRoundEven(sum, 4));
}

Currency GetCrossValue(Currency A0, Currency A1, Currency B0, Currency B1) {
  if ((B0 >= A0 && A1 >= B1) || (B0 <= A0 && A1 <= B1)) {
    // t = (B0 - A0) / ((A1 - A0) - (B1 - B0)), a money value (0 for parallel lines).
    const Int128 den = (Int128(A1.Raw()) - A0.Raw()) - (Int128(B1.Raw()) - B0.Raw());
    const Currency t = RawQuotientDef((Int128(B0.Raw()) - A0.Raw()) * Scale, den, Currency());
    return A0 + (A1 - A0) * t;
  }
  const Int128 sum = Int128(A0.Raw()) + A1.Raw() + B0.Raw() + B1.Raw();
  return Currency::FromRaw(Currency::DivRoundEven(sum, 4));
}

bool IsCrossUp(Currency A1, Currency A0, Currency B1, Currency B0, Currency Level) {
  if (!(A1 > B1 && B0 >= A0)) return false;
  if (Level == NoCrossLevel) return true;
  return A1 <= Level || A0 <= Level || B1 <= Level || B0 <= Level;
}

bool IsCrossDown(Currency A1, Currency A0, Currency B1, Currency B0, Currency Level) {
  if (!(B1 > A1 && A0 >= B0)) return false;
  if (Level == NoCrossLevel) return true;
  return A1 >= Level || A0 >= Level || B1 >= Level || B0 >= Level;
}

Currency GetUpDownRate(Currency Value, Currency Base) {
  // Prices keep the numerator in 64 bits (it is never -2^63, a multiple of
  // 1,000,000): the 64-bit rounding without 128-bit products.
  int64_t diff = 0, num64 = 0;
  if (!__builtin_sub_overflow(Value.Raw(), Base.Raw(), &diff) && !__builtin_mul_overflow(diff, 100 * Scale, &num64))
      [[likely]] {
    if (Base.Raw() == 0) return Currency();
    return Currency::FromRaw(Currency::DivRoundEven64(num64, Base.Raw()));
  }
  return RawQuotientDef((Int128(Value.Raw()) - Base.Raw()) * 100 * Scale, Base.Raw(), Currency());
}

Currency GetDiffRate(int Mul, bool Round2, Currency A, Currency B) {
  if (Round2) {
    A = Currency::FromRaw(Currency::DivRoundEven(A.Raw(), 100) * 100);
    B = Currency::FromRaw(Currency::DivRoundEven(B.Raw(), 100) * 100);
  }
  // (B - A) x Mul / ((|A| + |B|) / 2) = 2 x (B - A) x Mul / (|A| + |B|):
  // in 64 bits where they fit, else in 128.
  Currency rate;
  if (DiffRate64(Mul, A, B, rate)) [[likely]]
    return rate;
  const Int128 num = 2 * (Int128(B.Raw()) - A.Raw()) * Mul * Scale;
  return RawQuotientDef(num, Abs(A.Raw()) + Abs(B.Raw()), Currency());
}

Currency StrToKAmount(const QString& S) {
  int64_t factor = 0;
  if (S.contains(u'B', Qt::CaseInsensitive))
    factor = 1000000;
  else if (S.contains(u'M', Qt::CaseInsensitive))
    factor = 1000;
  else if (S.contains(u'T', Qt::CaseInsensitive))
    factor = 1000000000;
  if (factor == 0) return Currency();
  QString number = S;
  for (QChar letter : {u'B', u'M', u'T'}) number.remove(letter, Qt::CaseInsensitive);
  const Currency value = StrToCurrDef(number, Currency());
  const Int128 raw = Int128(value.Raw()) * factor;
  if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min()) return Currency();
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

QString ByteToStr(int Value) { return QString::number(Value & 0xFF); }

int StrToIntZ(const QString& S) { return StrToIntDef(S, 0); }

int GetCsvInt3(const QString& S) { return S.isEmpty() ? 0 : GetCsvInt(S, 3); }

bool PtInRectA(const QPoint& P, const QRect& R) {
  return R.left() <= P.x() && P.x() <= R.right() && R.top() <= P.y() && P.y() <= R.bottom();
}

bool IsSpecialSeries(const TChartSeriesGeometry* Series) {
  if (!Series) return false;
  static const QStringList Special = {"FHBarSrKaDk", "FLineSrAnWt", "FPointSrPF1", "FLineSrKagi",
                                      "FArrowRenko", "FArrowSinAs", "FArrowPtCan", "FArrowSedai"};
  const QString name = Series->SeriesName();
  return !name.isEmpty() && Special.contains(name, Qt::CaseInsensitive);
}

QRect GetSeriesRect(const TChartSeriesGeometry* Series) {
  if (!Series) return QRect();
  const TChartAxisGeometry* h = Series->HorizAxisGeometry();
  const TChartAxisGeometry* v = Series->VertAxisGeometry();
  if (!h) return QRect();  // a series without axes covers nothing
  int top, bottom;
  if (IsSpecialSeries(Series)) {
    const QRect plot = Series->ChartPlotRect();
    top = plot.top();
    bottom = plot.bottom();
  } else {
    if (!v) return QRect();
    top = v->IStartPos();
    bottom = v->IEndPos();
  }
  return QRect(QPoint(h->IStartPos(), top), QPoint(h->IEndPos(), bottom));
}

bool PtInSeries(const QPoint& P, const TChartSeriesGeometry* Series) {
  return Series && PtInRectA(P, GetSeriesRect(Series));
}
