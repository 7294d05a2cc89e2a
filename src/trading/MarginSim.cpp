// The margin simulation's model.

#include "trading/MarginSim.h"

#include <climits>

namespace {

// The offset from the full-width zero holds for one digit only; the captions pass values from 1 to
// 6.
QString FullWidthDigit(int n) { return QString(QChar(0xFF10 + n)); }

// A price in money to whole units, an exact half to the even neighbour.
int WholeUnits(Currency v) { return static_cast<int>(Currency::DivRoundEven(v.Raw(), Currency::Scale)); }

}  // namespace

// The first held row names the side and the rows below repeat it with a ditto mark. Planned rows
// start again at 1: with held = 2, index 3 gives 予定１.
QString ShokoCaption(bool isLong, int index, int held) {
  if (index == 1 && held >= 1) return isLong ? QStringLiteral("買い保有１") : QStringLiteral("売り保有１");
  if (index <= held) return QStringLiteral(" 〃 保有") + FullWidthDigit(index);
  return QStringLiteral(" 〃 予定") + FullWidthDigit(index - held);
}

void TShokoSim::Reset(const TShokoReset& r) {
  InitPrice = 0;
  BaseEquity = 0;
  KozaZan = r.KozaZan;
  for (int i = 1; i <= RowCount; ++i) {
    Rows[i] = {};
    Rows[i].Flag = true;
    Rows[i].ShokoTa = r.ShokoTa;
  }
  int kaiSu = 0, uriSu = 0;
  Currency kaiTa, uriTa;
  // Holdings of one side are not added up: a later one replaces the earlier. The price comes from
  // the last 'A' or 'D' holding in the list, whichever side it is.
  for (const TShokoHolding& h : r.Holdings) {
    if (h.Tr == u'A') {
      kaiSu = h.Su;
      kaiTa = h.Ta;
    } else if (h.Tr == u'D') {
      uriSu = h.Su;
      uriTa = h.Ta;
    } else {
      continue;
    }
    InitPrice = WholeUnits(h.cfTa);
    SetPrice(InitPrice);
  }
  auto split = [&](int first, bool isLong, int n, int su, Currency ta) {
    // Row counts outside 1 to 3 are pulled into that range, which also keeps the division below
    // from meeting a zero.
    n = n < 1 ? 1 : n > 3 ? 3 : n;
    for (int k = 1; k <= 6; ++k) Rows[first + k - 1].Cap = ShokoCaption(isLong, k, n);
    if (su <= 0) return;
    const int part = su / n;
    for (int k = 1; k <= n; ++k) {
      // The first row takes the remainder so that the rows add up to the holding: 1000 shares over
      // 3 rows give 334, 333 and 333.
      Rows[first + k - 1].Suryo = k == 1 ? su - (n - 1) * part : part;
      Rows[first + k - 1].TateTa = ta;
    }
  };
  split(1, true, r.KaiRows, kaiSu, kaiTa);
  split(7, false, r.UriRows, uriSu, uriTa);
  // Only a holding with a positive price sets the start price; otherwise the last close does. This
  // has to be settled before Recalc, which takes the base equity at InitPrice.
  if (InitPrice <= 0) {
    InitPrice = WholeUnits(r.LastClose);
    SetPrice(InitPrice);
  }
  Recalc(0);
}

void TShokoSim::SetPrice(int price) {
  for (int i = 1; i <= RowCount; ++i) Rows[i].HyokaTa = price;
}

void TShokoSim::SetShokoTa(int shokoTa) {
  for (int i = 1; i <= RowCount; ++i) Rows[i].ShokoTa = shokoTa;
}

void TShokoSim::Default() {
  SetPrice(InitPrice);
  Recalc(0);
}

void TShokoSim::Recalc(int delta) {
  if (delta != 0) SetPrice(Price() + delta);
  Profit = 0;
  int64_t margin = 0;
  for (int i = 1; i <= RowCount; ++i) {
    TShokoRow& w = Rows[i];
    const int su = w.Suryo;
    const Currency t = w.TateTa, s = w.SonTa, r = w.RikakuTa, h = Currency(w.HyokaTa);
    // A row needs its flag, shares, a cost price and an evaluation price to take part; otherwise
    // its results are cleared so that no old figures stay on view.
    const bool counts = w.Flag && su > 0 && t > Currency() && w.HyokaTa > 0;
    if (!counts) {
      w.TankaSa = {};
      w.Rieki = 0;
      w.HituyoSh = 0;
      w.StrikeOut = false;
      continue;
    }
    Currency diff;
    bool hit = true;
    if (IsLong(i)) {
      // The stop is tested before the target, and a price equal to either does not trigger it. A
      // long at 500 with its stop at 450 is booked at -50 once the price is 440.
      if (s > Currency() && h < s)
        diff = s - t;
      else if (r > Currency() && h > r)
        diff = r - t;
      else {
        diff = h - t;
        hit = false;
      }
    } else {
      if (s > Currency() && h > s)
        diff = t - s;
      else if (r > Currency() && h < r)
        diff = t - r;
      else {
        diff = t - h;
        hit = false;
      }
    }
    w.TankaSa = diff;
    // The product is formed in 128 bits before scaling down, and an exact half goes to the even
    // yen: 12.5 x 3 = 37.5 gives 38.
    w.Rieki = Currency::DivRoundEven(static_cast<__int128>(diff.Raw()) * su, Currency::Scale);
    w.HituyoSh = static_cast<int64_t>(su) * w.ShokoTa;
    w.StrikeOut = hit;
    Profit += w.Rieki;
    if (!hit) margin += IsLong(i) ? w.HituyoSh : -w.HituyoSh;
  }
  Margin = margin < 0 ? -margin : margin;
  Equity = KozaZan + Profit;
  Surplus = Equity - Margin;
  // The base is taken once, at the start price, and then stays until Reset clears it, unless it
  // was below 1.
  if (Price() == InitPrice && BaseEquity < 1) BaseEquity = Equity;
  HasRetRisk = Equity > 0 && BaseEquity != 0;
  if (HasRetRisk) {
    RetRiskD = Equity - BaseEquity;
    RetRiskPct = Currency::FromRaw(Currency::DivRoundEven(static_cast<__int128>(RetRiskD) * 100 * Currency::Scale, BaseEquity));
  } else {
    RetRiskD = 0;
    RetRiskPct = {};
  }
}

TShokoSearchEnd TShokoSim::Search(bool up) {
  int start = Price();
  if (InitPrice >= 1) {
    start = InitPrice;
    SetPrice(start);
    Recalc(0);
  }
  Currency hi, lo = Currency(INT_MAX);
  for (int i = 1; i <= RowCount; ++i) {
    const TShokoRow& w = Rows[i];
    const Currency top = IsLong(i) ? w.RikakuTa : w.SonTa;
    const Currency bottom = IsLong(i) ? w.SonTa : w.RikakuTa;
    if (top > hi) hi = top;
    if (bottom < lo) lo = bottom;
  }
  const int step = up ? Step : -Step;
  for (int n = 0; n < MaxSteps; ++n) {
    const int64_t before = Equity;
    Recalc(step);
    const Currency p = Currency(Price());
    // An unchanged equity means that no open row reacts to the price any more, so further steps
    // would change nothing.
    if ((hi > Currency() && p > hi) || (lo > Currency() && p < lo) || Equity == before || Surplus < 0) {
      // Steps back over the failing price, leaving the grid at the last price that passed.
      Recalc(-step);
      return TShokoSearchEnd::Stopped;
    }
  }
  SetPrice(start);
  Recalc(0);
  return TShokoSearchEnd::Exhausted;
}
