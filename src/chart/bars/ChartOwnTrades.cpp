// The user's own trades on the bars: merging them per bar date, copying
// them onto the bars, and the running position of the displayed bars; the
// market-cap scale beside the price pane and the trend table of the
// analysis panel. All three computations run in one display step.

#include <QString>
#include <algorithm>
#include <cmath>

#include "chart/ChartA.h"
#include "components/numbers/MoneyMath.h"
#include "platform/Exception.h"

namespace {

// Trades is the list the trade code shares: AddTrade folds incoming trades into one record per bar
// date, and AfterAddTrade copies the quantities and prices onto the bars. On a display,
// PhaseJikaTrades runs the computations, and CalcTradePositions walks Trades itself, because it
// also needs the cash amounts and the trades before the window. That walk stops at the first
// record past the window, so trades have to be added in date order. The cap scale and the trend
// table use no trades, only the price range and the simulation states of the bars.
Currency LotQuot(Currency a, Currency b) { return b == Currency() ? Currency() : a / b; }

// The weighted average price of two lots, kept to four decimals.
void MergeLot(int& AQty, Currency& APrice, int RQty, Currency RPrice) {
  if (RQty <= 0) return;
  // 100 at 500 merged with 300 at 520 gives 206000 / 400 = 515; an empty lot takes the new price
  // as it is.
  APrice = AQty == 0 ? RPrice : (Currency(AQty) * APrice + Currency(RQty) * RPrice) / Currency(AQty + RQty);
  AQty += RQty;
}

}  // namespace

void TChartA::AddTrade(const TTrade& ATrade) {
  int b = -1;
  // With ALast false a trade later than the last bar is dropped, while one earlier than the first
  // bar lands on bar 0.
  if (!DateToIndex(b, false, ATrade.Dt) || b < 0 || b >= int(Datas.size())) return;
  // The key is the bar's date, not the trade's, so on weekly or monthly bars the trades of one bar
  // merge into one record.
  const int d = int(std::floor(Datas[size_t(b)].Dt));
  const auto it = std::find_if(Trades.begin(), Trades.end(), [d](const TTrade& t) { return t.Dt == d; });
  if (it == Trades.end()) {
    TTrade r = ATrade;
    r.Dt = d;
    Trades.push_back(r);
    return;
  }
  TTrade& e = *it;
  MergeLot(e.BuyQty, e.BuyPrice, ATrade.BuyQty, ATrade.BuyPrice);
  MergeLot(e.SellQty, e.SellPrice, ATrade.SellQty, ATrade.SellPrice);
  MergeLot(e.InQty, e.InPrice, ATrade.InQty, ATrade.InPrice);
  MergeLot(e.OutQty, e.OutPrice, ATrade.OutQty, ATrade.OutPrice);
  e.DebitAmt += ATrade.DebitAmt;
  e.CreditAmt += ATrade.CreditAmt;
}

void TChartA::AfterAddTrade() {
  try {
    for (const TTrade& t : Trades) {
      int b = -1;
      if (!DateToIndex(b, true, t.Dt) || b < 0 || b >= int(Datas.size())) continue;
      TData& bar = Datas.at(size_t(b));
      bar.S().BuyQty = t.BuyQty;
      bar.S().BuyPrice = t.BuyPrice;
      bar.S().SellQty = t.SellQty;
      bar.S().SellPrice = t.SellPrice;
      bar.S().InQty = t.InQty;
      bar.S().InPrice = t.InPrice;
      bar.S().OutQty = t.OutQty;
      bar.S().OutPrice = t.OutPrice;
    }
  } catch (const std::exception& e) {
    // The list is emptied along with the error, so CalcTradePositions then has no trades to walk.
    Trades.clear();
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.AfterAddTrade"));
  }
}

void TChartA::PhaseJikaTrades() {
  MadoCount = -1;
  CalcTradePositions();
  CalcJikas();
  CalcTrendTbl();
}

