#include "chart/simulation/TradeSimTotals.h"

namespace {

// V rounded to a multiple of AUnit (raw money), an exact half to the even
// multiple.
Currency RoundToUnit(Currency V, int64_t AUnit) {
  const int64_t raw = V.Raw();
  int64_t q = raw / AUnit;
  const int64_t r = raw % AUnit;
  const int64_t twice = 2 * (r < 0 ? -r : r);
  if (twice > AUnit || (twice == AUnit && q % 2 != 0)) q += raw < 0 ? -1 : 1;
  return Currency::FromRaw(q * AUnit);
}

// APercent percent of APrice, rounded once at the fourth decimal (ties to
// even).
Currency PercentOf(Currency APrice, Currency APercent) {
  const __int128 num = __int128(APrice.Raw()) * APercent.Raw();
  const __int128 den = __int128(100) * Currency::Scale;
  __int128 q = num / den;
  const __int128 r = num % den;
  const __int128 twice = 2 * (r < 0 ? -r : r);
  if (twice > den || (twice == den && q % 2 != 0)) q += num < 0 ? -1 : 1;
  return Currency::FromRaw(int64_t(q));
}

}  // namespace

void TSimTotals::Reset() {
  // Member by member, each written once: a clear of the whole record ahead
  // of the fill wrote the lowest closes twice, and as one block of several
  // kilobytes it took the library's slower-starting string fill.
  RateSum = AmountSum = {};
  WinCnt = LoseCnt = 0;
  WinMoney = LoseMoney = Currency();
  BuySigTotal = SellSigTotal = 0;
  SigCnts.fill(0);
  LowClose.fill(Currency(std::numeric_limits<int32_t>::max()));
  HighClose.fill(Currency());
  MaxFav = MinAdv = LastFavPct = LastAdvPct = {};
  MaxFavPct = MinAdvPct = {};
  Participants.Clear();
  LastDt = 0;
  LastEd = Currency();
}

Currency RoundKtWidth(Currency AWidth, bool AWholeUnits) {
  constexpr int64_t unit = Currency::Scale;
  if (AWholeUnits) AWidth = RoundToUnit(AWidth, unit);
  if (AWidth >= Currency(10000)) return RoundToUnit(AWidth, 100 * unit);
  if (AWidth >= Currency(1000)) return RoundToUnit(AWidth, 10 * unit);
  if (AWidth >= Currency(100)) return RoundToUnit(AWidth, unit);
  return AWidth;
}

Currency KtWidth(const TSimThRec& ATh, bool AKtRitu, uint8_t ASijoKbn, TSimItem ASim, Currency APrice) {
  Currency level;
  switch (ASim) {
    case smKt1k:
      level = AKtRitu ? ATh.SimKt1k : ATh.SimKt1Rk;
      break;
    case smKt2k:
      level = AKtRitu ? ATh.SimKt2k : ATh.SimKt2Rk;
      break;
    case smKt3k:
      level = AKtRitu ? ATh.SimKt3k : ATh.SimKt3Rk;
      break;
    case smKt1u:
      level = AKtRitu ? ATh.SimKt1u : ATh.SimKt1Ru;
      break;
    case smKt2u:
      level = AKtRitu ? ATh.SimKt2u : ATh.SimKt2Ru;
      break;
    case smKt3u:
      level = AKtRitu ? ATh.SimKt3u : ATh.SimKt3Ru;
      break;
    default:
      return Currency();
  }
  // Price x percent / 100 rounds once, from the exact product.
  const Currency width = AKtRitu ? PercentOf(APrice, level) : level;
  return RoundKtWidth(width, ASijoKbn == 1 || ASijoKbn == 4);
}
