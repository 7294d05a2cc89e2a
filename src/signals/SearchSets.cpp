// The automatic parameter sets of the simulation search: set 0 from the
// best candidate rows or by the classic search, and the signals set 1
// votes with.

#include "signals/SearchSets.h"

#include <algorithm>
#include <array>
#include <vector>

#include "chart/ChartA.h"
#include "chart/simulation/SimSelectionTables.h"
#include "datastore/chartsettings/ParamDefaults.h"
#include "signals/CandidateSearch.h"
#include "signals/SearchEvaluator.h"

namespace {

// The classic search's limits: a first pick fires at most this often
// alone, the candidate rounds, the improvement sweeps and the sweeps that
// still take an equal total.
constexpr int FirstPickMaxFires = 6;
constexpr int CandidateRounds = 6;
constexpr int MaxSweeps = 9;
constexpr int EqualTotalSweeps = 4;
constexpr int64_t NoLowClose = 2147483647;

Currency TotalOf(TChartA& C) { return C.GetBuyProfit() + C.GetSellProfit(); }

bool FiredWithin(int ACount, int AMax) { return ACount >= 1 && ACount <= AMax; }

// Set 0 built by searching signal after signal on its own, then widening
// and thinning the choice by its total.
class TClassicSearch {
 public:
  TClassicSearch(TChartA& C, TSearchEvaluator& E) : C_(C), E_(E) {
    for (int s = 2; s < SimItemCount; ++s)
      if (IsSearchableSim(C_, static_cast<TSimItem>(s), true)) Allowed_.Include(static_cast<TSimItem>(s));
  }

  void Run() {
    FirstPicks();
    Candidates();
    Sweeps();
    PruneSims(C_, E_);
    DeriveShownItems(C_);
  }

 private:
  TSimItems& Sims() { return C_.GetItemSets().Simulations; }

  // Each allowed signal alone: the buy that fired at the lowest close and
  // the sell that fired at the highest (ties join), each firing 1..6 times.
  void FirstPicks() {
    Currency bestLow = Currency(NoLowClose), bestHigh;
    for (int s = 2; s <= 127; ++s) {
      const auto buy = static_cast<TSimItem>(s);
      if (Allowed_.Contains(buy)) {
        const TSimItem sell = GetPairSimItem(buy);
        TItemSetRec& sets = C_.GetItemSets();
        const TItemSetRec kept = sets;
        sets.Simulations = TSimItems{buy, sell};
        sets.ChtIndexs.Clear();
        E_.SimCalc(C_);
        const TSimTotals& t = C_.SimTotals;
        const int buyFires = t.SigCnts[buy], sellFires = t.SigCnts[sell];
        const Currency low = t.LowClose[buy], high = t.HighClose[sell];
        const Currency buyProfit = C_.GetBuyProfit(), sellProfit = C_.GetSellProfit();
        C_.GetItemSets().ChtIndexs = kept.ChtIndexs;
        C_.GetItemSets().Simulations = kept.Simulations;
        if (FiredWithin(buyFires, FirstPickMaxFires)) {
          if (low < bestLow) {
            bestLow = low;
            BuyPicks_ = TSimItems{buy};
          } else if (low == bestLow && bestLow != Currency(NoLowClose)) {
            BuyPicks_.Include(buy);
          }
          Profit_[buy] = buyProfit;
        }
        if (FiredWithin(sellFires, FirstPickMaxFires)) {
          if (high > bestHigh) {
            bestHigh = high;
            SellPicks_ = TSimItems{sell};
          } else if (high == bestHigh && bestHigh != Currency()) {
            SellPicks_.Include(sell);
          }
          Profit_[sell] = sellProfit;
        }
      }
      C_.StepGauge();
    }
  }