void TChartA::CalcTradePositions() {
  if (!IsTrMkShown() && !IsTrAvShown() && !IsTradeShown()) return;
  // qb and qs are the open quantities of the two sides, ab and as their amounts, pb and ps their
  // averages, and bal the credits less debits since the position was last flat. s is the bar from
  // which the open position is still to be written, -1 when there is none.
  int qb = 0, qs = 0;
  Currency ab, as, pb, ps, bal;
  int s = -1;
  bool wasLong = false;
  const auto zero = [&] {
    qb = qs = 0;
    ab = as = pb = ps = bal = Currency();
  };
  // A record's amount counts once per side, whatever its quantities.
  const auto takeIn = [&](const TTrade& r) {
    if (r.BuyQty > 0 || r.InQty > 0) {
      qb += std::max(r.BuyQty, 0) + std::max(r.InQty, 0);
      ab += r.DebitAmt;
      pb = LotQuot(ab, Currency(qb));
    }
    if (r.SellQty > 0 || r.OutQty > 0) {
      qs += std::max(r.SellQty, 0) + std::max(r.OutQty, 0);
      as += r.CreditAmt;
      ps = LotQuot(as, Currency(qs));
    }
  };
  // Nets the two sides; true when the position is flat.
  const auto net = [&](bool reset) {
    if (qb == qs) {
      // Without reset the amounts survive, since the closing bar's percentage still needs them;
      // the caller zeroes them afterwards.
      if (reset) zero();
      return true;
    }
    if (qb <= 0 || qs <= 0) return false;
    if (qs < qb) {
      qb -= qs;
      qs = 0;
      // Netting keeps the average and shrinks the amount: 300 bought at 500 less 100 sold leaves
      // qb 200, pb 500 and ab 100000.
      ab = Currency(qb) * pb;
      as = ps = Currency();
    } else {
      qs -= qb;
      qb = 0;
      as = Currency(qs) * ps;
      ab = pb = Currency();
    }
    return false;
  };
  const auto write = [&](int f, int l, bool closing) {
    if (!InDspRange(f) || !InDspRange(l) || l < f) return;
    for (int k = f; k <= l; ++k) {
      TData& b = Datas[size_t(k)];
      b.X().PosBuyQty = Currency(qb);
      b.X().PosSellQty = Currency(-qs);
      b.X().PosBuyAv = pb;
      b.X().PosSellAv = ps;
      b.X().PosBuyPct = b.X().PosSellPct = Currency();
      if (closing && k == l) {
        // The closing bar shows the realised result: 50000 paid and 55000 received leave bal at
        // 5000, which is 10 percent of ab.
        if (wasLong)
          b.X().PosBuyPct = LotQuot(bal, ab) * Currency(100);
        else
          b.X().PosSellPct = LotQuot(bal, as) * Currency(100);
      } else if (b.Ed > Currency()) {
        if (pb > Currency()) b.X().PosBuyPct = ((b.Ed - pb) / pb) * Currency(100);
        if (ps > Currency()) b.X().PosSellPct = ((b.Ed - ps) / ps) * Currency(100);
      }
    }
  };

  for (const TTrade& r : Trades) {
    bal += r.CreditAmt - r.DebitAmt;
    // Trades before the window only build the position carried into it, which is then written from
    // the first shown bar.
    if (r.Dt < std::floor(SDate)) {
      takeIn(r);
      s = net(true) ? -1 : SIndex;
      continue;
    }
    if (r.Dt > EDate) break;
    int b = -1;
    if (!DateToIndex(b, true, r.Dt) || !InDspRange(b)) continue;
    if (s >= 0) {
      // The old position is written up to and including b; the write that follows this trade
      // starts at b again and replaces it there.
      write(s, b, false);
      s = -1;
    }
    // Read before takeIn, because a closing trade leaves both sides equal and the side could no
    // longer be told.
    wasLong = qb >= qs;
    takeIn(r);
    if (net(false)) {
      write(b, b, true);
      zero();
      s = -1;
    } else {
      s = b;
    }
  }
  if (s >= 0) write(s, EIndex, false);
}

