// The evaluator that computes the chart itself.

#include "signals/SearchEvaluator.h"

#include "chart/ChartA.h"

void TSearchEvaluator::Redraw(TChartA& AChart) { AChart.RefreshChart(false, false); }

void TSearchEvaluator::SimCalc(TChartA& AChart) { AChart.SimCalc(); }

void TSearchEvaluator::Rerun(TChartA& AChart) { AChart.RerunSignals(); }

void TSearchEvaluator::ShowWhole(TChartA& AChart) { AChart.ShowKabuka(-1, -1, false); }

// The decision the trading step left on the bar: with SimDtn 1 the
// position state, else the combined counts of one side alone.
int TSearchEvaluator::LastSignal(const TChartA& AChart) const {
  const int last = AChart.LastIdx;
  if (last < 0 || last >= int(AChart.Datas.size())) return 0;
  const TData& bar = AChart.Datas[size_t(last)];
  const TDataSim& barS = bar.S();
  if (AChart.GetParam().SimDtn == 1) return barS.SimSide == 1 ? 1 : (barS.SimSide == -1 ? -1 : 0);
  const bool buy = barS.SimBuyCnt > 0, sell = barS.SimSellCnt > 0;
  if (buy == sell) return 0;
  return buy ? 1 : -1;
}

TSearchEvaluator& ChartSearchEvaluator() {
  static TSearchEvaluator evaluator;
  return evaluator;
}