  // The picks, widened round by round by the signals of the highest noted
  // profit outside the candidates (a maximum never below 0).
  void Candidates() {
    Cands_ = BuyPicks_ + SellPicks_;
    for (int round = 0; round < CandidateRounds; ++round) {
      Currency buyMax, sellMax;
      for (int s = 2; s <= 127; ++s) {
        const auto buy = static_cast<TSimItem>(s);
        if (!Cands_.Contains(buy)) buyMax = std::max(buyMax, Profit_[buy]);
        const TSimItem sell = GetPairSimItem(buy);
        if (!Cands_.Contains(sell)) sellMax = std::max(sellMax, Profit_[sell]);
      }
      for (int s = 2; s <= 127; ++s) {
        const auto buy = static_cast<TSimItem>(s);
        const TSimItem sell = GetPairSimItem(buy);
        if (Allowed_.Contains(buy) && Profit_[buy] >= buyMax) Cands_.Include(buy);
        if (Allowed_.Contains(sell) && Profit_[sell] >= sellMax) Cands_.Include(sell);
      }
      C_.StepGauge();
    }
  }

  // From the picks, candidates are removed or added while the total does
  // not fall (removals) or rises (additions; an equal total in the first
  // sweeps), allowing fewer firings each time round until the decisions
  // are few enough.
  void Sweeps() {
    Sims() = BuyPicks_ + SellPicks_;
    for (int c = 6; c >= 1; --c) {
      E_.SimCalc(C_);
      Currency base = TotalOf(C_);
      for (int sweep = 0; sweep < MaxSweeps; ++sweep)
        if (!Sweep(c, sweep, base)) break;
      const int buys = C_.SimTotals.BuySigTotal, sells = C_.SimTotals.SellSigTotal;
      if ((buys <= 10 && sells <= 10) || (c < 6 && buys + sells <= 20)) break;
    }
  }

  // One sweep over the candidates; true when it kept a change.
  bool Sweep(int AMaxFires, int ASweep, Currency& ABase) {
    bool improved = false;
    for (int j = 2; j < SimItemCount; ++j) {
      const auto sim = static_cast<TSimItem>(j);
      if (!Cands_.Contains(sim) || !Allowed_.Contains(sim)) continue;
      if (Sims().Contains(sim)) {
        Sims().Exclude(sim);
        E_.SimCalc(C_);
        const Currency total = TotalOf(C_);
        if (total >= ABase) {
          ABase = total;
          improved = true;
        } else {
          Sims().Include(sim);
        }
      } else if (CanAddSim(sim, Sims())) {
        Sims().Include(sim);
        E_.SimCalc(C_);
        const Currency total = TotalOf(C_);
        const bool better = total > ABase || (total == ABase && ASweep <= EqualTotalSweeps);
        if (FiredWithin(C_.SimTotals.SigCnts[sim], AMaxFires) && better) {
          ABase = total;
          improved = true;
        } else {
          Sims().Exclude(sim);
        }
      }
      C_.StepGauge();
    }
    return improved;
  }

  TChartA& C_;
  TSearchEvaluator& E_;
  TSimItems Allowed_, BuyPicks_, SellPicks_, Cands_;
  std::array<Currency, SimItemCount> Profit_{};
};

// The first untaken row of the highest Total above 0 (at most six signals
// unless AAnyCount); -1 when none qualifies.
int BestRow(const TScreList& AList, bool AAnyCount) {
  int best = -1;
  for (size_t r = 0; r < AList.size(); ++r) {
    const TScreRec& row = AList[r];
    if (row.Taken || row.Total <= Currency()) continue;
    if (!AAnyCount && row.BuyCnt + row.SellCnt > 6) continue;
    if (best < 0 || row.Total > AList[size_t(best)].Total) best = int(r);
  }
  return best;
}

struct TItemPair {
  TChtItem Low, High;
};
constexpr TItemPair ExclusiveItemPairs[] = {
    {chiStc1, chiStc2}, {chiRSI1, chiRSI2}, {chiVd1, chiVd2},     {chiRCI1, chiRCI2}, {chiSto1, chiSto2},
    {chiR1, chiR2},     {chiUo1, chiUo2},   {chiSRoc1, chiSRoc2}, {chiCci1, chiCci2}, {chiCo1, chiCo2}};

TChtItem ExclusivePartner(TChtItem AItem) {
  for (const TItemPair& p : ExclusiveItemPairs) {
    if (p.Low == AItem) return p.High;
    if (p.High == AItem) return p.Low;
  }
  return chiNone;
}

}  // namespace

void ResolveExclusiveItems(TChtItems& AItems) {
  for (int i = 108; i <= 222; ++i) {
    const auto item = static_cast<TChtItem>(i);
    if (!AItems.Contains(item)) continue;
    const TChtItem partner = ExclusivePartner(item);
    if (partner != chiNone) AItems.Exclude(partner);
  }
}

