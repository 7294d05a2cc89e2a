#include "signals/MySimEntries.h"

#include <algorithm>
#include <atomic>

#include "chart/ChartA.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

std::atomic<bool> OptimiserRun{false};

constexpr uint16_t KindBit(int AKind) { return uint16_t(1u << AKind); }

Currency Abs(Currency V) { return V < Currency() ? -V : V; }

// Step 2: each entry onto the ledger of its bar and side, in dataset order.
// The dataset's current row is kept, so an open list window stays on it.
void ReadEntries(TChartA& C) {
  TClientDataSet& ds = C.CdsMySim;
  const TField* dt = ds.FindField(QStringLiteral("Dt"));
  const TField* flag = ds.FindField(QStringLiteral("Flag"));
  const TField* qty = ds.FindField(QStringLiteral("Suryo"));
  const TField* price = ds.FindField(QStringLiteral("Tanka"));
  if (!dt || !flag || !qty || !price) return;
  const int keep = ds.RecNo();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    bool ok = false;
    const int kind = flag->AsString().trimmed().toInt(&ok);
    if (!ok || kind < mkBuy || kind > mkSellCancel) continue;
    int w = -1;
    if (!C.DateToIndex(w, false, dt->AsDateTime()) || w < 0 || w >= int(C.Datas.size())) continue;
    TMySimLedger& L = C.Datas[size_t(w)].MySim[size_t(kind <= mkBuyCancel ? MySimBuySide : MySimSellSide)];
    L.Kinds |= KindBit(kind);
    const int q = qty->AsInteger();
    const Currency p = price->AsCurrency();
    switch ((kind - 1) % 4) {
      case 0:
        L.OrderQty += q;
        L.AvPrice = p;
        break;
      case 1:
        L.SettleQty += q;
        L.SettlePrice = p;
        break;
      case 2:
        L.LimitQty += q;
        L.LimitPrice = p;
        break;
      default:
        L.CancelQty += q;
        L.CancelPrice = Currency();
        break;
    }
  }
  if (keep > 0) ds.SetRecNo(keep);
}

// Step 3 for one side of bar W. Sign is +1 for the long side and -1 for the
// short side: every gain of the short side is the long side's negated.
// AEntry receives the price the bar's market order (or filled limit) entered at.
void ReplaySide(const TData& ABar, const TMySimLedger& Prev, TMySimLedger& L, TMySimSums& S, int Sign, int AMarketKind,
                bool ALast, Currency& AEntry) {
  int pos = Prev.Position;
  Currency cost = Prev.Cost;
  Currency realised = Prev.Realised;

  // Pending limit: a cancellation counts only on a bar without a new limit.
  if (L.LimitQty == 0) {
    L.LimitQty = L.CancelQty < 0 ? std::max(0, Prev.LimitQty + L.CancelQty) : Prev.LimitQty;
    L.LimitPrice = Prev.LimitPrice;
  } else {
    S.LimitQty += L.LimitQty;
    L.LimitQty += Prev.LimitQty;
    if (L.LimitPrice == Currency()) L.LimitPrice = Prev.LimitPrice;
  }
  // A limit the bar's range reaches fills at the limit price. A limit of 0
  // is no price at all (an unpriced bar's range is 0..0).
  if (L.LimitQty > 0 && L.LimitPrice > Currency() && ABar.Lo <= L.LimitPrice && L.LimitPrice <= ABar.Hi) {
    L.OrderQty += L.LimitQty;
    S.LimitFilled += L.LimitQty;
    L.Kinds |= KindBit(AMarketKind);
    L.AvPrice = L.LimitPrice;
    L.LimitQty = 0;
  }

  // Opening or adding.
  AEntry = L.OrderQty > 0 ? L.AvPrice : Currency();
  bool opened = false;
  if (L.OrderQty > 0) {
    S.FilledQty += L.OrderQty;
    if (pos <= 0) {
      opened = true;
      realised = Currency();
    }
    const Currency amount = L.AvPrice * L.OrderQty;
    cost += amount;
    S.Cost += amount;
    pos += L.OrderQty;
    L.AvPrice = cost / Currency(pos);
    S.MaxPosition = std::max(S.MaxPosition, pos);
  } else if (pos > 0) {
    L.AvPrice = Prev.AvPrice;
  } else {
    L.AvPrice = Currency();  // no position: no average (an entry without quantity)
  }

  // Settling, cut to the position; the cost shrinks in proportion.
  bool settled = false;
  if (L.SettleQty < 0) {
    const int s = std::max(L.SettleQty, -pos);
    L.SettleQty = s;
    if (s < 0) {
      settled = true;
      cost = cost * (pos + s) / Currency(pos);
      const Currency unit = (L.SettlePrice - L.AvPrice) * Sign;
      const Currency profit = unit * -s;
      pos += s;
      realised += profit;
      S.SettledQty -= s;
      S.Proceeds += L.SettlePrice * -s;
      S.Realised += profit;
      S.BestGain = std::max(S.BestGain, unit);
    }
  }
  if (!settled && ALast) S.Realised += (ABar.Ed - L.AvPrice) * Sign * pos;

  L.MarketValue = ABar.Ed * pos;

  if (L.AvPrice == Currency() && !settled) {
    L.Favour = Prev.Favour;
    L.Adverse = Prev.Adverse;
  } else {
    const Currency up = Sign > 0 ? ABar.Hi - L.AvPrice : L.AvPrice - ABar.Lo;
    const Currency down = Sign > 0 ? ABar.Lo - L.AvPrice : L.AvPrice - ABar.Hi;
    L.Favour = opened ? up : std::max(up, Prev.Favour);
    L.Adverse = opened ? down : std::min(down, Prev.Adverse);
    S.Favour = std::max(S.Favour, L.Favour);
    S.Adverse = std::min(S.Adverse, L.Adverse);
  }
  L.Position = pos;
  L.Cost = cost;
  L.Realised = realised;
  L.Total = realised + (L.MarketValue - cost) * Sign;
  L.Rate = cost == Currency() ? Currency() : L.Total * 100 / cost;
}