void TChartA::CalcJikas() {
  if (!IsItem(chiJika, false) || Hako <= Currency()) return;
  const long double hako = Hako.ToLongDouble();
  const long double capHi = GetRangeHigh().ToLongDouble() * hako / 100000.0L;
  const long double capLo = GetRangeLow().ToLongDouble() * hako / 100000.0L;
  long double div = 1;
  JikaUnit = QStringLiteral("億");
  // The low end picks one unit for the whole scale; 1兆 is 10000億.
  if (capLo >= 10000) {
    div = 10000;
    JikaUnit = QStringLiteral("兆");
  }
  const int jika1 = GetParam().Jika1;
  const long double raw = jika1 == 0 ? 0.0L : Currency::FromFloat((capHi - capLo) / jika1).ToLongDouble();
  // The step: 1, 5 or 10 times the power of ten of the rounded range part.
  const QString t = QString::number(static_cast<long long>(std::llround(static_cast<double>(std::fabs(raw)))));
  const int len = int(t.size());
  // Caps of 1230 to 2930 in 5 parts give 340, whose first digit 3 makes the step 500 and the marks
  // 1000, 1500, 2000 and 2500. A part of 850 would give 1000, and 0 gives 1.
  const int first = t.at(0).digitValue();
  long double st = std::pow(10.0L, len - 1);
  if (first >= 2 && first <= 7)
    st *= 5;
  else if (first >= 8)
    st *= 10;
  long double v = st * std::floor(capLo / st);
  JikaFrac = false;
  Jikas.clear();
  for (int i = 0; i <= 1000; ++i) {
    TJika j;
    j.Value = Currency::FromFloat(Round_(v / div, 2));
    j.Price = Currency::FromFloat(v * 100000.0L / hako);
    if (j.Value.Raw() % Currency::Scale != 0) JikaFrac = true;
    Jikas.push_back(j);
    v += st;
    if (v > capHi) break;
  }
}

void TChartA::CalcTrendTbl() {
  // Cleared before the test, so no old rows stay when the analysis panel is in another mode.
  ClearTrendTbl();
  if (GetDspAnalyze() != 2) return;
  struct TRow {
    int Cnt = 0, Bars = 0;
    Currency Gain, Pct;
    bool Set = false;  // a run was counted: a minimum of 0 is a real one
  };
  std::array<TRow, 2> rows{};
  int state = 0, start = 0;
  const int last = std::min(EIndex, int(Datas.size()) - 1);
  for (int i = std::max(SIndex, 0); i <= last; ++i) {
    const TData& b = Datas[size_t(i)];
    if (b.S().SimState == state) continue;
    if (state == 1 || state == 2) {
      const size_t r = size_t(state - 1);
      // A run's result is read from the bar where the state changes: state 1 on bars 10 to 14 and
      // another on 15 gives a length of 5 and the gain held by bar 15.
      const Currency g = state == 1 ? b.S().SimBuyGain : b.S().SimSellGain;
      const Currency p = state == 1 ? b.S().SimBuyGainPct : b.S().SimSellGainPct;
      const Currency len(i - start);
      auto& e = TrendCntTbl[r];
      if (!rows[r].Set || g < e[0]) {
        e[0] = g;
        e[1] = p;
        e[2] = len;
      }
      if (g > e[6]) {
        e[6] = g;
        e[7] = p;
        e[8] = len;
      }
      rows[r].Set = true;
      rows[r].Cnt += 1;
      rows[r].Bars += i - start;
      rows[r].Gain += g;
      rows[r].Pct += p;
    }
    start = i;
    state = b.S().SimState;
  }
  // A run still open at the last bar has not been counted, and a row without runs is skipped,
  // which also avoids dividing by zero.
  for (size_t r = 0; r < 2; ++r) {
    if (rows[r].Cnt == 0) continue;
    auto& e = TrendCntTbl[r];
    e[3] = DivCurrDbl(rows[r].Gain.ToDouble(), rows[r].Cnt);
    e[4] = DivCurrDbl(rows[r].Pct.ToDouble(), rows[r].Cnt);
    e[5] = DivCurr(rows[r].Bars, rows[r].Cnt);
  }
}