void DeriveShownItems(TChartA& AChart) {
  const TChtItems& required = AChart.StyleReqItems();
  TChtItems items = required;
  AddSignalChtItems(AChart.StyleSimThs(0), AChart.GetItemSets().Simulations, items);
  if (!items.Contains(chiIchi) && !items.Contains(chiIchi2) && !items.Contains(chiSenkA) && !items.Contains(chiSenkB) &&
      !items.Contains(chiBoA)) {
    struct TAvLines {
      TChtItem Base, Line, Ext;
    };
    static constexpr TAvLines lines[] = {
        {chiAv1B, chiAv1, chiAv1E}, {chiAv2B, chiAv2, chiAv2E}, {chiAv3B, chiAv3, chiAv3E}};
    for (const TAvLines& l : lines)
      if (items.Contains(l.Base)) {
        items.Include(l.Line);
        items.Include(l.Ext);
      }
  }
  const TChtItems& stored = AChart.StyleItemSets(0).ChtIndexs;
  for (int i = 9; i <= 249; ++i) {
    const auto item = static_cast<TChtItem>(i);
    if (!stored.Contains(item) && !required.Contains(item)) items.Exclude(item);
  }
  AChart.GetItemSets().ChtIndexs = items;
}

void BuildBestSet(TChartA& AChart, int AKind, int ACount, TSearchEvaluator& AEval) {
  if (!SearchCandidates(AChart, uint8_t(AKind), true, AEval)) return;
  AChart.SetSearchKind(uint8_t(AKind));
  TScreList& rows = AChart.ScreList;
  for (int n = 0; n < ACount; ++n) {
    const int r = BestRow(rows, AKind == 4);
    if (r < 0) continue;
    TScreRec& row = rows[size_t(r)];
    row.Taken = true;
    TItemSetRec& sets = AChart.GetItemSets();
    if (AKind == 1) {
      sets.Simulations.Include(row.Sim);
      sets.Simulations.Include(row.PairSim);
    } else {
      sets.ChtIndexs.Include(row.Item);
    }
  }
  if (AKind == 1) {
    DeriveShownItems(AChart);
  } else {
    ResolveExclusiveItems(AChart.GetItemSets().ChtIndexs);
    AChart.AddReqItems();
  }
}

// The base total stays that of the whole choice: a removal that raised
// the total does not make the later ones stricter.
void PruneSims(TChartA& AChart, TSearchEvaluator& AEval) {
  auto sims = [&AChart]() -> TSimItems& { return AChart.GetItemSets().Simulations; };
  AEval.SimCalc(AChart);
  const Currency base = TotalOf(AChart);
  for (int j = 2; j < SimItemCount; ++j) {
    const auto sim = static_cast<TSimItem>(j);
    if (!sims().Contains(sim)) continue;
    sims().Exclude(sim);
    AEval.SimCalc(AChart);
    if (TotalOf(AChart) < base) sims().Include(sim);
  }
}

void BuildClassicSet(TChartA& AChart, TSearchEvaluator& AEval) { TClassicSearch(AChart, AEval).Run(); }

void BuildSet0(TChartA& AChart, int AScrAutoMode, int AScrAutoCnt, TSearchEvaluator& AEval) {
  if (AScrAutoMode == 0)
    BuildClassicSet(AChart, AEval);
  else if (AScrAutoMode >= 1 && AScrAutoMode <= 4)
    BuildBestSet(AChart, AScrAutoMode, AScrAutoCnt, AEval);
}

TSimItems BuildMajoritySims(TChartA& AChart, int ATasuCnt, TSearchEvaluator& AEval) {
  TSimItems result;
  if (!SearchCandidates(AChart, 1, true, AEval)) return result;
  // Rows of equal Total keep their list order.
  std::vector<const TScreRec*> rows;
  for (const TScreRec& row : AChart.ScreList) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(), [](const TScreRec* a, const TScreRec* b) { return a->Total > b->Total; });
  const size_t take = std::min(rows.size(), size_t(std::max(ATasuCnt, 0)));
  for (size_t n = 0; n < take; ++n) {
    result.Include(rows[n]->Sim);
    result.Include(rows[n]->PairSim);
  }
  return result;
}
