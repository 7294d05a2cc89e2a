#pragma once
// A search evaluator that computes nothing: each call is recorded with the
// chart's set and item sets at that moment, the totals are cleared, and the
// test's script writes what the evaluation "gave".

#include <functional>
#include <vector>

#include "chart/ChartA.h"
#include "signals/SearchEvaluator.h"

enum class TEvalKind { Redraw, SimCalc, ShowWhole };

struct TEvalCall {
  TEvalKind Kind;
  int Set;
  TChtItems Items;
  TSimItems Sims;
  bool Searching;
};

class TScriptedEvaluator : public TSearchEvaluator {
 public:
  void Redraw(TChartA& C) override { Run(C, TEvalKind::Redraw); }
  void SimCalc(TChartA& C) override { Run(C, TEvalKind::SimCalc); }
  // A shortened redraw stands for the redraw it replaces.
  void Rerun(TChartA& C) override { Run(C, TEvalKind::Redraw); }
  void ShowWhole(TChartA& C) override { Run(C, TEvalKind::ShowWhole); }
  int LastSignal(const TChartA& C) const override { return Signal ? Signal(C) : 0; }

  std::function<void(TChartA&, TEvalKind)> Script;
  std::function<int(const TChartA&)> Signal;
  std::vector<TEvalCall> Calls;

  // The calls whose chosen signals were exactly ASims.
  int CallsWith(const TSimItems& ASims) const {
    int n = 0;
    for (const TEvalCall& c : Calls) n += c.Sims == ASims ? 1 : 0;
    return n;
  }

 private:
  void Run(TChartA& C, TEvalKind K) {
    const TItemSetRec& sets = C.GetItemSets();
    Calls.push_back({K, C.IniMode, sets.ChtIndexs, sets.Simulations, C.Search.Searching});
    C.SimTotals.Reset();
    if (Script) Script(C, K);
  }
};

// The totals an evaluation leaves: decisions and rate sums.
inline void SetTotals(TChartA& C, int ABuys, int ASells, Currency ABuyProfit, Currency ASellProfit = Currency()) {
  C.SimTotals.BuySigTotal = ABuys;
  C.SimTotals.SellSigTotal = ASells;
  C.SimTotals.RateSum[ssLong] = ABuyProfit;
  C.SimTotals.RateSum[ssShort] = ASellProfit;
}

// The one buy signal (2..127) chosen in the current set; smNone otherwise.
inline TSimItem SoleBuy(const TChartA& C) {
  TSimItem found = smNone;
  for (int s = 2; s <= 127; ++s)
    if (C.GetItemSets().Simulations.Contains(TSimItem(s))) {
      if (found != smNone) return smNone;
      found = TSimItem(s);
    }
  return found;
}