void ClearAll(TChartA& C) {
  for (TData& b : C.Datas) {
    b.MySim = {};
    b.MySimBuyState = b.MySimSellState = 0;
    b.MySimBuyCnt = b.MySimSellCnt = 0;
    b.MySimBuyRes = b.MySimSellRes = Currency();
    b.MySimBuyEntry = b.MySimBuyExit = b.MySimBuyLimit = b.MySimBuyAmount = Currency();
    b.MySimSellEntry = b.MySimSellExit = b.MySimSellLimit = b.MySimSellAmount = Currency();
    b.SimPosBuyCnt = b.SimPosBuyCnt2 = b.SimPosSellCnt = b.SimPosSellCnt2 = 0;
    b.SimPosBuyAv = b.SimPosBuyPr2 = b.SimPosSellTotal = b.SimPosSellPr2 = Currency();
    b.SimPosFlags = 0;
  }
  for (TPtCan& p : C.PtCans) p.MySim = {};
  C.MySimTotals.fill(Currency());
}

void Replay(TChartA& C) {
  // Built again from the entries on every refresh.
  ClearAll(C);

  if (C.IsMySimShown(true)) ReadEntries(C);

  // Step 3: the parent records run oldest first, so one cursor finds the
  // parent of every bar.
  const int last = std::min(C.LastIdx, int(C.Datas.size()) - 1);
  size_t parent = 0;
  for (int w = 1; w <= last; ++w) {
    while (parent < C.PtCans.size() && C.PtCans[parent].Last < w) ++parent;
    TMySimSums none[2];
    const bool inParent = parent < C.PtCans.size() && C.PtCans[parent].First <= w;
    TData& bar = C.Datas[size_t(w)];
    const TData& prev = C.Datas[size_t(w - 1)];
    for (int side : {MySimBuySide, MySimSellSide}) {
      TMySimSums& sums = inParent ? C.PtCans[parent].MySim[size_t(side)] : none[side];
      const bool buy = side == MySimBuySide;
      ReplaySide(bar, prev.MySim[size_t(side)], bar.MySim[size_t(side)], sums, buy ? 1 : -1, buy ? mkBuy : mkSell,
                 w == last, buy ? bar.MySimBuyEntry : bar.MySimSellEntry);
    }
  }

  // Step 4: running realised sums and the chart's two scales.
  Currency run[2];
  int maxPos = 0;
  Currency maxRun;
  for (TPtCan& p : C.PtCans) {
    for (int side : {MySimBuySide, MySimSellSide}) {
      TMySimSums& s = p.MySim[size_t(side)];
      run[side] += s.Realised;
      s.RunRealised = run[side];
      maxRun = std::max(maxRun, Abs(run[side]));
      maxPos = std::max(maxPos, s.MaxPosition);
    }
  }
  C.MySimTotals[0] = Currency(maxPos);
  C.MySimTotals[1] = maxRun;

  // What the series fill of the own-simulation pane and the painting of
  // its marks and average steps read per bar.
  for (TData& b : C.Datas) {
    const TMySimLedger& l = b.MySim[MySimBuySide];
    const TMySimLedger& s = b.MySim[MySimSellSide];
    b.MySimBuyState = l.Kinds;
    b.MySimBuyCnt = l.Position;
    b.MySimBuyRes = l.Total;
    b.MySimBuyExit = l.SettlePrice;
    b.MySimBuyLimit = l.LimitPrice;
    b.MySimBuyAmount = l.Cost;
    b.MySimSellState = s.Kinds;
    b.MySimSellCnt = s.Position;
    b.MySimSellRes = s.Total;
    b.MySimSellExit = s.SettlePrice;
    b.MySimSellLimit = s.LimitPrice;
    b.MySimSellAmount = s.Cost;
    // The open positions with their average price and the pending limits;
    // the flags mark a bar whose market order (or filled limit) executed.
    b.SimPosBuyCnt = l.Position;
    b.SimPosBuyAv = l.Position > 0 ? l.AvPrice : Currency();
    b.SimPosBuyCnt2 = l.LimitQty;
    b.SimPosBuyPr2 = l.LimitPrice;
    b.SimPosSellCnt = s.Position;
    b.SimPosSellTotal = s.Cost;
    b.SimPosSellCnt2 = s.LimitQty;
    b.SimPosSellPr2 = s.LimitPrice;
    b.SimPosFlags = uint8_t((l.Kinds & KindBit(mkBuy)) | (s.Kinds & KindBit(mkSell)));
  }
}

}  // namespace

void ApplyMySim(TChartA& C) {
  if (C.CalcOnly && !MySimOptimiserRun()) return;
  // Absurd entries (amounts beyond the money range) must not stop the
  // chart's display run: the replay is logged and left empty.
  try {
    Replay(C);
  } catch (const std::exception& e) {
    C.ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.ApplyMySim"));
    ClearAll(C);
  }
}

void SetMySimOptimiserRun(bool AOn) { OptimiserRun.store(AOn); }
bool MySimOptimiserRun() { return OptimiserRun.load(); }
