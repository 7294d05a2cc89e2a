// The chart's side of the kagi, renko and point-and-figure charts: step
// 1134 on the chart's indicator context with the chart's sizes (the walks
// live in src/indicators).

#include "chart/ChartA.h"
#include "indicators/BoxCharts.h"

void TChartA::PhaseKagiRenkoPF() {
  TIndicatorContext& c = IndicatorContext();
  BuildKagi(c, Kagis);
  BuildRenko(c, GetRenkoSize(), Renkos);
  BuildPointFigure(c, GetPFBoxSize(), PfDatas);
}
