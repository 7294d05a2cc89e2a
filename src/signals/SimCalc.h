#pragma once
// TSimCalc, the signal computation of a chart (TChartA::SimCalc forwards
// here once it is registered with SetChartSignals): for every bar of the
// computation range and every signal kind, whether the signal fires.
//
// It runs on the thread that owns the chart, worker charts included, and
// holds no state of its own between calls: everything it computes lives in
// the chart and its bars (flags, run counts, values), and nothing is
// allocated per bar. The steps in their order:
//   1. preparation: the wait-and-see exits chosen or not (SimYosumi), the
//      flags, run counts and channel lines of the range cleared (a
//      candidate's evaluation leaves alone what the one before it left
//      clear, and what the kept steps wrote there, which they then need
//      not write again), the priced bars of the displayed range counted, the
//      moving-average comparison pairs copied into the bars;
//   2..7. the dated signals, the parabolic, trend points, regression
//      channels, kagi and point-and-figure breakouts, then the zones;
//   8. the per-bar rows (SignalRows.h) on every bar whose close, previous
//      close and second previous close are above 0 (on a calculation-only
//      chart outside the majority vote, the data rows of the chosen pairs
//      only: nothing else reads the others' flags there; while a candidate
//      search evaluates, the named rows too, see TCandidateEvaluation);
//   9. the simulated trading on the flags (TradeSim.h).
// Steps of later units do nothing until they land. An exception ends the
// call: the chart logs it under "TChartA.SimCalc", the call answers False,
// and what was computed before stays.

#include <span>
#include <vector>

#include "chart/ChartServices.h"
#include "platform/Currency.h"
#include "signals/SignalRows.h"

class TSimCalc : public TChartSignals {
 public:
  // Rows: the per-bar table (tests pass their own).
  explicit TSimCalc(std::span<const TSignalRow> ARows = SignalRows()) : Rows_(ARows) {}

  bool SimCalc(TChartA& AChart) override;
  // The simulation search of a shown chart (SimSearch.h).
  void SearchSimulation(TChartA& AChart) override;
  // The user's own simulation orders replayed on the bars (MySimEntries.h).
  void ApplyMySim(TChartA& AChart) override;

 private:
  void Run(TChartA& AChart) const;
  // The steps between the preparation and the trading; answers the first
  // bar whose channel and breakout lines (SenkA to Sanyaku) they may have
  // written. AKeptOnBars: the preparation left what the kept steps wrote on
  // the bars AFrom..ATo in place of clearing it.
  int Steps(TChartA& AChart, int AFrom, int ATo, bool AKeptOnBars) const;
  // Answers whether a row that ran may have written those lines.
  bool BarRules(TChartA& AChart, int AFrom, int ATo) const;
  std::vector<const TSignalRow*> RowsToRun(TChartA& AChart) const;

  std::span<const TSignalRow> Rows_;
};

// While it lives, the computations of AChart on this thread are a candidate
// search's evaluations: only their totals are read (the signal counts and
// profits of the chosen pairs), and the next full computation writes every
// bar afresh. On a calculation-only chart outside the majority vote the
// named rows of unchosen pairs are then skipped too; they keep state on the
// bars that only they read, and set no flag but their own pairs' (the
// wait-and-see exits of the HL band and the stops of Dip and Rally, which
// the trading reads, and the pattern forecast, whose flags a redraw keeps as
// the dated signals of later computations, still run). One per thread;
// nested scopes restore.
class TCandidateEvaluation {
 public:
  explicit TCandidateEvaluation(const TChartA& AChart);
  ~TCandidateEvaluation();
  TCandidateEvaluation(const TCandidateEvaluation&) = delete;
  TCandidateEvaluation& operator=(const TCandidateEvaluation&) = delete;
  static bool Covers(const TChartA& AChart);
  // Whether a computation of AChart now reads the totals alone: covered,
  // calculation-only, and neither the majority vote nor the analysis that
  // shows every signal.
  static bool TotalsOnly(const TChartA& AChart);

 private:
  const TChartA* Old_;
};

// GetUpDownRate (AValue against ABase in percent, 0 for a zero base), in
// 64 bits where the operands fit: the comparison pairs' spreads of every
// bar of every computation.
Currency PairRate(Currency AValue, Currency ABase);

// The computation every chart of the program uses, registered at start-up.
TSimCalc& SimCalcService();
