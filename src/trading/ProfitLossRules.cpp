// The small money rules of the profit/loss calculation, on the exact
// quotients of the money type's raw values.

#include "trading/ProfitLoss.h"

#include <algorithm>

namespace {

constexpr int64_t Scale = Currency::Scale;

// Num / Den rounded to an integer, an exact half away from zero.
int64_t DivHalfAway(__int128 num, __int128 den) {
  // A negative divisor hands its sign to the numerator, since the half test below needs a positive
  // one.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const bool neg = num < 0;
  const __int128 a = neg ? -num : num;
  __int128 q = a / den;
  // Works on magnitudes so that both signs round alike: 5 / 2 leaves 1, which doubled reaches the
  // divisor and gives 3; -5 / 2 gives -3.
  if ((a % den) * 2 >= den) ++q;
  return static_cast<int64_t>(neg ? -q : q);
}

// Num / Den rounded towards plus infinity.
int64_t DivCeil(__int128 num, __int128 den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  __int128 q = num / den;
  // Integer division already cuts a negative quotient upwards, so only a positive remainder steps
  // up: 7 / 2 gives 4, -7 / 2 gives -3.
  if (num % den != 0 && num > 0) ++q;
  return static_cast<int64_t>(q);
}

int64_t Pow10(int n) {
  int64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

}  // namespace

int TrKind(QChar tr) {
  const char16_t c = tr.unicode();
  if (c >= u'1' && c <= u'8') return c - u'1' + 1;
  if (c >= u'A' && c <= u'F') return c - u'A' + 9;
  return 0;
}

Currency UnitPrice(int su, bool ceil, Currency amount) {
  if (su == 0) return {};
  if (ceil) return Currency::FromRaw(DivCeil(amount.Raw(), static_cast<__int128>(su) * Scale) * Scale);
  return Currency::FromRaw(DivHalfAway(amount.Raw(), su));
}

Currency PartCost(int decimals, bool ceil, int held, int sold, Currency pool) {
  if (held == 0) return {};
  // Taken whole and unrounded, so that subtracting it leaves a pool of zero.
  if (sold == held) return pool;
  if (ceil) {
    // Held 3, Sold 2, Pool 1000: 333.33 goes up to 334 and the part is 668, where the branch below
    // gives 667 at 0 decimals.
    const int64_t unit = DivCeil(pool.Raw(), static_cast<__int128>(held) * Scale);
    return Currency(static_cast<long long>(unit) * sold);
  }
  // Step is the raw size of the last decimal kept: 100 for two decimals, 10000 for none.
  const int64_t step = Pow10(4 - std::clamp(decimals, 0, 4));
  const __int128 num = static_cast<__int128>(pool.Raw()) * sold;
  return Currency::FromRaw(DivHalfAway(num, static_cast<__int128>(held) * step) * step);
}

Currency PLRatio(Currency base, Currency value) {
  if (base == Currency()) return {};
  return Currency::FromRaw(
      Currency::DivRoundEven(static_cast<__int128>(value.Raw()) * 100 * Scale, static_cast<__int128>(base.Raw())));
}

QString PLRatioText(Currency base, Currency value, const QString& blank) {
  const int64_t hundredths = DivHalfAway(PLRatio(base, value).Raw(), 100);
  if (hundredths == 0) return blank;
  // The sign is printed apart because -50 / 100 is 0 and -0.50 would lose its minus.
  const int64_t a = hundredths < 0 ? -hundredths : hundredths;
  return QStringLiteral("%1%2.%3 %")
      .arg(hundredths < 0 ? QStringLiteral("-") : QString())
      .arg(a / 100)
      .arg(a % 100, 2, 10, QLatin1Char('0'));
}

Currency TaxOf(Currency profit, Currency ratePercent) {
  const __int128 num = static_cast<__int128>(profit.Raw()) * ratePercent.Raw();
  // Both factors are scaled and the rate is in percent: 1000 at 20.315 gives 203.15, cut to 203.
  const __int128 den = static_cast<__int128>(Scale) * Scale * 100;
  return Currency(static_cast<long long>(num / den));  // truncated towards zero
}

QString PLStopMessage(const TPLResult& r) {
  switch (r.Stop) {
    case TPLStop::MissingAccount:
      return QStringLiteral("口座[%1]の登録がありません\r\n\r\n口座マスタへ登録して下さい").arg(r.StopKz);
    case TPLStop::ZeroRate:
      return QStringLiteral("口座[%1：%2]の評価レートが「０」です\r\n\r\n口座を選んで評価レートを入力して下さい")
          .arg(r.StopKz, r.StopNam);
    case TPLStop::None:
      break;
  }
  return {};
}
