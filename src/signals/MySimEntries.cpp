#include "signals/MySimEntries.h"

#include <algorithm>
#include <atomic>
#include <climits>

#include "chart/ChartA.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

std::atomic<bool> OptimiserRun{false};

constexpr uint16_t KindBit(int AKind) { return uint16_t(1u << AKind); }

Currency Abs(Currency V) { return V < Currency() ? -V : V; }

// Step 2: each entry onto the ledger of its bar and side, in dataset order.
// The dataset's current row is kept, so an open list window stays on it.
// Answers the first bar with an entry (INT_MAX for none).
int ReadEntries(TChartA& C) {
  TClientDataSet& ds = C.CdsMySim;
  const TField* dt = ds.FindField(QStringLiteral("Dt"));
  const TField* flag = ds.FindField(QStringLiteral("Flag"));
  const TField* qty = ds.FindField(QStringLiteral("Suryo"));
  const TField* price = ds.FindField(QStringLiteral("Tanka"));
  int first = INT_MAX;
  if (!dt || !flag || !qty || !price) return first;
  const int keep = ds.RecNo();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    bool ok = false;
    const int kind = flag->AsString().trimmed().toInt(&ok);
    if (!ok || kind < mkBuy || kind > mkSellCancel) continue;
    int w = -1;
    if (!C.DateToIndex(w, false, dt->AsDateTime()) || w < 0 || w >= int(C.Datas.size())) continue;
    first = std::min(first, w);
    TMySimLedger& L = C.Datas[size_t(w)].S().MySim[size_t(kind <= mkBuyCancel ? MySimBuySide : MySimSellSide)];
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
  return first;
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

// A bar without a block reads these fields reset already: only blocks a bar
// has are cleared, so the replay makes none on bars it leaves alone.
void ClearAll(TChartA& C) {
  for (TData& b : C.Datas) {
    if (TDataSim* s = b.SimBlock()) {
      s->MySim = {};
      s->SimPosBuyCnt = s->SimPosBuyCnt2 = s->SimPosSellCnt = s->SimPosSellCnt2 = 0;
      s->SimPosBuyAv = s->SimPosBuyPr2 = s->SimPosSellTotal = s->SimPosSellPr2 = Currency();
      s->SimPosFlags = 0;
    }
    if (TDataIdx* x = b.IdxBlock()) {
      x->MySimBuyState = x->MySimSellState = 0;
      x->MySimBuyCnt = x->MySimSellCnt = 0;
      x->MySimBuyRes = x->MySimSellRes = Currency();
      x->MySimBuyEntry = x->MySimBuyExit = x->MySimBuyLimit = x->MySimBuyAmount = Currency();
      x->MySimSellEntry = x->MySimSellExit = x->MySimSellLimit = x->MySimSellAmount = Currency();
    }
  }
  for (TPtCan& p : C.PtCans) p.MySim = {};
  C.MySimTotals.fill(Currency());
}

void Replay(TChartA& C) {
  // Built again from the entries on every refresh.
  ClearAll(C);

  const int first = C.IsMySimShown(true) ? ReadEntries(C) : INT_MAX;

  // Step 3: the parent records run oldest first, so one cursor finds the
  // parent of every bar. A bar before the first entry, its ledgers and the
  // ledgers before it all empty, stays empty and adds nothing to its
  // parent's sums: the walk starts at the first entry.
  const int last = std::min(C.LastIdx, int(C.Datas.size()) - 1);
  size_t parent = 0;
  for (int w = std::max(1, first); w <= last; ++w) {
    while (parent < C.PtCans.size() && C.PtCans[parent].Last < w) ++parent;
    TMySimSums none[2];
    const bool inParent = parent < C.PtCans.size() && C.PtCans[parent].First <= w;
    TData& bar = C.Datas[size_t(w)];
    const TData& prev = C.Datas[size_t(w - 1)];
    for (int side : {MySimBuySide, MySimSellSide}) {
      TMySimSums& sums = inParent ? C.PtCans[parent].MySim[size_t(side)] : none[side];
      const bool buy = side == MySimBuySide;
      ReplaySide(bar, prev.S().MySim[size_t(side)], bar.S().MySim[size_t(side)], sums, buy ? 1 : -1, buy ? mkBuy : mkSell,
                 w == last, buy ? bar.X().MySimBuyEntry : bar.X().MySimSellEntry);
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
    // Without a signal part the ledgers are empty and every field below
    // reads its reset value already.
    if (!b.SimBlock()) continue;
    const TMySimLedger& l = b.S().MySim[MySimBuySide];
    const TMySimLedger& s = b.S().MySim[MySimSellSide];
    b.X().MySimBuyState = l.Kinds;
    b.X().MySimBuyCnt = l.Position;
    b.X().MySimBuyRes = l.Total;
    b.X().MySimBuyExit = l.SettlePrice;
    b.X().MySimBuyLimit = l.LimitPrice;
    b.X().MySimBuyAmount = l.Cost;
    b.X().MySimSellState = s.Kinds;
    b.X().MySimSellCnt = s.Position;
    b.X().MySimSellRes = s.Total;
    b.X().MySimSellExit = s.SettlePrice;
    b.X().MySimSellLimit = s.LimitPrice;
    b.X().MySimSellAmount = s.Cost;
    // The open positions with their average price and the pending limits;
    // the flags mark a bar whose market order (or filled limit) executed.
    b.S().SimPosBuyCnt = l.Position;
    b.S().SimPosBuyAv = l.Position > 0 ? l.AvPrice : Currency();
    b.S().SimPosBuyCnt2 = l.LimitQty;
    b.S().SimPosBuyPr2 = l.LimitPrice;
    b.S().SimPosSellCnt = s.Position;
    b.S().SimPosSellTotal = s.Cost;
    b.S().SimPosSellCnt2 = s.LimitQty;
    b.S().SimPosSellPr2 = s.LimitPrice;
    b.S().SimPosFlags = uint8_t((l.Kinds & KindBit(mkBuy)) | (s.Kinds & KindBit(mkSell)));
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
