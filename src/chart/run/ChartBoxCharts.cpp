// The chart's side of the new-price bars (step 1133), the kagi, renko and
// point-and-figure charts (step 1134) and the inverse watch (step 1135), on
// the chart's indicator context with the chart's sizes (the walks live in
// src/indicators); and the axis points of the charts left of the time
// series, added after the signal simulation of a shown chart.

#include <algorithm>

#include "chart/ChartA.h"
#include "indicators/barkinds/BoxCharts.h"
#include "indicators/barkinds/NewPriceBars.h"
#include "indicators/volume/InverseWatch.h"
#include "platform/chart/ChartSeries.h"

void TChartA::PhaseNewPrice() { BuildNewPriceBars(IndicatorContext(), SinNes); }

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

// Step 1420 (shown charts only): the points that fix the axes of the charts
// left of the time series; their bars are painted from the records.
void TChartA::PhaseSideCharts() {
  AddPtCanPoints();
  AddBoxChartPoints();
}

void TChartA::AddBoxChartPoints() {
  if (CalcOnly) return;
  // Record J stands at x = J.
  if (FArrowSinAs && IsSinNeShown(false))
    for (int j = 0; j < int(SinNes.size()); ++j) {
      const double y = SinNes[size_t(j)].Start.ToDouble();
      FArrowSinAs->AddArrow(j, y, j, y);
    }
  if (FArrowRenko && IsRenkoShown(false))
    for (int j = 0; j < int(Renkos.size()); ++j) {
      const double y = Renkos[size_t(j)].Start.ToDouble();
      FArrowRenko->AddArrow(j, y, j, y);
    }
  if (FLineSrKagi && IsKagiShown(false))
    for (int j = 0; j < int(Kagis.size()); ++j) FLineSrKagi->AddXY(j, Kagis[size_t(j)].End.ToDouble());
  // Point and figure: one point per box at its middle, visible in the
  // series of its direction ([2] rising, [1] falling) and null in the
  // other, so both series hold the same points per column.
  const Currency box = GetPFBoxSize();
  if (FPointSrPF[1] && FPointSrPF[2] && IsPFShown(false) && box > Currency()) {
    const Currency half = box / Currency(2);
    for (int j = 0; j < int(PfDatas.size()); ++j) {
      TPfData& col = PfDatas[size_t(j)];
      TPointSeries* shown = col.Up ? FPointSrPF[2] : FPointSrPF[1];
      TPointSeries* other = col.Up ? FPointSrPF[1] : FPointSrPF[2];
      const Currency step = col.Up ? half : -half;
      Currency y = col.Start;
      for (int k = 0; k < col.Count; ++k) {
        y += step;
        shown->AddXY(j, y.ToDouble());
        y += step;
        other->AddNullXY(j, y.ToDouble());
      }
      col.LastPoint = FPointSrPF[1]->Count() - 1;
    }
  }
}

void TChartA::ClearSideChartData() {
  SinNes.clear();
  Kagis.clear();
  Renkos.clear();
  PfDatas.clear();
  PtCans.clear();
  PtCanHiIdx = PtCanLoIdx = -1;
  PtCanHi = Currency();
  PtCanLo = Currency(TrackLowStart);
  PtKDkTbl = TPtKDkTable{};
  PtKDkMax = Currency();
  PtPvHi = Currency();
  PtPvLo = Currency(TrackLowStart);
  Sedais.clear();
  SedaiHiIdx = SedaiLoIdx = -1;
  SedaiHi = Currency();
  SedaiLo = Currency(TrackLowStart);
  PriceBands.Reset(0, Currency(), Currency());
  MySimTotals.fill(Currency());
}
