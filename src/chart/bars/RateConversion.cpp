/*
 * Turns the prices and volume of a bar from yen to dollars or back. A code's market class picks
 * the direction, ReadRateDays lists the rates by day, RateOfDay finds the one for a bar with a
 * binary search, and ConvertBar applies it. The search is right only on an ascending list, so the
 * dataset's index order matters.
 */
#include "chart/bars/RateConversion.h"

#include <algorithm>
#include <cmath>

#include "datastore/files/PriceFile.h"
#include "datastore/market/MarketClass.h"
#include "platform/ClientDataSet.h"

namespace {

// Money rounded to Digits (0..4) decimals, an exact half to the even side.
Currency RoundRateDigits(Currency v, int digits) {
  int64_t unit = 1;
  for (int i = digits; i < 4; ++i) unit *= 10;
  const int64_t raw = v.Raw();
  // With 2 digits the unit is 100: raw 12350 gives q 123 and r 50, an exact half on an odd q, so
  // it becomes 124 (1.24), while raw 12450 stays at 124.
  int64_t q = raw / unit;
  const int64_t r = raw % unit;
  const int64_t twice = 2 * (r < 0 ? -r : r);
  if (twice > unit || (twice == unit && (q % 2) != 0)) q += raw < 0 ? -1 : 1;
  return Currency::FromRaw(q * unit);
}

}  // namespace

QString RateSeriesCode() { return QStringLiteral("USDJPY=X"); }

int PricedIn(const QString& code) {
  switch (GetSijoKbn(code, false, -1, -1)) {
    case 1:
    case 4:
    case 11:
      return 1;
    case 8:
    case 12:
      return 2;
    default:
      return 0;
  }
}

TRateDays ReadRateDays(TClientDataSet& cds) {
  TRateDays rates;
  rates.reserve(size_t(cds.RecordCount()));
  const TField* dt = PriceField(cds, TPriceField::Dt);
  const TField* ed = PriceField(cds, TPriceField::Ed);
  for (cds.First(); !cds.Eof(); cds.Next()) rates.push_back({std::floor(dt->AsDateTime()), ed->AsCurrency()});
  return rates;
}

bool RateOfDay(const TRateDays& rates, TDateTime dt, Currency& rate) {
  const TDateTime day = std::floor(dt);
  const auto it =
      std::upper_bound(rates.begin(), rates.end(), day, [](TDateTime d, const TRateDay& r) { return d < r.Day; });
  if (it == rates.begin()) return false;
  rate = std::prev(it)->Rate;
  return rate > Currency();
}

void ConvertBar(int pricedIn, Currency rate, Currency& st, Currency& hi, Currency& lo, Currency& ed, Currency& dk) {
  // A rate of zero or less leaves the bar as it is, which also keeps the divisions below from a
  // zero divisor.
  if (rate <= Currency()) return;
  if (pricedIn == 1) {
    for (Currency* v : {&st, &hi, &lo, &ed}) *v = RoundRateDigits(*v / rate, 2);
    dk = dk * rate;
  } else if (pricedIn == 2) {
    for (Currency* v : {&st, &hi, &lo, &ed}) *v = RoundRateDigits(*v * rate, 1);
    dk = dk / rate;
  }
}
