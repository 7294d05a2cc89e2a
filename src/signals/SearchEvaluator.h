#pragma once
// The evaluations the candidate search and the simulation search run on a
// chart, behind one small interface: the default one computes the chart
// (TChartA::RefreshChart, SimCalc, ShowKabuka); tests script their own to
// check how the searches pick from the totals alone.
//
// After each call the searches read the chart's totals of the last
// computation: TChartA::SimTotals (BuySigTotal and SellSigTotal, the
// per-signal counts and close records, the majority participants) and
// TChartA::GetBuyProfit/GetSellProfit.

class TChartA;

class TSearchEvaluator {
 public:
  virtual ~TSearchEvaluator() = default;
  // The recomputation of the displayed range (RefreshChart without reload).
  virtual void Redraw(TChartA& AChart);
  // The signal computation alone, on the indicator values in place.
  virtual void SimCalc(TChartA& AChart);
  // What Redraw gives when the indicators would come out as in the last
  // Redraw (same range, settings and TChartA::IndicatorInputSims): its
  // signal steps alone.
  virtual void Rerun(TChartA& AChart);
  // The full recomputation of a set, its span derived afresh.
  virtual void ShowWhole(TChartA& AChart);
  // The combined signal of the last priced bar of the last computation:
  // 1 buy, -1 sell, 0 none (both sides or neither).
  virtual int LastSignal(const TChartA& AChart) const;
};

// The evaluator that computes the chart itself; stateless, any thread.
TSearchEvaluator& ChartSearchEvaluator();
