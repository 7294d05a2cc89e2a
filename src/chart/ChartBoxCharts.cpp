// The chart's side of the kagi, renko and point-and-figure charts (step
// 1134) and of the inverse watch (step 1135), on the chart's indicator context with the chart's sizes (the walks
// live in src/indicators).

#include <algorithm>

#include "chart/ChartA.h"
#include "indicators/BoxCharts.h"
#include "indicators/InverseWatch.h"

void TChartA::PhaseKagiRenkoPF() {
  TIndicatorContext& c = IndicatorContext();
  BuildKagi(c, Kagis);
  BuildRenko(c, GetRenkoSize(), Renkos);
  BuildPointFigure(c, GetPFBoxSize(), PfDatas);
}

// Step 1135: the inverse-watch averages and extremes; on minute bars the
// period may start at the AnWt3-th newest session (the list is newest first).
void TChartA::PhaseInvWatch() {
  int sess = -1;
  const int n = GetParam().AnWt3;
  if (Style == chtFun && !Sessions.empty() && n >= 1)
    sess = Sessions[size_t(std::min(n, int(Sessions.size())) - 1)].BarFrom;
  BuildInverseWatch(IndicatorContext(), sess);
}
